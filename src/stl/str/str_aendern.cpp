// SPDX-License-Identifier: MIT
// str_aendern.cpp - changing a text in its buffer: exchanging and removing
// characters, taking, inserting and removing pieces.
#include "str/str.h"
#include "basis/grenzen.h"

#include <cstring>

namespace {
// Shared result buffer of str; a longer result is cut to ZEILE_MAX characters.
constexpr std::size_t STR_ERGEBNIS_GROESSE = TEXT_GROESSE;
char str_ergebnis[STR_ERGEBNIS_GROESSE];

// Size of the work buffer of insert_string: a result holds 255 characters.
constexpr std::size_t EINFUEGEN_GROESSE = 256;
} // namespace

// Replaces the first occurrence of from by to: 1, or -1 (text unchanged)
// when from does not occur.
int charexch(char *text, char from, char to) {
    if (from == '\0') return -1;
    char *treffer = std::strchr(text, from);
    if (!treffer) return -1;
    *treffer = to;
    return 1;
}

// Removes every occurrence of c; the rest closes up.
void rm_char(char *text, char c) {
    if (c == '\0') return;
    char *ziel = text;
    for (const char *p = text; *p; ++p)
        if (*p != c) *ziel++ = *p;
    *ziel = '\0';
}

// Keeps at most count characters from the 1-based position start (a start
// of 1 or below begins at the first character). The result replaces the
// text and also stands in the shared result buffer, which is returned.
char *str(char *text, int start, int count) {
    std::size_t laenge = std::strlen(text);
    std::size_t anfang = start < 1 ? 0 : static_cast<std::size_t>(start) - 1;
    std::size_t anzahl = 0;
    if (count > 0 && anfang < laenge) {
        anzahl = laenge - anfang;
        if (anzahl > static_cast<std::size_t>(count)) anzahl = static_cast<std::size_t>(count);
        if (anzahl > STR_ERGEBNIS_GROESSE - 1) anzahl = STR_ERGEBNIS_GROESSE - 1;
    }
    std::memmove(str_ergebnis, text + anfang, anzahl);
    str_ergebnis[anzahl] = '\0';
    std::memmove(text, str_ergebnis, anzahl + 1);
    return str_ergebnis;
}

// Inserts ins before the character at the 0-based index (a negative index
// inserts in front of the text). 0 on success; -1, text unchanged, when the
// index is not below the length of the text or the result would hold more
// than 255 characters.
int insert_string(char *text, const char *ins, int index) {
    std::size_t laenge = std::strlen(text);
    if (index >= 0 && static_cast<std::size_t>(index) >= laenge) return -1;
    std::size_t einfuegen = std::strlen(ins);
    if (laenge + einfuegen > EINFUEGEN_GROESSE - 1) return -1;
    std::size_t vorne = index < 0 ? 0 : static_cast<std::size_t>(index);
    char temp[EINFUEGEN_GROESSE];
    std::memcpy(temp, text, vorne);
    std::memcpy(temp + vorne, ins, einfuegen);
    std::memcpy(temp + vorne + einfuegen, text + vorne, laenge - vorne + 1);
    std::memcpy(text, temp, laenge + einfuegen + 1);
    return 0;
}

// Removes count characters from the 0-based index, or all from the index
// on when fewer are left. 0; -1 (text unchanged) when the index is not
// below the length of the text or the index or count is negative.
int remove_substring(char *text, int index, int count) {
    std::size_t laenge = std::strlen(text);
    if (index < 0 || count < 0 || static_cast<std::size_t>(index) >= laenge) return -1;
    std::size_t anfang = static_cast<std::size_t>(index);
    std::size_t ende = anfang + static_cast<std::size_t>(count);
    if (ende > laenge) ende = laenge;
    std::memmove(text + anfang, text + ende, laenge - ende + 1);
    return 0;
}
