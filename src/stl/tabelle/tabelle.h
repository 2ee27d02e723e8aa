// tabelle.h - the table command (internal): the parts of a transfer file as
// rows of a table, one column per chosen source, written as CSV (RFC 4180)
// or handed row by row to a caller's writer (the stl program's spreadsheet
// file).
#ifndef STL_TABELLE_TABELLE_H
#define STL_TABELLE_TABELLE_H

#include <cstdint>

#include "lauf/zusatz.h"

// How the table is written.
struct tabelle_wahl {
    char csv_trenner;    // the CSV separator (not '"', CR or LF); 0: ','
    const char *spalten; // "NAME,...": these columns in this order; NULL: all
};

// One value of a row: laenge bytes at text (not terminated).
struct tabelle_wert {
    const char *text;
    int laenge;
};

// A caller's writer of the rows in place of the CSV output: the header row
// first (the column titles), then one row per part. Each returns false when
// it cannot write (the run then fails with the write error -9).
struct tabelle_ziel {
    bool (*zeile)(void *kontext, const tabelle_wert *werte, int anzahl, std::int64_t teil);
    void *kontext;
};

// Writes the parts of the transfer file UebFile as a table into Datei: a
// header row, then one row per part, each value whole. The columns are the
// position number (empty for "-1"), the quantity, the part's name and the
// attributes named in Attrdatei, in that order, or those that wahl->spalten
// names (attribute names, or Position, Menge, Teil, also #P, #A, #T). trenner
// separates a part's attribute values. With ziel the rows go to ziel and
// Datei is not opened (it may be NULL). Returns the error number (0 on
// success; -12 for a column that is none of those names, its name in the
// cause of zusatz's notes) and leaves the German message (Roman-8) in
// err_msg (MELDUNG_GROESSE bytes).
int tabelle_erzeugen_mit(const char *UebFile, const char *Attrdatei, const char *Datei,
                         char trenner, const tabelle_wahl *wahl, const tabelle_ziel *ziel,
                         char *err_msg, const lauf_zusatz *zusatz);

#endif
