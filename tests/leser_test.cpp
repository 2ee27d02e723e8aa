// SPDX-License-Identifier: MIT
// leser_test.cpp - the line, field and list readers.
#include <gtest/gtest.h>

#include <atomic>

#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "dml/dml.h"
#include "str/leser.h"
#include "str/leser_intern.h"
#include "stuetze/speicher_fehler.h"
#include "hilfen.h"

namespace {

using hilfen::lesedatei;

using zeilen_leser = int (*)(std::FILE *, char *, const std::atomic<int> *);

// One call of a line reader: its result and the bytes of the line, zero
// bytes inside it included.
struct gelesen {
    int ergebnis;
    std::string text;
    bool operator==(const gelesen &) const = default;
};

// Reads every line of a stream until -1, with the whole text of each line
// (zero bytes inside included: the buffer is prefilled with 'Z' so the
// terminating zero is found as the last zero before the 'Z's).
std::vector<gelesen> alle_zeilen(zeilen_leser leser, const std::string &inhalt,
                                 std::size_t puffer_groesse = 0) {
    auto t = lesedatei(inhalt, puffer_groesse);
    std::vector<gelesen> zeilen;
    for (;;) {
        char puffer[TEXT_GROESSE + 1];
        std::memset(puffer, 'Z', sizeof puffer);
        int ergebnis = leser(t.get(), puffer, nullptr);
        EXPECT_EQ(puffer[TEXT_GROESSE], 'Z') << "buffer overrun";
        // Inner zero bytes are text, the last zero written is the end.
        std::size_t letzte_null = 0;
        for (std::size_t i = 0; i < TEXT_GROESSE; ++i)
            if (puffer[i] == '\0') letzte_null = i;
        zeilen.push_back({ergebnis, std::string(puffer, letzte_null)});
        if (ergebnis == -1 || zeilen.size() > 10000) break;
    }
    return zeilen;
}

// The expected lines of a text: one physical line each, cut to 1023
// characters after dropping one CR before the LF.
std::vector<gelesen> modell_zeilen(const std::string &inhalt) {
    std::vector<gelesen> zeilen;
    std::size_t anfang = 0;
    for (;;) {
        std::size_t lf = inhalt.find('\n', anfang);
        if (lf == std::string::npos) {
            std::string rest = inhalt.substr(anfang);
            zeilen.push_back({-1, rest.substr(0, 1023)});
            return zeilen;
        }
        std::string zeile = inhalt.substr(anfang, lf - anfang);
        if (!zeile.empty() && zeile.back() == '\r') zeile.pop_back();
        zeilen.push_back({0, zeile.substr(0, 1023)});
        anfang = lf + 1;
    }
}

class Leser : public ::testing::TestWithParam<zeilen_leser> {};

TEST_P(Leser, ReadsLineEndsAndTheEndOfTheFile) {
    struct fall {
        std::string inhalt;
        std::vector<gelesen> erwartet;
    } faelle[] = {
        {"abc\r\ndef", {{0, "abc"}, {-1, "def"}}},
        {"", {{-1, ""}}},
        {"\n", {{0, ""}, {-1, ""}}},
        {"\r\n", {{0, ""}, {-1, ""}}},
        {"a\r\r\n", {{0, "a\r"}, {-1, ""}}},
        {"a\rb\n", {{0, "a\rb"}, {-1, ""}}},
        {"x\r", {{-1, "x\r"}}},
        {"a\rb\rc", {{-1, "a\rb\rc"}}},
        {"  a \t\n", {{0, "  a \t"}, {-1, ""}}},
        {std::string("a\0b\nc", 5), {{0, std::string("a\0b", 3)}, {-1, "c"}}},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(alle_zeilen(GetParam(), f.inhalt), f.erwartet)
            << testing::PrintToString(f.inhalt);
}

TEST_P(Leser, LongLinesStayOneLine) {
    for (std::size_t laenge : {1022u, 1023u, 1024u, 1025u, 5000u}) {
        for (const char *ende : {"\n", "\r\n"}) {
            std::string lang(laenge, 'x');
            lang[laenge - 1] = 'y';
            std::string inhalt = lang + ende + "next\n";
            auto zeilen = alle_zeilen(GetParam(), inhalt);
            ASSERT_EQ(zeilen.size(), 3u) << laenge;
            EXPECT_EQ(zeilen[0], (gelesen{0, lang.substr(0, 1023)})) << laenge << ende;
            EXPECT_EQ(zeilen[1], (gelesen{0, "next"}));
        }
    }
    // A CR as the 1023rd character is text when the line goes on behind it.
    std::string mit_cr = std::string(1022, 'a') + "\rb\n";
    EXPECT_EQ(alle_zeilen(GetParam(), mit_cr)[0], (gelesen{0, std::string(1022, 'a') + "\r"}));
    // 1023 characters and a CR: the CR is dropped, the line is whole.
    EXPECT_EQ(alle_zeilen(GetParam(), std::string(1023, 'a') + "\r\n")[0],
              (gelesen{0, std::string(1023, 'a')}));
    // An unterminated long last line keeps its first 1023 characters.
    EXPECT_EQ(alle_zeilen(GetParam(), std::string(3000, 'q'))[0],
              (gelesen{-1, std::string(1023, 'q')}));
}

INSTANTIATE_TEST_SUITE_P(BeideZeilenleser, Leser,
                         ::testing::Values(zeile_lesen, zeile_lesen_portabel),
                         [](const ::testing::TestParamInfo<Leser::ParamType> &fall) {
                             return fall.param == zeile_lesen ? "schnell" : "portabel";
                         });

// Random texts of short and long lines, CRs and zero bytes, read with small
// and normal stream buffers: both readers agree with the model.
TEST(Leser, TheFastAndThePortableLineReaderAgreeWithAModel) {
    std::mt19937 zufall(4711);
    const char alphabet[] = {'a', 'b', ' ', '\r', '\n', '\0', '\xCE', ';'};
    for (int runde = 0; runde < 300; ++runde) {
        std::string inhalt;
        int zeilen = static_cast<int>(zufall() % 6);
        for (int z = 0; z < zeilen; ++z) {
            std::size_t laenge = zufall() % 4 == 0 ? 1000 + zufall() % 100 : zufall() % 20;
            for (std::size_t i = 0; i < laenge; ++i)
                inhalt += alphabet[zufall() % sizeof alphabet];
            if (zufall() % 3) inhalt += '\n';
        }
        auto erwartet = modell_zeilen(inhalt);
        for (std::size_t puffer : {0u, 1u, 7u, 64u}) {
            EXPECT_EQ(alle_zeilen(zeile_lesen, inhalt, puffer), erwartet) << runde << "/" << puffer;
            EXPECT_EQ(alle_zeilen(zeile_lesen_portabel, inhalt, puffer), erwartet)
                << runde << "/" << puffer;
        }
    }
}

// A pushed-back character and calls mixed with other stdio reads.
TEST(Leser, TheLineReaderWorksAfterUngetcAndBesideFgetc) {
    auto t = lesedatei("abc\ndef\nghi\n");
    char puffer[TEXT_GROESSE];
    ASSERT_EQ(std::fgetc(t.get()), 'a');
    ASSERT_EQ(std::ungetc('X', t.get()), 'X');
    EXPECT_EQ(zeile_lesen(t.get(), puffer), 0);
    EXPECT_STREQ(puffer, "Xbc");
    EXPECT_EQ(std::fgetc(t.get()), 'd');
    EXPECT_EQ(zeile_lesen(t.get(), puffer), 0);
    EXPECT_STREQ(puffer, "ef");
    EXPECT_EQ(zeile_lesen(t.get(), puffer), 0);
    EXPECT_STREQ(puffer, "ghi");
    EXPECT_EQ(zeile_lesen(t.get(), puffer), -1);
    EXPECT_STREQ(puffer, "");
}

TEST(Leser, FeldHolenTakesFieldsBySeparator) {
    struct fall {
        const char *zeile;
        char trenner;
        int n;
        int ergebnis;
        const char *feld;
    } faelle[] = {
        {"rot;12;;x", ';', 1, 1, "rot"},
        {"rot;12;;x", ';', 2, 1, "12"},
        {"rot;12;;x", ';', 3, 1, ""},
        {"rot;12;;x", ';', 4, 1, "x"},
        {"rot;12;;x", ';', 5, 0, ""},
        {"rot;12;;x", ';', 0, 0, ""},
        {"rot;12;;x", ';', -7, 0, ""},
        {";a", ';', 1, 1, ""},
        {";a", ';', 2, 1, "a"},
        {"a;", ';', 1, 1, "a"},
        {"a;", ';', 2, 1, ""},
        {"a;", ';', 3, 0, ""},
        {"abc", ';', 1, 0, ""},
        {"", ';', 1, 0, ""},
        {" a ; b ", ';', 1, 1, " a "},
        {" a ; b ", ';', 2, 1, " b "},
        {"a|b|c", '|', 3, 1, "c"},
        {"a;b", '|', 1, 0, ""},
        // A zero separator: no field at all, no crash.
        {"a;b", '\0', 1, 0, ""},
        {"a;b", '\0', 2, 0, ""},
    };
    for (const auto &f : faelle) {
        char feld[TEXT_GROESSE] = "alt";
        EXPECT_EQ(feld_holen(f.zeile, feld, f.trenner, f.n), f.ergebnis) << f.zeile << " " << f.n;
        EXPECT_STREQ(feld, f.feld) << f.zeile << " " << f.n;
    }
}

TEST(Leser, FeldHolenCutsLongFieldsTo1023) {
    std::string lang(3000, 'w');
    for (std::string zeile : {lang + ";b", "a;" + lang + ";b", "a;" + lang}) {
        char feld[TEXT_GROESSE + 1];
        feld[TEXT_GROESSE] = 'Z';
        int n = zeile[0] == 'a' ? 2 : 1;
        EXPECT_EQ(feld_holen(zeile.c_str(), feld, ';', n), 1);
        EXPECT_EQ(std::string(feld), std::string(1023, 'w'));
        EXPECT_EQ(feld[TEXT_GROESSE], 'Z');
    }
}

TEST(Leser, ZeichenKopierenBehavesLikeABoundedCopy) {
    char ziel[8];
    std::memset(ziel, 'Z', sizeof ziel);
    zeichen_kopieren(ziel, "ab", 5);
    EXPECT_EQ(std::string(ziel, 6), std::string("ab\0\0\0Z", 6));
    std::memset(ziel, 'Z', sizeof ziel);
    zeichen_kopieren(ziel, "abcdef", 3);
    EXPECT_EQ(std::string(ziel, 4), "abcZ"); // no terminating zero
    for (int n : {0, -1}) {
        std::memset(ziel, 'Z', sizeof ziel);
        zeichen_kopieren(ziel, "abc", n);
        EXPECT_EQ(ziel[0], '\0');
        EXPECT_EQ(ziel[1], 'Z');
    }
}

// Reads a list from inhalt; the words in order and the result.
std::vector<std::string> liste_aus(const std::string &inhalt, int *ergebnis) {
    auto t = lesedatei(inhalt);
    dml_list *liste = dml_create_list();
    *ergebnis = liste_lesen(t.get(), liste);
    std::vector<std::string> woerter;
    for (dml_node *k = liste->first; k; k = k->next)
        woerter.push_back(static_cast<char *>(k->data));
    dml_destroy_list(liste, speicher_freigeben);
    return woerter;
}

TEST(Leser, ListeLesenTakesTheFirstWordOfEveryNonBlankLine) {
    using V = std::vector<std::string>;
    struct fall {
        std::string inhalt;
        V woerter;
    } faelle[] = {
        {"  erstes  zweites\n\n   \n\t\nletztes", {"erstes", "letztes"}},
        {"Benennung\r\nMaterial\r\n", {"Benennung", "Material"}},
        {"a\na\n", {"a", "a"}},
        {"", {}},
        {"\t \v\f wort\trest\n", {"wort"}},
        {std::string("\0wort\nx\0y\n", 10), {"x"}},
        {std::string(300, ' ') + "spaet\n" + std::string(5000, 'l') + " x\nkurz\n",
         {"spaet", std::string(1023, 'l'), "kurz"}},
        {std::string(600, 'n') + "\nnach", {std::string(600, 'n'), "nach"}},
    };
    for (const auto &f : faelle) {
        int ergebnis = 99;
        EXPECT_EQ(liste_aus(f.inhalt, &ergebnis), f.woerter) << testing::PrintToString(f.inhalt);
        EXPECT_EQ(ergebnis, 0);
    }
}

// Each allocation (word copy or list node) fails in turn: -3, the words
// before stay in the list and nothing leaks (checked under the sanitizer).
TEST(Leser, ListeLesenGivesMinus3WhenMemoryRunsOut) {
    for (long k = 1; k <= 6; ++k) {
        auto t = lesedatei("a\nb\nc\n");
        dml_list *liste = dml_create_list();
        ASSERT_NE(liste, nullptr);
        speicher_fehler_setzen(k, false);
        int ergebnis = liste_lesen(t.get(), liste);
        bool ausgeloest = speicher_fehler_ausgeloest();
        speicher_fehler_setzen(0, false);
        EXPECT_EQ(ergebnis, ausgeloest ? -3 : 0) << k;
        EXPECT_EQ(liste->length, ausgeloest ? (k - 1) / 2 : 3) << k;
        dml_destroy_list(liste, speicher_freigeben);
    }
}

} // namespace
