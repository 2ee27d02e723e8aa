// SPDX-License-Identifier: MIT
// formular_variablen_test.cpp - reading the variables file of the form
// command: one entry per line split at the first equals sign, names and
// values trimmed and cut, of the lines repeating a name only the first
// kept, and a memory failure stopping the reader.
#include <gtest/gtest.h>

#include <string>

#include "formular_hilfen.h"
#include "lauf/meldungen.h"
#include "stuetze/speicher_fehler.h"

namespace {

using formular_test::MitZustand;

class FormularVariablen : public MitZustand {};

TEST_F(FormularVariablen, ReadsOneEntryPerLineSplitAtTheFirstEqualsSign) {
    const std::string lang_name(150, 'n');
    const std::string lang_wert(300, 'w');
    ASSERT_EQ(variablen_setzen("Projekt = Halle 3 = Nord\n"
                               "Datum=\n"
                               "=5\n"
                               "\n"
                               "ohne Gleichheitszeichen\n"
                               "  Zeichnung\t =  4711  \r\n" +
                               lang_name + "=" + lang_wert + "\n" + "Rest=nicht gelesen"),
              0);
    // The blank line is the first to repeat a name (the empty one of
    // "=5") and is kept; the line without "=" repeats it too and is not.
    struct erwartet {
        std::string name, wert;
    };
    const erwartet soll[] = {
        {"Projekt", "Halle 3 = Nord"},
        {"Datum", ""},
        {"", "5"},
        {"", ""},
        {"Zeichnung\t", "4711"},
        {lang_name.substr(0, 99), lang_wert.substr(0, 255)},
    };
    auto alle = eintraege();
    ASSERT_EQ(alle.size(), std::size(soll));
    for (std::size_t i = 0; i < alle.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(alle[i]->name, soll[i].name);
        EXPECT_EQ(alle[i]->wert, soll[i].wert);
        EXPECT_EQ(alle[i]->variable, nullptr);
    }
    EXPECT_TRUE(variablen().empty());
}

TEST_F(FormularVariablen, KeepsOnlyTheFirstLineThatRepeatsANameUnlessTheIndexIsGivenUp) {
    const std::string text = "a=1\na=2\nb=3\na=4\nb=5\n\nc=6\n";
    for (bool ohne_index : {false, true}) {
        SCOPED_TRACE(ohne_index ? "without index" : "with index");
        zustand_freigeben();
        lauf.vorlage.ohne_index = ohne_index;
        ASSERT_TRUE(formular_lauf_anlegen(&lauf));
        ASSERT_EQ(variablen_setzen(text), 0);
        std::string gelesen;
        for (const datei_eintrag *e : eintraege())
            gelesen += std::string(e->name) + "=" + e->wert + " ";
        EXPECT_EQ(gelesen, ohne_index ? "a=1 a=2 b=3 a=4 b=5 = c=6 " : "a=1 a=2 b=3 = c=6 ");
    }
}

TEST_F(FormularVariablen, AMemoryFailureStopsWithTheMemoryError) {
    // Entries of 20 bytes and more fill the store's first block of 64 KB
    // before the 4000th line; the second block is the second allocation.
    std::string text;
    for (int i = 0; i < 4000; ++i)
        text += "Name" + std::to_string(i) + "=Wert " + std::to_string(i) + "\n";
    speicher_fehler_setzen(2, false);
    int ergebnis = variablen_setzen(text);
    bool ausgeloest = speicher_fehler_ausgeloest();
    speicher_fehler_setzen(0, false);
    EXPECT_TRUE(ausgeloest);
    EXPECT_EQ(ergebnis, FEHLER_SPEICHER);
    auto alle = eintraege();
    ASSERT_GT(alle.size(), 500u);
    ASSERT_LT(alle.size(), 4000u);
    EXPECT_STREQ(alle.back()->name, ("Name" + std::to_string(alle.size() - 1)).c_str());
    EXPECT_STREQ(alle.back()->wert, ("Wert " + std::to_string(alle.size() - 1)).c_str());
}

} // namespace
