// SPDX-License-Identifier: MIT
// zeilen.h - lines of text kept at their length, one behind the other
// (internal).
//
// A template's sections (the line template, a form's header and footer, a
// parts list's header as the template check reads it) can hold a million
// lines. Each line here costs its bytes, its terminating zero and four bytes
// for where it begins: one block of text and one array of starts, grown as
// lines come (a blank line takes five bytes, not a heap block and a list
// node).
#ifndef STL_BASIS_ZEILEN_H
#define STL_BASIS_ZEILEN_H

#include <cassert>
#include <cstddef>
#include <cstdint>

struct zeilen_speicher {
    char *text;            // the lines, each with its zero, one behind the other
    std::size_t belegt;    // bytes of text in use
    std::size_t platz;     // bytes of text allocated
    std::uint32_t *beginn; // anzahl + 1 entries: line j begins at text + beginn[j]
    int anzahl;            // lines held
    int beginn_platz;      // entries of beginn allocated
};

// Appends the laenge bytes of text (no zero among them) as a line. False
// when memory ran out or the store is full (4 GiB of text, INT_MAX lines);
// the store is then as it was.
bool zeilen_anhaengen(zeilen_speicher *zeilen, const char *text, std::size_t laenge);

// Line j (0 <= j < anzahl), terminated.
inline const char *zeile_text(const zeilen_speicher *zeilen, int j) {
    assert(j >= 0 && j < zeilen->anzahl);
    return zeilen->text + zeilen->beginn[j];
}

// The length of line j (0 <= j < anzahl), without its zero.
inline int zeile_laenge(const zeilen_speicher *zeilen, int j) {
    assert(j >= 0 && j < zeilen->anzahl);
    return static_cast<int>(zeilen->beginn[j + 1] - zeilen->beginn[j] - 1);
}

// Frees the store's memory; it is empty then (all zero).
void zeilen_freigeben(zeilen_speicher *zeilen);

#endif
