// SPDX-License-Identifier: MIT
// str_test.cpp - the exported string functions, and the number functions
// in a thread whose locale has a decimal comma.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <string>

#include "str/str.h"

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif

#include "hilfen.h"

namespace {

// trim returns a pointer into the caller's buffer instead of moving the text: "  a b  " becomes "
// a b" in place and the result starts at offset 2. A text of spaces keeps its bytes, and the
// result points at its terminating zero. Tabs are not trimmed at either end.
TEST(Str, TrimCutsTrailingSpacesAndSkipsLeadingOnes) {
    struct fall {
        const char *text;
        const char *ergebnis;
        const char *puffer; // the buffer afterwards
    } faelle[] = {
        {"  a b  ", "a b", "  a b"}, {"   ", "", "   "},     {"", "", ""},
        {"a\t", "a\t", "a\t"},       {"\ta ", "\ta", "\ta"}, {"abc", "abc", "abc"},
        {" x", "x", " x"},
    };
    for (const auto &f : faelle) {
        char puffer[32];
        std::strcpy(puffer, f.text);
        char *r = trim(puffer);
        EXPECT_STREQ(r, f.ergebnis) << '"' << f.text << '"';
        EXPECT_STREQ(puffer, f.puffer) << '"' << f.text << '"';
        // Measured against f.text because the buffer may already be shorter. The upper end is
        // included: for "   " the result is puffer + 3.
        EXPECT_TRUE(r >= puffer && r <= puffer + std::strlen(f.text));
    }
}

// Unlike trim, the text itself moves to the front of the buffer, so the caller's own pointer stays
// usable. Trailing spaces stay, a tab stops the skipping, and the return value is 1 even for an
// empty text.
TEST(Str, StrtrimMovesOverLeadingSpacesOnly) {
    struct fall {
        const char *text, *danach;
    } faelle[] = {{"  ab  ", "ab  "}, {"   ", ""}, {"", ""}, {"x y", "x y"}, {"\t a", "\t a"}};
    for (const auto &f : faelle) {
        char puffer[32];
        std::strcpy(puffer, f.text);
        EXPECT_EQ(strtrim(puffer), 1);
        EXPECT_STREQ(puffer, f.danach);
    }
}

// Positions start at 1 and no match is -1, not 0. An empty pattern is not found, not even in an
// empty text. Bytes above 127 count as one character each, so 0xCF in the last case is at position
// 2.
TEST(Str, StrposFindsTheFirstOccurrenceCountingFrom1) {
    struct fall {
        const char *text, *muster;
        int ergebnis;
    } faelle[] = {
        {"abcabc", "c", 3},
        {"abcabc", "abc", 1},
        {"abcabc", "cab", 3},
        {"abcabc", "x", -1},
        {"abcabc", "", -1},
        {"", "a", -1},
        {"", "", -1},
        {"ab", "abc", -1},
        {"aab", "ab", 2},
        {"STUECKLISTE KOPF", "STUECKLISTE", 1},
        {"\xCE\xCF", "\xCF", 2},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(strpos(f.text, f.muster), f.ergebnis) << f.text << " / " << f.muster;
}

// The reverse of strpos: here n counts from 1 and the result from 0. Occurrences may overlap, so
// the second "aa" in "aaa" is at 1. An n of zero or less gives -1, down to INT_MIN, where n - 1
// would overflow.
TEST(Str, StrnposFindsTheNthOccurrenceCountingFrom0) {
    struct fall {
        const char *text, *muster;
        int n, ergebnis;
    } faelle[] = {
        {"a;b;c", ";", 1, 1},   {"a;b;c", ";", 2, 3},   {"a;b;c", ";", 3, -1},
        {"a;b;c", ";", 0, -1},  {"a;b;c", ";", -1, -1}, {"a;b;c", ";", INT_MIN, -1},
        {"aaa", "aa", 1, 0},    {"aaa", "aa", 2, 1},    {"aaa", "aa", 3, -1},
        {";;", ";", 2, 1},      {"", ";", 1, -1},       {"a;b", "", 1, -1},
        {"x<<y<<", "<<", 2, 4},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(strnpos(f.text, f.muster, f.n), f.ergebnis)
            << f.text << " / " << f.muster << " " << f.n;
}

// The two searches report a miss differently: rightpos gives -1, charpos gives 0. Found positions
// count from 1 in both.
TEST(Str, RightposCharposAndCharCountFindCharacters) {
    EXPECT_EQ(rightpos("a.b.c", '.'), 4);
    EXPECT_EQ(rightpos("abc", '.'), -1);
    EXPECT_EQ(rightpos("", '.'), -1);
    EXPECT_EQ(rightpos("abc", '\0'), -1);
    // The result counts from the beginning of the text, not from start: a search from 3 finds the
    // second 'b' at 5. A start below 1 finds nothing; it is not raised to 1 as str does.
    struct fall {
        int start, ergebnis;
    } faelle[] = {{1, 2}, {2, 2}, {3, 5}, {5, 5}, {6, 0}, {7, 0}, {100, 0}, {0, 0}, {-3, 0}};
    for (const auto &f : faelle)
        EXPECT_EQ(charpos("abcabc", 'b', f.start), f.ergebnis) << f.start;
    // A zero character counts as absent, whereas strchr would find the terminator.
    EXPECT_EQ(charpos("abc", '\0', 1), 0);
    EXPECT_EQ(charpos("", 'a', 1), 0);
    EXPECT_EQ(char_count("a;b;;", ';'), 3);
    EXPECT_EQ(char_count("", ';'), 0);
    EXPECT_EQ(char_count("abc", ';'), 0);
    EXPECT_EQ(char_count("abc", '\0'), 0);
}

// charexch replaces the first match and reports -1 when there is none; rm_char removes every match
// and closes the gaps, so "a..b." becomes "ab".
TEST(Str, CharexchAndRmCharChangeCharacters) {
    char text[16] = "a.b.c";
    EXPECT_EQ(charexch(text, '.', ','), 1);
    EXPECT_STREQ(text, "a,b.c");
    std::strcpy(text, "abc");
    EXPECT_EQ(charexch(text, '.', ','), -1);
    EXPECT_STREQ(text, "abc");
    // The terminating zero is not a character of the text.
    EXPECT_EQ(charexch(text, '\0', 'x'), -1);
    EXPECT_STREQ(text, "abc");

    struct fall {
        const char *text;
        char c;
        const char *danach;
    } faelle[] = {{"a..b.", '.', "ab"},
                  {"...", '.', ""},
                  {"", '.', ""},
                  {"abc", 'x', "abc"},
                  {"abc", '\0', "abc"}};
    for (const auto &f : faelle) {
        std::strcpy(text, f.text);
        rm_char(text, f.c);
        EXPECT_STREQ(text, f.danach);
    }
}

// The start counts from 1, and a smaller one is taken as 1 without shortening the count: start -5
// with 2 characters gives "ab". A count past the end takes the rest; with INT_MAX, start plus
// count would not fit in an int.
TEST(Str, StrTakesFromAPositionIntoTheTextAndTheSharedBuffer) {
    struct fall {
        const char *text;
        int start, anzahl;
        const char *ergebnis;
    } faelle[] = {
        {"abcdef", 2, 3, "bcd"}, {"abcdef", 0, 2, "ab"}, {"abcdef", -5, 2, "ab"},
        {"abcdef", 7, 1, ""},    {"abcdef", 6, 9, "f"},  {"abcdef", 1, 0, ""},
        {"abcdef", 1, -1, ""},   {"", 1, 3, ""},         {"abcdef", 4, INT_MAX, "def"},
    };
    for (const auto &f : faelle) {
        char text[16];
        std::strcpy(text, f.text);
        char *r = str(text, f.start, f.anzahl);
        EXPECT_STREQ(r, f.ergebnis) << f.text << " " << f.start << " " << f.anzahl;
        // The call also overwrites its input with the result, so a caller that still needs the
        // whole text must copy it first.
        EXPECT_STREQ(text, f.ergebnis);
        EXPECT_NE(r, text);
    }
    // The shared buffer is overwritten by the next call and may be passed.
    char a[8] = "xyz";
    // r first holds "yz". Passing it back makes source and shared buffer the same memory, and the
    // second call must still pick "z" from position 2.
    char *r = str(a, 2, 5);
    EXPECT_STREQ(str(r, 2, 1), "z");
    EXPECT_STREQ(r, "z");
}

// 4000 characters are asked for and available, but both the returned text and the caller's text
// end up with 1023.
TEST(Str, StrCutsALongResultTo1023) {
    std::string lang(5000, 'k');
    char *r = str(lang.data(), 1, 4000);
    EXPECT_EQ(std::strlen(r), 1023u);
    EXPECT_EQ(std::strlen(lang.c_str()), 1023u);
}

// The index counts from 0 and must name an existing character, so an index equal to the length is
// refused and nothing can be appended this way. A negative index means the front, which also works
// for an empty text, where index 0 fails.
TEST(Str, InsertStringInsertsBeforeTheIndex) {
    struct fall {
        const char *text, *einfuegen;
        int index, ergebnis;
        const char *danach;
    } faelle[] = {
        {"abc", "XY", 1, 0, "aXYbc"},  {"abc", "XY", 0, 0, "XYabc"},
        {"abc", "XY", -1, 0, "XYabc"}, {"abc", "XY", INT_MIN, 0, "XYabc"},
        {"abc", "XY", 2, 0, "abXYc"},  {"abc", "XY", 3, -1, "abc"},
        {"abc", "XY", 99, -1, "abc"},  {"", "XY", 0, -1, ""},
        {"", "XY", -1, 0, "XY"},       {"abc", "", 1, 0, "abc"},
    };
    for (const auto &f : faelle) {
        char text[300];
        std::strcpy(text, f.text);
        EXPECT_EQ(insert_string(text, f.einfuegen, f.index), f.ergebnis)
            << f.text << " " << f.index;
        EXPECT_STREQ(text, f.danach);
    }
}

TEST(Str, InsertStringRefusesAResultOver255Characters) {
    std::string basis(200, 'b');
    for (std::size_t dazu : {55u, 56u, 300u}) {
        // Large enough for even the longest result, 200 + 300 characters, so a refusal comes from
        // the fixed limit and not from the buffer. 200 + 55 = 255 still passes; 256 is refused
        // with the text unchanged.
        char text[1024];
        std::strcpy(text, basis.c_str());
        std::string einfuegen(dazu, 'e');
        int r = insert_string(text, einfuegen.c_str(), 10);
        if (basis.size() + dazu <= 255) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(std::strlen(text), basis.size() + dazu);
        } else {
            EXPECT_EQ(r, -1) << dazu;
            EXPECT_EQ(std::string(text), basis);
        }
    }
}

// The index counts from 0. A count beyond the end removes the rest, and INT_MAX must not overflow
// when added to the index. Removing nothing succeeds, but an index at the terminator or a negative
// argument gives -1 and leaves the text alone.
TEST(Str, RemoveSubstringRemovesFromTheIndex) {
    struct fall {
        const char *text;
        int index, anzahl, ergebnis;
        const char *danach;
    } faelle[] = {
        {"abcdef", 1, 2, 0, "adef"},
        {"abcdef", 4, 10, 0, "abcd"},
        {"abcdef", 4, INT_MAX, 0, "abcd"},
        {"abcdef", 0, 6, 0, ""},
        {"abcdef", 2, 0, 0, "abcdef"},
        {"abcdef", 6, 1, -1, "abcdef"},
        {"", 0, 1, -1, ""},
        {"abcdef", -1, 2, -1, "abcdef"},
        {"abcdef", 1, -2, -1, "abcdef"},
    };
    for (const auto &f : faelle) {
        char text[16];
        std::strcpy(text, f.text);
        EXPECT_EQ(remove_substring(text, f.index, f.anzahl), f.ergebnis)
            << f.text << " " << f.index;
        EXPECT_STREQ(text, f.danach);
    }
}

// An empty extension and none at all differ: "name." gives "", "name" gives nullptr. A dot at the
// very start does not count, so ".profil" has none, while ".." has its last dot at index 1. A
// slash is not treated specially.
TEST(Str, WqGetExtensionGivesTheTextBehindTheLastDot) {
    struct fall {
        const char *name, *endung; // nullptr: none
    } faelle[] = {
        {"teil.txt", "txt"},  {"archiv.tar.gz", "gz"}, {"name.", ""},    {"name", nullptr},
        {".profil", nullptr}, {"", nullptr},           {"a.b/c", "b/c"}, {"..", ""},
        {"x.", ""},           {".", nullptr},
    };
    for (const auto &f : faelle) {
        char name[32];
        std::strcpy(name, f.name);
        char *r = wq_get_extension(name);
        if (!f.endung) {
            EXPECT_EQ(r, nullptr) << f.name;
        } else {
            ASSERT_NE(r, nullptr) << f.name;
            EXPECT_STREQ(r, f.endung);
            // The result points into name itself; for an empty extension it is the terminating
            // zero, hence the inclusive upper end.
            EXPECT_TRUE(r > name && r <= name + std::strlen(name));
        }
    }
}

// Zeros go only when the formatted text ends in a fraction: "100.00" becomes "100", but "100" from
// "%.0f" keeps its zeros. A point left bare goes too, as in "10." from "%#.0f". Padding in front
// stays, so "   0.500" ends up narrower than its width of 8.
TEST(Str, WqDoubleNullenAbschneidenCutsTheZerosOfTheFraction) {
    struct fall {
        double wert;
        const char *format, *ergebnis;
    } faelle[] = {
        {2.5, "%lf", "2.5"},
        {3, "%lf", "3"},
        {0, "%lf", "0"},
        {-1.25, "%lf", "-1.25"},
        {100, "%.0f", "100"},
        {100, "%.2f", "100"},
        {1000, "%lf", "1000"},
        {0.5, "%8.3f", "   0.5"},
        {-0.0, "%lf", "-0"},
        {10, "%#.0f", "10"},
        {1.05, "%.2f", "1.05"},
        {2.5, "Summe %lf", "Summe 2.5"},
        // Not a fraction at the end: an exponent, a unit, no number.
        {1.5e10, "%.2e", "1.50e+10"},
        {1e20, "%e", "1.000000e+20"},
        {2.5, "%lf mm", "2.500000 mm"},
        {100, "Nr. %.0f", "Nr. 100"},
        {1e100, "%g", "1e+100"},
        {INFINITY, "%lf", "inf"},
        {NAN, "%lf", "nan"},
        {-INFINITY, "%8.2f", "    -inf"},
    };
    for (const auto &f : faelle) {
        char ergebnis[64];
        EXPECT_EQ(wq_double_nullen_abschneiden(f.wert, f.format, ergebnis), ergebnis);
        EXPECT_STREQ(ergebnis, f.ergebnis) << f.format << " " << f.wert;
    }
}

// The format yields 1100 characters, 1097 spaces and "2.5". The result keeps 1023 of them plus the
// zero, so callers need 1024 bytes; the byte behind those is the guard.
TEST(Str, WqDoubleNullenAbschneidenBoundsALongResult) {
    char ergebnis[1024 + 1];
    ergebnis[1024] = 'Z';
    wq_double_nullen_abschneiden(2.5, "%1100.1f", ergebnis);
    EXPECT_EQ(std::strlen(ergebnis), 1023u);
    EXPECT_EQ(ergebnis[1024], 'Z');
}

// The exported number functions read and write "." as the decimal point,
// also on a thread whose locale has a decimal comma.
TEST(Str, TheNumberFunctionsUseTheDecimalPointInAGermanLocale) {
    const hilfen::ordner o;
    std::string bauen =
        "localedef -i de_DE -f UTF-8 " + hilfen::wort(o / "de_DE.UTF-8") + " >/dev/null 2>&1";
    const char *alt = std::getenv("LOCPATH");
    // Copied before setenv, which may invalidate the pointer from getenv; afterwards alt serves
    // only to tell whether the variable was set.
    std::string alter_pfad = alt != nullptr ? alt : "";
    locale_t de = nullptr;
    if (std::system(bauen.c_str()) == 0) {
        setenv("LOCPATH", o.pfad.c_str(), 1);
#ifdef __SANITIZE_ADDRESS__
        __lsan_disable(); // the C library keeps the parsed LOCPATH
#endif
        // Must run while LOCPATH names the temporary directory, because the freshly built locale
        // is found there. The variable is put back right afterwards.
        de = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
#ifdef __SANITIZE_ADDRESS__
        __lsan_enable();
#endif
        if (alt != nullptr)
            setenv("LOCPATH", alter_pfad.c_str(), 1);
        else
            unsetenv("LOCPATH");
    }
    // Also reached when localedef is missing or fails, since de then stays null.
    if (de == nullptr) {
        GTEST_SKIP() << "no German locale";
    }
    // uselocale switches this thread alone. The "%.1f" outputs before and after the calls prove
    // that the comma was in force and that the functions left the locale as they found it.
    locale_t vorher = uselocale(de);
    char vorn[8], hinten[8];
    std::snprintf(vorn, sizeof vorn, "%.1f", 1.5);

    // With a decimal point, "1.5" reads as 1.5 and "2,5" stops at the comma as 2. With a decimal
    // comma the values would be 1 and 2.5. "x" is no number and leaves its entry at -7.
    char satz[] = "1.5;2,5;x";
    char t0[30], t1[30], t2[30];
    char *texte[] = {t0, t1, t2};
    double zahlen[] = {-7, -7, -7};
    int felder = satz_analyse(satz, texte, zahlen, ';');
    char ergebnis[64];
    // Kept as a std::string because the next call writes into the same buffer.
    std::string formatiert = wq_double_nullen_abschneiden(2.5, "%lf", ergebnis);
    std::string gerundet = wq_double_nullen_abschneiden(3, "%lf", ergebnis);
    std::snprintf(hinten, sizeof hinten, "%.1f", 1.5); // the thread's locale is back

    // The old locale returns before de is freed, as a locale still in use must not be freed. The
    // checks follow afterwards, so their messages are formatted in the usual locale.
    uselocale(vorher);
    freelocale(de);
    EXPECT_STREQ(vorn, "1,5") << "the test locale has a decimal comma";
    EXPECT_STREQ(hinten, "1,5");
    EXPECT_EQ(felder, 3);
    EXPECT_EQ(zahlen[0], 1.5);
    EXPECT_EQ(zahlen[1], 2.0);
    EXPECT_EQ(zahlen[2], -7);
    EXPECT_EQ(formatiert, "2.5");
    EXPECT_EQ(gerundet, "3");
}

} // namespace
