// SPDX-License-Identifier: MIT
// zeilen.cpp - lines of text kept at their length.
#include "basis/zeilen.h"

#include <cassert>
#include <climits>
#include <cstring>

#include "basis/speicher.h"

bool zeilen_anhaengen(zeilen_speicher *zeilen, const char *text, std::size_t laenge) {
    assert(zeilen != nullptr && (laenge == 0 || text != nullptr));
    // Keeps anzahl + 2, the entries needed below, within INT_MAX.
    if (zeilen->anzahl == INT_MAX - 1) return false;
    std::size_t beginn_platz = static_cast<std::size_t>(zeilen->beginn_platz);
    void *beginn = zeilen->beginn;
    if (!speicher_feld_wachsen(&beginn, &beginn_platz, static_cast<std::size_t>(zeilen->anzahl) + 2,
                               sizeof(std::uint32_t), 64, INT_MAX))
        return false;
    // Stored before the text grows: the old array may be gone by now, so a failure below must not
    // leave beginn pointing at it. The lines held stay unchanged.
    zeilen->beginn = static_cast<std::uint32_t *>(beginn);
    zeilen->beginn_platz = static_cast<int>(beginn_platz);
    void *block = zeilen->text;
    // The limit keeps every offset within the 32 bits of beginn.
    if (!speicher_feld_wachsen(&block, &zeilen->platz, zeilen->belegt + laenge + 1, 1, 64,
                               UINT32_MAX))
        return false;
    zeilen->text = static_cast<char *>(block);
    if (laenge > 0) std::memcpy(zeilen->text + zeilen->belegt, text, laenge);
    zeilen->text[zeilen->belegt + laenge] = '\0';
    zeilen->beginn[zeilen->anzahl] = static_cast<std::uint32_t>(zeilen->belegt);
    zeilen->belegt += laenge + 1;
    // The end entry gives the last line its length: "ab" in an empty store sets beginn to 0, 3,
    // and 3 - 0 - 1 = 2.
    zeilen->beginn[++zeilen->anzahl] = static_cast<std::uint32_t>(zeilen->belegt);
    return true;
}

void zeilen_freigeben(zeilen_speicher *zeilen) {
    speicher_freigeben(zeilen->text);
    speicher_freigeben(zeilen->beginn);
    std::memset(zeilen, 0, sizeof *zeilen);
}
