// SPDX-License-Identifier: MIT
// suchbaum.cpp - the record index on tsearch.
#include "basis/suchbaum.h"

#include <search.h>

#include <cassert>

namespace {
// Handed to tdestroy, which calls it for each node's record; the caller owns the records, so it
// leaves them alone.
void nichts_freigeben(void *) {}
} // namespace

void *suchbaum_einfuegen(suchbaum *baum, void *eintrag) {
    assert(eintrag != nullptr); // the comparison reads it
    if (baum->ausgefallen || baum->vergleich == nullptr) return nullptr;
    // The result points to a node whose first member is the record pointer. With an equal key
    // already in the tree, that is the earlier record, so a caller detects a duplicate by
    // comparing the result with eintrag.
    void **knoten = static_cast<void **>(tsearch(eintrag, &baum->wurzel, baum->vergleich));
    if (knoten == nullptr) { // no memory for the node
        suchbaum_freigeben(baum);
        return nullptr;
    }
    return *knoten;
}

void *suchbaum_finden(const suchbaum *baum, const void *schluessel) {
    assert(schluessel != nullptr);
    if (baum->ausgefallen || baum->vergleich == nullptr || baum->wurzel == nullptr) return nullptr;
    void *const *knoten = static_cast<void *const *>(
        tfind(schluessel, const_cast<void *const *>(&baum->wurzel), baum->vergleich));
    return knoten != nullptr ? *knoten : nullptr;
}

void suchbaum_freigeben(suchbaum *baum) {
    if (baum->wurzel != nullptr) tdestroy(baum->wurzel, nichts_freigeben);
    baum->wurzel = nullptr;
    baum->ausgefallen = true;
}
