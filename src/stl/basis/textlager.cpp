// SPDX-License-Identifier: MIT
// textlager.cpp - the store of a run's short texts.
#include "basis/textlager.h"

#include <cassert>
#include <cstdint>
#include <cstring>

#include "basis/speicher.h"

struct textlager_block {
    textlager_block *naechster;
    // the bytes of the block follow the header
};

namespace {

// The bytes from p to the next multiple of ausrichtung.
std::size_t bis_ausgerichtet(const char *p, std::size_t ausrichtung) {
    std::size_t rest = reinterpret_cast<std::uintptr_t>(p) % ausrichtung;
    return rest == 0 ? 0 : ausrichtung - rest;
}

// bedarf bytes of the store at a multiple of ausrichtung; NULL when memory
// ran out.
char *holen(textlager *lager, std::size_t bedarf, std::size_t ausrichtung) {
    assert(ausrichtung > 0 && (ausrichtung & (ausrichtung - 1)) == 0); // a power of two
    if (bedarf + ausrichtung - 1 > LAGER_BLOCK) {
        // A block of its own, behind the newest so that its free bytes stay
        // in use.
        auto *block = static_cast<textlager_block *>(
            speicher_holen(sizeof(textlager_block) + bedarf + ausrichtung - 1));
        if (block == nullptr) return nullptr;
        textlager_block **platz =
            lager->bloecke != nullptr ? &lager->bloecke->naechster : &lager->bloecke;
        block->naechster = *platz;
        *platz = block;
        char *anfang = reinterpret_cast<char *>(block + 1);
        return anfang + bis_ausgerichtet(anfang, ausrichtung);
    }
    std::size_t luecke = lager->rest > 0 ? bis_ausgerichtet(lager->frei, ausrichtung) : 0;
    if (luecke + bedarf > lager->rest) {
        auto *block =
            static_cast<textlager_block *>(speicher_holen(sizeof(textlager_block) + LAGER_BLOCK));
        if (block == nullptr) return nullptr;
        block->naechster = lager->bloecke;
        lager->bloecke = block;
        lager->frei = reinterpret_cast<char *>(block + 1);
        lager->rest = LAGER_BLOCK;
        luecke = bis_ausgerichtet(lager->frei, ausrichtung);
    }
    char *platz = lager->frei + luecke;
    lager->frei = platz + bedarf;
    lager->rest -= luecke + bedarf;
    return platz;
}

} // namespace

const char *textlager_ablegen(textlager *lager, const char *text, std::size_t laenge) {
    char *kopie = holen(lager, laenge + 1, 1);
    if (kopie == nullptr) return nullptr;
    if (laenge > 0) std::memcpy(kopie, text, laenge);
    kopie[laenge] = '\0';
    return kopie;
}

void *textlager_platz(textlager *lager, std::size_t groesse) {
    return holen(lager, groesse, LAGER_AUSRICHTUNG);
}

void textlager_freigeben(textlager *lager) {
    textlager_block *block = lager->bloecke;
    while (block != nullptr) {
        textlager_block *naechster = block->naechster;
        speicher_freigeben(block);
        block = naechster;
    }
    lager->bloecke = nullptr;
    lager->frei = nullptr;
    lager->rest = 0;
}
