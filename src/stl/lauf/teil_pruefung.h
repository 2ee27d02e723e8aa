// SPDX-License-Identifier: MIT
// teil_pruefung.h - the notes about the parts of the transfer file: a part
// cut short by the end of the file, a line cut at the line limit, and the
// signs that the four lines of a part are not where they belong (a blank
// line or a missing line shifts every later part by one line) (internal).
#ifndef STL_LAUF_TEIL_PRUEFUNG_H
#define STL_LAUF_TEIL_PRUEFUNG_H

#include <cstdint>

#include "str/text.h"
#include "lauf/hinweise.h"
#include "lauf/teil.h"

// Notes what is wrong with the part in sicht (see teil_pruefen).
[[gnu::cold]] void teil_auffaellig(hinweis_sammler *hinweise, const teil_sicht *sicht,
                                   char trenner);

// The parts whose attribute lines are looked at for the separator: a
// wrong one shows in the first of them.
constexpr std::int64_t TRENNER_PROBE = 64;

// Counts the attribute line of the part in sicht (one of the first
// TRENNER_PROBE) when it shows a wrong separator: it holds none, or it
// begins with another character that separates values (";", ",", "|",
// tab, ":") where the data stands behind a separator.
[[gnu::cold]] void trenner_zaehlen(hinweis_sammler *hinweise, const teil_sicht *sicht,
                                   char trenner);

// Checks the part in sicht, numbered already: the reader's findings, a
// quantity that does not begin with a digit, an empty position number,
// and in the first parts the separator. A few predictable branches; the
// notes are written out of line. (What stands in front of the attribute
// line's first separator is not read, so that line's start tells nothing
// by itself.)
inline void teil_pruefen(hinweis_sammler *hinweise, const teil_sicht *sicht, char trenner) {
    // An empty line's first byte is its line feed, carriage return or the
    // zero behind it: no digit, and below a blank.
    bool auffaellig = sicht->befund != 0 || !ist_ziffer(sicht->zeile[TEIL_ANZAHL][0]) ||
                      static_cast<unsigned char>(sicht->zeile[TEIL_POSNR][0]) < ' ';
    if (sicht->nummer <= TRENNER_PROBE) [[unlikely]]
        trenner_zaehlen(hinweise, sicht, trenner);
    if (auffaellig) [[unlikely]]
        teil_auffaellig(hinweise, sicht, trenner);
}

// After the last part (number letzter, 0 for none): notes a last line that
// the end of the file left without the rest of its part, which the reader
// drops (sicht holds what the reader read last), and a separator that most
// attribute lines show to be wrong.
void uebergabe_ende_pruefen(hinweis_sammler *hinweise, const teil_sicht *sicht,
                            std::int64_t letzter);

// Notes a separator that most attribute lines looked at show to be wrong
// (trenner_zaehlen; also for a run that stops before the end of the
// file).
void trenner_pruefen(hinweis_sammler *hinweise);

// True when text (laenge bytes) reads as a number at its start: blanks, a
// sign, then a digit, or a point and a digit.
bool liest_als_zahl(const char *text, int laenge);

#endif
