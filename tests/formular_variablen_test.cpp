// formular_variablen_test.cpp - reading the variables file of the form
// command: one record per line split at the first equals sign, names and
// values trimmed and cut, and a memory failure stopping the reader.
#include <gtest/gtest.h>

#include <string>

#include "formular_hilfen.h"
#include "vorlage/meldungen.h"
#include "dml/speicher.h"

namespace {

using formular_test::MitZustand;

class FormularVariablen : public MitZustand {};

TEST_F(FormularVariablen, ReadsOneRecordPerLineSplitAtTheFirstEqualsSign) {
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
    struct erwartet {
        const char *name;
        std::string wert;
    };
    const erwartet soll[] = {
        {"Projekt", "Halle 3 = Nord"}, {"Datum", ""}, {"", "5"}, {"", ""}, {"", ""},
        {"Zeichnung\t", "4711"},       {"", ""},
    };
    auto alle = variablen();
    ASSERT_EQ(alle.size(), 7u);
    for (std::size_t i = 0; i < alle.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(alle[i]->typ, VARIABLE_MACRO);
        EXPECT_EQ(alle[i]->nr, 0);
        EXPECT_STREQ(alle[i]->format, "");
        if (i == 6) {
            EXPECT_EQ(std::string(alle[i]->name), lang_name.substr(0, 99));
            EXPECT_EQ(std::string(alle[i]->wert), lang_wert.substr(0, 255));
        } else {
            EXPECT_STREQ(alle[i]->name, soll[i].name);
            EXPECT_EQ(std::string(alle[i]->wert), soll[i].wert);
        }
    }
}

TEST_F(FormularVariablen, AMemoryFailureStopsWithTheMemoryError) {
    speicher_fehler_setzen(3, false); // the record of the second line
    int ergebnis = variablen_setzen("a=1\nb=2\nc=3\n");
    speicher_fehler_setzen(0, false);
    EXPECT_EQ(ergebnis, FEHLER_SPEICHER);
    ASSERT_EQ(variablen().size(), 1u);
    EXPECT_STREQ(variablen()[0]->wert, "1");
}

} // namespace
