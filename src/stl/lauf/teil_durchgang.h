// SPDX-License-Identifier: MIT
// teil_durchgang.h - the pass of the part reader over the input stream's
// buffer and its way back to the copying reader (internal, for
// lauf/teil_lesen.cpp, which chooses the pass for the processor, and for a
// test reader that takes one pass whatever the processor has).
//
// A part is four lines. Where all four stand complete in the input stream's
// buffer, the pass finds them there and the part's lines are left where they
// are: one run over the part, a block of 16 bytes at a time (64 where the
// processor has AVX2), finds its line feeds and the separators of its
// attribute line. A part that runs past the buffer, holds a zero byte or a
// line longer than a buffer line (ZEILE_MAX characters), goes through the
// copying reader instead, which gives the same texts.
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

// A block type reads a part's bytes a block at a time (GROESSE of them, at
// most 64; ZAEHLT: __builtin_popcountll is one instruction where it is
// used). Its sucher, made once per part for the separator c, gives the
// masks of a block's bytes (bit i for byte i, the block read whole): zeilen
// its line feeds and its separators, besondere its zero bytes and those
// above 0x7f. zeilen also notes what the part's lines rarely hold: a
// carriage return (wagenruecklauf), a zero byte or one above 0x7f
// (verdacht; as a signed byte: not above 0). No vector value crosses a
// function that is not compiled for its instructions.

// The bytes a block is compared with, read from memory through a pointer
// the compiler cannot see through (verborgen): a vector constant it knows
// it builds again in a register in each loop (three instructions), where a
// constant in memory is an operand of the comparison.
struct alignas(64) vergleichsbytes {
    char zeilenende[32];
    char wagenruecklauf[32];
    char eins[32];
};
alignas(64) inline constexpr vergleichsbytes VERGLEICH = {
    {'\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n',
     '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n',
     '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n', '\n'},
    {'\r', '\r', '\r', '\r', '\r', '\r', '\r', '\r', '\r', '\r', '\r',
     '\r', '\r', '\r', '\r', '\r', '\r', '\r', '\r', '\r', '\r', '\r',
     '\r', '\r', '\r', '\r', '\r', '\r', '\r', '\r', '\r', '\r'},
    {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
     1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1}};
inline const vergleichsbytes *verborgen() {
    const vergleichsbytes *v = &VERGLEICH;
    asm("" : "+r"(v));
    return v;
}

// Blocks of 16 bytes.
struct block16 {
    static constexpr int GROESSE = 16;
    static constexpr bool ZAEHLT = false; // the baseline has no instruction counting bits
#ifdef __SSE2__
    struct sucher {
        const vergleichsbytes *v = verborgen();
        __m128i trennzeichen;
        __m128i wagen = _mm_setzero_si128(); // carriage returns seen
        // Of each column the bits of its bytes together and its smallest
        // byte (SSE2 has no signed minimum of bytes).
        __m128i oder = _mm_setzero_si128();
        __m128i kleinste = laden(v->eins);

        explicit sucher(char c) : trennzeichen(_mm_set1_epi8(c)) {}
        static __m128i laden(const char *p) {
            return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
        }
        static std::uint64_t maske(__m128i gleich) {
            return static_cast<unsigned>(_mm_movemask_epi8(gleich));
        }
        std::uint64_t zeilen(const char *p, std::uint64_t *t) {
            __m128i d = laden(p);
            wagen = _mm_or_si128(wagen, _mm_cmpeq_epi8(d, laden(v->wagenruecklauf)));
            oder = _mm_or_si128(oder, d);
            kleinste = _mm_min_epu8(kleinste, d);
            *t = maske(_mm_cmpeq_epi8(d, trennzeichen));
            return maske(_mm_cmpeq_epi8(d, laden(v->zeilenende)));
        }
        static void besondere(const char *p, std::uint64_t *null, std::uint64_t *hoch) {
            __m128i d = laden(p);
            *null = maske(_mm_cmpeq_epi8(d, _mm_setzero_si128()));
            *hoch = maske(d);
        }
        bool wagenruecklauf() const { return maske(wagen) != 0; }
        bool verdacht() const {
            return (maske(oder) | maske(_mm_cmpeq_epi8(kleinste, _mm_setzero_si128()))) != 0;
        }
    };
#else
    struct sucher {
        char trennzeichen;
        bool wagen = false;
        bool gesehen = false;

