// SPDX-License-Identifier: MIT
// formular_seite_test.cpp - the body of a form page: how many parts fit,
// the filled lines, lines left out when empty, the last definition
// deciding, and the sums of the attribute values; the body's fields also in
// whole runs.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "formular/formular.h"
#include "formular_hilfen.h"
#include "lauf/hinweise.h"
#include "stuetze/einfach.h"
#include "vorlage/feld.h"

namespace {

using namespace formular_test;
using hilfen::text_ergebnis;

// What one call of the body writer did.
struct seite {
    int teile;
    int zeilen;
    std::string text;
};

class FormularSeite : public MitZustand {
  protected:
    // Reads the template (definitions, line template, placeholder
    // definitions) with the attribute names and opens the transfer text.
    void vorbereiten(const std::vector<std::string> &attribute, int seitenzeilen,
                     const std::string &definitionen, const std::string &zeile,
                     const std::string &platzhalter, const std::string &transfer,
                     int unterdruecken = 0) {
        lauf.leere_zeilen_unterdruecken = unterdruecken != 0;
        attribute_setzen(attribute);
        ASSERT_EQ(vorlage_lesen(vorlage(std::to_string(seitenzeilen), definitionen, "", zeile,
                                        platzhalter, "")),
                  0);
        ASSERT_TRUE(formular_planen(&lauf));
        uebergabe = lesedatei(transfer);
    }
    // Writes one page body.
    seite schreiben() {
        auto aus = schreibdatei();
        int teile = seite_lesen_und_schreiben(aus.get());
        return {teile, lauf.zeilen_auf_seite, inhalt(aus.get())};
    }
    // seite_schreiben from the transfer text into aus, separator ';'.
    int seite_lesen_und_schreiben(std::FILE *aus) {
        lauf.vorlage.uebergabe = uebergabe.get();
        lauf.vorlage.ausgabe = aus;
        lauf.vorlage.trenner = ';';
        int teile = seite_schreiben(&lauf);
        lauf.vorlage.uebergabe = lauf.vorlage.ausgabe = nullptr;
        return teile;
    }
    // The sum of the variable with number nr.
    double summe(int nr) {
        for (formular_variable *v : variablen())
            if (v->nr == nr) return v->typ == VARIABLE_SUMME ? v->summe : v->teilsumme;
        return -1.0;
    }
    hilfen::datei_ptr uebergabe;
};

TEST_F(FormularSeite, FillsTheFieldsAndTheLastDefinitionDecides) {
    vorbereiten({"Material", "Benennung", "Gewicht"}, 10, "", "#1  |#2    |#3          |\n",
                "#1=#P,1\n#2=#A,1\n#3=#T,-1\n#3=Benennung,-1\n",
                "Welle\n2\n-1\n;St37;Antriebswelle;1.5\n"
                "Deckel\n4\n3\n;GG25;;0.8\n");
    seite s = schreiben();
    EXPECT_EQ(s.teile, 2);
    EXPECT_EQ(s.zeilen, 2);
    EXPECT_EQ(s.text, "    |     2|Antriebswell|\n"
                      "   3|     4|            |\n");
}

TEST_F(FormularSeite, KeepsTheDefinitionOrderAndThePositionNumberRule) {
    // #1: #T then #A shows the quantity, also an empty one. #2 shows the
    // position number after a #P definition emptied a "-1" for #3 as well.
    vorbereiten({"A"}, 10, "", "#1     |#2    |#3    |\n",
                "#1=#T,-1\n#1=#A,-1\n#2=#P,-1\n#2=#T,-1\n#3=#P,-1\n",
                "Welle\n\n-1\n;x\n"
                "Deckel\n3\n-10\n;x\n");
    EXPECT_EQ(schreiben().text, "       |Welle |      |\n"
                                "3      |Deckel|-10   |\n");
}

TEST_F(FormularSeite, PutsAsManyPartsOnAPageAsFit) {
    const std::string transfer = "a\n1\n1\n;\nb\n1\n2\n;\nc\n1\n3\n;\nd\n1\n4\n;\ne\n1\n5\n;\n";
    for (int seitenzeilen : {10, 9}) {
        SCOPED_TRACE(seitenzeilen);
        zustand_freigeben();
        ASSERT_TRUE(zustand_anlegen(0));
        vorbereiten({"A"}, seitenzeilen, "", "#1\n-\n=\n", "#1=#P,1\n", transfer);
        seite erste = schreiben();
        EXPECT_EQ(erste.teile, 3);
        EXPECT_EQ(erste.zeilen, 9);
        EXPECT_EQ(erste.text, " 1\n-\n=\n 2\n-\n=\n 3\n-\n=\n");
        // The transfer file ends in the middle of the next page.
        seite zweite = schreiben();
        EXPECT_EQ(zweite.teile, 2);
        EXPECT_EQ(zweite.zeilen, 6);
        EXPECT_EQ(schreiben().teile, 0);
    }
}

TEST_F(FormularSeite, LeavesOutEmptyLinesWithTheSuppressFlag) {
    // Line 2 shows only Norm; line 3 has no placeholder; line 4 has a
    // placeholder without definitions. The room for the next part is
    // reckoned with the lines written so far plus all four lines, so three
    // parts share nine lines.
    vorbereiten({"Norm"}, 9, "", "#1\n  #2 |\nfest\n#3\n", "#1=#T,-1\n#2=Norm,1\n",
                "a\n1\n1\n;DIN 1\nb\n1\n2\n;\nc\n1\n3\n;\nd\n1\n4\n;\n", 1);
    seite s = schreiben();
    EXPECT_EQ(s.teile, 3);
    EXPECT_EQ(s.zeilen, 7);
    EXPECT_EQ(s.text, "a \nDIN 1|\nfest\nb \nfest\nc \nfest\n");
}

TEST_F(FormularSeite, WritesTheSameLinesWhateverTheOutputBuffering) {
    // Lines are filled straight into the output buffer where it has room; a
    // line left out must leave nothing behind, with any buffering.
    std::string transfer;
    std::string erwartet;
    for (int i = 0; i < 300; ++i) {
        std::string n = std::to_string(i);
        std::string norm = i % 3 == 0 ? "" : "DIN " + n;
        transfer += "T" + n + "\n1\n1\n;" + norm + "\n";
        erwartet += ("T" + n + "     ").substr(0, 5) + "|\n";
        if (!norm.empty()) erwartet += std::string(9 - norm.size(), ' ') + norm + "|\n";
    }
    vorbereiten({"Norm"}, 1000, "", "#1   |\n      #2 |\n", "#1=#T,-1\n#2=Norm,1\n", transfer, 1);
    for (const auto &fall : hilfen::PUFFERUNGEN) {
        SCOPED_TRACE(fall.name);
        uebergabe = lesedatei(transfer);
        auto aus = schreibdatei();
        ASSERT_EQ(std::setvbuf(aus.get(), nullptr, fall.modus, fall.groesse), 0);
        EXPECT_EQ(seite_lesen_und_schreiben(aus.get()), 300);
        EXPECT_EQ(inhalt(aus.get()), erwartet);
    }
}

TEST_F(FormularSeite, TheBodyAgreesWithTheSimpleTwinOnGeneratedTemplatesWithEitherFlag) {
    // Generated line templates (lines of no to three fields, of a few bytes
    // to a few hundred, fields of no to three definitions of every source
    // and alignment) and parts whose texts are often empty, so that lines
    // are left out at every place: the page body as the simple twin fills
    // each line, without the lines it leaves out.
    std::mt19937 zufall(77);
    auto zahl = [&zufall](int von, int bis) {
        return std::uniform_int_distribution<int>(von, bis)(zufall);
    };
    auto text = [&](int laenge) {
        std::string w;
        for (int i = 0; i < laenge; ++i)
            w += static_cast<char>('a' + zahl(0, 25));
        return w;
    };
    const char *const quellen[] = {"#P", "#A", "#T", "Material", "Benennung", "Gewicht"};
    const char *const posnr[] = {"-1", "-12", "3", ""};
    for (int fall = 0; fall < 200; ++fall) {
        std::string zeilen;
        std::string platzhalter;
        int nummer = 0;
        for (int z = zahl(1, 4); z > 0; --z) {
            for (int k = zahl(0, 3); k > 0; --k) {
                const std::string name = "#" + std::to_string(++nummer);
                zeilen += "|" + name + std::string(static_cast<std::size_t>(zahl(0, 90)), ' ');
                for (int d = zahl(0, 3); d > 0; --d)
                    platzhalter +=
                        name + "=" + quellen[zahl(0, 5)] + "," + std::to_string(zahl(-1, 1)) + "\n";
            }
            zeilen += "|\n";
        }
        std::string transfer;
        for (int t = zahl(1, 20); t > 0; --t) {
            std::string attribute;
            for (int a = zahl(0, 3); a > 0; --a)
                attribute += ";" + (zahl(0, 2) == 0 ? text(zahl(0, 40)) : "");
            transfer += (zahl(0, 3) == 0 ? "" : text(zahl(0, 30))) + "\n" +
                        (zahl(0, 3) == 0 ? "" : std::to_string(zahl(1, 99))) + "\n" +
                        posnr[zahl(0, 3)] + "\n" + attribute + "\n";
        }
        const int unterdruecken = fall % 2;
        SCOPED_TRACE(zeilen + platzhalter + "---\n" + transfer + std::to_string(unterdruecken));
        ASSERT_TRUE(zustand_anlegen(unterdruecken));
        vorbereiten({"Material", "Benennung", "Gewicht"}, 100000, "", zeilen, platzhalter, transfer,
                    unterdruecken);
        const seite s = schreiben();

        const vorlage_lauf *l = &lauf.vorlage;
        std::string erwartet;
        int erwartete_zeilen = 0;
        auto u = lesedatei(transfer);
        teil_daten teil;
        while (teil_lesen(u.get(), &teil))
            for (int j = 1; j <= l->vorlagezeilen.anzahl; ++j) {
                char zeile[TEXT_GROESSE + 1];
                int n = 0;
                const bool gefuellt = zeile_einfach_fuellen(
                    l, REGELN_FORMULAR, j, zeile_text(&l->vorlagezeilen, j - 1), &teil, zeile, &n);
                bool felder = false;
                for (int p = 0; p < l->platzhalter_anzahl; ++p)
                    felder |= l->platzhalter[p].zeilennummer == j;
                if (unterdruecken && !gefuellt && felder) continue;
                erwartet.append(zeile, static_cast<std::size_t>(n));
                ++erwartete_zeilen;
            }
        EXPECT_EQ(s.text, erwartet);
        EXPECT_EQ(s.zeilen, erwartete_zeilen);
    }
}

TEST_F(FormularSeite, WithoutTheSuppressFlagEveryLineIsWritten) {
    vorbereiten({"Norm"}, 8, "", "#1\n  #2 |\n", "#1=#T,-1\n#2=Norm,1\n", "a\n1\n1\n;\n");
    EXPECT_EQ(schreiben().text, "a \n     |\n");
}

TEST_F(FormularSeite, SumsTheAttributeValues) {
    vorbereiten({"Material", "Gewicht", "Gewicht"}, 100,
                "$1=SUMME,Gewicht,Anzahl,2,%f\n"
                "$2=TEILSUMME,Gewicht,1,%f\n"
                "$3=SUMME, Gewicht,1,%f\n"
                "$4=SUMME,Material,0.5,%f\n",
                "#1\n", "#1=#T,1\n",
                // Gewicht twice per part: both fields are added.
                "a\n3\n1\n;St;12.5;12.5\n" // 2 * 12.5 * 2 * 3, 2 * 12.5
                "b\n2,5\n1\n;7kg;-3;.5\n"  // nothing: "-3" and ".5"
                "c\nviele\n1\n;1e1;1e1;\n" // q = 0; 1e1 = 10 once
                "d\n 2\n1\n;0x10; 4;1\n"   // "0x10" is 0; " 4" not added; 1 * 2 * 2
                "e\n1\n1\n;x\n"            // no values
                // Out of range: neither summed nor weighting; "inf" is text.
                "f\n1e400\n1\n;1e400;inf;2\n"); // 2 * 2 * 0, 2
    schreiben();
    EXPECT_DOUBLE_EQ(summe(1), 2 * (12.5 * 2 * 3) + 0 + 1 * 2 * 2);
    EXPECT_DOUBLE_EQ(summe(2), 2 * 12.5 + 10 + 1 + 2);
    EXPECT_DOUBLE_EQ(summe(3), 0.0);
    EXPECT_DOUBLE_EQ(summe(4), 0.5 * (7 + 10 + 0));
}

TEST_F(FormularSeite, AnEmptyLineTemplateReadsEveryPart) {
    vorbereiten({"G"}, 1, "$1=SUMME,G,1,%f\n", "", "", "a\n1\n1\n;1\nb\n1\n1\n;2\nc\n1\n1\n;3\n");
    seite s = schreiben();
    EXPECT_EQ(s.teile, 3);
    EXPECT_EQ(s.zeilen, 0);
    EXPECT_EQ(s.text, "");
    EXPECT_DOUBLE_EQ(summe(1), 6.0);
}

TEST_F(FormularSeite, ReadsShortTransferFiles) {
    // Nine lines: the ninth is the name of a third part with empty lines;
    // an unterminated last line is no part.
    vorbereiten({"A"}, 10, "", "#1|#2|#3|\n", "#1=#T,-1\n#2=#A,-1\n#3=A,-1\n",
                "a\n1\n1\n;x\nb\n2\n2\n;y\nc\n");
    seite s = schreiben();
    EXPECT_EQ(s.teile, 3);
    EXPECT_EQ(s.text, "a |1 |x |\nb |2 |y |\nc |  |  |\n");
    zustand_freigeben();
    ASSERT_TRUE(zustand_anlegen(0));
    vorbereiten({"A"}, 10, "", "#1|\n", "#1=#T,-1\n", "a\n1\n1\n;x\nb");
    EXPECT_EQ(schreiben().teile, 1);
}

TEST_F(FormularSeite, TakesAttributeFieldsAsTheFieldReaderDoes) {
    // Every field that a placeholder shows is the field reader's field.
    const std::string lines[] = {
        ";a;b;c;d", "x;a;;c;", "a;b", ";", "", "ohne Trenner", ";;;;;;", "; a ;b b;;  d  ;e;f",
    };
    for (const std::string &attribute : lines) {
        SCOPED_TRACE(attribute);
        zustand_freigeben();
        ASSERT_TRUE(zustand_anlegen(0));
        vorbereiten({"A", "B", "C", "D"}, 10, "", "#1    |#2    |#3    |#4    |\n",
                    "#1=A,-1\n#2=B,-1\n#3=C,-1\n#4=D,-1\n", "t\n1\n1\n" + attribute + "\n");
        std::string soll;
        for (int n = 2; n <= 5; ++n) {
            char feld[TEXT_GROESSE];
            char big[TEXT_GROESSE];
            feld_holen(attribute.c_str(), feld, ';', n);
            feld_formatieren(big, feld, 6, AUSRICHTUNG_LINKS);
            soll += std::string(big) + "|";
        }
        EXPECT_EQ(schreiben().text, soll + "\n");
    }
}

// --- whole runs ---------------------------------------------------------------

TEST_F(FormularSeite, BodyFieldsTheLastDefinitionAndShortenedTextsInWholeRuns) {
    struct fall {
        const char *name;
        std::string zeile;
        std::string platzhalter;
        std::string transfer;
        int unterdruecken;
        std::string koerper;
    };
    const fall faelle[] = {
        // The last definition decides even when its text is empty: the line
        // then counts as empty and is left out under the suppress flag.
        {"last definition empty", "#1|\n", "#1=#T,-1\n#1=B,-1\n", "a\n1\n1\n;x;\n", 1, "\n\n"},
        {"last definition empty, shown", "#1|\n", "#1=#T,-1\n#1=B,-1\n", "a\n1\n1\n;x;\n", 0,
         "  |\n\n"},
        // One filled field keeps the line.
        {"one field of two filled", "#1|#2|\n", "#1=B,1\n#2=A,1\n", "a\n1\n1\n;x;\n", 1,
         "  | x|\n\n"},
        // A text of spaces is not empty.
        {"blank text is a text", "#1|\n", "#1=A,1\n", "a\n1\n1\n; ;\n", 1, "  |\n\n"},
        // A position number cut to two columns reads -1 and is emptied for
        // the later #P field; a name cut to two columns stays cut.
        {"shortened texts", "#1|#2   |#3|#4   |\n", "#1=#P,-1\n#2=#P,-1\n#3=#T,-1\n#4=#T,-1\n",
         "Welle\n1\n-123\n;\n", 0, "-1|     |We|We   |\n\n"},
        // An attribute value is taken afresh for every field.
        {"attribute not shortened", "#1|#2    |\n", "#1=A,-1\n#2=A,-1\n", "a\n1\n1\n;Wellen\n", 0,
         "We|Wellen|\n\n"},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.name);
        formular_eingaben e;
        e.vorlage = vorlage("2", "", "", f.zeile, f.platzhalter, "");
        e.transfer = f.transfer;
        e.unterdruecken = f.unterdruecken;
        text_ergebnis r = formular_aus_texten(e);
        EXPECT_EQ(r.nummer, 0);
        EXPECT_EQ(r.ausgabe, f.koerper);
    }
}

