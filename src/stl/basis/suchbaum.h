// SPDX-License-Identifier: MIT
// suchbaum.h - an index of records by a key, on the C library's balanced
// binary search tree (tsearch) (internal).
//
// The index holds pointers to records that the caller owns; it copies
// nothing and frees no record. A node of the tree comes from malloc inside
// the C library: when one cannot be had, the index is given up
// (ausgefallen) and the caller walks its list instead, which finds the same
// records. That is a tolerated allocation failure: the output is the same,
// only the lookups are slower.
#ifndef STL_BASIS_SUCHBAUM_H
#define STL_BASIS_SUCHBAUM_H

// Compares two records by their key: < 0, 0, > 0.
using suchbaum_vergleich = int (*)(const void *, const void *);

struct suchbaum {
    void *wurzel;
    suchbaum_vergleich vergleich;
    bool ausgefallen; // given up, or never built: walk the list
};

// An empty index ordered by vergleich.
inline suchbaum suchbaum_neu(suchbaum_vergleich vergleich) {
    return suchbaum{nullptr, vergleich, false};
}

// Adds eintrag unless a record with an equal key is there. Returns the
// record in the index (eintrag, or the earlier one with that key); NULL
// when the index is or becomes given up.
void *suchbaum_einfuegen(suchbaum *baum, void *eintrag);

// The record whose key equals that of schluessel, or NULL (also for an
// index given up: the caller looks at ausgefallen).
void *suchbaum_finden(const suchbaum *baum, const void *schluessel);

// Releases the tree (not the records); the index is empty and given up.
void suchbaum_freigeben(suchbaum *baum);

#endif
