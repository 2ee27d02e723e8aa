// leser.h - the line, field and list readers of both generators (internal).
//
// The readers never open, rewind or close a stream; the caller owns it.
#ifndef STL_STR_LESER_H
#define STL_STR_LESER_H

#include <cstdio>

#include "dml.h"

// Size of every text buffer of the generators: a line holds 1023 bytes.
constexpr int TEXT_GROESSE = 1024;

// Reads one line into puffer (TEXT_GROESSE bytes) without its line feed and
// one carriage return before it. 0 for a line ending in a line feed, -1 at
// the end of the file (the text read before it stays in the buffer). A
// longer physical line keeps its first 1023 characters; the rest is skipped.
int zeile_lesen(std::FILE *datei, char *puffer);

// Field n (from 1) of zeile into feld (TEXT_GROESSE bytes): 1 when the field
// exists, also empty; 0 when not (feld is then empty).
int feld_holen(const char *zeile, char *feld, char trenner, int n);

// Appends the first word of every non-blank line to liste, each a heap copy.
// 0 at the end of the file, -3 when memory ran out.
int liste_lesen(std::FILE *datei, dml_list *liste);

// Bounded copy of up to n characters, zero-filled, like strncpy; the empty
// text for n < 1.
void zeichen_kopieren(char *ziel, const char *quelle, int n);

#endif
