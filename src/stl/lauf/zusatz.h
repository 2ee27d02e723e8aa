// SPDX-License-Identifier: MIT
// zusatz.h - what a caller may add to a run of either command (internal):
// where the run's notes go, how its files are opened (the stl command
// writes its output beside the old file and reads "-" as standard input),
// how columns are counted, and the flag by which the caller asks a running
// command to stop.
#ifndef STL_LAUF_ZUSATZ_H
#define STL_LAUF_ZUSATZ_H

#include <atomic>
#include <cstdio>

#include "lauf/hinweise.h"
#include "vorlage/modell.h"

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
    zeichensatz vorgabe;          // ZEICHENSATZ_VORLAGE: as the template says
    // NULL: no stop; else the run looks at it once per part, page, fill
    // lines and template line, stops on ABBRUCH_ANGEFRAGT and sets
    // ABBRUCH_ERFOLGT (basis/abbruch.h).
    std::atomic<int> *abbruch;
    // The decimal-comma mode, whatever the template says (false: as the
    // template says).
    bool dezimalkomma = false;
};

// Takes the modes and the stop flag of zusatz (NULL: none) into lauf.
inline void zusatz_uebernehmen(vorlage_lauf *lauf, const lauf_zusatz *zusatz) {
    if (zusatz == nullptr) return;
    lauf->vorgabe = zusatz->vorgabe;
    lauf->utf8 = zusatz->vorgabe == ZEICHENSATZ_UTF8;
    lauf->abbruch = zusatz->abbruch;
    lauf->dezimalkomma = zusatz->dezimalkomma;
}

#endif