        explicit sucher(char c) : trennzeichen(c) {}
        static std::uint64_t gleich(const char *p, char c) {
            std::uint64_t m = 0;
            for (int i = 0; i < GROESSE; ++i)
                m |= static_cast<std::uint64_t>(p[i] == c) << i;
            return m;
        }
        std::uint64_t zeilen(const char *p, std::uint64_t *t) {
            for (int i = 0; i < GROESSE; ++i) {
                wagen |= p[i] == '\r';
                gesehen |= static_cast<signed char>(p[i]) <= 0;
            }
            *t = gleich(p, trennzeichen);
            return gleich(p, '\n');
        }
        static void besondere(const char *p, std::uint64_t *null, std::uint64_t *hoch) {
            *null = gleich(p, '\0');
            *hoch = 0;
            for (int i = 0; i < GROESSE; ++i)
                *hoch |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i]) >> 7) << i;
        }
        bool wagenruecklauf() const { return wagen; }
        bool verdacht() const { return gesehen; }
    };
#endif
};

#ifdef STL_MIT_AVX2
// Blocks of 64 bytes, two halves of 32 read with AVX2: a part (about a
// hundred bytes) takes two of them. Compiled for AVX2 with the bit
// instructions of BMI1 and BMI2 (every processor with AVX2 has them;
// teil_sicht_lesen asks for all three).
#define STL_AVX2 __attribute__((target("avx2,bmi,bmi2")))
struct block64 {
    static constexpr int GROESSE = 64;
    static constexpr bool ZAEHLT = true; // with AVX2 comes POPCNT
    struct sucher {
        const vergleichsbytes *v;
        __m256i trennzeichen;
        __m256i wagen;    // carriage returns seen
        __m256i kleinste; // the smallest byte of each column, as signed bytes

        STL_AVX2 explicit sucher(char c)
            : v(verborgen()), trennzeichen(_mm256_set1_epi8(c)), wagen(_mm256_setzero_si256()),
              kleinste(laden(v->eins)) {}
        STL_AVX2 static __m256i laden(const char *p) {
            return _mm256_loadu_si256(reinterpret_cast<const __m256i *>(p));
        }
        // The mask of the 64 bytes of the halves a and b (comparisons): bit i
        // for a byte whose top bit is set.
        STL_AVX2 static std::uint64_t maske(__m256i a, __m256i b) {
            return static_cast<unsigned>(_mm256_movemask_epi8(a)) |
                   std::uint64_t{static_cast<unsigned>(_mm256_movemask_epi8(b))} << 32;
        }
        STL_AVX2 std::uint64_t zeilen(const char *p, std::uint64_t *t) {
            const __m256i a = laden(p);
            const __m256i b = laden(p + 32);
            const __m256i wr = laden(v->wagenruecklauf);
            wagen = _mm256_or_si256(
                wagen, _mm256_or_si256(_mm256_cmpeq_epi8(a, wr), _mm256_cmpeq_epi8(b, wr)));
            kleinste = _mm256_min_epi8(kleinste, _mm256_min_epi8(a, b));
            *t = maske(_mm256_cmpeq_epi8(a, trennzeichen), _mm256_cmpeq_epi8(b, trennzeichen));
            const __m256i ze = laden(v->zeilenende);
            return maske(_mm256_cmpeq_epi8(a, ze), _mm256_cmpeq_epi8(b, ze));
        }
        STL_AVX2 static void besondere(const char *p, std::uint64_t *null, std::uint64_t *hoch) {
            const __m256i a = laden(p);
            const __m256i b = laden(p + 32);
            const __m256i nullen = _mm256_setzero_si256();
            *null = maske(_mm256_cmpeq_epi8(a, nullen), _mm256_cmpeq_epi8(b, nullen));
            *hoch = maske(a, b);
        }
        STL_AVX2 bool wagenruecklauf() const { return !_mm256_testz_si256(wagen, wagen); }
        STL_AVX2 bool verdacht() const {
            return _mm256_movemask_epi8(_mm256_cmpgt_epi8(laden(v->eins), kleinste)) != 0;
        }
    };
};
#undef STL_AVX2
#endif

