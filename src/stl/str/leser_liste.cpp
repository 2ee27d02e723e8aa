// SPDX-License-Identifier: MIT
// leser_liste.cpp - the list reader: the first word of every non-blank line.
//
// Lines are read whole, however long they are; the word is kept up to ZEILE_MAX
// characters (a longer word is cut). A line's text ends at its line feed or
// at a zero byte in it, whichever comes first.
#include "str/leser.h"

#include "basis/speicher.h"
#include "basis/abbruch.h"

#include <cstring>

namespace {
// White space that separates words: space, tab, CR, LF, VT, FF.
bool ist_leerraum(int c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

// Reads the next physical line and takes its first word into wort
// (TEXT_GROESSE bytes; the empty text for a line without a word). false
// when no character could be read any more.
bool wort_lesen(std::FILE *datei, char *wort, const std::atomic<int> *abbruch) {
    std::size_t laenge = 0;
    bool gelesen = false;
    bool im_wort = false;
    bool fertig = false; // the word or the line's text has ended
    int c;
    for (unsigned long n = 0; (c = getc_unlocked(datei)) != EOF; ++n) {
        // A line without end (a device of zeros) must not keep a stopped run.
        if (n % 65536 == 65535 && abbrechen(abbruch)) break;
        gelesen = true;
        if (c == '\n') break;
        if (fertig) continue;
        if (c == '\0' || (im_wort && ist_leerraum(c))) {
            fertig = true;
        } else if (!ist_leerraum(c)) {
            im_wort = true;
            if (laenge < ZEILE_MAX) wort[laenge++] = static_cast<char>(c);
        }
    }
    wort[laenge] = '\0';
    return gelesen;
}

// A heap copy of wort, made with speicher_holen; NULL when memory ran out.
char *wort_kopie(const char *wort) {
    std::size_t groesse = std::strlen(wort) + 1;
    char *kopie = static_cast<char *>(speicher_holen(groesse));
    if (kopie) std::memcpy(kopie, wort, groesse);
    return kopie;
}
} // namespace

// Appends a copy of the first word of every non-blank line to liste, in the
// order of the lines. LESER_GUT at the end of the file (or a read error),
// LESER_SPEICHER when memory ran out; the words appended before stay in the
// list.
int liste_lesen(std::FILE *datei, dml_list *liste, const std::atomic<int> *abbruch) {
    char wort[TEXT_GROESSE];
    while (!abbrechen(abbruch) && wort_lesen(datei, wort, abbruch)) {
        if (wort[0] == '\0') continue;
        char *kopie = wort_kopie(wort);
        if (!kopie) return LESER_SPEICHER;
        if (!dml_append_data(liste, kopie)) {
            speicher_freigeben(kopie);
            return LESER_SPEICHER;
        }
    }
    return LESER_GUT;
}
