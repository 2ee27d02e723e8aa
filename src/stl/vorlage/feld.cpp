// feld.cpp - the field formatter.
#include "vorlage/feld.h"

void feld_setzen(char *ziel, const char *text, long laenge, int breite,
                 ausrichtung_art ausrichtung) {
    feld_belegen(ziel, text, laenge, breite, ausrichtung, false);
}

void feld_formatieren(char *ziel, char *quelle, int breite, ausrichtung_art ausrichtung) {
    if (breite < 1) {
        ziel[0] = '\0';
        return;
    }
    long l = static_cast<long>(std::strlen(quelle));
    if (l > breite) quelle[breite] = '\0';
    feld_setzen(ziel, quelle, l, breite, ausrichtung);
    ziel[breite] = '\0';
}

long feld_zeichen_mehrbyte(char *ziel, const char *text, long laenge, int breite,
                           ausrichtung_art ausrichtung) {
    if (breite < 1) return 0;
    long spalten = 0;
    long n = spalten_schnitt(text, laenge, breite, &spalten);
    return feld_zeichen_schreiben(ziel, text, laenge, n, spalten, breite, ausrichtung);
}

long feld_zeichen_formatieren(char *ziel, char *quelle, int breite, ausrichtung_art ausrichtung) {
    if (breite < 1) {
        ziel[0] = '\0';
        return 0;
    }
    long l = static_cast<long>(std::strlen(quelle));
    long n = feld_zeichen_mehrbyte(ziel, quelle, l, breite, ausrichtung);
    long spalten = 0;
    quelle[spalten_schnitt(quelle, l, breite, &spalten)] = '\0';
    ziel[n] = '\0';
    return n;
}
