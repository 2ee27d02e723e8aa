// SPDX-License-Identifier: MIT
// leser.h - the line, field and list readers of both generators (internal).
//
// The readers never open, rewind or close a stream; the caller owns it.
#ifndef STL_STR_LESER_H
#define STL_STR_LESER_H

#include <cstdio>

#include <atomic>

#include "dml/dml.h"
#include "basis/grenzen.h"

// Results of the readers.
enum leser_ergebnis : int {
    LESER_GUT = 0,       // a line that ended in a line feed; a list read whole
    LESER_ENDE = -1,     // the end of the file
    LESER_SPEICHER = -3, // memory ran out
};

// Reads one line into puffer (TEXT_GROESSE bytes) without its line feed and
// one carriage return before it. LESER_GUT for a line ending in a line
// feed, LESER_ENDE at the end of the file (the text read before it stays in
// the buffer). A longer physical line keeps its first ZEILE_MAX characters;
// the rest is skipped.
// With abbruch (basis/abbruch.h), a request to stop ends the line early, as
// at the end of the file: LESER_ENDE.
int zeile_lesen(std::FILE *datei, char *puffer, const std::atomic<int> *abbruch = nullptr);
// zeile_lesen that also tells in *abgeschnitten whether the line was cut,
// and with gespeichert the bytes stored (more than the text's length when
// a zero byte ends it early).
int zeile_lesen_gekuerzt(std::FILE *datei, char *puffer, bool *abgeschnitten,
                         const std::atomic<int> *abbruch = nullptr,
                         std::size_t *gespeichert = nullptr);

// Field n (from 1) of zeile into feld (TEXT_GROESSE bytes): 1 when the field
// exists, also empty; 0 when not (feld is then empty).
int feld_holen(const char *zeile, char *feld, char trenner, int n);

// Appends the first word of every non-blank line to liste, each a heap copy.
// LESER_GUT at the end of the file, LESER_SPEICHER when memory ran out.
// With abbruch, a request to stop ends the list as the end of the file does.
int liste_lesen(std::FILE *datei, dml_list *liste, const std::atomic<int> *abbruch = nullptr);

// Bounded copy of up to n characters, zero-filled, like strncpy; the empty
// text for n < 1.
void zeichen_kopieren(char *ziel, const char *quelle, int n);

#endif
