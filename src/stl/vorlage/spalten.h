// SPDX-License-Identifier: MIT
// spalten.h - display columns of UTF-8 text, for the character mode of both
// commands (internal).
//
// In the character mode a text is read as UTF-8 and split into graphemes:
// a character with the combining marks that follow it, or an emoji or
// Hangul sequence, as Unicode's grapheme rules join them. A grapheme takes
// the columns of its widest character: two for a wide (East Asian)
// character, none for a lone combining mark or a zero-width character, one
// for every other. Every ASCII byte is a grapheme of one column of its own
// (also a control character and a carriage return before a line feed), so
// that ASCII text has exactly as many columns as bytes. A byte that does not
// belong to a valid UTF-8 sequence is a grapheme of one column of its own.
// Widths and boundaries come from utf8proc.
#ifndef STL_VORLAGE_SPALTEN_H
#define STL_VORLAGE_SPALTEN_H

#include <cstdint>
#include <cstring>

// True when the n bytes at text are all below 0x80 (n >= 0): such a text
// has as many columns as bytes and may be cut after any byte.
inline bool nur_ascii(const char *text, long n) {
    constexpr std::uint64_t HOCH = 0x8080808080808080ull;
    if (n >= 8) {
        // Blocks of 8 from the front, and one that ends at the text's end.
        std::uint64_t wort, letztes;
        std::memcpy(&letztes, text + n - 8, 8);
        if (letztes & HOCH) return false;
        for (long i = 0; i + 8 < n; i += 8) {
            std::memcpy(&wort, text + i, 8);
            if (wort & HOCH) return false;
        }
        return true;
    }
    if (n >= 4) {
        std::uint32_t a, b;
        std::memcpy(&a, text, 4);
        std::memcpy(&b, text + n - 4, 4);
        return ((a | b) & 0x80808080u) == 0;
    }
    unsigned char oder = 0;
    for (long i = 0; i < n; ++i)
        oder |= static_cast<unsigned char>(text[i]);
    return oder < 0x80;
}

// What the bytes of a text are: ASCII only, valid UTF-8 that holds
// characters of several bytes, or not UTF-8 (a byte that begins no valid
// sequence).
enum utf8_befund : int {
    UTF8_ASCII,
    UTF8_MEHRBYTE,
    UTF8_UNGUELTIG,
};

// What the laenge bytes of text are; for UTF8_UNGUELTIG *stelle (may be
// NULL) receives the first byte that is not UTF-8.
utf8_befund utf8_pruefen(const char *text, long laenge, long *stelle);

// True when every byte above 0x7f of the laenge bytes of text is a
// character of Windows-1252 (0x81, 0x8d, 0x8f, 0x90 and 0x9d are none).
bool windows1252_moeglich(const char *text, long laenge);

// The end of the grapheme that begins at byte pos of the laenge bytes of
// text (pos < laenge), with its columns in *breite.
long grapheme_ende(const char *text, long laenge, long pos, int *breite);

// The columns of the laenge bytes of text.
long spalten_zaehlen(const char *text, long laenge);

// The bytes of the longest start of the laenge bytes of text that is made
// of whole graphemes and takes at most breite columns; its columns in
// *spalten. The whole text when it fits.
long spalten_schnitt(const char *text, long laenge, long breite, long *spalten);

// spalten_schnitt with its fast path: where the bytes up to the cut and the
// one behind it are all ASCII, no width is looked up.
inline long spalten_kuerzen(const char *text, long laenge, long breite, long *spalten) {
    if (nur_ascii(text, laenge <= breite ? laenge : breite + 1)) {
        *spalten = laenge <= breite ? laenge : breite;
        return *spalten;
    }
    return spalten_schnitt(text, laenge, breite, spalten);
}

// The bytes of the longest start of the laenge bytes of text that is made
// of whole graphemes and holds at most grenze bytes.
long grapheme_grenze(const char *text, long laenge, long grenze);

#endif
