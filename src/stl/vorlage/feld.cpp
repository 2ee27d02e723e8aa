// SPDX-License-Identifier: MIT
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

long wort_schnitt(const char *text, long laenge, int breite, bool utf8, long *weiter) {
    long spalten = 0;
    long passt = breite < 0 ? 0 : breite;
    if (utf8)
        passt = spalten_schnitt(text, laenge, passt, &spalten);
    else if (passt > laenge)
        passt = laenge;
    if (passt >= laenge) {
        *weiter = laenge;
        return laenge;
    }
    // The graphemes that fit, and the one behind them: a space of its own
    // is a boundary in front of it, a hyphen of its own behind a character
    // that is no space one behind it.
    long grenze = 0;
    for (long pos = 0; pos <= passt && pos < laenge;) {
        int b = 0;
        long ende = utf8 ? grapheme_ende(text, laenge, pos, &b) : pos + 1;
        if (ende == pos + 1 && text[pos] == ' ') grenze = pos;
        if (ende == pos + 1 && text[pos] == '-' && pos < passt && pos > 0 && text[pos - 1] != ' ')
            grenze = ende;
        pos = ende;
    }
    long zeigt = grenze;
    while (zeigt > 0 && text[zeigt - 1] == ' ')
        --zeigt;
    if (zeigt == 0) grenze = zeigt = passt; // no boundary behind a word: cut hard
    long w = grenze;
    while (w < laenge && text[w] == ' ') {
        int b = 0;
        if (utf8 && grapheme_ende(text, laenge, w, &b) != w + 1) break;
        ++w;
    }
    *weiter = w;
    return zeigt;
}
