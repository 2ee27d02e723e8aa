// textlager_test.cpp - the store of a run's short texts keeps every text
// whole and where it was, of any length, and a failed allocation leaves it
// usable.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dml/speicher.h"
#include "str/textlager.h"

namespace {

TEST(Textlager, KeepsEveryTextWholeAcrossBlocksAndLongTexts) {
    textlager lager{};
    std::vector<std::pair<const char *, std::string>> abgelegt;
    // Short texts fill several blocks; texts longer than a block, and one
    // exactly a block long, come between them.
    for (int i = 0; i < 30000; ++i) {
        std::string text = i % 5000 == 17  ? std::string(LAGER_BLOCK + i % 3, 'L')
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
