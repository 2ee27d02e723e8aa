// SPDX-License-Identifier: MIT
// leser_feld.cpp - the field reader and the counted copy.
//
// Fields are the pieces of a line between separators, without quoting.
// Field 1 runs up to the first separator, so a line without any separator
// has no field at all.
#include "str/leser.h"
#include "str/str.h"

#include <cstring>

// Copies up to n characters like strncpy (zero-filled, unterminated when
// the source is as long as n); the empty text for n < 1.
void zeichen_kopieren(char *ziel, const char *quelle, int n) {
    if (n < 1) {
        ziel[0] = '\0';
        return;
    }
    std::strncpy(ziel, quelle, static_cast<std::size_t>(n));
}

namespace {
// Copies count characters of the line into feld, cut to ZEILE_MAX, terminated.
void feld_kopieren(char *feld, const char *quelle, int anzahl) {
    if (anzahl > ZEILE_MAX) anzahl = ZEILE_MAX;
    zeichen_kopieren(feld, quelle, anzahl);
    feld[anzahl < 0 ? 0 : anzahl] = '\0';
}
} // namespace

// Field n (from 1) of zeile into feld: 1 when it exists, also empty; 0 when
// not, with feld empty. A zero separator cannot occur in a line: every
// field is then missing.
int feld_holen(const char *zeile, char *feld, char trenner, int n) {
    feld[0] = '\0';
    if (trenner == '\0' || n < 1) return 0;
    const char muster[2] = {trenner, '\0'};
    int p1 = strnpos(zeile, muster, n - 1);
    int p2;
    if (n == 1) {
        p2 = strnpos(zeile, muster, 1);
    } else if (p1 < 0) {
        p2 = -1;
    } else {
        // The n-th separator is the next one behind the (n-1)-th.
        const char *naechster = std::strchr(zeile + p1 + 1, trenner);
        p2 = naechster ? static_cast<int>(naechster - zeile) : -1;
    }
    if (p2 == p1 + 1) return 1;
    if (p1 == -1 && p2 >= 0) {
        feld_kopieren(feld, zeile, p2);
        return 1;
    }
    if (p1 >= 0 && p2 == -1) {
        const char *rest = zeile + p1 + 1;
        feld_kopieren(feld, rest, static_cast<int>(strnlen(rest, TEXT_GROESSE)));
        return 1;
    }
    if (p1 == -1 && p2 == -1) return 0;
    feld_kopieren(feld, zeile + p1 + 1, p2 - p1 - 1);
    return 1;
}
