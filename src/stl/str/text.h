// SPDX-License-Identifier: MIT
// text.h - small text helpers of the readers and parsers (internal).
#ifndef STL_STR_TEXT_H
#define STL_STR_TEXT_H

#include <cstring>

#include "str/str.h"

inline bool ist_ziffer(char zeichen) {
    return zeichen >= '0' && zeichen <= '9';
}

// Replaces satz by itself without leading and trailing spaces.
inline void trimmen(char *satz) {
    char *anfang = trim(satz);
    if (anfang != satz) std::memmove(satz, anfang, std::strlen(anfang) + 1);
}

#endif
