// SPDX-License-Identifier: MIT
// tabelle_befehl.h - what "stl csv" and "stl xlsx" share: their column
// options and their run.
#ifndef STL_CLI_TABELLE_BEFEHL_H
#define STL_CLI_TABELLE_BEFEHL_H

#include "befehl.h"
#include "tabelle/tabelle.h"

// The options of a table command.
struct tabellen_wahl {
    tabelle_wahl wahl;
    bool excel;            // --excel (CSV)
    bool trenner_gewaehlt; // --trenner given (CSV)
    const char *blatt;     // --blatt: the sheet's name (XLSX)
    const char *titel;     // --titel: the document's title (XLSX)
};

// The codes of the options both commands take, and the first code of a
// command's further options.
enum : int {
    OPTION_SPALTEN = BEFEHL_EIGENE_OPTION,
    OPTION_ZAHLEN,
    OPTION_MENGE_TEILEN,
    TABELLE_EIGENE_OPTION,
};

// The entries of those options in a getopt_long table.
#define TABELLEN_OPTIONEN                                                                          \
    {"spalten", required_argument, nullptr, OPTION_SPALTEN},                                       \
        {"zahlen", required_argument, nullptr, OPTION_ZAHLEN}, {                                   \
        "menge-teilen", no_argument, nullptr, OPTION_MENGE_TEILEN                                  \
    }

// Takes one of those options into t; NULL, or the usage error.
const char *tabellen_option(tabellen_wahl *t, int kennung, const char *wert);

// Runs the table command on the arguments of a (TRANSFER ATTRIBUTES
// SEPARATOR OUTPUT) with the rows going to ziel (NULL: CSV) and reports it;
// returns the exit status.
int tabelle_laufen(const befehl_aufruf &a, tabellen_wahl *t, const tabelle_ziel *ziel,
                   const char *verwendung);

#endif
