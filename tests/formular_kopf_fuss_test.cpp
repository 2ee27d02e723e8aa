// SPDX-License-Identifier: MIT
// formular_kopf_fuss_test.cpp - header and footer lines: the values of the
// variables formatted by their kind and conversion, and the references
// "$" and digits replaced over their columns.
#include <gtest/gtest.h>

#include <string>

#include "formular_hilfen.h"

namespace {

using formular_test::lesedatei;
using formular_test::MitZustand;
using formular_test::schreibdatei;

class FormularKopfFuss : public MitZustand {
  protected:
    void SetUp() override {
        MitZustand::SetUp();
        ASSERT_EQ(variablen_setzen("Projekt=Halle 3\nText=abc\nKurz=ab\nEins=a\nPreis=12.5\n"
                                   "Nummer=-1\nfrei=bleibt\n"),
                  0);
        const char *definitionen[] = {
            "$1=MACRO,Projekt,1,%-8s", "$2=SEITE,Seite,1,%.0f",  "$12=MACRO,Kurz,1,%s",
            "$13=MACRO,Eins,1,%s",     "$5=MACRO,Preis,1,%6.2f", "$4=MACRO,Nummer,1,%x",
            "$3=MACRO,Text,1,%s",
        };
        for (const char *d : definitionen)
            ASSERT_EQ(definieren(d), 0) << d;
        lauf.seitennummer = 1.0;
    }
    // The header or footer writer's output for the lines, written from the
    // plan of their references, which must give what the search of each
    // line gives.
    std::string geschrieben(const std::string &zeilen) {
        zeilen_speicher gelesen{};
        auto quelle = lesedatei(zeilen);
        lauf.vorlage.vorlagedatei = quelle.get();
        EXPECT_EQ(abschnitt_lesen(&lauf, &gelesen, "ENDE DER ZEILEN"), VORLAGE_GUT);
        verweis_plan plan{};
        verweise_planen(&lauf, &gelesen, &plan);
        EXPECT_TRUE(plan.gueltig);
        // The search, the plan, and the plan on a stream whose buffer never
        // has room (the lines put together beside it).
        std::string text[3];
        for (int art = 0; art < 3; ++art) {
            auto aus = schreibdatei();
            if (art == 2) std::setvbuf(aus.get(), nullptr, _IONBF, 0);
            lauf.vorlage.ausgabe = aus.get();
            kopf_fuss_schreiben(&lauf, &gelesen, art != 0 ? &plan : nullptr);
            text[art] = formular_test::inhalt(aus.get());
        }
        EXPECT_EQ(text[1], text[0]) << "the plan writes other bytes than the search";
        EXPECT_EQ(text[2], text[0]) << "the plan writes other bytes without the stream's room";
        verweise_freigeben(&plan);
        lauf.vorlage.vorlagedatei = lauf.vorlage.ausgabe = nullptr;
        zeilen_freigeben(&gelesen);
        return text[1];
    }
    // Defines variable 1 from the definition line and gives it wert (MACRO)
    // or zahl (page number or sums); returns its formatted value.
    std::string formatiert(const std::string &definition, const char *wert, double zahl) {
        zustand_freigeben();
        EXPECT_TRUE(zustand_anlegen(0));
        if (definieren(definition.c_str()) != 0) return "<rejected>";
        formular_variable *v = variablen().at(0);
        v->wert = wert;
        v->summe = v->teilsumme = zahl;
        lauf.seitennummer = zahl;
        char text[TEXT_GROESSE];
        int n = variable_formatieren(v, lauf.seitennummer, text);
        EXPECT_EQ(n, static_cast<int>(std::strlen(text)));
        return text;
    }
};

TEST_F(FormularKopfFuss, TheKindOfValueFollowsTheConversionLetter) {
    struct fall {
        const char *definition;
        const char *wert;
        double zahl;
        const char *soll;
    };
    const fall faelle[] = {
        {"$1=MACRO,P,1,%s", "Halle 3", 0, "Halle 3"},
        {"$1=MACRO,P,1,%-9s]", "Halle 3", 0, "Halle 3  ]"},
        {"$1=MACRO,P,1,%d", "42 Stueck", 0, "42"},
        {"$1=MACRO,P,1,%+05d", " -7", 0, "-0007"},
        {"$1=MACRO,P,1,%d", "Stueck 42", 0, "0"},
        {"$1=MACRO,P,1,%x", "-1", 0, "ffffffff"},
        {"$1=MACRO,P,1,%u", "-1", 0, "4294967295"},
        {"$1=MACRO,P,1,%ld", "99999999999", 0, "2147483647"},
        {"$1=MACRO,P,1,%5.1f", "2.26 kg", 0, "  2.3"},
        {"$1=MACRO,P,1,%5.2lf", "3.14159", 0, " 3.14"},
        {"$1=MACRO,P,1,%e", "kein Wert", 0, "0.000000e+00"},
        {"$1=MACRO,P,1,%%%d", "7", 0, "%7"},
        // A letter in the literal text does not change the kind.
        {"$1=MACRO,P,1,%s:d", "Halle", 0, "Halle:d"},
        {"$1=MACRO,P,1,%d_s", "42", 0, "42_s"},
        {"$1=MACRO,P,1,%.2f_s", "1.5", 0, "1.50_s"},
        {"$1=SEITE,S,1,%.0f", "", 3.0, "3"},
        {"$1=SEITE,S,1,%3d", "", 3.0, "  3"},
        {"$1=SEITE,S,1,%s", "", 3.0, "3"},
        {"$1=SUMME,G,1,%d", "", -2.7, "-2"},
        {"$1=SUMME,G,1,%hx", "", -2.7, "fffffffffffffffe"},
        {"$1=SUMME,G,1,%s", "", -2.75, "-2.75"},
        {"$1=SUMME,G,1,%8.3s", "", 1234.5, "     123"},
        {"$1=SUMME,G,1,%s", "", 1e-5, "1e-05"},
        {"$1=SUMME,G,1,%d", "", 1e30, "9223372036854775807"},
        {"$1=SUMME,G,1,%i", "", -1e30, "-9223372036854775808"},
        {"$1=TEILSUMME,G,1,%10.3f", "", 36.368, "    36.368"},
        {"$1=TEILSUMME,G,1,%G", "", 0.0001, "0.0001"},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.definition);
        EXPECT_EQ(formatiert(f.definition, f.wert, f.zahl), f.soll);
    }
}

