// SPDX-License-Identifier: MIT
// zahltext.cpp - reading the number at the start of a text as strtod does,
// with a fast path for plain decimals ("12", "0.750") that gives the same,
// correctly rounded value without strtod's general machinery; and the same
// with a decimal comma.
#include "str/zahltext.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "basis/grenzen.h"
#include "str/punkt.h"
#include "str/text.h"

namespace {

constexpr std::uint64_t GROESSTE_GENAUE = std::uint64_t{1} << 53;

// True for the blanks that strtod skips in front of a number.
inline bool ist_leer(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// How many characters of text (laenge bytes) a decimal number takes at its
// start: blanks, a sign, digits with one decimal point (a digit on one side
// of it at least), and an exponent with its digits; 0 when there is none.
// Hexadecimal numbers, "inf" and "nan", which strtod reads too, are none.
std::size_t dezimal_laenge(const char *text, std::size_t laenge) {
    std::size_t i = 0;
    while (i < laenge && ist_leer(text[i]))
        ++i;
    if (i < laenge && (text[i] == '-' || text[i] == '+')) ++i;
    std::size_t ziffern = 0;
    for (; i < laenge && ist_ziffer(text[i]); ++i)
        ++ziffern;
    if (i < laenge && text[i] == '.')
        for (++i; i < laenge && ist_ziffer(text[i]); ++i)
            ++ziffern;
    if (ziffern == 0) return 0;
    if (i < laenge && (text[i] == 'e' || text[i] == 'E')) {
        std::size_t k = i + 1;
        if (k < laenge && (text[k] == '-' || text[k] == '+')) ++k;
        if (k < laenge && ist_ziffer(text[k])) {
            for (; k < laenge && ist_ziffer(text[k]); ++k) {
            }
            i = k;
        }
    }
    return i;
}

// strtod on the decimal number at the start of the first laenge characters
// of text (dezimal_laenge); 0 of no characters when there is none or when
// it lies beyond the range of a double.
double allgemein_lesen(const char *text, std::size_t laenge, std::size_t *gelesen) {
    if (laenge > static_cast<std::size_t>(ZEILE_MAX)) laenge = ZEILE_MAX;
    laenge = dezimal_laenge(text, laenge);
    *gelesen = 0;
    if (laenge == 0) return 0.0;
    char kopie[TEXT_GROESSE];
    std::memcpy(kopie, text, laenge);
    kopie[laenge] = '\0';
    char *ende = nullptr;
    double wert = std::strtod(kopie, &ende);
    if (std::isinf(wert)) return 0.0;
    *gelesen = static_cast<std::size_t>(ende - kopie);
    return wert;
}

// The number at the start of text, and in *gelesen how many characters it
// took.
[[gnu::always_inline]] inline double lesen(const char *text, std::size_t laenge,
                                           std::size_t *gelesen) {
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
    // An exponent, a sign, blanks, or more digits than the fast path reads
    // exactly: the decimal reader decides.
    bool schnell = ziffern > 0 && ziffern < 19 && nachkomma <= 22 && mantisse <= GROESSTE_GENAUE;
    if (schnell && i < laenge) {
        char c = text[i];
        if (c == 'e' || c == 'E') schnell = false;
    }
    if (!schnell) return allgemein_lesen(text, laenge, gelesen);
    *gelesen = i;
    // Both numbers are exact doubles, so the quotient is correctly rounded.
    return static_cast<double>(mantisse) / ZEHNERPOTENZEN[nachkomma];
}

} // namespace

double zahl_lesen(const char *text, std::size_t laenge) {
    std::size_t gelesen;
    return lesen(text, laenge, &gelesen);
}

zahl_gelesen zahl_lesen_genau(const char *text, std::size_t laenge) {
    zahl_gelesen z;
    z.wert = lesen(text, laenge, &z.gelesen);
    return z;
}

bool zahl_ausser_bereich(const char *text, std::size_t laenge, bool komma) {
    if (laenge > static_cast<std::size_t>(ZEILE_MAX)) laenge = ZEILE_MAX;
    if (komma) {
        // The text as the decimal-comma reader reads it: its thousands dots
        // left out, the comma a point.
        const char *stelle = static_cast<const char *>(std::memchr(text, ',', laenge));
        if (stelle != nullptr) {
            char kopie[TEXT_GROESSE];
            std::size_t n = 0;
            for (const char *p = text; p < stelle; ++p)
                if (*p != '.') kopie[n++] = *p;
            kopie[n++] = '.';
            const std::size_t rest = laenge - static_cast<std::size_t>(stelle + 1 - text);
            std::memcpy(kopie + n, stelle + 1, rest);
            return zahl_ausser_bereich(kopie, n + rest, false);
        }
    }
    laenge = dezimal_laenge(text, laenge);
    if (laenge == 0) return false;
    char kopie[TEXT_GROESSE];
    std::memcpy(kopie, text, laenge);
    kopie[laenge] = '\0';
    return std::isinf(std::strtod(kopie, nullptr));
}

zahl_gelesen zahl_lesen_komma(const char *text, std::size_t laenge) {
    if (laenge > static_cast<std::size_t>(ZEILE_MAX)) laenge = ZEILE_MAX;
    std::size_t i = 0;
    while (i < laenge && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < laenge && (text[i] == '-' || text[i] == '+')) ++i;
    const std::size_t anfang = i;
    std::size_t punkte = 0;
    // Digits, and dots between digits, up to a comma.
    for (; i < laenge; ++i) {
        if (ist_ziffer(text[i])) continue;
        if (text[i] == '.' && i > anfang && i + 1 < laenge && ist_ziffer(text[i + 1])) {
            ++punkte;
            continue;
        }
        break;
    }
    zahl_gelesen z;
    bool komma = i > anfang && i + 1 < laenge && text[i] == ',' && ist_ziffer(text[i + 1]);
    if (komma && punkte > 0) { // thousands dots: groups of three, the first of one to three
        std::size_t gruppe = 0;
        for (std::size_t k = anfang; k <= i && komma; ++k) {
            if (k < i && ist_ziffer(text[k])) {
                ++gruppe;
                continue;
            }
            bool erste = std::memchr(text + anfang, '.', k - anfang) == nullptr;
            komma = erste ? gruppe >= 1 && gruppe <= 3 : gruppe == 3;
            gruppe = 0;
        }
    }
    if (!komma) { // as with a decimal point
        z.wert = lesen(text, laenge, &z.gelesen);
        return z;
    }
    // The same number with its thousands dots left out and the comma as a
    // point.
    char kopie[TEXT_GROESSE];
    std::size_t n = 0;
    for (std::size_t k = 0; k < i; ++k)
        if (text[k] != '.') kopie[n++] = text[k];
    const std::size_t komma_stelle = n;
    kopie[n++] = '.';
    std::memcpy(kopie + n, text + i + 1, laenge - i - 1);
    n += laenge - i - 1;
    z.wert = lesen(kopie, n, &z.gelesen);
    if (z.gelesen > komma_stelle) z.gelesen += punkte;
    return z;
}

namespace {

// The digits of text from i on, copied to *p; returns where they end.
int ziffern(const char *text, int laenge, int i, char **p) {
    for (; i < laenge && ist_ziffer(text[i]); ++i)
        *(*p)++ = text[i];
    return i;
}

} // namespace

int tabellenzahl(const char *text, int laenge, bool komma, char *ziel) {
    char *p = ziel;
    int i = 0;
    if (i < laenge && text[i] == '-') *p++ = text[i++];
    const int anfang = i;
    i = ziffern(text, laenge, i, &p);
    const int erste = i - anfang; // the digits in front of a mark
    if (erste == 0 || (text[anfang] == '0' && erste > 1)) return -1;
    char marke = '.';
    if (komma && std::memchr(text + i, ',', static_cast<std::size_t>(laenge - i)) != nullptr) {
        // Thousands dots, each in front of three digits, then the comma.
        marke = ',';
        bool tausend = false;
        while (i < laenge && text[i] == '.') {
            int gruppe = i + 1;
            int ende = ziffern(text, laenge, gruppe, &p);
            if (ende - gruppe != 3) return -1;
            tausend = true;
            i = ende;
        }
        if (tausend && (erste > 3 || text[anfang] == '0')) return -1;
    }
    if (i < laenge) { // the decimal mark and its digits
        if (text[i] != marke) return -1;
        *p++ = '.';
        int nachkomma = i + 1;
        i = ziffern(text, laenge, nachkomma, &p);
        if (i == nachkomma || i < laenge) return -1;
    }
    const int n = static_cast<int>(p - ziel);
    // Beyond the range of a double the form reads no number either.
    if (erste > 300 && zahl_ausser_bereich(ziel, static_cast<std::size_t>(n), false)) return -1;
    return n;
}

bool sieht_wie_zahl_aus(const char *text, int laenge) {
    if (laenge == 0 || !(ist_ziffer(text[0]) || text[0] == '-' || text[0] == '+' || text[0] == '.'))
        return false;
    bool ziffer = false, zeichen = false, exponent = false;
    for (int i = 0; i < laenge; ++i) {
        char c = text[i];
        if (ist_ziffer(c)) {
            ziffer = true;
        } else if (c == '.' || c == ',' || c == '-' || c == '/' || c == ':' || c == '+') {
            zeichen = true;
        } else if ((c == 'e' || c == 'E') && ziffer && !exponent && i + 1 < laenge) {
            exponent = true;
        } else {
            return false;
        }
    }
    if (!ziffer) return false;
    // A plain whole number without a leading zero reads as what it says.
    return zeichen || exponent || (text[0] == '0' && laenge > 1);
}

bool zahlformat_gueltig(const char *format, std::size_t laenge) {
    if (laenge == 0 || laenge > ZAHLFORMAT_MAX) return false;
    int umwandlungen = 0;
    for (std::size_t i = 0; i < laenge; ++i) {
        if (format[i] == '\0') return false;
        if (format[i] != '%') continue;
        if (i + 1 < laenge && format[i + 1] == '%') {
            ++i;
            continue;
        }
        ++i;
        while (i < laenge && std::strchr("-+ #0", format[i]) != nullptr && format[i] != '\0')
            ++i;
        std::size_t ziffern = 0;
        for (; i < laenge && ist_ziffer(format[i]); ++i)
            ++ziffern;
        if (ziffern > 2) return false;
        if (i < laenge && format[i] == '.') {
            ziffern = 0;
            for (++i; i < laenge && ist_ziffer(format[i]); ++i)
                ++ziffern;
            if (ziffern > 2) return false;
        }
        if (i >= laenge || std::strchr("fFeEgG", format[i]) == nullptr || format[i] == '\0')
            return false;
        ++umwandlungen;
    }
    return umwandlungen == 1;
}

bool zahl_ganz_lesen(const char *text, int laenge, bool komma, double *wert) {
    while (laenge > 0 &&
           (text[laenge - 1] == ' ' || text[laenge - 1] == '\t' || text[laenge - 1] == '\r'))
        --laenge;
    if (laenge == 0) return false;
    int ziffer = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (ziffer >= laenge || !ist_ziffer(text[ziffer])) return false;
    std::size_t n = static_cast<std::size_t>(laenge);
    zahl_gelesen z = zahl_lesen_wert(text, n, komma);
    *wert = z.wert;
    return z.gelesen == n;
}

namespace {

// The number of characters that the text of format from p to the end, or to
// its first conversion, prints ("%%" prints one); *ende is where it stopped.
int woertlich_zaehlen(const char *p, const char **ende) {
    int n = 0;
    while (*p != '\0' && !(p[0] == '%' && p[1] != '%')) {
        p += p[0] == '%' ? 2 : 1;
        ++n;
    }
    *ende = p;
    return n;
}

} // namespace

void komma_einsetzen(const char *format, char *text, int n, std::size_t groesse) {
    if (n <= 0) return;
    const char *p = nullptr;
    int vorne = woertlich_zaehlen(format, &p);
    if (*p == '\0') return;
    ++p;
    while (*p != '\0' && std::strchr("-+ #0'123456789.hlLqjzt", *p) != nullptr)
        ++p;
    if (*p != '\0') ++p;
    const char *ende = nullptr;
    int hinten = woertlich_zaehlen(p, &ende);
    int bis = n - hinten;
    int platz = static_cast<int>(groesse) - 1;
    if (bis > platz) bis = platz;
    for (int i = vorne; i < bis; ++i)
        if (text[i] == '.') text[i] = ',';
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"

int zahl_formatieren(const char *format, double wert, bool komma, char *ziel, std::size_t groesse) {
    punkt_gebiet gebiet; // "." whatever the caller's locale
    int n = std::snprintf(ziel, groesse, format, wert);
    if (n < 0) {
        ziel[0] = '\0';
        return 0;
    }
    if (komma) komma_einsetzen(format, ziel, n, groesse);
    return n < static_cast<int>(groesse) ? n : static_cast<int>(groesse) - 1;
}

#pragma GCC diagnostic pop
