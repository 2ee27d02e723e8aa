// SPDX-License-Identifier: MIT
// ausgabe.h - how the stl command opens a run's files: "-" as standard
// input or output, and a regular output file written beside the old one and
// put in its place only when the run succeeds, so that a failed run leaves
// an existing output as it was (see ausgabe.cpp for when it is written in
// place instead).
#ifndef STL_CLI_AUSGABE_H
#define STL_CLI_AUSGABE_H

#include <string>

#include "lauf/zusatz.h"

struct ausgabe_schutz {
    std::string ziel;     // the file that the new output becomes (links resolved)
    std::string neu;      // the named file written beside it; empty when none
    int unbenannt = -1;   // a descriptor of the unnamed file written beside it, or -1
    bool ersetzt = false; // ziel existed: the new file replaces it
    // A file that the run created by writing directly (the target of a link
    // to a file not yet there): removed when the run fails.
    std::string erstellt;
};

// The opener of a run for the library (kontext: schutz).
datei_oeffner oeffner_fuer(ausgabe_schutz *schutz);

// Ends the run's output: on success (nummer 0) the new file takes the old
// one's place, otherwise it is removed. Returns nummer, or the write error
// -9 (its message in err_msg, naming pfad, the cause in hinweise) when the
// new file cannot take the old one's place.
int ausgabe_abschliessen(ausgabe_schutz *schutz, int nummer, const char *pfad, char *err_msg,
                         hinweis_sammler *hinweise);

// The path by which the new file can be read back before it takes the old
// one's place ("/proc/self/fd/N" for an unnamed one); empty when the output
// is written directly.
std::string ausgabe_neue_datei(const ausgabe_schutz *schutz);

// Whether ausgabe_abschliessen has a file to put in place or to remove.
bool ausgabe_ausstehend(const ausgabe_schutz *schutz);

// Opens pfad for reading, "-" as standard input; NULL with errno set.
std::FILE *eingabe_oeffnen(const char *pfad);

// A temporary file of the run in $TMPDIR (or /tmp), open for reading and
// writing, that has no name from the start (O_TMPFILE, or a name removed
// right after it was made): nothing is left behind, however the program
// ends. Returns its descriptor, or -1 with errno set.
int zwischendatei_anlegen();
// A stream that reads the temporary file fd from its start (on a
// descriptor of its own, fd stays open); NULL with errno set.
std::FILE *zwischendatei_lesen(int fd);

#endif
