// SPDX-License-Identifier: MIT
// speicher_fehler.cpp - the library's allocation entry points with the
// tests' fault injection (speicher_fehler.h).
#include "stuetze/speicher_fehler.h"

#include <atomic>
#include <cstdlib>

namespace {
std::atomic<long> zaehler{0};    // allocations since the last setting
std::atomic<long> fehler_bei{0}; // the allocation that fails; 0: none
std::atomic<bool> fehler_dauerhaft{false};
std::atomic<bool> ausgeloest{false};
std::atomic<bool> verzichtbar_ausgeloest{false};

// True when the fault injection says that this allocation fails.
bool soll_fehlen() {
    long bei = fehler_bei.load(std::memory_order_relaxed);
    if (bei <= 0) return false;
    long k = zaehler.fetch_add(1, std::memory_order_relaxed) + 1;
    if (k != bei && !(fehler_dauerhaft.load(std::memory_order_relaxed) && k > bei)) return false;
    ausgeloest.store(true, std::memory_order_relaxed);
    return true;
}
} // namespace

void *speicher_holen(std::size_t groesse) {
    if (soll_fehlen()) return nullptr;
    return std::malloc(groesse);
}

void *speicher_holen_verzichtbar(std::size_t groesse) {
    if (soll_fehlen()) {
        verzichtbar_ausgeloest.store(true, std::memory_order_relaxed);
        return nullptr;
    }
    return std::malloc(groesse);
}

void *speicher_vergroessern(void *p, std::size_t groesse) {
    if (soll_fehlen()) return nullptr;
    return std::realloc(p, groesse);
}

void speicher_fehler_setzen(long k, bool dauerhaft) {
    zaehler.store(0, std::memory_order_relaxed);
    fehler_bei.store(k > 0 ? k : 0, std::memory_order_relaxed);
    fehler_dauerhaft.store(dauerhaft, std::memory_order_relaxed);
    ausgeloest.store(false, std::memory_order_relaxed);
    verzichtbar_ausgeloest.store(false, std::memory_order_relaxed);
}

long speicher_zaehler() {
    return zaehler.load(std::memory_order_relaxed);
}

bool speicher_fehler_ausgeloest() {
    return ausgeloest.load(std::memory_order_relaxed);
}

bool speicher_verzichtbar_ausgeloest() {
    return verzichtbar_ausgeloest.load(std::memory_order_relaxed);
}
