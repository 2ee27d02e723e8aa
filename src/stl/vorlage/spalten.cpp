// SPDX-License-Identifier: MIT
// spalten.cpp - display columns of UTF-8 text.
#include "vorlage/spalten.h"

#include <utf8proc.h>

namespace {

const utf8proc_uint8_t *bytes(const char *text) {
    return reinterpret_cast<const utf8proc_uint8_t *>(text);
}

// The character at byte pos (pos < laenge): its length in bytes, or -1 for
// a byte that begins no valid UTF-8 sequence.
long zeichen_lesen(const char *text, long laenge, long pos, std::int32_t *zeichen) {
    auto erstes = static_cast<unsigned char>(text[pos]);
    if (erstes < 0x80) {
        *zeichen = erstes;
        return 1;
    }
    utf8proc_int32_t wert = 0;
    utf8proc_ssize_t n = utf8proc_iterate(bytes(text) + pos, laenge - pos, &wert);
    if (n <= 0) return -1;
    *zeichen = wert;
    return static_cast<long>(n);
}

int zeichen_breite(std::int32_t zeichen) {
    return zeichen < 0x80 ? 1 : utf8proc_charwidth(zeichen);
}

} // namespace

long grapheme_ende(const char *text, long laenge, long pos, int *breite) {
    std::int32_t vorher = 0;
    long n = zeichen_lesen(text, laenge, pos, &vorher);
    *breite = 1;
    if (n < 0) return pos + 1;
    int spalten = 1;
    long ende = pos + n;
    if (vorher >= 0x80) {
        // Before an ASCII byte a grapheme ends unless it began with a
        // prepended mark: ASCII is neither a combining mark nor a joiner.
        const utf8proc_property_t *eigenschaft = utf8proc_get_property(vorher);
        spalten = eigenschaft->charwidth;
        if ((ende == laenge || static_cast<unsigned char>(text[ende]) < 0x80) &&
            eigenschaft->boundclass != UTF8PROC_BOUNDCLASS_PREPEND) {
            *breite = spalten;
            return ende;
        }
    }
    utf8proc_int32_t zustand = 0;
    while (ende < laenge) {
        if (vorher < 0x80 && static_cast<unsigned char>(text[ende]) < 0x80) break;
        std::int32_t naechstes = 0;
        long m = zeichen_lesen(text, laenge, ende, &naechstes);
        if (m < 0 || utf8proc_grapheme_break_stateful(vorher, naechstes, &zustand)) break;
        int b = zeichen_breite(naechstes);
        if (b > spalten) spalten = b;
        vorher = naechstes;
        ende += m;
    }
    *breite = spalten;
    return ende;
}

long spalten_zaehlen(const char *text, long laenge) {
    if (nur_ascii(text, laenge)) return laenge;
    long spalten = 0;
    spalten_schnitt(text, laenge, laenge, &spalten);
    return spalten;
}

long spalten_schnitt(const char *text, long laenge, long breite, long *spalten) {
    long pos = 0;
    long belegt = 0;
    while (pos < laenge) {
        // A run of ASCII bytes: each one a grapheme of one column, but for
        // the last before other bytes, which may take combining marks.
        long lauf = 0;
        while (pos + lauf < laenge && static_cast<unsigned char>(text[pos + lauf]) < 0x80)
            ++lauf;
        long sicher = pos + lauf == laenge ? lauf : lauf - 1;
        if (sicher > 0) {
            if (belegt + sicher > breite) {
                pos += breite - belegt;
                belegt = breite;
                break;
            }
            belegt += sicher;
            pos += sicher;
            if (pos == laenge) break;
        }
        int b = 0;
        long ende = grapheme_ende(text, laenge, pos, &b);
        if (belegt + b > breite) break;
        belegt += b;
        pos = ende;
    }
    *spalten = belegt;
    return pos;
}

long grapheme_grenze(const char *text, long laenge, long grenze) {
    if (laenge <= grenze) return laenge;
    long pos = 0;
    while (pos < laenge) {
        int b = 0;
        long ende = grapheme_ende(text, laenge, pos, &b);
        if (ende > grenze) break;
        pos = ende;
    }
    return pos;
}

utf8_befund utf8_pruefen(const char *text, long laenge, long *stelle) {
    utf8_befund befund = UTF8_ASCII;
    for (long pos = 0; pos < laenge;) {
        // ASCII in blocks of 8 where it can.
        if (pos + 8 <= laenge && nur_ascii(text + pos, 8)) {
            pos += 8;
            continue;
        }
        if (static_cast<unsigned char>(text[pos]) < 0x80) {
            ++pos;
            continue;
        }
        std::int32_t zeichen = 0;
        long n = zeichen_lesen(text, laenge, pos, &zeichen);
        if (n < 0) {
            if (stelle != nullptr) *stelle = pos;
            return UTF8_UNGUELTIG;
        }
        befund = UTF8_MEHRBYTE;
        pos += n;
    }
    return befund;
}

bool windows1252_moeglich(const char *text, long laenge) {
    for (long i = 0; i < laenge; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        if (c == 0x81 || c == 0x8d || c == 0x8f || c == 0x90 || c == 0x9d) return false;
    }
    return true;
}
