// SPDX-License-Identifier: MIT
// teil_block16.cpp - the part reader with its pass over blocks of 16 bytes
// (lauf/teil_durchgang.h), as teil_sicht_lesen takes it on a processor
// without AVX2.
#include "stuetze/teil_block16.h"

#include "lauf/teil_durchgang.h"

namespace {

bool aus_dem_puffer16(std::FILE *datei, char trenner, int bedarf, teil_sicht *sicht) {
#ifdef STL_STROMPUFFER
    return teil_durchgang::aus_dem_puffer<teil_durchgang::block16>(datei, trenner, bedarf, sicht);
#else
    (void)datei, (void)trenner, (void)bedarf, (void)sicht;
    return false; // every part is copied
#endif
}

} // namespace

bool teil_sicht_lesen_block16(std::FILE *uebergabe, char trenner, int bedarf, teil_sicht *sicht) {
    return teil_durchgang::lesen(aus_dem_puffer16, uebergabe, trenner, bedarf, sicht);
}
