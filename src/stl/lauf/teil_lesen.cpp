// SPDX-License-Identifier: MIT
// teil_lesen.cpp - reading a part of the transfer file: the copying reader,
// and the reader for the line writers that leaves the lines where they are.
//
// The reader for the line writers takes the pass over the stream's buffer
// (lauf/teil_durchgang.h) with the widest blocks the processor has, and
// the copying reader where the pass declines a part. The copying reader
// gives lines without their line feed and one carriage return before it,
// cut at ZEILE_MAX characters and ending at their first zero byte.
#include "lauf/teil.h"

#include "lauf/teil_durchgang.h"
#include "str/leser.h"

namespace {

using namespace teil_durchgang;

// Out of line, as the AVX2 pass is: inlined into teil_sicht_lesen it
// would make the common path through it longer.
[[gnu::noinline]] bool lesen16(std::FILE *uebergabe, char trenner, int bedarf, teil_sicht *sicht) {
    return lesen<block16>(uebergabe, trenner, bedarf, sicht);
}

#ifdef STL_MIT_AVX2
// Compiled for the instructions of block64.
__attribute__((target("avx2,bmi,bmi2"))) bool lesen64(std::FILE *uebergabe, char trenner,
                                                      int bedarf, teil_sicht *sicht) {
    return lesen<block64>(uebergabe, trenner, bedarf, sicht);
}
#endif

} // namespace

// The pass for this processor; each ends in the copying reader where it
// declines a part, so that this only chooses.
bool teil_sicht_lesen(std::FILE *uebergabe, char trenner, int bedarf, teil_sicht *sicht) {
#ifdef STL_MIT_AVX2
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("bmi") &&
        __builtin_cpu_supports("bmi2"))
        return lesen64(uebergabe, trenner, bedarf, sicht);
#endif
    return lesen16(uebergabe, trenner, bedarf, sicht);
}

bool teil_lesen(std::FILE *uebergabe, teil_daten *teil, unsigned *befund,
                const std::atomic<int> *abbruch) {
    bool lang[TEIL_ZEILEN];
    std::size_t gespeichert = 0;
    if (zeile_lesen_gekuerzt(uebergabe, teil->teilename, &lang[0], abbruch, &gespeichert) !=
        LESER_GUT)
        return false;
    char *weitere[TEIL_ZEILEN - 1] = {teil->anzahl, teil->posnr, teil->attribute};
    unsigned b = lang[0] ? BEFUND_ZU_LANG : 0u;
    // The text of a line ends at its first zero byte.
    if (std::strlen(teil->teilename) < gespeichert) b |= BEFUND_NULL;
    bool ende = false;
    for (int k = 1; k < TEIL_ZEILEN; ++k) {
        // Behind the end of the file a line reads as empty.
        bool gut = zeile_lesen_gekuerzt(uebergabe, weitere[k - 1], &lang[k], abbruch,
                                        &gespeichert) == LESER_GUT;
        // An unterminated last line with text still completes the part.
        if (!gut && (k < TEIL_ATTRIBUTE || weitere[k - 1][0] == '\0' || ende))
            b |= BEFUND_UNVOLLSTAENDIG;
        if (std::strlen(weitere[k - 1]) < gespeichert) b |= BEFUND_NULL << k;
        ende = ende || !gut;
        if (lang[k]) b |= BEFUND_ZU_LANG << k;
    }
    if (befund != nullptr) *befund = b;
    return true;
}
