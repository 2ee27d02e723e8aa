// feld.cpp - the field formatter.
#include "vorlage/feld.h"

void feld_setzen(char *ziel, const char *text, long laenge, int breite, int ausrichtung) {
    feld_belegen(ziel, text, laenge, breite, ausrichtung, false);
}

void feld_formatieren(char *ziel, char *quelle, int breite, int ausrichtung) {
    if (breite < 1) {
        ziel[0] = '\0';
        return;
    }
    long l = static_cast<long>(std::strlen(quelle));
    if (l > breite) quelle[breite] = '\0';
    feld_setzen(ziel, quelle, l, breite, ausrichtung);
    ziel[breite] = '\0';
}
