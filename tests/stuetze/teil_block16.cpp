// SPDX-License-Identifier: MIT
// teil_block16.cpp - the part reader with its pass over blocks of 16 bytes
// (lauf/teil_durchgang.h), as teil_sicht_lesen takes it on a processor
// without AVX2, BMI1 and BMI2.
#include "stuetze/teil_block16.h"

#include "lauf/teil_durchgang.h"

bool teil_sicht_lesen_block16(std::FILE *uebergabe, char trenner, int bedarf, teil_sicht *sicht) {
    return teil_durchgang::lesen<teil_durchgang::block16>(uebergabe, trenner, bedarf, sicht);
}
