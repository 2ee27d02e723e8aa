// SPDX-License-Identifier: MIT
// kodierung.h - the encodings a run sees (internal): text that the
// column mode does not count as it is meant, noted once (vorlage/kodierung.cpp).
#ifndef STL_VORLAGE_KODIERUNG_H
#define STL_VORLAGE_KODIERUNG_H

#include <cstdint>

#include "lauf/hinweise.h"
#include "lauf/teil.h"
#include "vorlage/modell.h"
#include "vorlage/spalten.h"

// Notes what the laenge bytes of text, line zeile of datei (of part teil,
// 0: none), hold of the encodings (see kodierung_pruefen).
[[gnu::cold]] void kodierung_notieren(vorlage_lauf *lauf, hinweis_datei datei, std::int64_t zeile,
                                      std::int64_t teil, const char *text, long laenge);

// Looks at a line that the run shows: in the byte mode, valid UTF-8 text
// with characters of several bytes gives one note for the run (its columns
// count bytes); in the character mode, bytes that are not UTF-8 give one
// note per file. Inline only the test for ASCII.
inline void kodierung_pruefen(vorlage_lauf *lauf, hinweis_datei datei, std::int64_t zeile,
                              const char *text, long laenge) {
    if (lauf->hinweise != nullptr && !nur_ascii(text, laenge)) [[unlikely]]
        kodierung_notieren(lauf, datei, zeile, 0, text, laenge);
}

// kodierung_pruefen for the four lines of the part in sicht, until the
// parts need no further look: a part of ASCII lines (as its reader tells)
// needs none.
[[gnu::cold]] void teil_kodierung_notieren(vorlage_lauf *lauf, const teil_sicht *sicht);
inline void teil_kodierung_pruefen(vorlage_lauf *lauf, const teil_sicht *sicht) {
    if (sicht->hoch && !lauf->teile_entschieden && lauf->hinweise != nullptr) [[unlikely]]
        teil_kodierung_notieren(lauf, sicht);
}

#endif
