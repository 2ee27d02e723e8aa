// SPDX-License-Identifier: MIT
// satz.cpp - record analysis: a line of separated values as texts and
// numbers.
//
// The record is read in the caller's buffer, so records of any length are
// taken; a field is delivered with at most 29 characters. Spaces around the
// record are removed, one separator at its start and one at its end are
// ignored, and spaces behind a separator that ends a field are dropped from
// the next field. With the space as separator, a run of spaces separates
// two fields, so the count returned is the number of fields delivered.
#include "str/punkt.h"
#include "str/str.h"

#include <cstdio>
#include <cstring>

namespace {
// A field holds at most this many characters (buffers of 30 bytes).
constexpr std::size_t FELD_MAX = 29;

// Number of words (runs of characters other than the space) in text.
int woerter_zaehlen(const char *text) {
    int anzahl = 0;
    for (const char *p = text; *p;) {
        while (*p == ' ')
            ++p;
        if (!*p) break;
        ++anzahl;
        while (*p && *p != ' ')
            ++p;
    }
    return anzahl;
}

// Number of fields of a record without surrounding spaces: the separators,
// less one at the start and one at the end, plus one. The empty record has
// one field, a record of exactly one separator none. With the space as
// separator, the words (at least one field); with the zero character, the
// whole record is one field.
int felder_zaehlen(const char *satz, char trenner) {
    if (trenner == ' ') {
        int woerter = woerter_zaehlen(satz);
        return woerter > 0 ? woerter : 1;
    }
    std::size_t laenge = std::strlen(satz);
    if (trenner == '\0' || laenge == 0) return 1;
    int anzahl = char_count(satz, trenner) + 1;
    if (satz[0] == trenner) --anzahl;
    if (satz[laenge - 1] == trenner) --anzahl;
    return anzahl;
}

// Delivers one field of laenge characters: its text (cut to 29 characters)
// into text, and its number into zahl when it begins with one.
void feld_liefern(const char *anfang, std::size_t laenge, char *text, double *zahl) {
    if (laenge > FELD_MAX) laenge = FELD_MAX;
    char zeich_zahl[FELD_MAX + 1];
    std::memcpy(zeich_zahl, anfang, laenge);
    zeich_zahl[laenge] = '\0';
    std::memcpy(text, zeich_zahl, laenge + 1);
    double wert;
    punkt_gebiet gebiet; // "2.5" is two and a half in every locale
    if (std::sscanf(zeich_zahl, "%lf", &wert) == 1) *zahl = wert;
}
} // namespace

// Splits record into its fields: entry i of texts and numbers takes field
// i (a number only when the field begins with one; otherwise the entry
// stays as it was). Cuts the trailing spaces of record in its buffer.
// Returns the number of fields.
int satz_analyse(char *record, char **texts, double *numbers, char separator) {
    const char *satz = trim(record);
    int anzahl = felder_zaehlen(satz, separator);
    const char *rest = satz;
    if (separator != '\0' && separator != ' ' && rest[0] == separator) ++rest;
    for (int i = 0; i < anzahl; ++i) {
        const char *ende = separator == '\0' ? nullptr : std::strchr(rest, separator);
        std::size_t laenge = ende ? static_cast<std::size_t>(ende - rest) : std::strlen(rest);
        feld_liefern(rest, laenge, texts[i], &numbers[i]);
        if (!ende) break;
        rest = ende + 1;
        while (*rest == ' ')
            ++rest;
    }
    return anzahl;
}

// As satz_analyse, after removing the spaces around record in its buffer;
// -1 (nothing stored) when the record has more fields than capacity.
int satz_analyse_c(char *record, int capacity, char **texts, double *numbers, char separator) {
    const char *satz = trim(record);
    if (satz != record) std::memmove(record, satz, std::strlen(satz) + 1);
    if (felder_zaehlen(record, separator) > capacity) return -1;
    return satz_analyse(record, texts, numbers, separator);
}
