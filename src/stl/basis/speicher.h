// speicher.h - the one place where the library takes memory from the heap.
//
// Every allocation of the library (list headers and nodes, the generators'
// items and records) goes through speicher_holen, so that a test can make
// the k-th allocation fail and check that each failure is handled. Memory
// comes from malloc and goes back with free (speicher_freigeben or free).
#ifndef STL_BASIS_SPEICHER_H
#define STL_BASIS_SPEICHER_H

#include <cstddef>

// The policy for failed allocations: a command whose allocation fails ends
// with the memory error (-8), and nothing it wrote is taken for complete.
// The one exception is an allocation made with speicher_holen_verzichtbar:
// its caller has a way on without that memory that gives the same output
// (say, a lookup index whose absence makes the lookups slower), and says so
// at the call. The fault tests check that a run that succeeds although an
// injected failure happened had only a tolerated allocation fail.

// malloc(groesse), or NULL when the fault injection says this one fails.
void *speicher_holen(std::size_t groesse);
// The same, for an allocation whose failure the caller tolerates with
// identical output.
void *speicher_holen_verzichtbar(std::size_t groesse);
// realloc(p, groesse) under the same fault injection: NULL when memory ran
// out, p then left as it was.
void *speicher_vergroessern(void *p, std::size_t groesse);
// Grows the array *feld, with room for *platz elements of groesse bytes,
// to room for at least bedarf: doubling, from erste elements, up to
// hoechstens. False when bedarf exceeds hoechstens or memory ran out
// (*feld and *platz then as they were). groesse and erste are above 0,
// erste at most hoechstens (asserted).
bool speicher_feld_wachsen(void **feld, std::size_t *platz, std::size_t bedarf, std::size_t groesse,
                           std::size_t erste, std::size_t hoechstens);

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
// True once an injected failure has hit a tolerated allocation since the
// last setting.
bool speicher_verzichtbar_ausgeloest();

#endif
