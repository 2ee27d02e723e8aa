// SPDX-License-Identifier: MIT
// feld.h - the field formatter and the copy kernels of the line writers
// (internal).
//
// A field of a template line has a width; its text is cut to that width
// and aligned in it (vorlage/ausrichtung.h): right, left or centred, with
// the odd spare column behind the text.
#ifndef STL_VORLAGE_FELD_H
#define STL_VORLAGE_FELD_H

#include <cassert>
#include <cstdint>
#include <cstring>

#include "basis/grenzen.h"
#include "vorlage/ausrichtung.h"
#include "vorlage/spalten.h"

// Formats quelle (shortened in place to breite) into exactly breite
// characters of ziel and a terminating zero, aligned by ausrichtung. The
// simple formatter, which the writers' field setting is tested against.
void feld_formatieren(char *ziel, char *quelle, int breite, ausrichtung_art ausrichtung);

// Writes exactly breite characters into ziel (no terminator): the first
// breite of the laenge characters of text, aligned by ausrichtung. The
// field formatter without its terminator and without shortening text.
void feld_setzen(char *ziel, const char *text, long laenge, int breite,
                 ausrichtung_art ausrichtung);

// Copies a template line of laenge characters (at most ZEILE_MAX) from
// vorlage to ziel, which has room for TEXT_GROESSE bytes, block by block:
// the bytes behind the line up to the end of its last block are
// overwritten too. The first two blocks are copied whatever the length, so
// that the usual line takes no loop: vorlage may be read for at least
// 2 * KOPIER_BLOCK bytes and in whole blocks beyond (the layout's text has
// that many zero bytes behind its last line).
inline void vorlagezeile_kopieren(char *__restrict ziel, const char *__restrict vorlage,
                                  int laenge) {
    assert(laenge >= 0 && laenge <= ZEILE_MAX);
    static_assert(2 * KOPIER_BLOCK <= TEXT_GROESSE);
    std::memcpy(ziel, vorlage, 2 * KOPIER_BLOCK);
    for (int k = 2 * KOPIER_BLOCK; k < laenge; k += KOPIER_BLOCK)
        std::memcpy(ziel + k, vorlage + k, KOPIER_BLOCK);
}

// Copies n characters (n >= 0) from quelle to ziel, which do not overlap:
// memcpy for the short texts of fields, without a call for up to 64
// characters. Blocks of 16, 8 or 4 bytes from the front and the back cover
// the text; they overlap where n is not twice the block. The sizes are told
// apart by halves (8, then 16 or 4), so that every size below 32 takes two
// or three comparisons.
inline void kurz_kopieren(char *ziel, const char *quelle, int n) {
    assert(n >= 0);
    std::size_t k = static_cast<std::size_t>(n);
    if (n >= 8) {
        if (n < 16) {
            std::uint64_t a, b;
            std::memcpy(&a, quelle, 8);
            std::memcpy(&b, quelle + k - 8, 8);
            std::memcpy(ziel, &a, 8);
            std::memcpy(ziel + k - 8, &b, 8);
            return;
        }
        if (n > 64) {
            std::memcpy(ziel, quelle, k);
            return;
        }
        char a[16], b[16], c[16], d[16];
        std::memcpy(a, quelle, 16);
        std::memcpy(d, quelle + k - 16, 16);
        if (n > 32) {
            std::memcpy(b, quelle + 16, 16);
            std::memcpy(c, quelle + k - 32, 16);
            std::memcpy(ziel + 16, b, 16);
            std::memcpy(ziel + k - 32, c, 16);
        }
        std::memcpy(ziel, a, 16);
        std::memcpy(ziel + k - 16, d, 16);
    } else if (n >= 4) {
        std::uint32_t a, b;
        std::memcpy(&a, quelle, 4);
        std::memcpy(&b, quelle + k - 4, 4);
        std::memcpy(ziel, &a, 4);
        std::memcpy(ziel + k - 4, &b, 4);
    } else if (n > 0) {
        ziel[0] = quelle[0];
        ziel[k / 2] = quelle[k / 2];
        ziel[k - 1] = quelle[k - 1];
    }
}

// Copies the first laenge characters of text, aligned by ausrichtung as
// feld_setzen aligns them, into a field of breite columns at ziel that is
// blank already. True when text was longer than the field (and is cut).
inline bool text_setzen(char *ziel, const char *text, long laenge, int breite,
                        ausrichtung_art ausrichtung) {
    assert(laenge >= 0 && breite >= 0 && (laenge == 0 || text != nullptr));
    const bool gekuerzt = laenge > breite;
    long n = gekuerzt ? breite : laenge;
    long vorne = 0;
    if (ausrichtung == AUSRICHTUNG_RECHTS)
        vorne = breite - n;
    else if (ausrichtung == AUSRICHTUNG_MITTE && laenge < breite)
        vorne = (breite - laenge) / 2;
    kurz_kopieren(ziel + vorne, text, static_cast<int>(n));
    return gekuerzt;
}