// One part with quantity menge and the value wert of attribute A through a
// form whose footer writes the sum of A ("%.3f") and, in a line of its own,
// the sum weighted by the quantity ("%8.3fkg.", whose point stays), with or without the
// decimal-comma line; gives the footer line and the notes of the run.
struct summen_lauf {
    std::string summe, gewichtet;
    std::vector<std::string> hinweise;
};

summen_lauf summe_ueber(const std::string &wert, const std::string &menge, bool komma) {
    hilfen::ordner o;
    const std::string vorlage = (komma ? "STUECKLISTE DEZIMALKOMMA\n" : "") +
                                formular_test::vorlage("5",
                                                       "$1=SUMME,A,1,%.3f\n"
                                                       "$2=SUMME,A,Anzahl,1,%8.3fkg.\n",
                                                       "", "#1\n", "#1=#T,-1\n", "$1\n$2\n");
    const std::string aus = o / "f.txt";
    static hinweis_sammler hinweise;
    hinweise_leeren(&hinweise);
    lauf_zusatz zusatz{&hinweise, nullptr, ZEICHENSATZ_VORLAGE, nullptr};
    char meldung[1024];
    // The notes keep the paths: they stay for the run's end.
    const std::string ueb = datei_schreiben(o / "t.ueb", "a\n" + menge + "\n1\n;" + wert + ";\n");
    const std::string var = datei_schreiben(o / "v.var", "");
    const std::string v = datei_schreiben(o / "f.vorlage", vorlage);
    const std::string attr = datei_schreiben(o / "a.attr", "A\nB\n");
    int nummer = formular_erzeugen_mit(ueb.c_str(), var.c_str(), v.c_str(), aus.c_str(),
                                       attr.c_str(), ';', 10, 0, meldung, &zusatz);
    EXPECT_EQ(nummer, 0) << meldung;
    summen_lauf r;
    std::string text = datei_lesen(aus);
    // The footer's two lines, the last of the output.
    std::size_t ende = text.rfind('\n', text.size() - 2);
    std::size_t anfang = text.rfind('\n', ende - 1);
    r.summe = text.substr(anfang + 1, ende - anfang - 1);
    r.gewichtet = text.substr(ende + 1, text.size() - ende - 2);
    hinweise_zeilen(
        &hinweise, "",
        [](void *k, const char *zeile) {
            std::string z = zeile;
            static_cast<std::vector<std::string> *>(k)->push_back(z.substr(z.find(' ') + 1));
        },
        &r.hinweise);
    return r;
}

