// zusatz.h - what a caller may add to a run of either command (internal):
// where the run's notes go, and how its files are opened (the stl command
// writes its output beside the old file and reads "-" as standard input).
#ifndef STL_VORLAGE_ZUSATZ_H
#define STL_VORLAGE_ZUSATZ_H

#include <cstdio>

#include "vorlage/hinweise.h"

// Opens a file of a run in the caller's way.
struct datei_oeffner {
    // Opens pfad for reading (ausgabe false) or for writing; NULL, with
    // errno set, when it cannot be opened.
    std::FILE *(*oeffnen)(void *kontext, const char *pfad, bool ausgabe);
    void *kontext;
};

struct lauf_zusatz {
    hinweis_sammler *hinweise;    // NULL: no notes
    const datei_oeffner *oeffner; // NULL: the library opens the files
};

#endif