// Copies the n characters of text (0 <= n <= breite) into a field of
// breite columns at zeile + stelle that is blank already, aligned as
// text_setzen aligns a text that fits: the spare columns stand behind the
// text (left), in front of it (right), or half of them, rounded down, in
// front (centred). The share in front is the alignment's code plus one (0,
// 1 or 2) halves of the spare columns, so that no alignment takes a
// branch; it is reckoned in int with the field's place, a line's columns.
inline void text_einsetzen(char *zeile, int stelle, const char *text, int n, int breite,
                           ausrichtung_art ausrichtung) {
    static_assert(AUSRICHTUNG_LINKS + 1 == 0 && AUSRICHTUNG_MITTE + 1 == 1 &&
                  AUSRICHTUNG_RECHTS + 1 == 2);
    assert(n >= 0 && n <= breite && (n == 0 || text != nullptr));
    const int vorne = ((breite - n) * (ausrichtung + 1)) >> 1;
    kurz_kopieren(zeile + (stelle + vorne), text, n);
}

// Sets a field of breite columns at ziel to the first laenge characters of
// text, aligned: with blank (the columns are blank already) only the text
// is copied, otherwise as feld_setzen does. True when text was cut.
inline bool feld_belegen(char *ziel, const char *text, long laenge, int breite,
                         ausrichtung_art ausrichtung, bool blank) {
    if (!blank && laenge < breite) std::memset(ziel, ' ', static_cast<std::size_t>(breite));
    return text_setzen(ziel, text, laenge, breite, ausrichtung);
}

// The field formatter of the character mode (vorlage/spalten.h): writes a
// field of breite columns at ziel: the whole graphemes of the laenge bytes
// of text that fit into breite columns, and spaces up to exactly breite
// columns. A text that fits is aligned by ausrichtung as feld_setzen aligns
// it, counting columns; a cut text stands at the field's start, and where a
// wide character would cross the field's end a space takes its place.
// Returns the bytes written: breite, more where text holds characters of
// several bytes. ziel has room for breite + laenge bytes; with blank its
// first breite bytes are spaces already.
long feld_zeichen_mehrbyte(char *ziel, const char *text, long laenge, int breite,
                           ausrichtung_art ausrichtung);
// The same with the cut already made: n bytes of text (of laenge) taking
// spalten columns, as spalten_schnitt gives them.
inline long feld_zeichen_schreiben(char *ziel, const char *text, long laenge, long n, long spalten,
                                   int breite, ausrichtung_art ausrichtung) {
    long vorne = 0;
    if (n == laenge) { // the whole text fits
        if (ausrichtung == AUSRICHTUNG_RECHTS)
            vorne = breite - spalten;
        else if (ausrichtung == AUSRICHTUNG_MITTE)
            vorne = (breite - spalten) / 2;
    }
    long hinten = breite - spalten - vorne;
    std::memset(ziel, ' ', static_cast<std::size_t>(vorne));
    if (n > 0) std::memcpy(ziel + vorne, text, static_cast<std::size_t>(n));
    std::memset(ziel + vorne + n, ' ', static_cast<std::size_t>(hinten));
    return vorne + n + hinten;
}
inline long feld_zeichen_belegen(char *ziel, const char *text, long laenge, int breite,
                                 ausrichtung_art ausrichtung, bool blank) {
    if (nur_ascii(text, laenge <= breite ? laenge : breite + 1L)) {
        feld_belegen(ziel, text, laenge, breite, ausrichtung, blank);
        return breite;
    }
    return feld_zeichen_mehrbyte(ziel, text, laenge, breite, ausrichtung);
}

// Where a text of laenge bytes is cut for a field of breite columns whose
// value continues in a later field: the bytes the field shows, and in
// *weiter where the rest begins. A text that fits is shown whole (*weiter
// = laenge). Else the cut lies at the last word boundary in the field, a
// space (the spaces in front of it stay behind, the spaces behind it are
// skipped) or behind a hyphen that ends a word; without one the text is cut
// where the field ends. utf8: columns are display columns and a cut lies
// between graphemes, as spalten_schnitt makes it; else every byte is a
// column.
long wort_schnitt(const char *text, long laenge, int breite, bool utf8, long *weiter);

// The simple formatter of the character mode, which the filler is tested
// against: quelle is cut in place to the graphemes that fit, and the field
// (feld_zeichen_mehrbyte, without its fast path) with a terminating zero is
// written to ziel (room for breite + strlen(quelle) + 1 bytes). Returns the
// bytes of the field.
long feld_zeichen_formatieren(char *ziel, char *quelle, int breite, ausrichtung_art ausrichtung);

#endif
