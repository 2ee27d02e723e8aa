// SPDX-License-Identifier: MIT
// dateien.h - opening and closing the files of a command run (internal).
//
// Both commands open their files here, in the order of their table, so
// that a directory is never read as an empty file, an output that names an
// input is refused before it empties that input, streams get large
// buffers, and read and write errors are noticed when the files are closed.
#ifndef STL_LAUF_DATEIEN_H
#define STL_LAUF_DATEIEN_H

#include <cstdio>

#include "lauf/zusatz.h"

// One file of a run: its path, where its stream goes, the error number that
// stands for it and whether it is the output (opened for writing, created
// or emptied).
struct lauf_datei {
    const char *pfad;
    std::FILE **datei;
    int fehlernummer;
    bool ausgabe;
};

// Opens the anzahl files of the table in its order. 0, or the error number
// of the first file that cannot be opened (a directory cannot; the output
// cannot when its path names one of the inputs of the table); the files
// opened before stay open for dateien_schliessen. With zusatz, its opener
// opens the files (the checks stay the library's), and the cause of a
// failure goes to its collector.
int dateien_oeffnen(const lauf_datei *dateien, int anzahl, const lauf_zusatz *zusatz = nullptr);

// Closes the files of the table (those not opened are skipped) and gives
// the run's error number: a read error on an input gives that input's
// number, the first in the table's order, before nummer, the run's own
// result (a file that could not be read looks empty to the readers, so a
// missing marker or a syntax error would follow); a failed write on a
// successful run gives FEHLER_SCHREIBEN. The OS's reason of a read or write
// error goes to the collector of zusatz. A run whose stop flag (zusatz)
// was raised gives FEHLER_ABBRUCH, before everything else, and the flag
// then says LAUF_ABGEBROCHEN.
int dateien_schliessen(const lauf_datei *dateien, int anzahl, int nummer,
                       const lauf_zusatz *zusatz = nullptr);

// The path that the message of nummer names: the file whose error number it
// is (the output for a write error), else the template's.
const char *meldungspfad(const lauf_datei *dateien, int anzahl, int nummer);

// Opens a file for reading ("r"); NULL when it cannot be opened or is a
// directory.
std::FILE *datei_lesen_oeffnen(const char *pfad);
// Opens (creates or empties) a file for writing ("w"); NULL on failure.
std::FILE *datei_schreiben_oeffnen(const char *pfad);
// True when pfad names a regular file that is also the file at anderer
// (another name or link included), so that opening pfad for writing would
// empty it. A path that does not exist, or a device such as /dev/null, is
// never the same.
bool dieselbe_datei(const char *pfad, const char *anderer);
// Closes the file (NULL is ignored). False when a read or write error
// happened on it or closing failed (unwritten data).
bool datei_schliessen(std::FILE *datei);

#endif
