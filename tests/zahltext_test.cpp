// zahltext_test.cpp - the numbers that texts of the data hold: the reader
// with a decimal comma, a table value that is a number as a whole, and a
// text that a spreadsheet would take for a number.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "str/zahltext.h"

namespace {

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
