// SPDX-License-Identifier: MIT
// teil.h - one part of the transfer file and its two readers (internal).
//
// The transfer file holds four lines per part (TEIL_ZEILEN): the part's name, its
// quantity, its position number ("-1": none) and its attribute values,
// separated by one character; the line begins with the separator, so the
// value of the k-th attribute is field k + 1.
#ifndef STL_LAUF_TEIL_H
#define STL_LAUF_TEIL_H

#include <atomic>
#include <cassert>
#include <cstdint>
#include <cstdio>

#include "basis/grenzen.h"

// The four transfer-file lines of one part, each a TEXT_GROESSE-byte text.
struct teil_daten {
    char teilename[TEXT_GROESSE]; // the part's name (#T)
    char anzahl[TEXT_GROESSE];    // its quantity as text (#A)
    char posnr[TEXT_GROESSE];     // its position number (#P); "-1" means none
    char attribute[TEXT_GROESSE]; // attribute values separated by the separator
};

// Reads the next part, copying its lines (the simple reader). False when
// the file ended at the part's first line (no part); the later three lines
// may be cut short by the end of the file.
// With befund, the BEFUND_* bits of the part go there; with abbruch
// (basis/abbruch.h), a request to stop ends the reading as the end of the
// file does.
bool teil_lesen(std::FILE *uebergabe, teil_daten *teil, unsigned *befund = nullptr,
                const std::atomic<int> *abbruch = nullptr);

// One part as the line writers see it: its four lines, each as a start and
// a length, and the columns of the separators in its attribute line. Where
// the whole part stands in the input stream's buffer, the lines point into
// that buffer and nothing is copied; otherwise they point into kopie. A
// writer may shorten a line by lowering its length.
enum : int { TEIL_NAME = 0, TEIL_ANZAHL = 1, TEIL_POSNR = 2, TEIL_ATTRIBUTE = 3 };
// The lines of a part in the transfer file.
constexpr int TEIL_ZEILEN = 4;

// The line of the transfer file, from 1, that holds line k (TEIL_NAME ..
// TEIL_ATTRIBUTE) of part nummer (from 1): part n begins at line 4n - 3.
// 0 for part 0 (none).
constexpr std::int64_t teil_zeile(std::int64_t nummer, int k = TEIL_NAME) {
    return nummer > 0 ? TEIL_ZEILEN * (nummer - 1) + 1 + k : 0;
}

// What the copying reader met in a part (teil_sicht::befund), bits.
enum : unsigned {
    BEFUND_UNVOLLSTAENDIG = 1u, // the file ended inside the part
    BEFUND_ZU_LANG = 2u,        // line k cut at ZEILE_MAX: bit 2 << k (2 .. 16)
    BEFUND_NULL = 32u,          // a zero byte ends line k early: bit 32 << k (32 .. 256)
};
// The formatted numbers a part's view keeps, and the room for each.
constexpr int TEIL_ZAHLEN = 32;
constexpr int TEIL_ZAHL_TEXT = 64;

struct teil_sicht {
    const char *zeile[TEIL_ZEILEN];            // TEIL_NAME .. TEIL_ATTRIBUTE
    int laenge[TEIL_ZEILEN];                   // their lengths
    unsigned befund;                           // BEFUND_* bits; 0 for a part read whole
    std::int64_t nummer;                       // the part's number from 1, set by the caller
    const std::atomic<int> *abbruch = nullptr; // the run's stop flag, set by its reader
    bool hoch;                                 // a byte of its lines is above 0x7f
    int trenner_anzahl;                        // separators in the attribute line
    int trenner_stellen[TEXT_GROESSE];         // their columns, ascending
    teil_daten kopie;                          // the lines when they had to be copied
    // Values written by a field's number format, in turn (vorlage/fueller.h):
    // as many as a line's fields can hold at once.
    char zahlen[TEIL_ZAHLEN][TEIL_ZAHL_TEXT];
    unsigned zahlen_naechste = 0;
};

// Reads the next part into sicht: the texts that teil_lesen gives, each
// ending at its first zero byte, and whether they hold a byte above 0x7f. Only the first bedarf
// separators are looked for (enough for fields up to number bedarf), and never more than
// TEXT_GROESSE (the room of trenner_stellen). False when the file ended at
// the part's first line. The lines stay valid until the stream is read again.
bool teil_sicht_lesen(std::FILE *uebergabe, char trenner, int bedarf, teil_sicht *sicht);

// Empties the position number "-1" of sicht (as a text shown, not in the
// file).
inline void posnr_leeren(teil_sicht *sicht) {
    const char *posnr = sicht->zeile[TEIL_POSNR];
    if (sicht->laenge[TEIL_POSNR] == 2 && posnr[0] == '-' && posnr[1] == '1')
        sicht->laenge[TEIL_POSNR] = 0;
}

// Field n of the attribute line of sicht, counted as the field reader
// counts (field 2 stands behind the first separator): its start, and its
// length in laenge; length 0 when the line holds fewer than n - 1
// separators.
inline const char *sicht_feld(const teil_sicht *sicht, long n, int *laenge) {
    assert(sicht->trenner_anzahl >= 0 && sicht->trenner_anzahl <= TEXT_GROESSE);
    const char *zeile = sicht->zeile[TEIL_ATTRIBUTE];
    if (n < 2 || n - 1 > sicht->trenner_anzahl) {
        *laenge = 0;
        return zeile;
    }
    int von = sicht->trenner_stellen[n - 2] + 1;
    int bis = n - 1 < sicht->trenner_anzahl ? sicht->trenner_stellen[n - 1]
                                            : sicht->laenge[TEIL_ATTRIBUTE];
    *laenge = bis - von;
    return zeile + von;
}

#endif
