// teil_lesen.cpp - reading a part of the transfer file: the copying reader,
// and the reader for the line writers that leaves the lines where they are.
//
// A part is four lines. Where all four stand complete in the input stream's
// buffer, one pass over them, a block of 16 bytes at a time (32 where the
// processor has AVX2), finds their line feeds and the separators of the
// attribute line, and the part's lines are left where they are. A part
// that runs past the buffer, holds a zero byte or a line longer than a
// buffer line (ZEILE_MAX characters), goes through the copying reader
// instead, which gives the same texts: lines without their line feed and
// one carriage return before it, cut at ZEILE_MAX characters and ending at
// their first zero byte.
#include "lauf/teil.h"
#include "lauf/teil_intern.h"

#include <cstdint>
#include <cstring>

#include "str/leser.h"
#include "basis/strompuffer.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define STL_MIT_AVX2 1
#endif

namespace {

// Where the line feeds, zero bytes and separators stand in a block: bit i
// for byte i.
struct block_masken {
    std::uint64_t zeilenende;
    std::uint64_t null;
    std::uint64_t trenner;
    std::uint64_t hoch; // bytes above 0x7f
};

// The masks of the 16 bytes at block.
struct block16 {
    static constexpr int GROESSE = 16;
    static block_masken masken(const char *block, char trenner) {
#ifdef __SSE2__
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block));
        auto maske = [&](char c) {
            return static_cast<std::uint64_t>(
                static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)))));
        };
        return {maske('\n'), maske('\0'), maske(trenner),
                static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(bytes)))};
#else
        block_masken m{0, 0, 0, 0};
        for (int i = 0; i < GROESSE; ++i) {
            m.zeilenende |= static_cast<std::uint64_t>(block[i] == '\n') << i;
            m.null |= static_cast<std::uint64_t>(block[i] == '\0') << i;
            m.trenner |= static_cast<std::uint64_t>(block[i] == trenner) << i;
            m.hoch |= static_cast<std::uint64_t>(static_cast<unsigned char>(block[i]) >> 7) << i;
        }
        return m;
#endif
    }
};

#ifdef STL_MIT_AVX2
// The masks of the 32 bytes at block, with AVX2.
struct block32 {
    static constexpr int GROESSE = 32;
    __attribute__((target("avx2"))) static block_masken masken(const char *block, char trenner) {
        __m256i bytes = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(block));
        auto maske = [&](char c) __attribute__((target("avx2"))) {
            return static_cast<std::uint64_t>(static_cast<unsigned>(
                _mm256_movemask_epi8(_mm256_cmpeq_epi8(bytes, _mm256_set1_epi8(c)))));
        };
        return {maske('\n'), maske('\0'), maske(trenner),
                static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(bytes)))};
    }
};
#endif

#ifdef STL_STROMPUFFER
// Records the four lines of the part at anfang whose line feeds stand at
// zeilenende (columns from the part's start). False for a line too long
// for a buffer line.
bool zeilen_merken(teil_sicht *sicht, const char *anfang, const int *zeilenende) {
    int start = 0;
    for (int k = 0; k < 4; ++k) {
        int laenge = zeilenende[k] - start;
        if (laenge > ZEILE_MAX) return false;
        if (laenge > 0 && anfang[start + laenge - 1] == '\r') --laenge;
        sicht->zeile[k] = anfang + start;
        sicht->laenge[k] = laenge;
        start = zeilenende[k] + 1;
    }
    return true;
}

// Takes the part from the stream's buffer (its unread bytes) and consumes
// it. False, with nothing consumed, when the part does not stand there
// whole or needs the copying reader.
//
// One pass over the part, block by block, notes its line feeds and, once
// the attribute line has begun, the separators in it, as columns of that
// line.
template <typename Block>
[[gnu::always_inline]] inline bool aus_dem_puffer(std::FILE *datei, char trenner, int bedarf,
                                                  teil_sicht *sicht) {
    constexpr int N = Block::GROESSE;
    constexpr std::uint64_t ALLE = (std::uint64_t{1} << N) - 1;
    const char *anfang;
    const char *puffer_ende;
    lesepuffer(datei, &anfang, &puffer_ende);
    long verfuegbar = puffer_ende - anfang;
    // Four lines of the part that fit in buffer lines take at most this.
    if (verfuegbar > 4L * TEXT_GROESSE) verfuegbar = 4L * TEXT_GROESSE;
    int *stellen = sicht->trenner_stellen;
    int anzahl = 0;
    int zeilenende[4];
    int zeilen = 0;
    long attribute = 0; // start of the attribute line, once known
    std::uint64_t hoch = 0;
    for (long basis = 0; basis + N <= verfuegbar; basis += N) {
        block_masken m = Block::masken(anfang + basis, trenner);
        for (std::uint64_t z = m.zeilenende; z != 0 && zeilen < 4; z &= z - 1)
            zeilenende[zeilen++] = static_cast<int>(basis + __builtin_ctzll(z));
        std::uint64_t teil_maske = ALLE; // the bytes of this block inside the part
        if (zeilen == 4) teil_maske = (std::uint64_t{1} << (zeilenende[3] - basis)) - 1;
        if ((m.null & teil_maske) != 0) return false;
        hoch |= m.hoch & teil_maske;
        if (zeilen < 3) continue;
        if (attribute == 0) attribute = zeilenende[2] + 1;
        std::uint64_t t = m.trenner & teil_maske;
        if (attribute > basis) t &= ALLE << (attribute - basis);
        // Every separator of the block is noted; the array has room for
        // those of one more block (a line with more goes to the copying
        // reader).
        if (anzahl > TEXT_GROESSE - N) return false;
        for (; t != 0; t &= t - 1)
            stellen[anzahl++] = static_cast<int>(basis + __builtin_ctzll(t) - attribute);
        if (zeilen < 4) continue;
        if (!zeilen_merken(sicht, anfang, zeilenende)) return false;
        // A carriage return dropped at the line's end is no separator.
        if (anzahl > 0 && stellen[anzahl - 1] >= sicht->laenge[TEIL_ATTRIBUTE]) --anzahl;
        sicht->trenner_anzahl = anzahl < bedarf ? anzahl : bedarf;
        sicht->befund = 0;
        sicht->hoch = hoch != 0;
        lesepuffer_verbrauchen(datei, anfang + zeilenende[3] + 1);
        return true;
    }
    return false;
}

