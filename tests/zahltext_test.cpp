// SPDX-License-Identifier: MIT
// zahltext_test.cpp - the numbers that texts of the data hold: the reader
// with a decimal comma, a table value that is a number as a whole, and a
// text that a spreadsheet would take for a number.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "str/zahltext.h"
#include "stuetze/zahl_einfach.h"

namespace {

// The number texts of the readers' tables, of the summed values and of the
// quantities in both modes: dot, comma, thousands marks, signs, units,
// blanks, exponents, empty and text.
const char *const ZAHLTEXTE[] = {
    "37,68",
    "-3,5",
    "+2,25",
    "1.234,5",
    "12.345.678,9",
    "18.870",
    "1,234.5",
    "0,8 l",
    "0,8 kg",
    " 4,5",
    "5,",
    "7",
    "",
    "ca. 2",
    "1.2.3,4",
    "1,5e3",
    "1.5e3",
    "37.68",
    "4,5",
    "0.8 l",
    "2 Stk.",
    "2\r",
    "2x3",
    "1.000,5",
    "0.5",
    "0,5",
    "0",
    "12",
    "12.5",
    "0.1",
    "0.090",
    "367.751",
    "1.25",
    "5.",
    ".5",
    ",5",
    ".",
    ",",
    "-",
    "+",
    "-0",
    "0.30000000000000004",
    "9007199254740993",
    "123456789012345",
    "1234567890123456",
    "12345678901234.5",
    "1.2345678901234567890123",
    "00000000000000000000000015.25",
    "0x1A",
    "0x1p3",
    "inf",
    "nan",
    "  3",
    "-2",
    "12.5kg",
    "abc",
    "1..2",
    "1.,5",
    "12.34.56",
    "1234.567,8",
    "0.123,5",
    "1.23,4",
    "99999999,99",
    "1,2,3",
};

// True when a and b are the same reading: the same bits of the value (NaN
// as NaN) and the same length.
bool gleich(zahl_gelesen a, zahl_gelesen b) {
    if (a.gelesen != b.gelesen) return false;
    if (std::isnan(a.wert) || std::isnan(b.wert)) return std::isnan(a.wert) && std::isnan(b.wert);
    return std::memcmp(&a.wert, &b.wert, sizeof a.wert) == 0;
}

// Compares the readers, and the fast path where it takes the text, with
// the simple twin on text in both modes; counts in *schnell the readings
// the fast path took.
void wie_der_zwilling(const std::string &text, int *schnell) {
    for (bool komma : {false, true}) {
        SCOPED_TRACE("\"" + text + "\"" + (komma ? " (comma mode)" : ""));
        const zahl_gelesen soll = zahl_einfach_lesen(text.data(), text.size(), komma);
        const zahl_gelesen ist = zahl_lesen_wert(text.data(), text.size(), komma);
        EXPECT_TRUE(gleich(ist, soll)) << ist.wert << " (" << ist.gelesen << ") != " << soll.wert
                                       << " (" << soll.gelesen << ")";
        const zahl_gelesen langsam = komma ? zahl_lesen_komma(text.data(), text.size())
                                           : zahl_lesen_genau(text.data(), text.size());
        EXPECT_TRUE(gleich(langsam, soll)) << langsam.wert << " != " << soll.wert;
        zahl_gelesen kurz{};
        if (zahl_kurz_lesen(text.data(), text.size(), komma, &kurz)) {
            ++*schnell;
            EXPECT_TRUE(gleich(kurz, soll)) << kurz.wert << " != " << soll.wert;
            EXPECT_EQ(kurz.gelesen, text.size());
        }
    }
}

TEST(Zahltext, TheNumberTextsReadTheSameThroughTheFastPathAndTheSimpleTwin) {
    int schnell = 0;
    for (const char *text : ZAHLTEXTE)
        wie_der_zwilling(text, &schnell);
    // The short decimals are the fast path's, in both modes, and the comma
    // in the decimal-comma mode only.
    for (const char *text : {"0.090", "367.751", "12", "7", "5.", ".5", "123456789012345"}) {
        zahl_gelesen z{};
        EXPECT_TRUE(zahl_kurz_lesen(text, std::strlen(text), false, &z)) << text;
        EXPECT_TRUE(zahl_kurz_lesen(text, std::strlen(text), true, &z)) << text;
    }
    zahl_gelesen z{};
    EXPECT_TRUE(zahl_kurz_lesen("37,68", 5, true, &z));
    EXPECT_EQ(z.wert, 37.68);
    for (const char *text : {"37,68", "5,", ",5", ".", "1.234,5", "-3", " 4", "4 ", "1e3",
                             "1234567890123456", "1.2.3"})
        EXPECT_FALSE(zahl_kurz_lesen(text, std::strlen(text), false, &z)) << text;
}

TEST(Zahltext, OnlyDecimalNumbersWithinTheRangeOfADoubleAreRead) {
    const std::string gross = "1" + std::string(400, '0');
    struct fall {
        std::string text;
        double wert;
        std::size_t gelesen;
        bool ausser_bereich;
    } faelle[] = {
        {"0x10", 0, 1, false},       {"0X1A", 0, 1, false},      {"0x1p3", 0, 1, false},
        {"inf", 0, 0, false},        {"-infinity", 0, 0, false}, {"nan", 0, 0, false},
        {"NAN(1)", 0, 0, false},     {"1e400", 0, 0, true},      {"-1e400", 0, 0, true},
        {gross, 0, 0, true},         {"1e-400", 0, 6, false},    {"1e308", 1e308, 5, false},
        {"2.5e3kg", 2500, 5, false}, {"1.e2", 100, 4, false},    {"7e", 7, 1, false},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.text);
        for (bool komma : {false, true}) {
            zahl_gelesen z = zahl_lesen_wert(f.text.data(), f.text.size(), komma);
            EXPECT_EQ(z.wert, f.wert);
            EXPECT_EQ(z.gelesen, f.gelesen);
            EXPECT_TRUE(gleich(z, zahl_einfach_lesen(f.text.data(), f.text.size(), komma)));
        }
        EXPECT_EQ(zahl_ausser_bereich(f.text.data(), f.text.size(), false), f.ausser_bereich);
        EXPECT_EQ(zahl_ausser_bereich(f.text.data(), f.text.size(), true), f.ausser_bereich);
        double wert = 0;
        EXPECT_EQ(zahl_ganz_lesen(f.text.data(), static_cast<int>(f.text.size()), false, &wert),
                  f.gelesen == f.text.size());
    }
    // With a decimal comma and thousands dots.
    for (const char *text : {"1,5e400", "-1.000,5e400", "2,5e308"}) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(zahl_ausser_bereich(text, std::strlen(text), true));
        EXPECT_EQ(zahl_lesen_komma(text, std::strlen(text)).gelesen, 0u);
    }
    EXPECT_FALSE(zahl_ausser_bereich("1,5e300", 7, true));
    // A table takes no number beyond the range either, and the largest one.
    std::vector<char> ziel(gross.size() + 1);
    EXPECT_EQ(tabellenzahl(gross.data(), static_cast<int>(gross.size()), false, ziel.data()), -1);
    const std::string groesste = "1" + std::string(308, '0');
    EXPECT_EQ(tabellenzahl(groesste.data(), static_cast<int>(groesste.size()), false, ziel.data()),
              309);
}

