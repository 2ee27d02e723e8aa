// zahl.cpp - writing a number in fixed-point notation as snprintf's "%W.Pf"
// does, exactly, for the page numbers and sums of headers and footers.
#include <cfenv>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "formular/formular_intern.h"
#include "str/text.h"

#ifdef __SIZEOF_INT128__
namespace {

constexpr std::uint64_t ZEHN_HOCH[] = {1,      10,      100,      1000,      10000,
                                       100000, 1000000, 10000000, 100000000, 1000000000};

// Writes the decimal digits of zahl at the end of the room before ende;
// returns where they begin. At least mindestens digits (leading zeros).
char *ziffern_schreiben(char *ende, std::uint64_t zahl, int mindestens) {
    char *p = ende;
    do {
        *--p = static_cast<char>('0' + zahl % 10);
        zahl /= 10;
        --mindestens;
    } while (zahl != 0 || mindestens > 0);
    return p;
}

} // namespace
#endif

int festkomma_schreiben(double wert, int breite, int stellen, char *text) {
#ifndef __SIZEOF_INT128__
    (void)wert, (void)breite, (void)stellen, (void)text;
    return KEIN_TEXT; // no 128-bit integers: snprintf writes every number
#else
    if (stellen < 0 || stellen > 9 || breite > 100 || !std::isfinite(wert)) return KEIN_TEXT;
    double betrag = std::fabs(wert);
    if (betrag >= 1e15 || std::fegetround() != FE_TONEAREST) return KEIN_TEXT;
    // betrag = m * 2^e exactly, m below 2^53; the digits are betrag * 10^P
    // rounded to the nearest integer, ties to even, as the C library rounds
    // the exact binary value.
    int exponent = 0;
    double bruch = std::frexp(betrag, &exponent);
    auto m = static_cast<std::uint64_t>(std::ldexp(bruch, 53));
    // betrag = m / 2^s; below 10^15 < 2^50 it has s > 3. m * 10^P stays
    // below 2^83; from s = 120 on the value rounds to 0.
    int s = 53 - exponent;
    unsigned __int128 z = static_cast<unsigned __int128>(m) * ZEHN_HOCH[stellen];
    unsigned __int128 q = 0;
    if (s < 120) {
        q = z >> s;
        unsigned __int128 rest = z - (q << s);
        unsigned __int128 halb = static_cast<unsigned __int128>(1) << (s - 1);
        if (rest > halb || (rest == halb && (q & 1) != 0)) ++q;
    }
    auto ganz = static_cast<std::uint64_t>(q / ZEHN_HOCH[stellen]);
    auto nachkomma = static_cast<std::uint64_t>(q % ZEHN_HOCH[stellen]);

    char zahl[48];
    char *ende = zahl + sizeof zahl;
    char *anfang = ende;
    if (stellen > 0) {
        anfang = ziffern_schreiben(anfang, nachkomma, stellen);
        *--anfang = '.';
    }
    anfang = ziffern_schreiben(anfang, ganz, 1);
    if (std::signbit(wert)) *--anfang = '-';
    int laenge = static_cast<int>(ende - anfang);
    int vorne = breite > laenge ? breite - laenge : 0;
    std::memset(text, ' ', static_cast<std::size_t>(vorne));
    std::memcpy(text + vorne, anfang, static_cast<std::size_t>(laenge));
    text[vorne + laenge] = '\0';
    return vorne + laenge;
#endif
}
