// SPDX-License-Identifier: MIT
// textlager_test.cpp - the store of a run's short texts keeps every text
// whole and where it was, of any length, gives aligned room for records
// among them, and a failed allocation leaves it usable.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "stuetze/speicher_fehler.h"
#include "basis/textlager.h"

namespace {

TEST(Textlager, KeepsEveryTextWholeAcrossBlocksAndLongTexts) {
    textlager lager{};
    std::vector<std::pair<const char *, std::string>> abgelegt;
    // Short texts fill several blocks; texts longer than a block, and one
    // exactly a block long, come between them.
    for (int i = 0; i < 30000; ++i) {
        std::string text = i % 5000 == 17
                               ? std::string(LAGER_BLOCK + static_cast<std::size_t>(i % 3), 'L')
                           : i % 7000 == 3 ? std::string(LAGER_BLOCK - 1, 'G')
                                           : "#" + std::to_string(i);
        if (i % 1000 == 5) text.clear();
        const char *kopie = textlager_ablegen(&lager, text.data(), text.size());
        ASSERT_NE(kopie, nullptr);
        abgelegt.emplace_back(kopie, text);
    }
    for (const auto &[kopie, text] : abgelegt)
        ASSERT_EQ(std::string(kopie), text);
    textlager_freigeben(&lager);
    EXPECT_EQ(lager.bloecke, nullptr);
    EXPECT_EQ(lager.rest, 0u);
}

TEST(Textlager, GivesAlignedRoomForRecordsAmongTheTexts) {
    struct satz {
        std::int64_t zahl;
        const char *text;
        satz *naechster;
    };
    textlager lager{};
    satz *erster = nullptr;
    // Records between texts of odd lengths, over several blocks.
    for (int i = 0; i < 20000; ++i) {
        std::string text(static_cast<std::size_t>(i % 7), 't');
        const char *kopie = textlager_ablegen(&lager, text.data(), text.size());
        auto *s = static_cast<satz *>(textlager_platz(&lager, sizeof(satz)));
        ASSERT_NE(kopie, nullptr);
        ASSERT_NE(s, nullptr);
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(s) % LAGER_AUSRICHTUNG, 0u);
        *s = {i, kopie, erster};
        erster = s;
    }
    int i = 20000;
    for (const satz *s = erster; s != nullptr; s = s->naechster) {
        --i;
        ASSERT_EQ(s->zahl, i);
        ASSERT_EQ(std::string(s->text), std::string(static_cast<std::size_t>(i % 7), 't'));
    }
    EXPECT_EQ(i, 0);
    textlager_freigeben(&lager);
}

TEST(Textlager, AFailedAllocationGivesNullAndLeavesTheStoreUsable) {
    for (std::size_t laenge : {std::size_t(3), LAGER_BLOCK + 10}) {
        textlager lager{};
        const char *erster = textlager_ablegen(&lager, "erster", 6);
        ASSERT_NE(erster, nullptr);
        // Fill the first block so that the next text needs a new one.
        std::string fuellung(lager.rest - 1, 'f');
        ASSERT_NE(textlager_ablegen(&lager, fuellung.data(), fuellung.size()), nullptr);
        std::string text(laenge, 'x');
        speicher_fehler_setzen(1, false);
        EXPECT_EQ(textlager_ablegen(&lager, text.data(), text.size()), nullptr);
        speicher_fehler_setzen(0, false);
        const char *danach = textlager_ablegen(&lager, text.data(), text.size());
        ASSERT_NE(danach, nullptr);
        EXPECT_EQ(std::string(danach), text);
        EXPECT_STREQ(erster, "erster");
        textlager_freigeben(&lager);
    }
}

} // namespace