TEST(Zahltext, GeneratedTextsReadTheSameThroughTheFastPathAndTheSimpleTwin) {
    std::mt19937 zufall(20240);
    // Texts of digits and marks, mostly shaped like decimals, and of the
    // characters around numbers.
    const std::string zeichen = "0123456789.,-+ \teEx kg";
    int schnell = 0;
    for (int k = 0; k < 40000; ++k) {
        std::string text;
        const auto laenge = static_cast<int>(zufall() % 19);
        if (k % 2 == 0) {
            for (int i = 0; i < laenge; ++i)
                text += static_cast<char>('0' + zufall() % 10);
            if (!text.empty() && zufall() % 4 != 0)
                text[zufall() % text.size()] = ".,"[zufall() % 2];
            if (zufall() % 8 == 0) text.insert(zufall() % (text.size() + 1), 1, '.');
        } else {
            for (int i = 0; i < laenge; ++i)
                text += zeichen[zufall() % zeichen.size()];
        }
        wie_der_zwilling(text, &schnell);
        if (::testing::Test::HasFailure()) break;
    }
    // The fast path had its share.
    EXPECT_GT(schnell, 20000);
}

TEST(Zahltext, EveryByteInEveryPlaceOfAShortDecimalReadsAsTheSimpleTwinReadsIt) {
    // Decimals of 2 to 10 bytes (the fast path reads up to 8 of them at
    // once), with a mark or without, each byte in turn replaced by every
    // byte value: the fast path takes a text only as the twin reads it.
    int schnell = 0;
    for (const char *muster : {"12", "1.5", "1234", "12.75", "367.751", "12345678", "1234.567",
                               "123456789", "1234.56789"}) {
        const std::string grund = muster;
        for (std::size_t i = 0; i < grund.size(); ++i)
            for (int b = 0; b < 256; ++b) {
                std::string text = grund;
                text[i] = static_cast<char>(b);
                wie_der_zwilling(text, &schnell);
            }
        if (::testing::Test::HasFailure()) break;
    }
    // A digit for a digit (56 places, 10 digits, both modes) keeps a text
    // the fast path's.
    EXPECT_GT(schnell, 1120);
}

