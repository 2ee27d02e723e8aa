// SPDX-License-Identifier: MIT
// namenindex_test.cpp - the name index finds every record by its name
// across the growths of its table while the records move, keeps the first
// record of a name, and is given up when a table cannot be had; a table
// without a free place is caught by an assertion.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "stuetze/speicher_fehler.h"
#include "basis/namenindex.h"

namespace {

const char *name_von(const void *kontext, std::int32_t nr) {
    return (*static_cast<const std::vector<std::string> *>(kontext))[static_cast<std::size_t>(nr)]
        .c_str();
}

TEST(Namenindex, FindsEveryRecordAndKeepsTheFirstOfANameWhileTheRecordsMove) {
    std::vector<std::string> namen;            // grows and moves its texts as records are added
    std::map<std::string, std::int32_t> erste; // the first record of each name
    namenindex index{};
    for (int i = 0; i < 20000; ++i) {
        // Every seventh record repeats the name of an earlier one; names
        // that differ in one character only, and the empty name.
        std::string name = i % 7 == 6 ? namen[static_cast<std::size_t>(i / 2)]
                           : i == 3   ? std::string()
                                      : "#" + std::to_string(i);
        namen.push_back(name);
        auto nr = static_cast<std::int32_t>(namen.size() - 1);
        std::int32_t erwartet = erste.emplace(name, nr).first->second;
        ASSERT_EQ(namenindex_einfuegen(&index, nr, name_von, &namen), erwartet) << i;
    }
    for (const std::string &name : namen)
        ASSERT_EQ(namenindex_finden(&index, name.c_str(), name_von, &namen), erste[name]) << name;
    for (const char *fehlt : {"#20000", "#", "1", "#00"})
        EXPECT_EQ(namenindex_finden(&index, fehlt, name_von, &namen), -1) << fehlt;
    EXPECT_FALSE(index.ausgefallen);
    namenindex_freigeben(&index);
    EXPECT_TRUE(index.ausgefallen);
    EXPECT_EQ(namenindex_finden(&index, "#1", name_von, &namen), -1);
    EXPECT_EQ(namenindex_einfuegen(&index, 1, name_von, &namen), -1);
}

TEST(Namenindex, IsGivenUpWhenATableCannotBeHad) {
    std::vector<std::string> namen;
    for (int i = 0; i < 100; ++i)
        namen.push_back("#" + std::to_string(i));
    // The first table, and the one that the 33rd record needs.
    for (int fehlt : {1, 2}) {
        SCOPED_TRACE(fehlt);
        namenindex index{};
        speicher_fehler_setzen(fehlt, false);
        std::int32_t nr = 0;
        while (nr < 100 && namenindex_einfuegen(&index, nr, name_von, &namen) == nr)
            ++nr;
        EXPECT_TRUE(speicher_verzichtbar_ausgeloest());
        speicher_fehler_setzen(0, false);
        EXPECT_EQ(nr, fehlt == 1 ? 0 : 32);
        EXPECT_TRUE(index.ausgefallen);
        EXPECT_EQ(index.plaetze, nullptr);
        EXPECT_EQ(namenindex_finden(&index, "#0", name_von, &namen), -1);
        namenindex_freigeben(&index);
    }
}

// The index keeps half of its places free; a table that has none (a
// fault of the index) would make a lookup walk for ever: debug builds stop
// there.
TEST(Namenindex, ALookupInAFullTableIsCaughtInDebugBuilds) {
#ifdef NDEBUG
    GTEST_SKIP() << "assertions are off";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::vector<std::string> namen{"a", "b", "c", "d"};
    std::int32_t plaetze[] = {0, 1, 2, 3};
    namenindex voll{plaetze, 3, 4, false};
    EXPECT_EQ(namenindex_finden(&voll, "c", name_von, &namen), 2);
    EXPECT_DEATH(namenindex_finden(&voll, "e", name_von, &namen), "versuche");
#endif
}

} // namespace
