// SPDX-License-Identifier: MIT
// namenindex.cpp - the name index: open addressing with linear probing.
#include "basis/namenindex.h"

#include <cassert>
#include <cstring>

#include "basis/speicher.h"

namespace {

constexpr std::uint32_t ERSTE_PLAETZE = 64;

std::uint32_t streuwert(const char *name) {
    std::uint32_t h = 2166136261u; // FNV-1a
    for (; *name != '\0'; ++name)
        h = (h ^ static_cast<unsigned char>(*name)) * 16777619u;
    return h;
}

// The place of the table plaetze (maske + 1 places) that holds the record
// named name, or the free place where it would go.
std::uint32_t platz_suchen(const std::int32_t *plaetze, std::uint32_t maske, const char *name,
                           namenindex_name name_von, const void *kontext) {
    assert(plaetze != nullptr && name != nullptr && name_von != nullptr);
    assert((maske & (maske + 1)) == 0); // the places are a power of two
    std::uint32_t i = streuwert(name) & maske;
    [[maybe_unused]] std::uint32_t versuche = 0;
    while (plaetze[i] >= 0 && std::strcmp(name_von(kontext, plaetze[i]), name) != 0) {
        // A full table would never end the walk: at most half is taken.
        assert(++versuche <= maske);
        i = (i + 1) & maske;
    }
    return i;
}

// Moves the records of index into a table of twice the places (the first
// table when there is none). False when it cannot be had.
bool vergroessern(namenindex *index, namenindex_name name_von, const void *kontext) {
    std::uint32_t plaetze_alt = index->plaetze != nullptr ? index->maske + 1 : 0;
    std::uint32_t plaetze_neu = plaetze_alt > 0 ? 2 * plaetze_alt : ERSTE_PLAETZE;
    if (plaetze_neu < plaetze_alt) return false;
    auto *neu = static_cast<std::int32_t *>(
        speicher_holen_verzichtbar(sizeof(std::int32_t) * static_cast<std::size_t>(plaetze_neu)));
    if (neu == nullptr) return false;
    std::memset(neu, 0xff, sizeof(std::int32_t) * static_cast<std::size_t>(plaetze_neu));
    for (std::uint32_t i = 0; i < plaetze_alt; ++i) {
        std::int32_t nr = index->plaetze[i];
        if (nr >= 0)
            neu[platz_suchen(neu, plaetze_neu - 1, name_von(kontext, nr), name_von, kontext)] = nr;
    }
    speicher_freigeben(index->plaetze);
    index->plaetze = neu;
    index->maske = plaetze_neu - 1;
    return true;
}

} // namespace

std::int32_t namenindex_einfuegen(namenindex *index, std::int32_t nr, namenindex_name name_von,
                                  const void *kontext) {
    if (index->ausgefallen || nr < 0) return -1;
    if ((index->plaetze == nullptr ||
         2 * (static_cast<std::uint64_t>(index->anzahl) + 1) > std::uint64_t{index->maske} + 1) &&
        !vergroessern(index, name_von, kontext)) {
        namenindex_freigeben(index);
        return -1;
    }
    // Room for one more record with half of the places free.
    assert(2 * (static_cast<std::uint64_t>(index->anzahl) + 1) <= std::uint64_t{index->maske} + 1);
    std::uint32_t i =
        platz_suchen(index->plaetze, index->maske, name_von(kontext, nr), name_von, kontext);
    if (index->plaetze[i] >= 0) return index->plaetze[i];
    index->plaetze[i] = nr;
    ++index->anzahl;
    return nr;
}

std::int32_t namenindex_finden(const namenindex *index, const char *name, namenindex_name name_von,
                               const void *kontext) {
    if (index->ausgefallen || index->plaetze == nullptr) return -1;
    return index->plaetze[platz_suchen(index->plaetze, index->maske, name, name_von, kontext)];
}

void namenindex_freigeben(namenindex *index) {
    speicher_freigeben(index->plaetze);
    index->plaetze = nullptr;
    index->maske = 0;
    index->anzahl = 0;
    index->ausgefallen = true;
}
