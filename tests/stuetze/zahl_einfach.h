// SPDX-License-Identifier: MIT
// zahl_einfach.h - the simple twin of the readers of the numbers that texts
// of the data hold (test support).
//
// It reads a summed value or a quantity the plain way: strtod on the
// decimal number that a regular expression finds at the start of a copy of
// the text, and in the decimal-comma mode a pattern that finds the comma
// and its thousands dots, then strtod on the text rewritten with a point.
// It follows the rules of str/zahltext.h (zahl_lesen_genau,
// zahl_lesen_komma and the fast path zahl_kurz_lesen in front of them) and
// gives the same value and length; the tests compare them. The commands
// never use it.
#ifndef STL_STUETZE_ZAHL_EINFACH_H
#define STL_STUETZE_ZAHL_EINFACH_H

#include <cstddef>

#include "str/zahltext.h"

// The number at the start of the laenge bytes of text and how many of them
// it took, with a decimal comma where komma, in the C locale whatever the
// caller's.
zahl_gelesen zahl_einfach_lesen(const char *text, std::size_t laenge, bool komma);

#endif
