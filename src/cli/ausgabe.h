// ausgabe.h - how the stl command opens a run's files: "-" as standard
// input or output, and a regular output file written beside the old one and
// renamed into place only when the run succeeds, so that a failed run
// leaves an existing output as it was.
#ifndef STL_CLI_AUSGABE_H
#define STL_CLI_AUSGABE_H

#include <string>

#include "lauf/zusatz.h"

struct ausgabe_schutz {
    std::string ziel; // the file that the new output replaces (links resolved)
    std::string neu;  // the file written beside it; empty when written directly
};

// The opener of a run for the library (kontext: schutz).
datei_oeffner oeffner_fuer(ausgabe_schutz *schutz);

// Ends the run's output: on success (nummer 0) the new file takes the old
// one's place, otherwise it is removed. Returns nummer, or the write error
// -9 (its message in err_msg, naming pfad, the cause in hinweise) when the
// new file cannot take the old one's place.
int ausgabe_abschliessen(ausgabe_schutz *schutz, int nummer, const char *pfad, char *err_msg,
                         hinweis_sammler *hinweise);

// Opens pfad for reading, "-" as standard input; NULL with errno set.
std::FILE *eingabe_oeffnen(const char *pfad);

#endif
