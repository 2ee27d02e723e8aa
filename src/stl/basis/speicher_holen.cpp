// SPDX-License-Identifier: MIT
// speicher_holen.cpp - the product's allocator: malloc and realloc, with
// nothing in between (basis/speicher.h). It is built apart from the rest of
// the library (the target stl_speicher), so that the tests can link an
// allocator of their own in its place.
#include "basis/speicher.h"

#include <cstdlib>

void *speicher_holen(std::size_t groesse) {
    return std::malloc(groesse);
}

void *speicher_holen_verzichtbar(std::size_t groesse) {
    return std::malloc(groesse);
}

void *speicher_vergroessern(void *p, std::size_t groesse) {
    return std::realloc(p, groesse);
}