TEST_F(FormularSeite, NumberTextsAreSummedAsEachModeReadsThemInWholeRuns) {
    struct fall {
        const char *wert;
        const char *punkt; // the sum without the line, and its note ("" none)
        const char *punkt_hinweis;
        const char *komma; // the sum in the decimal-comma mode, and its note
        const char *komma_hinweis;
    };
    const char *ZEILE = "(die Zeile \"STUECKLISTE DEZIMALKOMMA\" vor der ersten Kennung der "
                        "Vorlage liest es als Komma)";
    const fall faelle[] = {
        {"37.68", "37.680", "", "37,680", ""},
        {"37,68", "37.000", "Gewicht", "37,680", ""},
        {"-3,5", "0.000", "beginnt nicht", "-3,500", ""},
        {"+2,25", "0.000", "beginnt nicht", "2,250", ""},
        {"1.234,5", "1.234", "Gewicht", "1234,500", ""},
        {"12.345.678,9", "12.345", "nur zum Teil", "12345678,900", ""},
        {"18.870", "18.870", "", "18,870", ""},
        {"1,234.5", "1.000", "Gewicht", "1,234", "nur zum Teil"},
        {"0,8 kg", "0.000", "Gewicht", "0,800", "nur zum Teil"},
        {"7", "7.000", "", "7,000", ""},
        {"", "0.000", "", "0,000", ""},
        {"ca. 2", "0.000", "beginnt nicht", "0,000", "beginnt nicht"},
        {"1.5e3", "1500.000", "", "1500,000", ""},
        {"5,", "5.000", "nur zum Teil", "5,000", "nur zum Teil"},
    };
    for (const fall &f : faelle) {
        for (bool komma : {false, true}) {
            SCOPED_TRACE(std::string(f.wert) + (komma ? " (comma mode)" : ""));
            summen_lauf r = summe_ueber(f.wert, "2", komma);
            const std::string summe = komma ? f.komma : f.punkt;
            EXPECT_EQ(r.summe, summe);
            std::string hinweis = komma ? f.komma_hinweis : f.punkt_hinweis;
            if (hinweis.empty()) {
                EXPECT_TRUE(r.hinweise.empty()) << r.hinweise.at(0);
                continue;
            }
            ASSERT_EQ(r.hinweise.size(), 1u);
            // "Gewicht": a decimal comma outside the mode, whose note names the line.
            if (hinweis == "Gewicht") {
                EXPECT_NE(r.hinweise[0].find("hat ein Dezimalkomma"), std::string::npos);
                hinweis = ZEILE;
            }
            EXPECT_NE(r.hinweise[0].find(hinweis), std::string::npos) << r.hinweise[0];
        }
    }
}

