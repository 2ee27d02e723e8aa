// SPDX-License-Identifier: MIT
// teil_block16.h - the part reader with its pass over blocks of 16 bytes,
// whatever the processor has, for comparing the passes of different
// processors in the tests and fuzz targets.
#ifndef STL_STUETZE_TEIL_BLOCK16_H
#define STL_STUETZE_TEIL_BLOCK16_H

#include <cstdio>

#include "lauf/teil.h"

// teil_sicht_lesen with its pass over blocks of 16 bytes; the same results.
bool teil_sicht_lesen_block16(std::FILE *uebergabe, char trenner, int bedarf, teil_sicht *sicht);

#endif
