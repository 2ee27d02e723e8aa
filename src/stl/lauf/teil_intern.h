// teil_intern.h - the part reader with a given block width, for
// comparing the passes of different processors in tests (internal).
#ifndef STL_LAUF_TEIL_INTERN_H
#define STL_LAUF_TEIL_INTERN_H

#include <cstdio>

#include "lauf/teil.h"

// teil_sicht_lesen with its pass over blocks of 16 bytes, whatever the
// processor has; the same results.
bool teil_sicht_lesen_block16(std::FILE *uebergabe, char trenner, int bedarf, teil_sicht *sicht);

#endif
