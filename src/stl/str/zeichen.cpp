// SPDX-License-Identifier: MIT
// zeichen.cpp - decoding 8-bit texts for display: Roman-8 and the locale.
//
// The library's message texts are Roman-8 bytes, while a path inside a
// message is in the locale's charset. text_zu_wide keeps every valid
// character of the locale and reads every other byte as Roman-8.
#include "str/zeichen.h"

#include <cstring>
#include <cwchar>

#include "umschrift.h"

namespace {
// Unicode characters of the Roman-8 bytes 0xA0 to 0xFF. 0xFF is not
// assigned and becomes the replacement character.
constexpr char16_t ROMAN8_OBEN[96] = {
    0x00A0, 0x00C0, 0x00C2, 0x00C8, 0x00CA, 0x00CB, 0x00CE, 0x00CF, // A0
    0x00B4, 0x02CB, 0x02C6, 0x00A8, 0x02DC, 0x00D9, 0x00DB, 0x20A4, // A8
    0x00AF, 0x00DD, 0x00FD, 0x00B0, 0x00C7, 0x00E7, 0x00D1, 0x00F1, // B0
    0x00A1, 0x00BF, 0x00A4, 0x00A3, 0x00A5, 0x00A7, 0x0192, 0x00A2, // B8
    0x00E2, 0x00EA, 0x00F4, 0x00FB, 0x00E1, 0x00E9, 0x00F3, 0x00FA, // C0
    0x00E0, 0x00E8, 0x00F2, 0x00F9, 0x00E4, 0x00EB, 0x00F6, 0x00FC, // C8
    0x00C5, 0x00EE, 0x00D8, 0x00C6, 0x00E5, 0x00ED, 0x00F8, 0x00E6, // D0
    0x00C4, 0x00EC, 0x00D6, 0x00DC, 0x00C9, 0x00EF, 0x00DF, 0x00D4, // D8
    0x00C1, 0x00C3, 0x00E3, 0x00D0, 0x00F0, 0x00CD, 0x00CC, 0x00D3, // E0
    0x00D2, 0x00D5, 0x00F5, 0x0160, 0x0161, 0x00DA, 0x0178, 0x00FF, // E8
    0x00DE, 0x00FE, 0x00B7, 0x00B5, 0x00B6, 0x00BE, 0x2014, 0x00BC, // F0
    0x00BD, 0x00AA, 0x00BA, 0x00AB, 0x25A0, 0x00BB, 0x00B1, 0xFFFD, // F8
};
} // namespace

// The Unicode character of a Roman-8 byte: ASCII and the control
// characters 0x80 to 0x9F stand for themselves.
wchar_t roman8_zeichen(unsigned char byte) {
    if (byte < 0xA0) return static_cast<wchar_t>(byte);
    return static_cast<wchar_t>(ROMAN8_OBEN[byte - 0xA0]);
}

// Decodes text character by character with mbrtowc in the current locale;
// a byte that does not begin a valid (complete) character is read as
// Roman-8, and decoding goes on at the next byte. Stores at most
// ziel_groesse - 1 characters and a terminating zero; returns the number
// stored.
std::size_t text_zu_wide(const char *text, wchar_t *ziel, std::size_t ziel_groesse) {
    if (ziel_groesse == 0) return 0;
    std::size_t rest = 0;
    while (text[rest] != '\0')
        ++rest;
    std::mbstate_t zustand{};
    std::size_t n = 0;
    const char *p = text;
    while (rest > 0 && n + 1 < ziel_groesse) {
        wchar_t zeichen;
        std::size_t laenge = std::mbrtowc(&zeichen, p, rest, &zustand);
        if (laenge == static_cast<std::size_t>(-1) || laenge == static_cast<std::size_t>(-2) ||
            laenge == 0) {
            zustand = std::mbstate_t{};
            zeichen = roman8_zeichen(static_cast<unsigned char>(*p));
            laenge = 1;
        }
        ziel[n++] = zeichen;
        p += laenge;
        rest -= laenge;
    }
    ziel[n] = L'\0';
    return n;
}

std::size_t dateiname_dekodieren(const char *text, std::size_t laenge, wchar_t *ziel,
                                 std::size_t ziel_groesse) {
    if (ziel_groesse == 0) return 0;
    char kopie[1024];
    if (laenge >= sizeof kopie) laenge = sizeof kopie - 1;
    std::memcpy(kopie, text, laenge);
    kopie[laenge] = '\0';
    // Valid UTF-8 with a character outside the locale is what the encoder
    // falls back to.
    std::size_t n = 0;
    if (utf8_dekodieren(kopie, laenge, ziel, ziel_groesse, &n) && !im_zeichensatz(ziel, n)) {
        ziel[n] = L'\0';
        return n;
    }
    return text_zu_wide(kopie, ziel, ziel_groesse);
}
