// SPDX-License-Identifier: MIT
// speicher.h - the one place where the library takes memory from the heap.
//
// Every allocation of the library (list headers and nodes, the generators'
// items and records) goes through speicher_holen and its two siblings.
// Memory comes from malloc and goes back with free (speicher_freigeben or
// free).
//
// The three functions that take memory are defined by the allocator that
// is linked in, a choice made at link time: basis/speicher_holen.cpp
// (malloc and realloc, nothing else) in the plug-in, the stl program and
// the benchmarks; the tests and fuzz targets link the test-support
// library's allocator instead, which can make the k-th allocation fail
// (tests/stuetze/speicher_fehler.h), so that they check that each failure
// is handled.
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

// malloc(groesse); NULL when memory ran out.
void *speicher_holen(std::size_t groesse);
// The same, for an allocation whose failure the caller tolerates with
// identical output.
void *speicher_holen_verzichtbar(std::size_t groesse);
// realloc(p, groesse): NULL when memory ran out, p then left as it was.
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

#endif
