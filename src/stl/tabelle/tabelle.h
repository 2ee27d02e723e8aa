// SPDX-License-Identifier: MIT
// tabelle.h - the table command (internal): the parts of a transfer file as
// rows of a table, one column per chosen source, written as CSV (RFC 4180)
// or handed row by row to a caller's writer (the stl program's spreadsheet
// file).
#ifndef STL_TABELLE_TABELLE_H
#define STL_TABELLE_TABELLE_H

#include <cstdint>
#include <cstdio>

#include "lauf/zusatz.h"

// How the table is written. Zero-initialised it is plain CSV: "," between
// the values, every value's bytes as they stand.
struct tabelle_wahl {
    char csv_trenner;    // the CSV separator (not '"', CR or LF); 0: ','
    const char *spalten; // "NAME,...": these columns in this order; NULL: all
    bool bom;            // a UTF-8 byte-order mark in front of the CSV
    // Number columns: a column whose every value (the empty ones aside)
    // reads wholly as a number (tabellenzahl, str/zahltext.h), and those
    // that zahlen names ("NAME,..." as for spalten), hold numbers; a
    // number is written without thousands marks. A text of another column
    // that a spreadsheet takes for a number or a date gets a note per
    // column (CSV cannot mark it as text).
    bool zahlen_erkennen;
    const char *zahlen;
    // Every value that reads wholly as a number is one, whatever its column
    // holds besides (a spreadsheet file marks each cell); no first pass.
    bool zahlen_je_wert;
    bool komma_lesen;     // the data's numbers read with a decimal comma ("37,68")
    bool komma_schreiben; // the numbers of number columns written with a decimal comma (CSV)
    // The quantity as two columns, its number (Menge) and its unit
    // (Einheit): "0.8 l" is 0.8 and "l".
    bool menge_teilen;
    // NULL: UTF-8 as the data holds it; else the charset that iconv names
    // ("WINDOWS-1252", "ISO-8859-1") that the CSV is converted to. A
    // character it lacks fails the run (-13), its part and column in the
    // cause.
    const char *kodierung;
};

// One value of a row: laenge bytes at text (not terminated); in a number
// column a value that reads as a number has zahl set and its value in wert
// (text then is the number as written into CSV).
struct tabelle_wert {
    const char *text;
    int laenge;
    bool zahl;
    double wert;
};

// A caller's writer of the rows in place of the CSV: zeile gets the header
// row first (teil 0, the column titles), then one row per part (teil from
// 1); ende, after the last row of a run that succeeded, writes the table
// into the output. Each returns false when it cannot write (the run then
// fails with the write error -9, or -8 where errno is ENOMEM).
struct tabelle_ziel {
    bool (*zeile)(void *kontext, const tabelle_wert *werte, int anzahl, std::int64_t teil);
    bool (*ende)(void *kontext, std::FILE *ausgabe);
    void *kontext;
};

// Writes the parts of the transfer file UebFile as a table into Datei: a
// header row, then one row per part, each value whole. The columns are the
// position number (empty for "-1"), the quantity, the part's name and the
// attributes named in Attrdatei, in that order, or those that wahl->spalten
// names (attribute names, or Position, Menge, Teil, also #P, #A, #T). trenner
// separates a part's attribute values. With ziel the rows go to ziel.
// Number columns need the transfer file read twice; from a stream that
// cannot be read again (a pipe) only the columns named in wahl->zahlen
// are number columns, and a note says so. Returns the error number (0 on
// success; -12 for a column that is none of those names, its name in the
// cause of zusatz's notes) and leaves the German message (Roman-8) in
// err_msg (MELDUNG_GROESSE bytes).
int tabelle_erzeugen_mit(const char *UebFile, const char *Attrdatei, const char *Datei,
                         char trenner, const tabelle_wahl *wahl, const tabelle_ziel *ziel,
                         char *err_msg, const lauf_zusatz *zusatz);

#endif
