// SPDX-License-Identifier: MIT
// zeichen.h - decoding the library's 8-bit texts for display (internal).
//
// The library's own message texts are Roman-8 bytes (0xCE is o-umlaut,
// 0xCF u-umlaut), while paths inside a message are in the locale's charset.
// text_zu_wide decodes a text character by character: whatever is a valid
// character in the current locale stays that character, and every other
// byte is read as Roman-8. The Lisp host binding and the stl command use it.
#ifndef STL_STR_ZEICHEN_H
#define STL_STR_ZEICHEN_H

#include <cstddef>

// The Unicode character of a Roman-8 byte (0 to 255).
wchar_t roman8_zeichen(unsigned char byte);

// Decodes text into ziel, at most ziel_groesse - 1 wide characters and a
// terminating zero. Returns the number of wide characters stored.
std::size_t text_zu_wide(const char *text, wchar_t *ziel, std::size_t ziel_groesse);

// Decodes the first laenge bytes of a file name made by dateiname_kodieren
// (umschrift.h) into ziel (at most ziel_groesse - 1 characters and a zero): as UTF-8
// when they are valid UTF-8 holding a character the locale cannot
// represent, else as text_zu_wide does. Returns the number stored.
std::size_t dateiname_dekodieren(const char *text, std::size_t laenge, wchar_t *ziel,
                                 std::size_t ziel_groesse);

#endif
