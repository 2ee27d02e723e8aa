// SPDX-License-Identifier: MIT
// str_suchen.cpp - finding patterns and characters in a text.
//
// strpos, rightpos and charpos answer 1-based positions, strnpos a 0-based
// index. The zero character is never found inside a text.
#include "str/str.h"

#include <cstring>

// 1-based position of the first occurrence of pattern; -1 when it does not
// occur or the pattern is empty.
int strpos(const char *text, const char *pattern) {
    if (pattern[0] == '\0') return -1;
    const char *treffer = std::strstr(text, pattern);
    return treffer ? static_cast<int>(treffer - text) + 1 : -1;
}

// 0-based index of the n-th occurrence of pattern (n from 1). The search
// goes on one character behind the start of each occurrence, so occurrences
// may overlap. -1 for fewer than n occurrences, n < 1 or an empty pattern.
int strnpos(const char *text, const char *pattern, int n) {
    if (n < 1 || pattern[0] == '\0') return -1;
    if (pattern[1] == '\0') {
        // One character: occurrences cannot overlap; count them in one walk.
        for (const char *p = text; *p; ++p)
            if (*p == pattern[0] && --n == 0) return static_cast<int>(p - text);
        return -1;
    }
    const char *ort = text;
    const char *treffer = nullptr;
    for (int i = 0; i < n; ++i) {
        treffer = std::strstr(ort, pattern);
        if (!treffer) return -1;
        ort = treffer + 1;
    }
    return static_cast<int>(treffer - text);
}

// 1-based position of the last occurrence of c; -1 when there is none.
int rightpos(const char *text, char c) {
    if (c == '\0') return -1;
    const char *treffer = std::strrchr(text, c);
    return treffer ? static_cast<int>(treffer - text) + 1 : -1;
}

// 1-based position of the first c at or behind position start; 0 when there
// is none, start is below 1 or lies behind the end of the text.
int charpos(const char *text, char c, int start) {
    if (start < 1 || c == '\0') return 0;
    std::size_t laenge = std::strlen(text);
    if (static_cast<std::size_t>(start) > laenge) return 0;
    const char *treffer = std::strchr(text + start - 1, c);
    return treffer ? static_cast<int>(treffer - text) + 1 : 0;
}

// Number of occurrences of c in the text.
int char_count(const char *text, char c) {
    if (c == '\0') return 0;
    int anzahl = 0;
    for (const char *p = std::strchr(text, c); p; p = std::strchr(p + 1, c))
        ++anzahl;
    return anzahl;
}
