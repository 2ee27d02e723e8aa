// SPDX-License-Identifier: MIT
// str_trim.cpp - cutting the spaces around a text: trim and strtrim.
//
// Only the space character counts as blank here; tabs, carriage returns and
// line feeds are ordinary characters.
#include "str/str.h"

#include <cstring>

// Cuts the trailing spaces off in the buffer and returns a pointer to the
// first character that is not a space. The cut never reaches into the
// leading spaces, so a text of spaces only stays as it is in its buffer and
// the result points at its terminating zero.
char *trim(char *text) {
    std::size_t k = 0;
    while (text[k] == ' ')
        ++k;
    std::size_t laenge = k + std::strlen(text + k);
    while (laenge > k && text[laenge - 1] == ' ')
        text[--laenge] = '\0';
    return text + k;
}

// Moves the text left over its leading spaces; trailing spaces stay.
int strtrim(char *text) {
    std::size_t k = 0;
    while (text[k] == ' ')
        ++k;
    if (k > 0) std::memmove(text, text + k, std::strlen(text + k) + 1);
    return 1;
}
