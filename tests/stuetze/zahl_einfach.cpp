// SPDX-License-Identifier: MIT
// zahl_einfach.cpp - the simple twin of the number readers: a regular
// expression for a decimal number and strtod on it, and one for the
// decimal comma.
#include "stuetze/zahl_einfach.h"

#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>

#include "basis/grenzen.h"
#include "str/punkt.h"

namespace {

// strtod on the decimal number at the start of text: the value and the
// characters it took; none for hexadecimal numbers, "inf", "nan" and a
// number beyond the range of a double.
zahl_gelesen strtod_lesen(const std::string &text) {
    static const std::regex DEZIMAL(
        "^[ \\t\\n\\v\\f\\r]*[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?");
    std::smatch treffer;
    if (!std::regex_search(text, treffer, DEZIMAL)) return {0.0, 0};
    punkt_gebiet gebiet;
    const std::string zahl = treffer[0].str();
    char *ende = nullptr;
    zahl_gelesen z;
    z.wert = std::strtod(zahl.c_str(), &ende);
    z.gelesen = static_cast<std::size_t>(ende - zahl.c_str());
    if (std::isinf(z.wert)) return {0.0, 0};
    return z;
}

} // namespace

zahl_gelesen zahl_einfach_lesen(const char *text, std::size_t laenge, bool komma) {
    // The readers look at one line's characters at most.
    std::string kopie(text, laenge < ZEILE_MAX ? laenge : ZEILE_MAX);
    if (!komma) return strtod_lesen(kopie);
    // Blanks and a sign, then digits, or one to three digits and groups of
    // a dot and three digits; then the comma with a digit behind it.
    static const std::regex KOMMAZAHL("^([ \\t]*[-+]?)([0-9]+|[0-9]{1,3}(?:\\.[0-9]{3})+),[0-9]");
    std::smatch treffer;
    if (!std::regex_search(kopie, treffer, KOMMAZAHL)) return strtod_lesen(kopie);
    std::string ganz = treffer[2].str();
    std::size_t punkte = 0;
    for (std::size_t i = ganz.find('.'); i != std::string::npos; i = ganz.find('.', i)) {
        ganz.erase(i, 1);
        ++punkte;
    }
    const std::string vorne = treffer[1].str() + ganz;
    const std::size_t komma_laenge =
        static_cast<std::size_t>(treffer.length(1) + treffer.length(2));
    zahl_gelesen z = strtod_lesen(vorne + "." + kopie.substr(komma_laenge + 1));
    // Back to the characters of the text: the dots left out count again.
    if (z.gelesen > vorne.size()) z.gelesen += punkte;
    return z;
}