TEST_F(FormularSeite,
       AQuantityWeightsSumsAsTheModeReadsItAndANoteSaysWhereItReadsOnlyPartlyInWholeRuns) {
    struct fall {
        const char *menge;
        bool komma;
        const char *gewichtet; // the weighted sum of 0.5 per piece
        const char *hinweis;   // a piece of the note ("" none)
    };
    const fall faelle[] = {
        {"4,5", true, "   2,250kg.", ""},
        {"4,5", false, "   2.000kg.",
         "die Menge \"4,5\" hat ein Dezimalkomma: die Summen werden "
         "mit 4 gewichtet (die Zeile \"STUECKLISTE DEZIMALKOMMA\""},
        {"0.8 l", false, "   0.400kg.", ""},
        {"0,8 l", true, "   0,400kg.", ""},
        {"2 Stk.", false, "   1.000kg.", ""},
        {"2\r", false, "   1.000kg.", ""},
        {"2x3", false, "   1.000kg.",
         "die Menge \"2x3\" ist nur zum Teil eine Zahl: die Summen "
         "werden mit 2 gewichtet"},
        {"1.000,5", true, " 500,250kg.", ""},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(std::string(f.menge) + (f.komma ? " (comma mode)" : ""));
        summen_lauf r = summe_ueber(f.komma ? "0,5" : "0.5", f.menge, f.komma);
        EXPECT_EQ(r.gewichtet, f.gewichtet);
        if (f.hinweis[0] == '\0') {
            EXPECT_TRUE(r.hinweise.empty()) << r.hinweise.at(0);
        } else {
            ASSERT_EQ(r.hinweise.size(), 1u);
            EXPECT_NE(r.hinweise[0].find(f.hinweis), std::string::npos) << r.hinweise[0];
        }
    }
}

} // namespace

