// speicher.cpp - heap allocation with a fault-injection hook for tests.
#include "dml/speicher.h"

#include <cstdlib>

namespace {
long zaehler = 0;    // allocations since the last setting
long fehler_bei = 0; // the allocation that fails; 0: none
bool fehler_dauerhaft = false;
bool ausgeloest = false;
} // namespace

void *speicher_holen(std::size_t groesse) {
    if (fehler_bei > 0) {
        ++zaehler;
        if (zaehler == fehler_bei || (fehler_dauerhaft && zaehler > fehler_bei)) {
            ausgeloest = true;
            return nullptr;
        }
    }
    return std::malloc(groesse);
}

void speicher_freigeben(void *p) {
    std::free(p);
}

void speicher_fehler_setzen(long k, bool dauerhaft) {
    zaehler = 0;
    fehler_bei = k > 0 ? k : 0;
    fehler_dauerhaft = dauerhaft;
    ausgeloest = false;
}

long speicher_zaehler() {
    return zaehler;
}

bool speicher_fehler_ausgeloest() {
    return ausgeloest;
}
