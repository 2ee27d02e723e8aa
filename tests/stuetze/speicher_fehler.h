// SPDX-License-Identifier: MIT
// speicher_fehler.h - the tests' allocator: the library's allocation entry
// points (basis/speicher.h) with fault injection, linked into the tests and
// the fuzz targets in place of the product's malloc and realloc.
//
// After speicher_fehler_setzen(k), the k-th following allocation (k from 1)
// fails; with dauerhaft, every one after it fails as well. k = 0 switches
// the injection off. The counters are atomic, so that runs in several
// threads at once may allocate while the injection is off; a test that
// injects failures runs its commands in one thread.
#ifndef STL_STUETZE_SPEICHER_FEHLER_H
#define STL_STUETZE_SPEICHER_FEHLER_H

#include "basis/speicher.h"

// Makes the k-th following allocation fail (and, with dauerhaft, every one
// after it); k = 0 switches the injection off.
void speicher_fehler_setzen(long k, bool dauerhaft);
// Number of allocations since the last speicher_fehler_setzen.
long speicher_zaehler();
// True once an injected failure has happened since the last setting.
bool speicher_fehler_ausgeloest();
// True once an injected failure has hit a tolerated allocation
// (speicher_holen_verzichtbar) since the last setting.
bool speicher_verzichtbar_ausgeloest();

#endif