// The n lowest bits (n from 0 to 63).
constexpr std::uint64_t unter(int n) {
    return (std::uint64_t{1} << n) - 1;
}

// The column of the lowest bit of m (not 0).
inline unsigned erstes(std::uint64_t m) {
    return static_cast<unsigned>(__builtin_ctzll(m));
}

// The bits from n on of a block of N bytes (n from 0 to N).
template <int N> constexpr std::uint64_t ab(int n) {
    if constexpr (N < 64)
        return ~std::uint64_t{0} << n;
    else
        return n < 64 ? ~std::uint64_t{0} << n : 0;
}

#ifdef STL_STROMPUFFER
// Whether the first laenge bytes at anfang, in the blocks that the run over
// the part has read, hold a zero byte (null) and a byte above 0x7f (hoch).
template <typename Block>
[[gnu::always_inline]] inline void besondere_bytes(const char *anfang, int laenge, bool *null,
                                                   bool *hoch) {
    constexpr int N = Block::GROESSE;
    std::uint64_t n = 0, h = 0;
    for (int basis = 0; basis < laenge; basis += N) {
        std::uint64_t bn, bh;
        Block::sucher::besondere(anfang + basis, &bn, &bh);
        const std::uint64_t teil = laenge - basis < N ? unter(laenge - basis) : ~std::uint64_t{0};
        n |= bn & teil;
        h |= bh & teil;
    }
    *null = n != 0;
    *hoch = h != 0;
}

// Notes the separators of the block at column spalte of the attribute line
// whose bits are set in t, in turn, until bedarf are noted (*anzahl is the
// count so far).
template <typename Block>
[[gnu::always_inline]] inline void notieren(int *stellen, int *anzahl, int bedarf, std::uint64_t t,
                                            unsigned spalte) {
    // Where the block holds no more than are still asked for, the count is
    // not looked at for each (with an instruction that counts bits).
    if constexpr (Block::ZAEHLT) {
        const int n = __builtin_popcountll(t);
        if (*anzahl + n <= bedarf) {
            for (int *p = stellen + *anzahl; t != 0; t &= t - 1)
                *p++ = static_cast<int>(spalte + erstes(t));
            *anzahl += n;
            return;
        }
    }
    int a = *anzahl;
    for (; t != 0 && a < bedarf; t &= t - 1)
        stellen[a++] = static_cast<int>(spalte + erstes(t));
    *anzahl = a;
}

// Whether a line of sicht is longer than ZEILE_MAX (with the carriage
// return a length still counts).
inline bool zu_lang(const teil_sicht *sicht) {
    for (int k = 0; k < TEIL_ZEILEN; ++k)
        if (sicht->laenge[k] > ZEILE_MAX) return true;
    return false;
}

// Drops one carriage return at the end of each line of sicht (before its
// line feed) and, from the attribute line, the separator it may have been.
inline void wagenruecklauf_weglassen(teil_sicht *sicht, int *anzahl) {
    for (int k = 0; k < TEIL_ZEILEN; ++k) {
        int &laenge = sicht->laenge[k];
        if (laenge == 0 || sicht->zeile[k][laenge - 1] != '\r') continue;
        --laenge;
        if (k == TEIL_ATTRIBUTE && *anzahl > 0 && sicht->trenner_stellen[*anzahl - 1] == laenge)
            --*anzahl;
    }
}

