// SPDX-License-Identifier: MIT
/* fremde_namen.h - definitions of four common names of the library's string
 * functions that do something else: trim leaves the text as it is, str
 * returns a fixed text, strpos and charpos find nothing. Included once by
 * the program of eigene_namen.c and once by the preloaded library of
 * fremde_namen.c, which both must leave the library's results unchanged. */
#ifndef STL_TESTS_FREMDE_NAMEN_H
#define STL_TESTS_FREMDE_NAMEN_H

#if defined(__GNUC__)
#define FREMD __attribute__((visibility("default"), used))
#else
#define FREMD
#endif

static char fremd_text[] = "FREMD";

FREMD char *trim(char *text) {
    return text;
}
FREMD char *str(char *text, int start, int count) {
    (void)text;
    (void)start;
    (void)count;
    return fremd_text;
}
FREMD int strpos(const char *text, const char *pattern) {
    (void)text;
    (void)pattern;
    return -1;
}
FREMD int charpos(const char *text, char c, int start) {
    (void)text;
    (void)c;
    (void)start;
    return -1;
}

#endif
