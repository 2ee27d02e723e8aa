// SPDX-License-Identifier: MIT
// teil_durchgang.h - the pass of the part reader over the input stream's
// buffer and its way back to the copying reader (internal, for
// lauf/teil_lesen.cpp, which chooses the pass for the processor, and for a
// test reader that takes one pass whatever the processor has).
//
// A part is four lines. Where all four stand complete in the input stream's
// buffer, one pass over them, a block of 16 bytes at a time (32 where the
// processor has AVX2), finds their line feeds and the separators of the
// attribute line, and the part's lines are left where they are. A part
// that runs past the buffer, holds a zero byte or a line longer than a
// buffer line (ZEILE_MAX characters), goes through the copying reader
// instead, which gives the same texts.
#ifndef STL_LAUF_TEIL_DURCHGANG_H
#define STL_LAUF_TEIL_DURCHGANG_H

#include <cstdint>
#include <cstdio>
#include <cstring>

#include "lauf/teil.h"
#include "basis/strompuffer.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define STL_MIT_AVX2 1
#endif

namespace teil_durchgang {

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
inline bool zeilen_merken(teil_sicht *sicht, const char *anfang, const int *zeilenende) {
    int start = 0;
    for (int k = 0; k < TEIL_ZEILEN; ++k) {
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
    if (verfuegbar > long{TEIL_ZEILEN} * TEXT_GROESSE)
        verfuegbar = long{TEIL_ZEILEN} * TEXT_GROESSE;
    int *stellen = sicht->trenner_stellen;
    int anzahl = 0;
    int zeilenende[TEIL_ZEILEN];
    int zeilen = 0;
    long attribute = 0; // start of the attribute line, once known
    std::uint64_t hoch = 0;
    for (long basis = 0; basis + N <= verfuegbar; basis += N) {
        block_masken m = Block::masken(anfang + basis, trenner);
        for (std::uint64_t z = m.zeilenende; z != 0 && zeilen < TEIL_ZEILEN; z &= z - 1)
            zeilenende[zeilen++] = static_cast<int>(basis + __builtin_ctzll(z));
        std::uint64_t teil_maske = ALLE; // the bytes of this block inside the part
        if (zeilen == TEIL_ZEILEN)
            teil_maske = (std::uint64_t{1} << (zeilenende[TEIL_ATTRIBUTE] - basis)) - 1;
        if ((m.null & teil_maske) != 0) return false;
        hoch |= m.hoch & teil_maske;
        if (zeilen < TEIL_ATTRIBUTE) continue;
        if (attribute == 0) attribute = zeilenende[TEIL_POSNR] + 1;
        std::uint64_t t = m.trenner & teil_maske;
        if (attribute > basis) t &= ALLE << (attribute - basis);
        // Every separator of the block is noted; the array has room for
        // those of one more block (a line with more goes to the copying
        // reader).
        if (anzahl > TEXT_GROESSE - N) return false;
        for (; t != 0; t &= t - 1)
            stellen[anzahl++] = static_cast<int>(basis + __builtin_ctzll(t) - attribute);
        if (zeilen < TEIL_ZEILEN) continue;
        if (!zeilen_merken(sicht, anfang, zeilenende)) return false;
        // A carriage return dropped at the line's end is no separator.
        if (anzahl > 0 && stellen[anzahl - 1] >= sicht->laenge[TEIL_ATTRIBUTE]) --anzahl;
        sicht->trenner_anzahl = anzahl < bedarf ? anzahl : bedarf;
        sicht->befund = 0;
        sicht->hoch = hoch != 0;
        lesepuffer_verbrauchen(datei, anfang + zeilenende[TEIL_ATTRIBUTE] + 1);
        return true;
    }
    return false;
}
#endif // STL_STROMPUFFER

// Reads the part with the copying reader into sicht->kopie (out of line:
// the rare way, kept off the path of a part read in place).
[[gnu::noinline]] inline bool kopiert(std::FILE *datei, char trenner, int bedarf,
                                      teil_sicht *sicht) {
    teil_daten &teil = sicht->kopie;
    if (!teil_lesen(datei, &teil, &sicht->befund, sicht->abbruch)) return false;
    const char *texte[TEIL_ZEILEN] = {teil.teilename, teil.anzahl, teil.posnr, teil.attribute};
    bool hoch = false;
    for (int k = 0; k < TEIL_ZEILEN; ++k) {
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
             anzahl < bedarf && (p = static_cast<const char *>(std::memchr(
                                     p, trenner, static_cast<std::size_t>(ende - p)))) != nullptr;
             ++p)
            sicht->trenner_stellen[anzahl++] = static_cast<int>(p - anfang);
    }
    sicht->trenner_anzahl = anzahl;
    return true;
}

// Reads the next part with the pass over the stream's buffer, or with the
// copying reader where the pass declines it.
[[gnu::always_inline]] inline bool lesen(bool (*durchgang)(std::FILE *, char, int, teil_sicht *),
                                         std::FILE *uebergabe, char trenner, int bedarf,
                                         teil_sicht *sicht) {
    if (bedarf > TEXT_GROESSE) bedarf = TEXT_GROESSE;
    return durchgang(uebergabe, trenner, bedarf, sicht) ||
           kopiert(uebergabe, trenner, bedarf, sicht);
}

} // namespace teil_durchgang

#endif
