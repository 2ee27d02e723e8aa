// textlager.cpp - the store of a run's short texts.
#include "str/textlager.h"

#include <cstring>

#include "dml/speicher.h"

// Copies texts into a chain of blocks that the store owns, so they are released together. Short
// copies are cut one after another from a shared block; one too big for that gets its own. Blocks
// never move, so returned pointers hold until textlager_freigeben.
struct textlager_block {
    textlager_block *naechster;
    // the bytes of the block follow the header
};

const char *textlager_ablegen(textlager *lager, const char *text, std::size_t laenge) {
    std::size_t bedarf = laenge + 1;
    char *kopie;
    if (bedarf > LAGER_BLOCK) {
        // A block of its own, behind the newest so that its free bytes stay
        // in use.
        auto *block =
            static_cast<textlager_block *>(speicher_holen(sizeof(textlager_block) + bedarf));
        if (block == nullptr) return nullptr;
        textlager_block **platz =
            lager->bloecke != nullptr ? &lager->bloecke->naechster : &lager->bloecke;
        block->naechster = *platz;
        *platz = block;
        kopie = reinterpret_cast<char *>(block + 1);
    } else {
        // The unused end of the previous shared block is given up; its texts stay valid.
        if (bedarf > lager->rest) {
            auto *block = static_cast<textlager_block *>(
                speicher_holen(sizeof(textlager_block) + LAGER_BLOCK));
            if (block == nullptr) return nullptr;
            block->naechster = lager->bloecke;
            lager->bloecke = block;
            lager->frei = reinterpret_cast<char *>(block + 1);
            lager->rest = LAGER_BLOCK;
        }
        kopie = lager->frei;
        lager->frei += bedarf;
        lager->rest -= bedarf;
    }
    // With laenge 0, text is not read and may be null; one zero byte is still stored.
    if (laenge > 0) std::memcpy(kopie, text, laenge);
    kopie[laenge] = '\0';
    return kopie;
}

void textlager_freigeben(textlager *lager) {
    textlager_block *block = lager->bloecke;
    while (block != nullptr) {
        textlager_block *naechster = block->naechster;
        speicher_freigeben(block);
        block = naechster;
    }
    // With rest at 0, the next short text opens a new block.
    lager->bloecke = nullptr;
    lager->frei = nullptr;
    lager->rest = 0;
}
