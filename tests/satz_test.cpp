// SPDX-License-Identifier: MIT
// satz_test.cpp - record analysis into texts and numbers.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "str/str.h"

namespace {

constexpr double UNBERUEHRT = -777.0; // a number entry no field has set
constexpr int PLATZ = 8;

// The arrays of one call; every text starts as "alt", every number as
// UNBERUEHRT. One spare byte behind each 30-byte text shows an overrun.
struct felder {
    char texte[PLATZ][31];
    char *zeiger[PLATZ];
    double zahlen[PLATZ];
    felder() {
        for (int i = 0; i < PLATZ; ++i) {
            std::memset(texte[i], 'Z', sizeof texte[i]);
            std::strcpy(texte[i], "alt");
            zeiger[i] = texte[i];
            zahlen[i] = UNBERUEHRT;
        }
    }
    std::vector<std::string> text_liste(int n) const {
        std::vector<std::string> v;
        for (int i = 0; i < n; ++i)
            v.push_back(texte[i]);
        return v;
    }
    std::vector<double> zahl_liste(int n) const { return std::vector<double>(zahlen, zahlen + n); }
};

struct satz_fall {
    const char *satz;
    char trenner;
    int anzahl;
    std::vector<std::string> texte;
    std::vector<double> zahlen;
};

const satz_fall SATZ_FAELLE[] = {
    {"1;2.5;abc", ';', 3, {"1", "2.5", "abc"}, {1, 2.5, UNBERUEHRT}},
    {";1;2;", ';', 2, {"1", "2"}, {1, 2}},
    {"a;;b", ';', 3, {"a", "", "b"}, {UNBERUEHRT, UNBERUEHRT, UNBERUEHRT}},
    {"", ';', 1, {""}, {UNBERUEHRT}},
    {"    ", ';', 1, {""}, {UNBERUEHRT}},
    {";", ';', 0, {}, {}},
    {" ; ", ';', 0, {}, {}},
    {"1 ; 2", ';', 2, {"1 ", "2"}, {1, 2}},
    {"; 1;2", ';', 2, {" 1", "2"}, {1, 2}},
    {"12abc;1e3", ';', 2, {"12abc", "1e3"}, {12, 1000}},
    {";;a", ';', 2, {"", "a"}, {UNBERUEHRT, UNBERUEHRT}},
    {"a;;", ';', 2, {"a", ""}, {UNBERUEHRT, UNBERUEHRT}},
    {"  7  ", ';', 1, {"7"}, {7}},
    {"1;   -2.5x;   ", ';', 2, {"1", "-2.5x"}, {1, -2.5}},
    {"a\tb", '\t', 2, {"a", "b"}, {UNBERUEHRT, UNBERUEHRT}},
    // Space as separator: a run of spaces separates two fields.
    {"1 2 3", ' ', 3, {"1", "2", "3"}, {1, 2, 3}},
    {"  a   b  ", ' ', 2, {"a", "b"}, {UNBERUEHRT, UNBERUEHRT}},
    {"   ", ' ', 1, {""}, {UNBERUEHRT}},
    // A zero separator cannot occur in the text: one field.
    {"a;b", '\0', 1, {"a;b"}, {UNBERUEHRT}},
};

TEST(Satz, SplitsARecordIntoTextsAndNumbers) {
    for (const auto &f : SATZ_FAELLE) {
        felder a;
        std::string satz = f.satz;
        EXPECT_EQ(satz_analyse(satz.data(), a.zeiger, a.zahlen, f.trenner), f.anzahl)
            << '"' << f.satz << '"';
        EXPECT_EQ(a.text_liste(f.anzahl), f.texte) << '"' << f.satz << '"';
        EXPECT_EQ(a.zahl_liste(f.anzahl), f.zahlen) << '"' << f.satz << '"';
        // Nothing beyond the fields is touched.
        EXPECT_STREQ(a.texte[f.anzahl], "alt");
        EXPECT_EQ(a.zahlen[f.anzahl], UNBERUEHRT);
    }
}

TEST(Satz, TheCountOfSatzAnalyseCAgreesWithSatzAnalyse) {
    for (const auto &f : SATZ_FAELLE) {
        for (int platz : {f.anzahl - 1, f.anzahl, f.anzahl + 1}) {
            if (platz < 0) continue;
            felder a;
            std::string satz = f.satz;
            int r = satz_analyse_c(satz.data(), platz, a.zeiger, a.zahlen, f.trenner);
            if (platz < f.anzahl) {
                EXPECT_EQ(r, -1) << '"' << f.satz << '"';
                EXPECT_STREQ(a.texte[0], "alt");
                EXPECT_EQ(a.zahlen[0], UNBERUEHRT);
            } else {
                EXPECT_EQ(r, f.anzahl) << '"' << f.satz << '"';
                EXPECT_EQ(a.text_liste(f.anzahl), f.texte);
            }
        }
    }
}

TEST(Satz, TrimsTheCallersBuffer) {
    felder a;
    char satz[] = "  1;2  ";
    EXPECT_EQ(satz_analyse(satz, a.zeiger, a.zahlen, ';'), 2);
    EXPECT_STREQ(satz, "  1;2"); // trailing spaces cut, leading ones stay
    char satz_c[] = "  1;2;3  ";
    EXPECT_EQ(satz_analyse_c(satz_c, 2, a.zeiger, a.zahlen, ';'), -1);
    EXPECT_STREQ(satz_c, "1;2;3");
    EXPECT_EQ(satz_analyse_c(satz_c, 3, a.zeiger, a.zahlen, ';'), 3);
}

// Long fields are cut to 29 characters; a record far longer than 254
// characters is read whole.
TEST(Satz, CutsLongFieldsAndRecords) {
    felder a;
    std::string lang =
        std::string(40, '9') + ";" + std::string(600, ' ') + "x;" + std::string(500, 'y') + ";5";
    EXPECT_EQ(satz_analyse(lang.data(), a.zeiger, a.zahlen, ';'), 4);
    EXPECT_EQ(std::string(a.texte[0]), std::string(29, '9'));
    EXPECT_DOUBLE_EQ(a.zahlen[0], 99999999999999999999999999999.0);
    EXPECT_STREQ(a.texte[1], "x");
    EXPECT_EQ(std::string(a.texte[2]), std::string(29, 'y'));
    EXPECT_STREQ(a.texte[3], "5");
    EXPECT_EQ(a.zahlen[3], 5);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(a.texte[i][30], 'Z') << i;
}

} // namespace
