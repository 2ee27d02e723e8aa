// SPDX-License-Identifier: MIT
// pdf_satz_test.cpp - the parts of the typesetter of "stl pdf" that decide
// on their own: which frame characters become ruled lines, and how a line's
// bytes are read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "pdf_satz.h"

namespace {

// The cells drawn as lines, as the raster with "#" for them and "." else.
std::vector<std::string> maske(const std::vector<std::string> &raster) {
    // The mask keeps the shape of the raster, row by row, so rows of unequal length work: "|ab|"
    // over "|" gives "#..." over "#".
    rahmen r = rahmen_finden(raster);
    std::vector<std::string> ergebnis;
    for (std::size_t n = 0; n < raster.size(); ++n) {
        std::string zeile;
        for (std::size_t s = 0; s < raster[n].size(); ++s)
            zeile += r.strich[n][s] ? '#' : '.';
        ergebnis.push_back(zeile);
    }
    return ergebnis;
}

struct rahmen_fall {
    const char *name;
    std::vector<std::string> raster, erwartet;
};

// Each case pins one side of a decision. Three dashes in "x---x" give ".###.", while the two in
// "a--b" stay text. A bar needs a partner in its own column: "a|b" over "c|d" gives ".#." twice,
// but shifting the lower bar one column leaves both as text. A "+" is such a partner only as part
// of a rule, so the one in "1+1" does not turn the bar below it into a line.
TEST(PdfSatz, RahmenFindenDrawsRulesAndStackedBarsAndLeavesTextAlone) {
    const rahmen_fall faelle[] = {
        {"a box", {"+---+", "|x x|", "+---+"}, {"#####", "#...#", "#####"}},
        {"a rule of three", {"x---x"}, {".###."}},
        {"two dashes stay text", {"a--b"}, {"...."}},
        {"a hyphen in a value", {"M8-25"}, {"....."}},
        {"a plus in a value", {"1+1"}, {"..."}},
        {"a lone bar", {"a|b"}, {"..."}},
        {"a bar above a letter", {"a|b", "xxx"}, {"...", "..."}},
        {"bars stacked in one column", {"a|b", "c|d"}, {".#.", ".#."}},
        {"bars in different columns", {"a|bb", "cc|d"}, {"....", "...."}},
        {"a bar under a rule's crossing", {"-+-+-", "x|x|x"}, {"#####", ".#.#."}},
        {"a crossing of a value over a bar", {"1+1", "a|b"}, {"...", "..."}},
        {"double rules", {"+===+", "|   |", "+===+"}, {"#####", "#...#", "#####"}},
        {"a bar without one below it", {"|ab|", "|"}, {"#...", "#"}},
    };
    for (const rahmen_fall &f : faelle)
        EXPECT_EQ(maske(f.raster), f.erwartet) << f.name;
}

TEST(PdfSatz, RahmenFindenJoinsABoxIntoFourLinesThatMeetAtTheCrossings) {
    rahmen r = rahmen_finden({"+--+", "|  |", "|  |", "+==+"});
    int waagrecht = 0, senkrecht = 0;
    for (const rahmen_strich &s : r.striche) {
        // The direction decides how the fields are read: a horizontal line stays in row zeile and
        // runs from column spalte to ende, a vertical one stays in column spalte and runs from row
        // zeile to ende. The end is inclusive, so four cells end at 3.
        if (s.waagrecht) {
            ++waagrecht;
            EXPECT_EQ(s.spalte, 0);
            EXPECT_EQ(s.ende, 3);
            EXPECT_TRUE(s.anfang_mitte && s.ende_mitte);
            EXPECT_EQ(s.doppelt, s.zeile == 3);
        } else {
            ++senkrecht;
            EXPECT_TRUE(s.spalte == 0 || s.spalte == 3);
            EXPECT_EQ(s.zeile, 0);
            EXPECT_EQ(s.ende, 3);
            EXPECT_TRUE(s.anfang_mitte && s.ende_mitte);
        }
    }
    // The counts catch missing lines, which the checks inside the loop cannot notice.
    EXPECT_EQ(waagrecht, 2);
    EXPECT_EQ(senkrecht, 2);

    // A rule beside a bar reaches the bar's middle.
    rahmen beiseite = rahmen_finden({"|---|", "|   |"});
    ASSERT_FALSE(beiseite.striche.empty());
    for (const rahmen_strich &s : beiseite.striche)
        if (s.waagrecht) {
            EXPECT_EQ(s.spalte, 0);
            // The dashes fill only columns 1 to 3; the ends 0 and 4 are the cells of the bars.
            EXPECT_EQ(s.ende, 4);
            EXPECT_TRUE(s.anfang_mitte && s.ende_mitte);
        }
}

struct kodier_fall {
    const char *name;
    std::string bytes;
    text_kodierung kodierung;
    std::u32string erwartet;
    // Counts the bytes that were not valid UTF-8 when UTF-8 was asked for; with a single-byte
    // encoding chosen it stays 0, even where a byte becomes U+FFFD.
    std::int64_t fremd;
};

TEST(PdfSatz, ZeileDekodierenReadsUtf8AndTakesOtherBytesAsWindows1252OrLatin1) {
    // Some literals are split before "e" because a hex escape takes in every hex digit after it:
    // "\x9Fe" would be one escape.
    const kodier_fall faelle[] = {
        {"UTF-8",
         "Gr\xC3\xB6\xC3\x9F"
         "e \xE2\x80\x93 \xE2\x82\xAC",
         text_kodierung::UTF8, U"Gr\u00f6\u00dfe \u2013 \u20ac", 0},
        {"a CJK name", "\xE9\xBD\xBF\xE8\xBD\xAE", text_kodierung::UTF8, U"\u9f7f\u8f6e", 0},
        {"Windows-1252 bytes",
         "Gr\xF6\xDF"
         "e \x96 \x80",
         text_kodierung::UTF8, U"Gr\u00f6\u00dfe \u2013 \u20ac", 4},
        {"an unassigned byte", "a\x81z", text_kodierung::UTF8, U"a\ufffdz", 1},
        {"an overlong sequence", "\xC0\x80", text_kodierung::UTF8, U"\u00c0\u20ac", 2},
        {"a sequence cut short", "\xE2\x82", text_kodierung::UTF8, U"\u00e2\u201a", 2},
        {"UTF-8 among the bytes", "\xF6 \xC3\xB6", text_kodierung::UTF8, U"\u00f6 \u00f6", 1},
        {"Latin-1", "Gr\xC3\xB6\x80", text_kodierung::LATIN1, U"Gr\u00c3\u00b6\u0080", 0},
        {"Windows-1252", "Gr\xC3\xB6\x80\x81", text_kodierung::WINDOWS1252,
         U"Gr\u00c3\u00b6\u20ac\ufffd", 0},
    };
    for (const kodier_fall &f : faelle) {
        std::int64_t fremd = 0;
        EXPECT_EQ(zeile_dekodieren(f.bytes, f.kodierung, &fremd), f.erwartet) << f.name;
        EXPECT_EQ(fremd, f.fremd) << f.name;
    }
}

} // namespace
