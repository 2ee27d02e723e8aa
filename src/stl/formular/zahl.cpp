// SPDX-License-Identifier: MIT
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

// The two digits of each number from 0 to 99.
constexpr char PAARE[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536"
    "37383940414243444546474849505152535455565758596061626364656667686970717273"
    "7475767778798081828384858687888990919293949596979899";

// Writes the decimal digits of zahl at the end of the room before ende;
// returns where they begin. At least mindestens digits (leading zeros),
// and one at least. Four digits at a time while there are more, then two,
// the last of them in 32 bits.
char *ziffern_schreiben(char *ende, std::uint64_t zahl, int mindestens) {
    char *p = ende;
    while (zahl >= 10000 || mindestens > 4) {
        const auto vier = static_cast<std::uint32_t>(zahl % 10000);
        zahl /= 10000;
        p -= 4;
        std::memcpy(p, PAARE + 2 * (vier / 100), 2);
        std::memcpy(p + 2, PAARE + 2 * (vier % 100), 2);
        mindestens -= 4;
    }
    auto rest = static_cast<std::uint32_t>(zahl); // below 10000
    if (rest >= 100 || mindestens > 2) {
        p -= 2;
        std::memcpy(p, PAARE + 2 * (rest % 100), 2);
        rest /= 100;
        mindestens -= 2;
    }
    if (rest >= 10 || mindestens == 2) {
        p -= 2;
        std::memcpy(p, PAARE + 2 * rest, 2);
    } else {
        *--p = static_cast<char>('0' + rest);
    }
    return p;
}

} // namespace
#endif

int festkomma_schreiben(double wert, int breite, int stellen, char *text, char marke) {
    if (std::fegetround() != FE_TONEAREST) return KEIN_TEXT;
    return festkomma_zum_naechsten(wert, breite, stellen, text, marke);
}

int festkomma_zum_naechsten(double wert, int breite, int stellen, char *text, char marke) {
#ifndef __SIZEOF_INT128__
    (void)wert, (void)breite, (void)stellen, (void)text, (void)marke;
    return KEIN_TEXT; // no 128-bit integers: snprintf writes every number
#else
    if (stellen < 0 || stellen > 9 || breite > 100 || !std::isfinite(wert)) return KEIN_TEXT;
    double betrag = std::fabs(wert);
    if (betrag >= 1e15) return KEIN_TEXT;
    // betrag = m * 2^e exactly, m below 2^53; the digits are betrag * 10^P
    // rounded to the nearest integer, ties to even, as the C library rounds
    // the exact binary value.
    // From the bits of the double: a normal number is m * 2^(e - 1075) with
    // the hidden bit in m; zero and the subnormal numbers round to 0.
    std::uint64_t bits = 0;
    std::memcpy(&bits, &betrag, sizeof bits);
    const auto e = static_cast<int>(bits >> 52);
    std::uint64_t m =
        (bits & ((std::uint64_t{1} << 52) - 1)) | (e != 0 ? std::uint64_t{1} << 52 : 0);
    // betrag = m / 2^s; below 10^15 < 2^50 it has s > 3. m * 10^P stays
    // below 2^83; from s = 120 on the value rounds to 0.
    int s = e != 0 ? 1075 - e : 1074;
    unsigned __int128 z = static_cast<unsigned __int128>(m) * ZEHN_HOCH[stellen];
    unsigned __int128 q = 0;
    if (stellen <= 3 && s < 64) {
        // m * 10^P below 2^63 and the shift within 64 bits (the sums and
        // page numbers of a form, mostly): the same rounding in 64 bits.
        const std::uint64_t z64 = m * ZEHN_HOCH[stellen];
        const std::uint64_t q64 = z64 >> s;
        const std::uint64_t rest = z64 - (q64 << s);
        const std::uint64_t halb = std::uint64_t{1} << (s - 1);
        q = q64 + (rest > halb || (rest == halb && (q64 & 1) != 0) ? 1 : 0);
    } else if (s < 120) {
        q = z >> s;
        unsigned __int128 rest = z - (q << s);
        unsigned __int128 halb = static_cast<unsigned __int128>(1) << (s - 1);
        if (rest > halb || (rest == halb && (q & 1) != 0)) ++q;
    }
    std::uint64_t ganz = 0, nachkomma = 0;
    if (q >> 64 == 0) { // the usual case, in 64 bits
        const auto q64 = static_cast<std::uint64_t>(q);
        ganz = q64 / ZEHN_HOCH[stellen];
        nachkomma = q64 % ZEHN_HOCH[stellen];
    } else {
        ganz = static_cast<std::uint64_t>(q / ZEHN_HOCH[stellen]);
        nachkomma = static_cast<std::uint64_t>(q % ZEHN_HOCH[stellen]);
    }

    // The digits are written backwards from the middle of zahl, then
    // copied in one block of 32 bytes (a number has at most 27): room
    // behind them for the block, and no byte of it unset.
    char zahl[64] = {};
    char *ende = zahl + 32;
    char *anfang = ende;
    if (stellen > 0) {
        anfang = ziffern_schreiben(anfang, nachkomma, stellen);
        *--anfang = marke;
    }
    anfang = ziffern_schreiben(anfang, ganz, 1);
    if (std::signbit(wert)) *--anfang = '-';
    const int laenge = static_cast<int>(ende - anfang);
    const int vorne = breite > laenge ? breite - laenge : 0;
    // Blanks over the whole width at most (100), then the number over
    // their end: blocks of a fixed size, which need no call.
    if (vorne > 0) std::memset(text, ' ', 100);
    std::memcpy(text + vorne, anfang, 32);
    text[vorne + laenge] = '\0';
    return vorne + laenge;
#endif
}
