// SPDX-License-Identifier: MIT
// meldungen.h - the error numbers and German messages of both commands
// (internal). The texts are Roman-8 bytes: 0xCE is o-umlaut, 0xCF u-umlaut.
#ifndef STL_LAUF_MELDUNGEN_H
#define STL_LAUF_MELDUNGEN_H

#include <cstddef>
#include <cstdint>

#include "basis/grenzen.h"

// Error numbers of both commands.
enum : int {
    FEHLER_UEBERGABE = -1,            // transfer file cannot be opened
    FEHLER_VORLAGE = -2,              // template cannot be opened
    FEHLER_AUSGABE = -3,              // output file cannot be opened for writing
    FEHLER_ATTRIBUTE = -4,            // attribute file cannot be opened
    FEHLER_KOPF = -5,                 // no header marker
    FEHLER_ZEILE = -6,                // no line-template marker
    FEHLER_PLATZHALTER = -7,          // no placeholder marker
    FEHLER_SPEICHER = -8,             // memory exhausted
    FEHLER_SCHREIBEN = -9,            // writing the output file failed
    FEHLER_VARIABLEN = -10,           // variables file cannot be opened
    FEHLER_ABBRUCH = -11,             // the caller asked the run to stop
    FEHLER_SPALTE = -12,              // a chosen table column that the attribute file does not name
    FEHLER_KODIERUNG = -13,           // a character that the table's charset lacks
    FEHLER_LETZTE = FEHLER_KODIERUNG, // the last of the numbers above
    FEHLER_SYNTAX = -100,             // -(100 + n): syntax error in template line n
};

// The error number of a syntax error in template line zeile (from 1):
// -(100 + zeile), and always below -100, however long the template.
int syntaxfehler_nummer(std::int64_t zeile);

// Writes the message of error number nummer into err_msg (MELDUNG_GROESSE
// bytes, cut to fit), filled with pfad (the file concerned) and, for a
// syntax error -(100 + n), the line n. Empties err_msg for 0.
void meldung_setzen(char *err_msg, int nummer, const char *pfad);

// Decodes a message made by meldung_setzen for display into ziel (at most
// ziel_groesse - 1 wide characters and a zero): the message's own words as
// Roman-8, the path in it as the file name it is (dateiname_dekodieren),
// so that neither is mistaken for the other in an 8-bit locale. A message
// without a path is all Roman-8. Returns the number of characters stored.
std::size_t meldung_dekodieren(const char *err_msg, wchar_t *ziel, std::size_t ziel_groesse);

#endif
