// SPDX-License-Identifier: MIT
// formular_zahl_test.cpp - the number reader and the fixed-point writer of
// the form's sums, against the simple twin and snprintf.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "formular/formular_intern.h"
#include "stuetze/zahl_einfach.h"

namespace {

TEST(FormularZahl, ReadsDecimalNumbersAsTheSimpleTwinDoes) {
    const char *texte[] = {
        "0",
        "12",
        "12.5",
        "0.1",
        "0.30000000000000004",
        "3.14159265358979",
        "123456789012345678",
        "9007199254740993",
        "1.2345678901234567890123",
        "0.0000000000000000000000001",
        "1e1",
        "2E-3",
        "0x1A",
        "0x1p3",
        "5.",
        ".5",
        "  3",
        "-2",
        "+7",
        "inf",
        "nan",
        "2,5",
        "12.5kg",
        "",
        "abc",
        "00000000000000000000000015.25",
        "179769313486231570000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
        "00000000000000000000000000000000000000000000000000000",
    };
    for (const char *text : texte) {
        SCOPED_TRACE(text);
        double soll = zahl_einfach_lesen(text, std::strlen(text), false).wert;
        double ist = zahl_lesen(text, std::strlen(text));
        EXPECT_EQ(std::memcmp(&soll, &ist, sizeof soll), 0) << ist << " != " << soll;
    }
    // Only the given characters count.
    EXPECT_EQ(zahl_lesen("12345", 3), 123.0);
    EXPECT_EQ(zahl_lesen("1.5e3", 3), 1.5);
    EXPECT_EQ(zahl_lesen("7e3;", 2), 7.0);
}

TEST(FormularZahl, WritesFixedPointAsSnprintfDoes) {
    // Ties of the exact binary value, values just below a rounding step,
    // signed zeros, the largest magnitudes taken, tiny and subnormal values.
    std::vector<double> werte = {0.0,
                                 -0.0,
                                 0.5,
                                 1.5,
                                 2.5,
                                 0.125,
                                 0.375,
                                 1e-10,
                                 -1e-4,
                                 0.0005,
                                 0.00049,
                                 999999.5,
                                 1e15 - 1,
                                 -1e15 + 0.5,
                                 12.345,
                                 5e-324,
                                 2.675,
                                 1.005,
                                 123456789.987654321};
    std::mt19937_64 zufall(4711);
    for (int i = 0; i < 20000; ++i) {
        // Random bits of every magnitude below 10^15, and sums of the kind a
        // form adds up (quantities times weights with three decimals).
        double a =
            std::ldexp(static_cast<double>(zufall() >> 11), -static_cast<int>(zufall() % 110));
        werte.push_back(i % 2 == 0 ? a : -a);
        werte.push_back(static_cast<double>(zufall() % 100000) / 1000.0 *
                        static_cast<double>(zufall() % 50));
    }
    for (double wert : werte) {
        for (int stellen = 0; stellen <= 9; ++stellen) {
            int breite = static_cast<int>(zufall() % 24);
            char format[32];
            std::snprintf(format, sizeof format, "%%%d.%df", breite, stellen);
            char soll[TEXT_GROESSE];
            char ist[TEXT_GROESSE];
            int n_soll = std::snprintf(soll, sizeof soll, format, wert);
            int n_ist = festkomma_schreiben(wert, breite, stellen, ist);
            if (std::fabs(wert) >= 1e15) {
                EXPECT_EQ(n_ist, -1);
                continue;
            }
            ASSERT_EQ(std::string(ist), std::string(soll)) << format << " of " << wert;
            ASSERT_EQ(n_ist, n_soll);
            // With a decimal comma: the same text, its point a comma.
            std::string komma = soll;
            for (char &c : komma)
                if (c == '.') c = ',';
            ASSERT_EQ(festkomma_schreiben(wert, breite, stellen, ist, ','), n_soll);
            ASSERT_EQ(std::string(ist), komma) << format << " of " << wert;
        }
    }
    char text[TEXT_GROESSE];
    EXPECT_EQ(festkomma_schreiben(1e15, 10, 2, text), -1);
    EXPECT_EQ(festkomma_schreiben(NAN, 10, 2, text), -1);
    EXPECT_EQ(festkomma_schreiben(INFINITY, 10, 2, text), -1);
    EXPECT_EQ(festkomma_schreiben(1.0, 10, 10, text), -1);
    // Under another rounding mode the C library rounds otherwise: it decides.
    std::fesetround(FE_UPWARD);
    EXPECT_EQ(festkomma_schreiben(0.125, 0, 2, text), -1);
    std::fesetround(FE_TONEAREST);
}

} // namespace
