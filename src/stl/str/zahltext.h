// zahltext.h - the numbers that texts of the data hold (internal): the
// summed values and quantities of the form, the values of a field's
// number format, the number columns of a table. Read in the C locale
// (str/punkt.h): "." is the decimal point unless a reader says otherwise.
#ifndef STL_STR_ZAHLTEXT_H
#define STL_STR_ZAHLTEXT_H

#include <cstddef>

// The number at the start of the first laenge characters of text, read as
// strtod reads it (0 when there is none).
double zahl_lesen(const char *text, std::size_t laenge);
// The number and how many characters of text it took.
struct zahl_gelesen {
    double wert;
    std::size_t gelesen;
};
// zahl_lesen that also tells how many characters the number took.
zahl_gelesen zahl_lesen_genau(const char *text, std::size_t laenge);
// zahl_lesen_genau in the decimal-comma mode: "37,68" is 37.68, "-3,5" is
// -3.5; a "." in front of the comma marks thousands ("1.234,5" is 1234.5);
// a text without a decimal comma reads as with a point ("18.870" is 18.87,
// "1,234.5" reads only "1,234").
zahl_gelesen zahl_lesen_komma(const char *text, std::size_t laenge);

#endif