TEST(Zahltext, ZahlLesenKommaReadsADecimalCommaWithThousandsDotsInFrontOfIt) {
    struct fall {
        const char *text;
        double wert;
        std::size_t gelesen;
    };
    const fall faelle[] = {
        {"37,68", 37.68, 5},
        {"-3,5", -3.5, 4},
        {"1.234,5", 1234.5, 7},
        {"12.345.678,9", 12345678.9, 12},
        {"18.870", 18.87, 6},
        {"1,234.5", 1.234, 5},
        {"0,8 l", 0.8, 3},
        {" 4,5", 4.5, 4},
        {"5,", 5, 1},
        {"7", 7, 1},
        {"", 0, 0},
        {"ca. 2", 0, 0},
        {"1.2.3,4", 1.2, 3},
        {"1,5e3", 1500, 5},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.text);
        zahl_gelesen z = zahl_lesen_komma(f.text, std::strlen(f.text));
        EXPECT_DOUBLE_EQ(z.wert, f.wert);
        EXPECT_EQ(z.gelesen, f.gelesen);
    }
}

TEST(Zahltext, TabellenzahlTakesOnlyAWholeNumberThatKeepsItsDigits) {
    struct fall {
        const char *text;
        const char *punkt; // as a number with "." (NULL: none)
        const char *komma; // the same in the decimal-comma mode
    };
    const fall faelle[] = {
        {"18.870", "18.870", "18.870"},
        {"37,68", nullptr, "37.68"},
        {"1.234,5", nullptr, "1234.5"},
        {"12.345.678,9", nullptr, "12345678.9"},
        {"-3", "-3", "-3"},
        {"-3,5", nullptr, "-3.5"},
        {"0", "0", "0"},
        {"0.5", "0.5", "0.5"},
        {"04", nullptr, nullptr},
        {"1-2", nullptr, nullptr},
        {"3.5.", nullptr, nullptr},
        {"1,234.5", nullptr, nullptr},
        {"1.23,4", nullptr, nullptr},
        {"1234.567,8", nullptr, nullptr},
        {"+3", nullptr, nullptr},
        {"1e3", nullptr, nullptr},
        {"1.5 kg", nullptr, nullptr},
        {"", nullptr, nullptr},
        {"-", nullptr, nullptr},
        {".5", nullptr, nullptr},
        {"5.", nullptr, nullptr},
        {"0.123,5", nullptr, nullptr},
    };
    for (const fall &f : faelle) {
        for (bool komma : {false, true}) {
            SCOPED_TRACE(std::string(f.text) + (komma ? " (comma mode)" : ""));
            char ziel[64];
            int n = tabellenzahl(f.text, static_cast<int>(std::strlen(f.text)), komma, ziel);
            const char *soll = komma ? f.komma : f.punkt;
            if (soll == nullptr)
                EXPECT_EQ(n, -1);
            else
                EXPECT_EQ(std::string(ziel, static_cast<std::size_t>(n < 0 ? 0 : n)), soll);
        }
    }
}

TEST(Zahltext, SiehtWieZahlAusFindsTextsASpreadsheetTakesForNumbersOrDates) {
    for (const char *ja : {"04", "1-2", "3.5.", "1/2", "12:30", "1.5", "1,5", "2e3", "-7.5", "007"})
        EXPECT_TRUE(sieht_wie_zahl_aus(ja, static_cast<int>(std::strlen(ja)))) << ja;
    for (const char *nein : {"12", "0", "St37", "M8x40", "", "-", "e5", "1.5 kg", "DIN 912"})
        EXPECT_FALSE(sieht_wie_zahl_aus(nein, static_cast<int>(std::strlen(nein)))) << nein;
}

} // namespace
