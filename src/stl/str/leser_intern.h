// SPDX-License-Identifier: MIT
// leser_intern.h - the portable line reader, for comparing it with the fast
// one in tests (internal).
#ifndef STL_STR_LESER_INTERN_H
#define STL_STR_LESER_INTERN_H

#include <atomic>
#include <cstdio>

// zeile_lesen without access to the stream's buffer: one getc_unlocked per
// character, the same results byte for byte. zeile_lesen uses it where the
// C library is not glibc.
int zeile_lesen_portabel(std::FILE *datei, char *puffer, const std::atomic<int> *abbruch = nullptr);

#endif
