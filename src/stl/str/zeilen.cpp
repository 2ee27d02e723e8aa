// zeilen.cpp - lines of text kept at their length.
#include "str/zeilen.h"

#include <climits>
#include <cstring>

#include "dml/speicher.h"

namespace {

// Grows *feld (of *platz elements of groesse bytes) to hold at least
// bedarf: doubling, from 64. False when memory ran out (*feld unchanged).
bool wachsen(void **feld, std::size_t *platz, std::size_t bedarf, std::size_t groesse,
             std::size_t hoechstens) {
    if (bedarf <= *platz) return true;
    if (bedarf > hoechstens) return false;
    std::size_t neu = *platz < 64 ? 64 : *platz;
    // The cap replaces a doubling that would pass it, and bedarf is within the cap, so the loop
    // ends: 100 from an empty field gives 64, then 128.
    while (neu < bedarf)
        neu = neu > hoechstens / 2 ? hoechstens : neu * 2;
    void *groesser = speicher_vergroessern(*feld, neu * groesse);
    if (groesser == nullptr) return false;
    *feld = groesser;
    *platz = neu;
    return true;
}

} // namespace

bool zeilen_anhaengen(zeilen_speicher *zeilen, const char *text, std::size_t laenge) {
    if (zeilen->anzahl == INT_MAX - 1) return false;
    std::size_t beginn_platz = static_cast<std::size_t>(zeilen->beginn_platz);
    void *beginn = zeilen->beginn;
    // Two entries beyond anzahl: the start of the new line and the end mark behind it.
    if (!wachsen(&beginn, &beginn_platz, static_cast<std::size_t>(zeilen->anzahl) + 2,
                 sizeof(std::uint32_t), INT_MAX))
        return false;
    // Stored before the text grows, because the old block may be gone even if that step fails;
    // anzahl still hides the new room.
    zeilen->beginn = static_cast<std::uint32_t *>(beginn);
    zeilen->beginn_platz = static_cast<int>(beginn_platz);
    void *block = zeilen->text;
    // The offsets in beginn have 32 bits, which limits the text.
    if (!wachsen(&block, &zeilen->platz, zeilen->belegt + laenge + 1, 1, UINT32_MAX)) return false;
    zeilen->text = static_cast<char *>(block);
    if (laenge > 0) std::memcpy(zeilen->text + zeilen->belegt, text, laenge);
    zeilen->text[zeilen->belegt + laenge] = '\0';
    zeilen->beginn[zeilen->anzahl] = static_cast<std::uint32_t>(zeilen->belegt);
    zeilen->belegt += laenge + 1;
    // The end mark is the next line's start: "ab" and "" give 0, 3, 4, so a length is the
    // difference less one.
    zeilen->beginn[++zeilen->anzahl] = static_cast<std::uint32_t>(zeilen->belegt);
    return true;
}

void zeilen_freigeben(zeilen_speicher *zeilen) {
    speicher_freigeben(zeilen->text);
    speicher_freigeben(zeilen->beginn);
    // With the room back at 0, a later append asks for new blocks.
    std::memset(zeilen, 0, sizeof *zeilen);
}