bool aus_dem_puffer16(std::FILE *datei, char trenner, int bedarf, teil_sicht *sicht) {
    return aus_dem_puffer<block16>(datei, trenner, bedarf, sicht);
}

#ifdef STL_MIT_AVX2
__attribute__((target("avx2"))) bool aus_dem_puffer32(std::FILE *datei, char trenner, int bedarf,
                                                      teil_sicht *sicht) {
    return aus_dem_puffer<block32>(datei, trenner, bedarf, sicht);
}
#endif

// The pass for this processor.
bool aus_dem_puffer(std::FILE *datei, char trenner, int bedarf, teil_sicht *sicht) {
#ifdef STL_MIT_AVX2
    if (__builtin_cpu_supports("avx2")) return aus_dem_puffer32(datei, trenner, bedarf, sicht);
#endif
    return aus_dem_puffer16(datei, trenner, bedarf, sicht);
}
#else
// Without access to the stream's buffer every part is copied.
bool aus_dem_puffer(std::FILE *, char, int, teil_sicht *) {
    return false;
}
bool aus_dem_puffer16(std::FILE *, char, int, teil_sicht *) {
    return false;
}
#endif

// Reads the part with the copying reader into sicht->kopie.
bool kopiert(std::FILE *datei, char trenner, int bedarf, teil_sicht *sicht) {
    teil_daten &teil = sicht->kopie;
    if (!teil_lesen(datei, &teil, &sicht->befund, sicht->abbruch)) return false;
    const char *texte[4] = {teil.teilename, teil.anzahl, teil.posnr, teil.attribute};
    bool hoch = false;
    for (int k = 0; k < 4; ++k) {
        sicht->zeile[k] = texte[k];
        sicht->laenge[k] = static_cast<int>(std::strlen(texte[k]));
        for (int i = 0; i < sicht->laenge[k]; ++i)
            hoch |= static_cast<unsigned char>(texte[k][i]) >= 0x80;
    }
    sicht->hoch = hoch;
    int anzahl = 0;
    if (trenner != '\0') {
        const char *anfang = teil.attribute;
        const char *ende = anfang + sicht->laenge[TEIL_ATTRIBUTE];
        for (const char *p = anfang;
             anzahl < bedarf &&
             (p = static_cast<const char *>(std::memchr(p, trenner, ende - p))) != nullptr;
             ++p)
            sicht->trenner_stellen[anzahl++] = static_cast<int>(p - anfang);
    }
    sicht->trenner_anzahl = anzahl;
    return true;
}

// Reads the next part with the pass over the stream's buffer, or with the
// copying reader where the pass declines it.
inline bool lesen(bool (*durchgang)(std::FILE *, char, int, teil_sicht *), std::FILE *uebergabe,
                  char trenner, int bedarf, teil_sicht *sicht) {
    if (bedarf > TEXT_GROESSE) bedarf = TEXT_GROESSE;
    return durchgang(uebergabe, trenner, bedarf, sicht) ||
           kopiert(uebergabe, trenner, bedarf, sicht);
}

} // namespace

bool teil_sicht_lesen(std::FILE *uebergabe, char trenner, int bedarf, teil_sicht *sicht) {
    return lesen(aus_dem_puffer, uebergabe, trenner, bedarf, sicht);
}

bool teil_sicht_lesen_block16(std::FILE *uebergabe, char trenner, int bedarf, teil_sicht *sicht) {
    return lesen(aus_dem_puffer16, uebergabe, trenner, bedarf, sicht);
}

bool teil_lesen(std::FILE *uebergabe, teil_daten *teil, unsigned *befund,
                const std::atomic<int> *abbruch) {
    bool lang[4];
    std::size_t gespeichert = 0;
    if (zeile_lesen_gekuerzt(uebergabe, teil->teilename, &lang[0], abbruch, &gespeichert) !=
        LESER_GUT)
        return false;
    char *weitere[3] = {teil->anzahl, teil->posnr, teil->attribute};
    unsigned b = lang[0] ? BEFUND_ZU_LANG : 0u;
    // The text of a line ends at its first zero byte.
    if (std::strlen(teil->teilename) < gespeichert) b |= BEFUND_NULL;
    bool ende = false;
    for (int k = 1; k < 4; ++k) {
        // Behind the end of the file a line reads as empty.
        bool gut = zeile_lesen_gekuerzt(uebergabe, weitere[k - 1], &lang[k], abbruch,
                                        &gespeichert) == LESER_GUT;
        // An unterminated last line with text still completes the part.
        if (!gut && (k < 3 || weitere[k - 1][0] == '\0' || ende)) b |= BEFUND_UNVOLLSTAENDIG;
        if (std::strlen(weitere[k - 1]) < gespeichert) b |= BEFUND_NULL << k;
        ende = ende || !gut;
        if (lang[k]) b |= BEFUND_ZU_LANG << k;
    }
    if (befund != nullptr) *befund = b;
    return true;
}
