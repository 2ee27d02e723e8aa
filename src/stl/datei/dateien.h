// dateien.h - opening and closing the files of a command run (internal).
//
// Both commands open their files here, so that a directory is never read as
// an empty file, streams get large buffers, and read and write errors are
// noticed when the file is closed.
#ifndef STL_DATEI_DATEIEN_H
#define STL_DATEI_DATEIEN_H

#include <cstdio>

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

// An input file of a run and the error number that stands for it.
struct eingabe_datei {
    std::FILE *datei;
    int fehlernummer;
};
// Closes the inputs (NULL ones are skipped) and the output of a run. A read
// error on an input gives that input's number, the first in the given order,
// before nummer, the run's own result (a file that could not be read looks
// empty to the readers, so a missing marker or a syntax error would follow);
// a failed write on a successful run gives FEHLER_SCHREIBEN.
int lauf_schliessen(const eingabe_datei *eingaben, int anzahl, std::FILE *ausgabe, int nummer);

#endif
