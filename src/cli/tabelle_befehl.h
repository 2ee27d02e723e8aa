// tabelle_befehl.h - what "stl csv" and "stl xlsx" share: their column
// options and their run.
#ifndef STL_CLI_TABELLE_BEFEHL_H
#define STL_CLI_TABELLE_BEFEHL_H

#include "befehl.h"
#include "tabelle/tabelle.h"

// The options of a table command.
struct tabellen_wahl {
    befehl_optionen optionen;
    tabelle_wahl wahl;
    bool excel;            // --excel (CSV)
    bool trenner_gewaehlt; // --trenner given (CSV)
    const char *blatt;     // --blatt: the sheet's name (XLSX)
    const char *titel;     // --titel: the document's title (XLSX)
};

// Reads the options of the table command befehl ("csv" or "xlsx", the CSV
// options only with csv) in front of its four arguments into t and moves
// argc/argv behind them; checks the arguments. 0, or the exit status 2 of a
// usage error (printed with verwendung).
int tabellen_optionen(const char *befehl, int *argc, char ***argv, tabellen_wahl *t,
                      const char *verwendung, bool csv);

// Runs the table command on argv (TRANSFER ATTRIBUTES SEPARATOR OUTPUT)
// with the rows going to ziel (NULL: CSV) and reports it; returns the exit
// status.
int tabelle_laufen(char **argv, tabellen_wahl *t, const tabelle_ziel *ziel);

#endif
