// SPDX-License-Identifier: MIT
// str_zahl.cpp - file name extensions and numbers without trailing zeros.
#include "str/punkt.h"
#include "str/str.h"
#include "basis/grenzen.h"

#include <cstdio>
#include <cstring>

// Pointer behind the last '.' of the name (the first character is never
// taken as the dot); NULL when there is none. A name ending in '.' has the
// empty extension.
char *wq_get_extension(char *name) {
    std::size_t laenge = std::strlen(name);
    for (std::size_t i = laenge; i > 1; --i)
        if (name[i - 1] == '.') return name + i;
    return nullptr;
}

namespace {
// True when the text behind the last '.' consists of digits only, that is,
// the result ends in the fraction of a number (not an exponent, not a
// further text of the format).
bool endet_in_bruch(const char *punkt) {
    for (const char *p = punkt + 1; *p; ++p)
        if (*p < '0' || *p > '9') return false;
    return true;
}
} // namespace

// Formats value with format (one floating-point conversion) and cuts the
// trailing zeros of the fraction and then a '.' left at the end; an empty
// result becomes "0". A result that does not end in a fraction (an
// exponent as in "1.50e+10", "inf", a unit behind the number) stays as
// formatted. The result is at most ZEILE_MAX characters.
char *wq_double_nullen_abschneiden(double value, const char *format, char *result) {
    char puffer[TEXT_GROESSE];
    punkt_gebiet gebiet; // the fraction follows a "." in every locale
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int n = std::snprintf(puffer, sizeof puffer, format, value);
#pragma GCC diagnostic pop
    if (n < 0) puffer[0] = '\0';
    std::size_t laenge = std::strlen(puffer);
    const char *punkt = std::strrchr(puffer, '.');
    if (punkt && endet_in_bruch(punkt)) {
        while (laenge > 0 && puffer[laenge - 1] == '0')
            puffer[--laenge] = '\0';
        if (laenge > 0 && puffer[laenge - 1] == '.') puffer[--laenge] = '\0';
        if (laenge == 0) std::strcpy(puffer, "0");
    }
    std::memcpy(result, puffer, std::strlen(puffer) + 1);
    return result;
}