TEST_F(FormularSeite, AContinuationLineThatStaysEmptyIsLeftOutWithTheSuppressFlagInWholeRuns) {
    // The second line of a part holds only the continuation of A: it is
    // empty, and left out, where A fits its field. Six body lines a page.
    const std::string transfer = "a\n1\n1\n;Welle\nb\n1\n2\n;Lager mit Dichtung\n"
                                 "c\n1\n3\n;Gehäuse-Deckel\nd\n1\n4\n;Ring\n";
    for (const std::string modus : {"", "STUECKLISTE ZEICHENSATZ UTF-8\n"}) {
        for (int unterdruecken : {0, 1}) {
            SCOPED_TRACE(modus + (unterdruecken ? "suppressed" : "shown"));
            formular_eingaben e;
            e.vorlage = modus + vorlage("6", "", "", "#1 |#2      |\n   |#3      |\n",
                                        "#1=#P,1\n#2=A,-1\n#3=FORTSETZUNG #2,-1\n", "");
            e.transfer = transfer;
            e.unterdruecken = unterdruecken;
            text_ergebnis r = formular_aus_texten(e);
            EXPECT_EQ(r.nummer, 0);
            // In the byte mode "ä" takes two columns, so the hyphen's
            // column is the field's last but one.
            const std::string gehaeuse =
                modus.empty() ? "  3|Gehäuse|\n   |-Deckel |\n" : "  3|Gehäuse-|\n   |Deckel  |\n";
            // Part d does not fit the first page once c has two lines.
            EXPECT_EQ(r.ausgabe,
                      unterdruecken
                          ? "  1|Welle   |\n  2|Lager   |\n   |mit Dich|\n" + gehaeuse +
                                "\n\f\n  4|Ring    |\n\n\n\n\n\n"
                          : "  1|Welle   |\n   |        |\n  2|Lager   |\n   |mit Dich|\n" +
                                gehaeuse + "\f\n  4|Ring    |\n   |        |\n\n\n\n\n");
        }
    }
}