// Takes the part from the stream's buffer (its unread bytes) and consumes
// it, noting the first bedarf separators of its attribute line. False, with
// nothing consumed, when the part does not stand there whole or needs the
// copying reader; the lines of sicht and its separators may then have been
// written.
//
// One run over the part's blocks from its start: the line feeds of the
// first three lines, each line noted as its end is found; then, from the
// block that holds its start, the attribute line's separators and its end.
// What the lines rarely hold is looked at once at the end, apart: a line
// too long, carriage returns and bytes that are zero or above 0x7f (their
// note takes in the whole of each block read, the next part's bytes too).
template <typename Block>
[[gnu::always_inline]] inline bool aus_dem_puffer(std::FILE *datei, char trenner, int bedarf,
                                                  teil_sicht *sicht) {
    constexpr int N = Block::GROESSE;
    const char *anfang;
    const char *puffer_ende;
    lesepuffer(datei, &anfang, &puffer_ende);
    // Four lines of the part that fit in buffer lines take at most this;
    // no block reaches past it.
    constexpr long HOECHSTENS = long{TEIL_ZEILEN} * TEXT_GROESSE;
    const unsigned grenze = static_cast<unsigned>(
        puffer_ende - anfang < HOECHSTENS ? puffer_ende - anfang : HOECHSTENS);
    if (grenze < N) return false;

    // Columns are unsigned, so that they become offsets of a pointer as
    // they are.
    typename Block::sucher sucher(trenner);
    unsigned basis = 0;                          // the block looked at
    std::uint64_t t;                             // its separators
    std::uint64_t z = sucher.zeilen(anfang, &t); // its line feeds not yet taken
    unsigned start = 0;                          // where the line k begins
    sicht->zeile[TEIL_NAME] = anfang;
    // A line end noted: the length of line k, the start of the next.
    auto merken = [&](std::size_t k, unsigned ende) [[gnu::always_inline]] {
        sicht->laenge[k] = static_cast<int>(ende - start);
        start = ende + 1;
        sicht->zeile[k + 1] = anfang + start;
    };
    // Where the first block holds the ends of the first three lines (most
    // parts: one count of its line feeds tells), they are taken with no test
    // for each whether the block holds one more.
    if (Block::ZAEHLT && __builtin_popcountll(z) >= TEIL_ATTRIBUTE) {
        for (std::size_t k = 0; k < TEIL_ATTRIBUTE; ++k, z &= z - 1)
            merken(k, erstes(z));
        goto attribute;
    }
    for (std::size_t k = 0;;) {
        for (; z != 0; z &= z - 1) {
            merken(k, basis + erstes(z));
            if (++k == TEIL_ATTRIBUTE) {
                z &= z - 1;
                goto attribute;
            }
        }
        basis += N;
        if (basis + N > grenze) return false;
        z = sucher.zeilen(anfang + basis, &t);
    }
attribute:
    // The attribute line, from the block that holds its start: its first
    // bedarf separators, as columns of the line, and its end.
    int *stellen = sicht->trenner_stellen;
    int anzahl = 0;
    t &= ab<N>(static_cast<int>(start - basis));
    while (z == 0) {
        notieren<Block>(stellen, &anzahl, bedarf, t, basis - start);
        basis += N;
        if (basis + N > grenze) return false;
        z = sucher.zeilen(anfang + basis, &t);
    }
    const unsigned ende = basis + erstes(z);
    notieren<Block>(stellen, &anzahl, bedarf, t & unter(static_cast<int>(ende - basis)),
                    basis - start);
    sicht->laenge[TEIL_ATTRIBUTE] = static_cast<int>(ende - start);

    // Every line is short enough where the whole part is.
    if (ende > ZEILE_MAX && zu_lang(sicht)) [[unlikely]]
        return false;
    bool hoch = false;
    if (sucher.verdacht()) [[unlikely]] {
        bool null;
        besondere_bytes<Block>(anfang, static_cast<int>(ende), &null, &hoch);
        if (null) return false; // for the copying reader
    }
    if (sucher.wagenruecklauf()) [[unlikely]]
        wagenruecklauf_weglassen(sicht, &anzahl);
    sicht->trenner_anzahl = anzahl;
    sicht->befund = 0;
    sicht->hoch = hoch;
    lesepuffer_verbrauchen(datei, anfang + ende + 1);
    return true;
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

// Reads the next part with the pass over blocks of Block in the stream's
// buffer, or with the copying reader where the pass declines it (or where
// the buffer cannot be seen). Of the separators at most TEXT_GROESSE are
// noted, the room of teil_sicht::trenner_stellen, whatever a caller asks
// for (a form's sum may name attribute 4000).
template <typename Block>
[[gnu::always_inline]] inline bool lesen(std::FILE *uebergabe, char trenner, int bedarf,
                                         teil_sicht *sicht) {
    if (bedarf > TEXT_GROESSE) [[unlikely]]
        bedarf = TEXT_GROESSE;
#ifdef STL_STROMPUFFER
    if (aus_dem_puffer<Block>(uebergabe, trenner, bedarf, sicht)) return true;
#endif
    return kopiert(uebergabe, trenner, bedarf, sicht);
}

} // namespace teil_durchgang

#endif
