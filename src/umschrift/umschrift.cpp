// SPDX-License-Identifier: MIT
// umschrift.cpp - wide text into the locale's bytes with iconv: file names
// and display text.
#include "umschrift.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <langinfo.h>

// Converts wide text to bytes and UTF-8 back to wide text, by iconv and wcrtomb. A file name goes
// through dateiname_kodieren, which settles on one charset for the whole name and leaves the work
// to iconv_kodieren. Display text goes through anzeige_kodieren, which takes one character at a
// time from zeichen_anzeigen and so can replace just those the locale lacks. The charset is asked
// for anew on each call, so the results follow the LC_CTYPE in force at that moment.
const char *zeichensatz_name() {
    const char *name = nl_langinfo(CODESET);
    return name != nullptr && name[0] != '\0' ? name : "ASCII";
}

bool im_zeichensatz(const wchar_t *text, std::size_t laenge) {
    std::mbstate_t zustand{};
    char mb[MB_LEN_MAX];
    for (std::size_t i = 0; i < laenge; ++i)
        if (std::wcrtomb(mb, text[i], &zustand) == static_cast<std::size_t>(-1)) return false;
    return true;
}

kodierung iconv_kodieren(const wchar_t *text, std::size_t laenge, const char *satz, char *ziel,
                         std::size_t groesse) {
    if (groesse == 0) return kodierung::zu_lang;
    ziel[0] = '\0';
    iconv_t cd = iconv_open(satz, "WCHAR_T");
    if (cd == reinterpret_cast<iconv_t>(-1)) return kodierung::unwandelbar;
    char *ein = const_cast<char *>(reinterpret_cast<const char *>(text));
    std::size_t ein_rest = laenge * sizeof(wchar_t);
    char *aus = ziel;
    // One byte stays back for the zero, so with groesse 1 a non-empty text already gives zu_lang.
    std::size_t aus_rest = groesse - 1;
    kodierung ergebnis = kodierung::ganz;
    if (iconv(cd, &ein, &ein_rest, &aus, &aus_rest) == static_cast<std::size_t>(-1))
        ergebnis = errno == E2BIG ? kodierung::zu_lang : kodierung::unwandelbar;
    else if (iconv(cd, nullptr, nullptr, &aus, &aus_rest) == static_cast<std::size_t>(-1))
        ergebnis = kodierung::zu_lang; // no room for the closing shift sequence
    iconv_close(cd);
    // iconv has by then written the characters before the bad one; going back to the start drops
    // them, so that no partial text passes for a result. After zu_lang they stay, for callers that
    // want the cut text.
    if (ergebnis == kodierung::unwandelbar) aus = ziel;
    *aus = '\0';
    return ergebnis;
}

kodierung dateiname_kodieren(const wchar_t *text, std::size_t laenge, char *ziel,
                             std::size_t groesse, bool kuerzen) {
    if (groesse == 0) return kodierung::zu_lang;
    // One character outside the locale's charset moves the whole name to UTF-8, so a name never
    // mixes two encodings.
    const char *satz = im_zeichensatz(text, laenge) ? zeichensatz_name() : "UTF-8";
    kodierung k = iconv_kodieren(text, laenge, satz, ziel, groesse);
    if (k == kodierung::zu_lang && !kuerzen) ziel[0] = '\0';
    return k;
}

bool utf8_dekodieren(const char *text, std::size_t laenge, wchar_t *ziel, std::size_t ziel_groesse,
                     std::size_t *anzahl) {
    *anzahl = 0;
    if (ziel_groesse == 0) return false;
    iconv_t cd = iconv_open("WCHAR_T", "UTF-8");
    if (cd == reinterpret_cast<iconv_t>(-1)) return false;
    char *ein = const_cast<char *>(text);
    std::size_t ein_rest = laenge;
    char *aus = reinterpret_cast<char *>(ziel);
    // Counted in bytes, with one wide character held back. No zero is written here: the caller
    // sets it at ziel[*anzahl].
    std::size_t aus_rest = (ziel_groesse - 1) * sizeof(wchar_t);
    bool gueltig = iconv(cd, &ein, &ein_rest, &aus, &aus_rest) != static_cast<std::size_t>(-1);
    iconv_close(cd);
    *anzahl = static_cast<std::size_t>(reinterpret_cast<wchar_t *>(aus) - ziel);
    return gueltig;
}

const char *deutsch_umschreiben(wchar_t z) {
    switch (z) {
        case L'\u00E4':
            return "ae";
        case L'\u00F6':
            return "oe";
        case L'\u00FC':
            return "ue";
        case L'\u00C4':
            return "Ae";
        case L'\u00D6':
            return "Oe";
        case L'\u00DC':
            return "Ue";
        case L'\u00DF':
            return "ss";
        default:
            return nullptr;
    }
}

std::size_t zeichen_anzeigen(wchar_t z, char *teil, std::mbstate_t *zustand) {
    std::size_t k = std::wcrtomb(teil, z, zustand);
    // A failed wcrtomb leaves the shift state unspecified, which is why it is reset below before
    // the next character uses it.
    if (k != static_cast<std::size_t>(-1)) {
        teil[k] = '\0';
        return k;
    }
    *zustand = std::mbstate_t{};
    if (const char *deutsch = deutsch_umschreiben(z)) {
        std::snprintf(teil, ANZEIGE_ZEICHEN_GROESSE, "%s", deutsch);
    } else {
        char satz[96];
        std::snprintf(satz, sizeof satz, "%s//TRANSLIT", zeichensatz_name());
        if (iconv_kodieren(&z, 1, satz, teil, ANZEIGE_ZEICHEN_GROESSE) != kodierung::ganz)
            std::snprintf(teil, ANZEIGE_ZEICHEN_GROESSE,
                          "?"); // iconv has no transliteration either
    }
    return std::strlen(teil);
}

std::size_t anzeige_kodieren(const wchar_t *text, char *aus, std::size_t aus_groesse) {
    if (aus_groesse == 0) return 0;
    std::size_t n = 0;
    aus[0] = '\0';
    std::mbstate_t zustand{};
    for (const wchar_t *z = text; *z != L'\0'; ++z) {
        char teil[ANZEIGE_ZEICHEN_GROESSE];
        std::size_t k = zeichen_anzeigen(*z, teil, &zustand);
        // The zero needs a byte too: with n 2, k 2 and aus_groesse 4 the character no longer fits.
        // Stopping here, without trying shorter characters behind it, keeps the result a true
        // beginning of the text.
        if (n + k >= aus_groesse) break;
        std::memcpy(aus + n, teil, k);
        n += k;
    }
    aus[n] = '\0';
    return n;
}
