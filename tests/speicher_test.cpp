// SPDX-License-Identifier: MIT
// speicher_test.cpp - the array-growth helper: doubling from the first
// room up to the limit, nothing changed when it fails, and its
// preconditions (an element of some bytes, a first room) asserted.
#include "basis/speicher.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace {

TEST(Speicher, AnArrayGrowsByDoublingUpToItsLimit) {
    const struct {
        std::size_t platz, bedarf, erste, hoechstens;
        bool gut;
        std::size_t danach; // the room afterwards
    } faelle[] = {
        {0, 1, 16, 1000, true, 16},          // the first room
        {0, 40, 16, 1000, true, 64},         // doubled until it holds
        {16, 16, 16, 1000, true, 16},        // room enough: unchanged
        {512, 600, 16, 1000, true, 1000},    // the limit, not past it
        {1000, 1001, 16, 1000, false, 1000}, // beyond the limit: unchanged
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.bedarf);
        void *feld = nullptr;
        std::size_t platz = 0;
        if (f.platz > 0) {
            ASSERT_TRUE(speicher_feld_wachsen(&feld, &platz, f.platz, 4, f.platz, f.platz));
        }
        void *vorher = feld;
        EXPECT_EQ(speicher_feld_wachsen(&feld, &platz, f.bedarf, 4, f.erste, f.hoechstens), f.gut);
        EXPECT_EQ(platz, f.danach);
        if (!f.gut) {
            EXPECT_EQ(feld, vorher);
        }
        speicher_freigeben(feld);
    }
}

// An element of no bytes, or no first room, would divide by zero or double
// zero for ever: debug builds stop at the call.
TEST(Speicher, AZeroSizeOrFirstRoomIsCaughtInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are off";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    void *feld = nullptr;
    std::size_t platz = 0;
    EXPECT_DEATH(speicher_feld_wachsen(&feld, &platz, 4, 0, 16, 100), "groesse > 0");
    EXPECT_DEATH(speicher_feld_wachsen(&feld, &platz, 4, 8, 0, 100), "erste > 0");
    EXPECT_DEATH(speicher_feld_wachsen(&feld, &platz, 4, 8, 200, 100), "erste <= hoechstens");
#endif
}

} // namespace
