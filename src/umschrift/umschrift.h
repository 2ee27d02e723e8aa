// SPDX-License-Identifier: MIT
// umschrift.h - wide text into the locale's bytes, in one place for the
// plug-in and the host runtime (internal; a static library linked into
// both): as the bytes of a file name, or for display with the letters the
// locale lacks transliterated. Everything goes through iconv; nothing here
// allocates.
#ifndef STL_UMSCHRIFT_UMSCHRIFT_H
#define STL_UMSCHRIFT_UMSCHRIFT_H

#include <climits>
#include <cstddef>
#include <cwchar>

// How a text came through a conversion into bytes.
enum class kodierung {
    ganz,        // whole
    unwandelbar, // a character the charset lacks (not even UTF-8 holds it): the empty text
    zu_lang,     // more than the room - 1 bytes
};

// The locale's charset as iconv names it; ASCII where the locale names none.
const char *zeichensatz_name();

// True when the locale can represent each of the laenge characters of text.
bool im_zeichensatz(const wchar_t *text, std::size_t laenge);

// Converts the laenge wide characters of text with iconv into the charset
// satz: at most groesse - 1 bytes and a zero in ziel. Returns ganz,
// unwandelbar (satz lacks a character or is unknown; ziel empty) or zu_lang
// (ziel holds what fitted, up to a whole character).
kodierung iconv_kodieren(const wchar_t *text, std::size_t laenge, const char *satz, char *ziel,
                         std::size_t groesse);

// Converts the laenge wide characters of text into the bytes a file name on
// this system has: the locale's charset where it can represent every
// character, else UTF-8 (as in the C locale). Writes at most groesse - 1
// bytes and a zero; a text that does not fit gives, with kuerzen, its first
// bytes up to a whole character, else the empty text.
kodierung dateiname_kodieren(const wchar_t *text, std::size_t laenge, char *ziel,
                             std::size_t groesse, bool kuerzen);

// Decodes the laenge bytes of text (zero-terminated behind them) as UTF-8
// into ziel, at most ziel_groesse - 1 wide characters; *anzahl receives the
// number decoded (without a terminating zero). False when the bytes are no
// valid UTF-8 or do not fit.
bool utf8_dekodieren(const char *text, std::size_t laenge, wchar_t *ziel, std::size_t ziel_groesse,
                     std::size_t *anzahl);

// The transliteration of the German letter z ("oe" for o-umlaut): the
// spellings a German reader expects where iconv's //TRANSLIT gives "?"
// (the C locale). NULL for every other character.
const char *deutsch_umschreiben(wchar_t z);

// Room for the display bytes of one character (zeichen_anzeigen).
constexpr std::size_t ANZEIGE_ZEICHEN_GROESSE = MB_LEN_MAX * 4;

// The bytes of the character z for display in the locale, zero-terminated
// in teil (ANZEIGE_ZEICHEN_GROESSE bytes): its own where the locale has it
// (from the shift state *zustand), else its German transliteration, else
// iconv's transliteration into the locale's charset, else "?"; *zustand
// starts afresh after a character the locale lacks. Returns the number of
// bytes.
std::size_t zeichen_anzeigen(wchar_t z, char *teil, std::mbstate_t *zustand);

// Appends the wide text to aus in the locale's charset for display, each
// character as zeichen_anzeigen gives it. aus holds aus_groesse bytes; the
// text is cut at a whole character to fit. Returns the number of bytes in
// aus.
std::size_t anzeige_kodieren(const wchar_t *text, char *aus, std::size_t aus_groesse);

#endif
