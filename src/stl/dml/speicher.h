// speicher.h - the one place where the library takes memory from the heap.
//
// Every allocation of the library (list headers and nodes, the generators'
// items and records) goes through speicher_holen, so that a test can make
// the k-th allocation fail and check that each failure is handled. Memory
// comes from malloc and goes back with free (speicher_freigeben or free).
#ifndef STL_DML_SPEICHER_H
#define STL_DML_SPEICHER_H

#include <cstddef>

// malloc(groesse), or NULL when the fault injection says this one fails.
void *speicher_holen(std::size_t groesse);
// free(p).
void speicher_freigeben(void *p);

// Fault injection, for tests. After speicher_fehler_setzen(k), the k-th
// following allocation (k from 1) fails; with dauerhaft, every one after
// it fails as well. k = 0 switches the injection off.
void speicher_fehler_setzen(long k, bool dauerhaft);
// Number of allocations since the last speicher_fehler_setzen.
long speicher_zaehler();
// True once an injected failure has happened since the last setting.
bool speicher_fehler_ausgeloest();

#endif
