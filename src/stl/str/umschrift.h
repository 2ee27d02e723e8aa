// umschrift.h - the transliteration of the German letters for charsets
// that lack them (internal; shared by the library and the Lisp host, which
// includes it from src/stl).
//
// iconv's //TRANSLIT gives "?" for them in some locales (the C locale);
// these are the spellings a German reader expects.
#ifndef STL_STR_UMSCHRIFT_H
#define STL_STR_UMSCHRIFT_H

// The transliteration of z ("oe" for o-umlaut); NULL for every other
// character.
inline const char *deutsch_umschreiben(wchar_t z) {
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

#endif
