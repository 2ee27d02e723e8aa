// zahl.cpp - reading the number at the start of a text as strtod does, with
// a fast path for plain decimals ("12", "0.750") that gives the same,
// correctly rounded value without strtod's general machinery.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "formular_intern.h"
#include "leser.h"

namespace {

// The powers of ten that a double holds exactly.
constexpr double ZEHNERPOTENZEN[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                     1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                     1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
constexpr std::uint64_t GROESSTE_GENAUE = std::uint64_t{1} << 53;

bool ist_ziffer(char zeichen) {
    return zeichen >= '0' && zeichen <= '9';
}

// strtod on the first laenge characters of text.
double allgemein_lesen(const char *text, std::size_t laenge) {
    char kopie[TEXT_GROESSE];
    if (laenge > TEXT_GROESSE - 1) laenge = TEXT_GROESSE - 1;
    std::memcpy(kopie, text, laenge);
    kopie[laenge] = '\0';
    return std::strtod(kopie, nullptr);
}

} // namespace

double zahl_lesen(const char *text, std::size_t laenge) {
    std::size_t i = 0;
    std::uint64_t mantisse = 0;
    int ziffern = 0;
    int nachkomma = 0;
    for (; i < laenge && ist_ziffer(text[i]); ++i, ++ziffern)
        if (ziffern < 19) mantisse = mantisse * 10 + static_cast<unsigned>(text[i] - '0');
    if (i < laenge && text[i] == '.') {
        for (++i; i < laenge && ist_ziffer(text[i]); ++i, ++ziffern, ++nachkomma)
            if (ziffern < 19) mantisse = mantisse * 10 + static_cast<unsigned>(text[i] - '0');
    }
    // An exponent, a hexadecimal number, a sign, blanks, "inf" or "nan", or
    // more digits than the fast path reads exactly: strtod decides.
    bool schnell = ziffern > 0 && ziffern < 19 && nachkomma <= 22 && mantisse <= GROESSTE_GENAUE;
    if (schnell && i < laenge && std::strchr("eExX", text[i]) != nullptr && text[i] != '\0')
        schnell = false;
    if (!schnell) return allgemein_lesen(text, laenge);
    // Both numbers are exact doubles, so the quotient is correctly rounded.
    return static_cast<double>(mantisse) / ZEHNERPOTENZEN[nachkomma];
}
