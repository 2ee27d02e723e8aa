// SPDX-License-Identifier: MIT
// zahltext.h - the numbers that texts of the data hold (internal): the
// summed values and quantities of the form, the values of a field's
// number format, the number columns of a table. Read in the C locale
// (str/punkt.h): "." is the decimal point unless a reader says otherwise.
#ifndef STL_STR_ZAHLTEXT_H
#define STL_STR_ZAHLTEXT_H

#include <cstddef>
#include <cstdint>
#include <cstring>

// The decimal number at the start of the first laenge characters of text,
// read as strtod reads it: blanks, a sign, digits with one decimal point,
// an exponent. Hexadecimal numbers, "inf" and "nan" are no numbers here
// ("0x10" reads "0"), and a number beyond the range of a double reads as
// none. 0 when there is none.
double zahl_lesen(const char *text, std::size_t laenge);
// The number and how many characters of text it took.
struct zahl_gelesen {
    double wert;
    std::size_t gelesen;
};
// zahl_lesen that also tells how many characters the number took.
zahl_gelesen zahl_lesen_genau(const char *text, std::size_t laenge);
// True when the decimal number at the start of text (zahl_lesen, with
// komma as zahl_lesen_komma reads it) lies beyond the range of a double
// ("1e400", "1,5e400"), so that it reads as none.
bool zahl_ausser_bereich(const char *text, std::size_t laenge, bool komma);
// zahl_lesen_genau in the decimal-comma mode: "37,68" is 37.68, "-3,5" is
// -3.5; a "." in front of the comma marks thousands ("1.234,5" is 1234.5;
// groups of three digits, else the text reads as with a point);
// a text without a decimal comma reads as with a point ("18.870" is 18.87,
// "1,234.5" reads only "1,234").
zahl_gelesen zahl_lesen_komma(const char *text, std::size_t laenge);

// The powers of ten that a double holds exactly (10^0 .. 10^22).
inline constexpr double ZEHNERPOTENZEN[23] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                              1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The short decimal that text (laenge bytes, 1 to 15) is as a whole: digits
// with one decimal mark at most, "." or, where komma, a "," between digits
// ("0.090", "12", "5.", ".5"; "37,68" in the decimal-comma mode), read in
// one pass into *z, with the value and length that zahl_lesen_genau and
// zahl_lesen_komma give for it. False for every other text (a sign, a
// blank, a unit, thousands dots, an exponent, "."), which those readers
// take.
inline bool zahl_kurz_lesen(const char *text, std::size_t laenge, bool komma, zahl_gelesen *z) {
    if (laenge == 1) { // a quantity of one digit, the most common
        const unsigned ziffer = static_cast<unsigned char>(text[0]) - unsigned{'0'};
        z->wert = ziffer;
        z->gelesen = 1;
        return ziffer < 10;
    }
    if (laenge - 1 >= 15) return false;
    // Two loops, the digits in front of the mark and those behind it, so
    // that no digit asks whether a mark was seen.
    std::uint64_t mantisse = 0;
    std::size_t i = 0;
    for (; i < laenge; ++i) {
        const unsigned ziffer = static_cast<unsigned char>(text[i]) - unsigned{'0'};
        if (ziffer >= 10) break;
        mantisse = mantisse * 10 + ziffer;
    }
    std::size_t nachkomma = 0;
    if (i < laenge) {
        // One decimal mark, and a digit beside it.
        if (text[i] != '.' && !(komma && text[i] == ',' && i > 0 && i + 1 < laenge)) return false;
        nachkomma = laenge - 1 - i;
        for (++i; i < laenge; ++i) {
            const unsigned ziffer = static_cast<unsigned char>(text[i]) - unsigned{'0'};
            if (ziffer >= 10) return false;
            mantisse = mantisse * 10 + ziffer;
        }
    }
    // Below 10^15 both are exact doubles, so the quotient is correctly
    // rounded, as the readers divide.
    z->wert = static_cast<double>(static_cast<std::int64_t>(mantisse)) / ZEHNERPOTENZEN[nachkomma];
    z->gelesen = laenge;
    return true;
}

// The number at the start of text as the form reads a summed value or a
// quantity: with a decimal comma where komma (zahl_lesen_komma), else as
// zahl_lesen_genau; a short decimal through zahl_kurz_lesen.
inline zahl_gelesen zahl_lesen_wert(const char *text, std::size_t laenge, bool komma) {
    zahl_gelesen z;
    if (zahl_kurz_lesen(text, laenge, komma, &z)) return z;
    return komma ? zahl_lesen_komma(text, laenge) : zahl_lesen_genau(text, laenge);
}

// The number that the table value text (laenge bytes) is as a whole: an
// optional "-", digits without a leading zero ("0" alone and "0.5" have
// one), and a decimal point with digits; with komma also a decimal comma,
// with "." marking thousands in front of it ("1.234,5"), while a text
// without a comma reads as with a point. Writes the number into ziel (room
// for laenge bytes) with a "." as its decimal mark and no thousands marks,
// and returns its length; -1 when text is no such number ("04", "1.5 kg",
// "+3", "1e3", "", one beyond the range of a double).
int tabellenzahl(const char *text, int laenge, bool komma, char *ziel);

// True when a spreadsheet may take the text (laenge bytes) for a number or
// a date although it is none that keeps its text: digits with ".", ",",
// "-", "/", ":" or an exponent ("04", "1-2", "3.5.", "1/2", "1.5", "2e3");
// a plain whole number without a leading zero stays the same and is not
// one of them.
bool sieht_wie_zahl_aus(const char *text, int laenge);

// The longest number format a field may carry, and the room for the text
// it writes.
constexpr std::size_t ZAHLFORMAT_MAX = 31;
constexpr std::size_t ZAHL_TEXT_GROESSE = 64;

// True when the laenge bytes of format are a number format a field may
// carry: text with "%%" for a percent sign, and one conversion
// "%[flags][width][.precision]f" (or F, e, E, g, G; flags of "-+ #0",
// width and precision at most two digits, no "*"); at most ZAHLFORMAT_MAX
// bytes.
bool zahlformat_gueltig(const char *format, std::size_t laenge);

// The number that text (laenge bytes) is as a whole, blanks and a carriage
// return behind it aside: a digit first, or a sign and a digit; read with
// a decimal comma where komma (zahl_lesen_komma), else as strtod reads it.
bool zahl_ganz_lesen(const char *text, int laenge, bool komma, double *wert);

// snprintf of wert by format (zahlformat_gueltig) in the C locale into ziel
// (groesse bytes, cut to fit); with komma the number has a decimal comma.
// Returns the length written.
int zahl_formatieren(const char *format, double wert, bool komma, char *ziel, std::size_t groesse);

// Puts a comma for the decimal point into the number that the conversion of
// format wrote into text (n characters printed, groesse bytes of room): the
// text in front of the conversion and behind it keeps its points.
void komma_einsetzen(const char *format, char *text, int n, std::size_t groesse);

#endif
