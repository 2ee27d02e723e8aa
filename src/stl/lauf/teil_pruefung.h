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

// Checks the part in sicht, numbered already: the reader's findings, a
// quantity that does not begin with a digit, an empty position number, an
// attribute line that does not begin with the separator (counted). A
// few predictable branches; the notes are written out of line. (What
// stands in front of the attribute line's first separator is not read, so
// that line's start tells nothing.)
inline void teil_pruefen(hinweis_sammler *hinweise, const teil_sicht *sicht, char trenner) {
    // An empty line's first byte is its line feed, carriage return or the
    // zero behind it: no digit, and below a blank.
    // An attribute line begins with the separator (what stands in front of
    // it is not read); one that begins with another byte shows the wrong
    // separator.
    bool auffaellig =
        sicht->befund != 0 || !ist_ziffer(sicht->zeile[TEIL_ANZAHL][0]) ||
        static_cast<unsigned char>(sicht->zeile[TEIL_POSNR][0]) < ' ' ||
        (sicht->zeile[TEIL_ATTRIBUTE][0] != trenner && sicht->laenge[TEIL_ATTRIBUTE] > 0);
    if (auffaellig) [[unlikely]]
        teil_auffaellig(hinweise, sicht, trenner);
}

// After the last part (number letzter, 0 for none): notes a last line that
// the end of the file left without the rest of its part, which the reader
// drops (sicht holds what the reader read last), and a separator that most
// attribute lines do not begin with.
void uebergabe_ende_pruefen(hinweis_sammler *hinweise, const teil_sicht *sicht,
                            std::int64_t letzter);

// Notes a separator that most attribute lines of the letzter parts read do
// not begin with (for a run that stops before the end of the file).
void trenner_pruefen(hinweis_sammler *hinweise, std::int64_t letzter);

// True when text (laenge bytes) reads as a number at its start: blanks, a
// sign, then a digit, or a point and a digit.
bool liest_als_zahl(const char *text, int laenge);

#endif