TEST_F(FormularKopfFuss, AValueIsCutTo1023Characters) {
    EXPECT_EQ(formatiert("$1=MACRO,P,1,%1023s", "x", 0), std::string(1022, ' ') + "x");
    EXPECT_EQ(formatiert("$1=MACRO,P,1,%1023s%%", "x", 0), std::string(1022, ' ') + "x");
    EXPECT_EQ(formatiert("$1=SUMME,G,1,%1023.1023f", "", 1.0).size(), 1023u);
}

TEST_F(FormularKopfFuss, ReferencesTakeTheirColumns) {
    struct fall {
        const char *zeile;
        const char *soll;
    };
    const fall faelle[] = {
        {"Seite $2   |", "Seite 1    |"},   // value 1 and one space
        {"[$12]", "[ab ]"},                 // two digits, two characters
        {"[$13]", "[a  ]"},                 // two digits, one character
        {"$5abcdefg", " 12.50efg"},         // six characters cover four behind
        {"[$3]", "[abc"},                   // three characters cover "]"
        {"x $1", "x Halle 3 "},             // the value runs past the line's end
        {"$4|", "ffffffff"},                //
        {"$ x $a $", "$ x $a $"},           // no digit behind "$"
        {"Nr. $99 |", "Nr. $99 |"},         // no variable 99
        {"$0 |", "0  |"},                   // an entry not taken over: its digits
        {"$99999999999|", "$99999999999|"}, // beyond every number
        {"$$2 $2$2", "$1  1 1 "},           //
        {"$3.$2", "abc1 "},                 // a value that ends on the next reference
        {"$3$12 x", "abc12 x"},             // or covers the "$" of the next one
        {"$5$12 x", " 12.50x"},             // or all of it
        {"[$5]", "[ 12.50"},                // or the rest of the line
        {"$", "$"},                         //
        {"", ""},                           //
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.zeile);
        EXPECT_EQ(geschrieben(std::string(f.zeile) + "\n"), std::string(f.soll) + "\n");
    }
}

TEST_F(FormularKopfFuss, AWideValueAtTheEndOfTheLongestLineRunsPastIt) {
    ASSERT_EQ(definieren("$7=MACRO,Projekt,1,%1023s"), 0);
    ASSERT_EQ(definieren("$8=SEITE,Seite,1,%1023.3f"), 0);
    for (const char *verweis : {"$7", "$8"}) {
        SCOPED_TRACE(verweis);
        // The reference in the last columns of a line of ZEILE_MAX
        // characters, written twice (the second time remembered).
        const std::string zeile = std::string(ZEILE_MAX - 2, 'x') + verweis;
        const std::string text = geschrieben(zeile + "\n" + zeile + "\n");
        const std::string wert = verweis[1] == '7' ? std::string(1016, ' ') + "Halle 3"
                                                   : std::string(1018, ' ') + "1.000";
        const std::string soll = std::string(ZEILE_MAX - 2, 'x') + wert + "\n";
        EXPECT_EQ(text, soll + soll);
    }
}

TEST_F(FormularKopfFuss, TheCharacterModeWritesFromThePlanWhatTheSearchWrites) {
    // Lines of ASCII (put together in place) and of other characters,
    // values of ASCII and of other characters (their line written by the
    // display columns), each line twice (the values remembered): geschrieben
    // compares the plan with the search.
    ASSERT_EQ(variablen_setzen("Gross=Größe\n"), 0);
    ASSERT_EQ(definieren("$7=MACRO,Gross,1,%s"), 0);
    lauf.vorlage.utf8 = true;
    const struct {
        const char *zeilen;
        const char *soll;
    } faelle[] = {
        {"[$12] $7 |\n[$12] $7 |\n", "[ab ] Größe\n[ab ] Größe\n"},
        {"$2 und $7\n$2 und $7\n", "1  und Größe\n1  und Größe\n"},
        {"Seite $2   |\n[$7]  |\n", "Seite 1    |\n[Größe|\n"},
        {"Größe $12 |\n", "Größe ab  |\n"},
        // a space for the wide character the value covers in part
        {"$7中中|\n", "Größe |\n"},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.zeilen);
        EXPECT_EQ(geschrieben(fall.zeilen), fall.soll);
    }
}

TEST_F(FormularKopfFuss, WritesEveryLineInOrderAndNothingForNoLines) {
    EXPECT_EQ(geschrieben("Kopf $2  \n\n  Ende  \n"), "Kopf 1   \n\n  Ende  \n");
    EXPECT_EQ(geschrieben(""), "");
}

} // namespace
