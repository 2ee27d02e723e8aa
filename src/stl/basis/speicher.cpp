// SPDX-License-Identifier: MIT
// speicher.cpp - growing arrays and giving memory back; the allocator that
// takes it is linked in beside (basis/speicher.h).
#include "basis/speicher.h"

#include <cassert>
#include <cstdint>
#include <cstdlib>

bool speicher_feld_wachsen(void **feld, std::size_t *platz, std::size_t bedarf, std::size_t groesse,
                           std::size_t erste, std::size_t hoechstens) {
    assert(feld != nullptr && platz != nullptr);
    // An element of no bytes has no array, and from no room nothing doubles.
    assert(groesse > 0);
    assert(erste > 0);
    assert(erste <= hoechstens);
    if (bedarf <= *platz) return true;
    if (bedarf > hoechstens || hoechstens > SIZE_MAX / groesse) return false;
    std::size_t neu = *platz < erste ? erste : *platz;
    while (neu < bedarf)
        neu = neu > hoechstens / 2 ? hoechstens : neu * 2;
    void *groesser = speicher_vergroessern(*feld, neu * groesse);
    if (groesser == nullptr) return false;
    *feld = groesser;
    *platz = neu;
    return true;
}

void speicher_freigeben(void *p) {
    std::free(p);
}
