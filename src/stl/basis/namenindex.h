// SPDX-License-Identifier: MIT
// namenindex.h - an index of a caller's numbered records by their names, a
// hash table of record numbers (internal).
//
// The caller keeps its records in an array, which may move as it grows,
// and tells the index at each call how to get the name of record nr. A
// place of the table is four bytes, at most half of the places are taken:
// the index costs 8 to 16 bytes a record. Its table comes from
// speicher_holen_verzichtbar: when a table cannot be had, the index is
// given up (ausgefallen) and the caller walks its records instead, which
// finds the same ones. That is a tolerated allocation failure: the output
// is the same, only the lookups are slower.
#ifndef STL_BASIS_NAMENINDEX_H
#define STL_BASIS_NAMENINDEX_H

#include <cstdint>

// The name of record nr of the caller's records kontext.
using namenindex_name = const char *(*)(const void *kontext, std::int32_t nr);

struct namenindex {
    std::int32_t *plaetze; // record numbers, -1 where free; NULL before the first
    std::uint32_t maske;   // the number of places - 1 (a power of two)
    std::int32_t anzahl;   // records in the index
    bool ausgefallen;      // given up, or never built: walk the records
};

// Adds record nr (0 or more), named name_von(kontext, nr), unless a record
// of that name is there. Returns the record of that name in the index (nr,
// or the earlier one); -1 when the index is or becomes given up.
std::int32_t namenindex_einfuegen(namenindex *index, std::int32_t nr, namenindex_name name_von,
                                  const void *kontext);

// The record named name, or -1 (also for an index given up: the caller
// looks at ausgefallen).
std::int32_t namenindex_finden(const namenindex *index, const char *name, namenindex_name name_von,
                               const void *kontext);

// Releases the table; the index is empty and given up.
void namenindex_freigeben(namenindex *index);

#endif
