// teil_sicht.cpp - reading a part of the transfer file for the line
// writers without copying its lines.
//
// A part is four lines. Where all four stand complete in the input stream's
// buffer, one pass over them, sixteen bytes at a time, finds their line
// feeds and the separators of the attribute line, and the part's lines are
// left where they are. A part that runs past the buffer, holds a zero byte
// or a line longer than a buffer line (1023 characters), goes through the
// copying reader instead, which gives the same texts: lines without their
// line feed and one carriage return before it, cut at 1023 characters and
// ending at their first zero byte.
#include "vorlage.h"

#include <cstring>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace {

constexpr int BLOCK = 16;

// Where the line feeds, zero bytes and separators stand in a block of
// sixteen bytes: bit i for byte i.
struct block_masken {
    unsigned zeilenende;
    unsigned null;
    unsigned trenner;
};

block_masken masken(const char *block, char trenner) {
#ifdef __SSE2__
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i *>(block));
    return {
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('\n')))),
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_setzero_si128()))),
        static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(trenner))))};
#else
    block_masken m{0, 0, 0};
    for (int i = 0; i < BLOCK; ++i) {
        m.zeilenende |= static_cast<unsigned>(block[i] == '\n') << i;
        m.null |= static_cast<unsigned>(block[i] == '\0') << i;
        m.trenner |= static_cast<unsigned>(block[i] == trenner) << i;
    }
    return m;
#endif
}

#ifdef __GLIBC__
// Completes sicht for the part at the stream's read position whose line
// feeds stand at zeilenende (columns from the part's start), with
// trenner_anzahl separators noted in sicht; consumes the part. False, with
// nothing consumed, for a zero byte in the part or a line too long for a
// buffer line.
bool teil_nehmen(std::FILE *datei, teil_sicht *sicht, const int *zeilenende, long erste_null,
                 int trenner_anzahl, int bedarf) {
    const char *anfang = datei->_IO_read_ptr;
    if (erste_null < zeilenende[3]) return false;
    int start = 0;
    for (int k = 0; k < 4; ++k) {
        int laenge = zeilenende[k] - start;
        if (laenge > TEXT_GROESSE - 1) return false;
        if (laenge > 0 && anfang[start + laenge - 1] == '\r') --laenge;
        sicht->zeile[k] = anfang + start;
        sicht->laenge[k] = laenge;
        start = zeilenende[k] + 1;
    }
    // The separators of the attribute line, as columns of that line; a
    // carriage return dropped at its end is none.
    int von = zeilenende[2] + 1;
    int bis = von + sicht->laenge[TEIL_ATTRIBUTE];
    int *stellen = sicht->trenner_stellen;
    int i = 0;
    while (i < trenner_anzahl && stellen[i] < von)
        ++i;
    int n = 0;
    for (; i < trenner_anzahl && stellen[i] < bis && n < bedarf; ++i)
        stellen[n++] = stellen[i] - von;
    sicht->trenner_anzahl = n;
    datei->_IO_read_ptr = const_cast<char *>(anfang + start);
    return true;
}

// Takes the part from the stream's buffer (glibc: _IO_read_ptr up to
// _IO_read_end holds the bytes read and not yet consumed) and consumes it.
// False, with nothing consumed, when the part does not stand there whole
// or needs the copying reader.
//
// One pass notes the line feeds up to the part's fourth and every separator
// on the way (columns from the part's start); the separators of the
// attribute line are picked out afterwards.
bool aus_dem_puffer(std::FILE *datei, char trenner, int bedarf, teil_sicht *sicht) {
    const char *anfang = datei->_IO_read_ptr;
    long verfuegbar = datei->_IO_read_end - anfang;
    // Four lines of the part that fit in buffer lines take at most this.
    if (verfuegbar > 4L * TEXT_GROESSE) verfuegbar = 4L * TEXT_GROESSE;
    int *trenner_stellen = sicht->trenner_stellen;
    int trenner_anzahl = 0;
    int zeilenende[4];
    int zeilen = 0;
    long erste_null = verfuegbar;
    for (long basis = 0; basis + BLOCK <= verfuegbar; basis += BLOCK) {
        block_masken m = masken(anfang + basis, trenner);
        if (m.null != 0 && erste_null == verfuegbar) erste_null = basis + __builtin_ctz(m.null);
        for (unsigned t = m.trenner; t != 0; t &= t - 1) {
            if (trenner_anzahl == TEXT_GROESSE) return false;
            trenner_stellen[trenner_anzahl++] = static_cast<int>(basis + __builtin_ctz(t));
        }
        for (unsigned z = m.zeilenende; z != 0; z &= z - 1) {
            zeilenende[zeilen++] = static_cast<int>(basis + __builtin_ctz(z));
            if (zeilen == 4)
                return teil_nehmen(datei, sicht, zeilenende, erste_null, trenner_anzahl, bedarf);
        }
    }
    return false;
}
#endif

// Reads the part with the copying reader into sicht->kopie.
bool kopiert(std::FILE *datei, char trenner, int bedarf, teil_sicht *sicht) {
    teil_daten &teil = sicht->kopie;
    if (!teil_lesen(datei, &teil)) return false;
    const char *texte[4] = {teil.teilename, teil.anzahl, teil.posnr, teil.attribute};
    for (int k = 0; k < 4; ++k) {
        sicht->zeile[k] = texte[k];
        sicht->laenge[k] = static_cast<int>(std::strlen(texte[k]));
    }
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

} // namespace

bool teil_sicht_lesen(std::FILE *uebergabe, char trenner, int bedarf, teil_sicht *sicht) {
    if (bedarf > TEXT_GROESSE) bedarf = TEXT_GROESSE;
#ifdef __GLIBC__
    if (aus_dem_puffer(uebergabe, trenner, bedarf, sicht)) return true;
#endif
    return kopiert(uebergabe, trenner, bedarf, sicht);
}
