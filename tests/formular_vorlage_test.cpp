// SPDX-License-Identifier: MIT
// formular_vorlage_test.cpp - reading the form template: the lines per
// page, the sections and their markers, the variable definitions with their
// format check, MACRO definitions taking over entries of the variables file,
// and the error numbers with their line numbers; also in whole runs.
#include <gtest/gtest.h>

#include <string>

#include "formular_hilfen.h"
#include "hilfen.h"
#include "lauf/meldungen.h"

namespace {

using namespace hilfen;
using namespace formular_test;

class FormularVorlage : public MitZustand {};

// A template whose lines-per-page line is wert, with one template line.
std::string mit_seitenzeilen(const std::string &wert) {
    return vorlage(wert, "", "", "#1\n", "", "");
}

TEST_F(FormularVorlage, ReadsTheLinesPerPage) {
    struct fall {
        const char *zeile;
        int ergebnis;
        int zeilen_pro_seite;
    };
    const fall faelle[] = {
        {"12 Zeilen", 0, 12}, {"  7  ", 0, 7}, {"+3", 0, 3},
        {"1", 0, 1},          {"0", -102, 0},  {"Zwoelf", -102, 0},
        {"-3", -102, 0},      {"", -102, 0},   {"99999999999", 0, 2147483647},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.zeile);
        zustand_freigeben();
        ASSERT_TRUE(zustand_anlegen(0));
        EXPECT_EQ(vorlage_lesen(mit_seitenzeilen(f.zeile)), f.ergebnis);
        if (f.ergebnis == 0) {
            EXPECT_EQ(lauf.zeilen_pro_seite, f.zeilen_pro_seite);
        }
    }
}

TEST_F(FormularVorlage, TheLinesPerPageMarkerMissingOrLastIsASyntaxError) {
    // Missing altogether: the line after the last one; the marker as the
    // last line: the line behind it.
    EXPECT_EQ(vorlage_lesen("eins\nzwei\ndrei\n"), -104);
    zustand_freigeben();
    ASSERT_TRUE(zustand_anlegen(0));
    EXPECT_EQ(vorlage_lesen("eins\nSTUECKLISTE ANZAHL/SEITE\n"), -103);
}

TEST_F(FormularVorlage, FindsMarkersAnywhereInALineAndIgnoresTheLinesBeforeThem) {
    const std::string text = "$1=kein Fehler hier\n"
                             "-- STUECKLISTE ANZAHL/SEITE --\n"
                             "4\n"
                             "wird ignoriert\n"
                             "Abschnitt STUECKLISTE VARIABLEN folgt\n"
                             "$1=SEITE,Seite,1,%.0f\n"
                             "xx STUECKLISTE KOPF xx\n"
                             "  Kopf mit Leerzeichen  \n"
                             "\n"
                             "STUECKLISTE ZEILE\n"
                             "#1\n"
                             "STUECKLISTE PLATZHALTER\n"
                             "#1=#T,1\n"
                             "STUECKLISTE ENDE\n"
                             "Fuss $1 \n"
                             "\n";
    ASSERT_EQ(vorlage_lesen(text), 0);
    EXPECT_EQ(lauf.zeilen_pro_seite, 4);
    EXPECT_EQ(zeilen(lauf.kopfzeilen), (std::vector<std::string>{"  Kopf mit Leerzeichen  ", ""}));
    EXPECT_EQ(zeilen(lauf.vorlage.vorlagezeilen), (std::vector<std::string>{"#1"}));
    EXPECT_EQ(zeilen(lauf.fusszeilen), (std::vector<std::string>{"Fuss $1 ", ""}));
    ASSERT_EQ(variablen().size(), 1u);
    EXPECT_EQ(variablen()[0]->typ, VARIABLE_SEITE);
}

TEST_F(FormularVorlage, ReadsATemplateWithoutFooterAndHeader) {
    ASSERT_EQ(vorlage_lesen(vorlage("3", "", "", "#1\n", "", "")), 0);
    EXPECT_EQ(lauf.kopfzeilen.anzahl, 0);
    EXPECT_EQ(lauf.fusszeilen.anzahl, 0);
}

TEST_F(FormularVorlage, ReadsVariableDefinitions) {
    struct fall {
        const char *zeile;
        std::int32_t typ, nr;
        const char *name;
        std::int32_t mit_anzahl;
        double faktor;
        const char *format, *druckformat;
    };
    const fall faelle[] = {
        {"$1=MACRO,Projekt,1,%s", VARIABLE_MACRO, 1, "Projekt", 0, 1.0, "%s", "%s"},
        {"$2=SEITE,Seite,1,%3.0f", VARIABLE_SEITE, 2, "Seite", 0, 1.0, "%3.0f", "%3.0f"},
        {"$3=SUMME,Gewicht,Anzahl,0.001,%10.3f", VARIABLE_SUMME, 3, "Gewicht", 1, 0.001, "%10.3f",
         "%10.3f"},
        {"$4=TEILSUMME,Gewicht,Anzahl,2.5,%10.2f kg", VARIABLE_TEILSUMME, 4, "Gewicht", 1, 2.5,
         "%10.2f", "%10.2f"},
        {"$5=SUMME, Gewicht,1e3,%g", VARIABLE_SUMME, 5, " Gewicht", 0, 1000.0, "%g", "%g"},
        {"$6=SEITE,,1,%d", VARIABLE_SEITE, 6, "", 0, 1.0, "%d", "%lld"},
        {"$7=MACRO,X,1,%5.2lf", VARIABLE_MACRO, 7, "X", 0, 1.0, "%5.2lf", "%5.2f"},
        {"$8=SUMME,G,-2,%hhx", VARIABLE_SUMME, 8, "G", 0, -2.0, "%hhx", "%llx"},
        {"$9=MACRO,X,1,%%%d", VARIABLE_MACRO, 9, "X", 0, 1.0, "%%%d", "%%%d"},
        {"$10=TEILSUMME,G,1, %08.3f", VARIABLE_TEILSUMME, 10, "G", 0, 1.0, "%08.3f", "%08.3f"},
        {"$11=SEITE,S,Anzahl,1,%-+#0u%%", VARIABLE_SEITE, 11, "S", 1, 1.0, "%-+#0u%%",
         "%-+#0llu%%"},
        {"$12=MACRO,X,1,%.f", VARIABLE_MACRO, 12, "X", 0, 1.0, "%.f", "%.f"},
        {"$13=MACRO,X,0,%1023.1023s", VARIABLE_MACRO, 13, "X", 0, 0.0, "%1023.1023s",
         "%1023.1023s"},
        {"$-4=SEITE,S,1,%lu", VARIABLE_SEITE, -4, "S", 0, 1.0, "%lu", "%llu"},
        {"$14=SUMMEN=TEILSUMME,G,1,%E", VARIABLE_TEILSUMME, 14, "G", 0, 1.0, "%E", "%E"},
        {"$15=SEITEN,Seiten,1,%2.0f", VARIABLE_SEITEN, 15, "Seiten", 0, 1.0, "%2.0f", "%2.0f"},
        {"$16=SEITEN,,1,%d", VARIABLE_SEITEN, 16, "", 0, 1.0, "%d", "%lld"},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.zeile);
        zustand_freigeben();
        ASSERT_TRUE(zustand_anlegen(0));
        int ergebnis = definieren(f.zeile);
        ASSERT_EQ(ergebnis, 0);
        ASSERT_EQ(variablen().size(), 1u);
        const formular_variable *v = variablen()[0];
        EXPECT_EQ(v->typ, f.typ);
        EXPECT_EQ(v->nr, f.nr);
        EXPECT_STREQ(v->name, f.name);
        EXPECT_EQ(v->mit_anzahl, f.mit_anzahl);
        EXPECT_DOUBLE_EQ(v->faktor, f.faktor);
        EXPECT_STREQ(v->format, f.format);
        EXPECT_STREQ(v->druckformat, f.druckformat);
        EXPECT_EQ(v->summe, 0.0);
        EXPECT_EQ(v->teilsumme, 0.0);
        EXPECT_STREQ(v->wert, "");
    }
}

TEST_F(FormularVorlage, RejectsFaultyVariableDefinitions) {
    const std::string lang_name(100, 'n');
    const std::string lang_format = "%" + std::string(47, '0') + "1d"; // 50 characters
    const std::string faelle[] = {
        "",                          // blank line
        "Kommentar",                 //
        "1=MACRO,X,1,%s",            // no "$"
        "$x=MACRO,X,1,%s",           // no number
        "$99999999999=MACRO,X,1,%s", // beyond the int range
        "$1=FOO,X,1,%s",             // no kind
        "$1=MACRO,X",                // no second comma
        "$1=MACRO,X,1",              // no comma between factor and format
        "$1=MACRO,X,Anzahl,1",       //
        "$1=MACRO,X,abc,%s",         // factor unreadable
        "$1=MACRO,X,1x,%s",          //
        "$1=MACRO,X,1,",             // no format
        "$1=MACRO,X,1,s",            // no "%"
        "$1=MACRO,X,1,Wert%s",       //
        "$1=MACRO,X,1,%",            //
        "$1=MACRO,X,1,%%",           // no conversion
        "$1=MACRO,X,1,%q",           //
        "$1=MACRO,X,1,%n",           //
        "$1=MACRO,X,1,%hn",          //
        "$1=MACRO,X,1,%*d",          //
        "$1=MACRO,X,1,%.*f",         //
        "$1=MACRO,X,1,%d%d",         // two conversions
        "$1=MACRO,X,1,%-10s%s",      //
        "$1=MACRO,X,1,%c",           //
        "$1=MACRO,X,1,%p",           //
        "$1=MACRO,X,1,%1$d",         //
        "$1=MACRO,X,1,%1024d",       // width beyond 1023
        "$1=MACRO,X,1,%.1024f",      //
        "$1=MACRO,X,1,%llld",        //
        "$1=MACRO,X,1,%-+ #0u",      // the format ends at the blank
        "$1=MACRO," + lang_name + ",1,%s",
        "$1=MACRO,X,1," + lang_format,
    };
    for (const std::string &zeile : faelle) {
        SCOPED_TRACE(zeile);
        lauf.vorlage.zeilenzaehler = 7;
        EXPECT_EQ(definieren(zeile.c_str()), -107);
    }
    EXPECT_EQ(variablen().size(), 0u);
    // Just within the limits.
    const std::string name99(99, 'n');
    const std::string format49 = "%" + std::string(46, '0') + "1d";
    EXPECT_EQ(definieren(("$1=MACRO," + name99 + ",1," + format49).c_str()), 0);
}

TEST_F(FormularVorlage, MacroDefinitionsTakeOverVariablesFileEntries) {
    ASSERT_EQ(variablen_setzen("Projekt=Halle 3\nProjekt=zweiter\nGewicht=7\n"), 0);
    ASSERT_EQ(vorlage_lesen(vorlage("3",
                                    "$1=MACRO,Projekt,1,%s\n"
                                    "$2=SUMME,Gewicht,1,%f\n"
                                    "$3=MACRO,Fehlt,1,%s\n"
                                    "$4=MACRO,Projekt,2,%-8s\n",
                                    "", "#1\n", "", "")),
              0);
    auto eintrag = eintraege();
    ASSERT_EQ(eintrag.size(), 3u);
    // The first Projekt entry answers to the later number with its value.
    const formular_variable *projekt = eintrag[0]->variable;
    ASSERT_NE(projekt, nullptr);
    EXPECT_EQ(projekt->typ, VARIABLE_MACRO);
    EXPECT_EQ(projekt->nr, 4);
    EXPECT_TRUE(projekt->aus_datei);
    EXPECT_STREQ(projekt->wert, "Halle 3");
    EXPECT_STREQ(projekt->format, "%-8s");
    EXPECT_DOUBLE_EQ(projekt->faktor, 2.0);
    EXPECT_EQ(eintrag[1]->variable, nullptr);
    // A sum never takes over an entry; a MACRO for an unknown name is new.
    EXPECT_EQ(eintrag[2]->variable, nullptr);
    auto alle = variablen();
    ASSERT_EQ(alle.size(), 2u);
    EXPECT_EQ(alle[0]->typ, VARIABLE_SUMME);
    EXPECT_STREQ(alle[0]->name, "Gewicht");
    EXPECT_EQ(alle[1]->typ, VARIABLE_MACRO);
    EXPECT_STREQ(alle[1]->name, "Fehlt");
    EXPECT_STREQ(alle[1]->wert, "");
    EXPECT_FALSE(alle[1]->aus_datei);
}

TEST_F(FormularVorlage, GivesTheResultsWithTheirLineNumbers) {
    struct fall {
        const char *name;
        std::string text;
        int ergebnis;
    };
    const fall faelle[] = {
        // Line 5 is the blank line inside the definitions.
        {"blank definition line", vorlage("3", "$1=SEITE,S,1,%f\n\n", "", "#1\n", "", ""), -105},
        // Line 12: a definition of a placeholder that the template lacks.
        {"placeholder definition",
         vorlage("3", "$1=SEITE,S,1,%f\n", "K\n", "#1\n", "#2=#T,1\n", ""), -110},
        {"placeholder marker missing",
         "STUECKLISTE ANZAHL/SEITE\n3\nSTUECKLISTE VARIABLEN\nSTUECKLISTE KOPF\n"
         "STUECKLISTE ZEILE\n#1\n",
         FEHLER_ZEILE},
        // Without "STUECKLISTE KOPF" the header lines are read as definitions.
        {"header marker missing",
         "STUECKLISTE ANZAHL/SEITE\n3\nSTUECKLISTE VARIABLEN\nKopfzeile\nSTUECKLISTE ZEILE\n",
         -104},
        // Fewer lines per page than template lines: the lines-per-page line.
        {"page too small", vorlage("2", "", "", "#1\n#2\n\n", "", ""), -102},
        {"page just large enough", vorlage("3", "", "", "#1\n#2\n\n", "", ""), 0},
        {"empty line template", vorlage("1", "", "", "", "", "F\n"), 0},
        // An error found earlier in the file is reported first.
        {"earlier error first", vorlage("1", "$1=SEITE,S,1,%q\n", "", "#1\n#2\n", "", ""), -104},
        {"placeholder error before page size", vorlage("1", "", "", "#1\n#2\n", "#1=Fehlt,1\n", ""),
         -109},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.name);
        zustand_freigeben();
        ASSERT_TRUE(zustand_anlegen(0));
        EXPECT_EQ(vorlage_lesen(f.text), f.ergebnis);
    }
}

// --- whole runs ---------------------------------------------------------------

TEST_F(FormularVorlage, MacroDefinitionsTakeOverTheFirstRecordOfTheNameInAWholeRun) {
    formular_eingaben e;
    e.attribute = "Masse\n";
    e.variablen = "Projekt = Halle 3\n"
                  "\n"
                  "=5\n"
                  "Projekt = zweites\n"
                  "Gewicht =  12.5 kg \r\n"
                  "ohne Zeilenende=x";
    e.vorlage =
        vorlage("1",
                // A MACRO takes over the sum defined before it: $1
                // is gone, and nothing is summed any more.
                "$1=SUMME,Masse,1,%g\n"
                "$2=MACRO,Masse,1,%s>\n"
                // The empty name: the record of the blank line.
                "$3=MACRO,,1,%s]\n"
                // The same name again: the same record, now $5.
                "$4=MACRO,Projekt,1,%s\n"
                "$5=MACRO,Projekt,1,%-9s|\n"
                "$6=MACRO,Gewicht,1,%d\n"
                "$7=MACRO,Gewicht,1,%.2f\n"
                // The unterminated last line was never read.
                "$8=MACRO,ohne Zeilenende,1,%s)\n",
                "$1|\n$2|\n$3|\n$4|\n$5|\n$6|\n$7|\n$8|\n$0|\n", "#1\n", "#1=Masse,1\n", "");
    e.transfer = "a\n1\n1\n;3\n";
    text_ergebnis r = formular_aus_texten(e);
    EXPECT_EQ(r.nummer, 0);
    // $6 and $7 name the same record: $7 answers, and $6 stays unchanged.
    // $0 is the "=5" line, which nothing took over: its digit.
    EXPECT_EQ(r.ausgabe, "$1|\n> |\n] |\n$4|\nHalle 3  |\n$6|\n12.50\n) |\n0 |\n 3\n");
}

TEST_F(FormularVorlage, TemplateSectionsAndTheirErrorsInWholeRuns) {
    const std::string kopf_zeile = "STUECKLISTE ANZAHL/SEITE\n2\nSTUECKLISTE VARIABLEN\n"
                                   "STUECKLISTE KOPF\nK\nSTUECKLISTE ZEILE\n#1\n"
                                   "STUECKLISTE PLATZHALTER\n#1=#T,-1\n";
    struct fall {
        const char *name;
        std::string vorlage;
        int nummer;
        std::string ausgabe;
    };
    const fall faelle[] = {
        // Carriage returns before the line feeds are dropped; a second one
        // stays in a header line, which is stored unchanged.
        {"CR LF line ends",
         "STUECKLISTE ANZAHL/SEITE\r\n2\r\nSTUECKLISTE VARIABLEN\r\n$1=SEITE,S,1,%.0f\r\n"
         "STUECKLISTE KOPF\r\n\tK $1 \r\r\nSTUECKLISTE ZEILE\r\n#1|\r\nSTUECKLISTE "
         "PLATZHALTER\r\n#1=#T,1\r\nSTUECKLISTE ENDE\r\n F $1\r\nnicht gelesen",
         0, "\tK 1  \r\n a|\n b|\n F 1 \n"},
        // The footer runs to the end of the file, whatever markers it holds.
        {"markers in the footer",
         kopf_zeile + "STUECKLISTE ENDE\nSTUECKLISTE ENDE\n  STUECKLISTE KOPF  \n\n", 0,
         "K\na \nb \nSTUECKLISTE ENDE\n  STUECKLISTE KOPF  \n\n"},
        // Without "STUECKLISTE ENDE" the definitions run to the end: blank
        // lines are skipped, other lines are definitions.
        {"no end marker, blank lines", kopf_zeile + "\n   \n", 0, "K\na \nb \n"},
        {"no end marker, footer text", kopf_zeile + "\nFuss\n", -111, ""},
        // A missing section marker lets the section before it take in the
        // rest of the file.
        {"no variables marker",
         "STUECKLISTE ANZAHL/SEITE\n2\nSTUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1\n"
         "STUECKLISTE PLATZHALTER\n",
         -6, ""},
        {"no line template marker",
         "STUECKLISTE ANZAHL/SEITE\n2\nSTUECKLISTE VARIABLEN\nSTUECKLISTE KOPF\nK\n#1\n"
         "STUECKLISTE PLATZHALTER\n",
         -6, ""},
        // No lines-per-page marker: the line after the last one read; an
        // unterminated last line is not read and not counted.
        {"no lines-per-page marker", "eins\nzwei\nSTUECKLISTE ANZAHL/SEITE", -103, ""},
        {"lines-per-page line unterminated", "eins\nSTUECKLISTE ANZAHL/SEITE\n2", -103, ""},
        // The value line is trimmed and read as atoi reads it.
        {"lines per page with tab and sign",
         "STUECKLISTE ANZAHL/SEITE\n \t+2 Zeilen \n"
         "STUECKLISTE VARIABLEN\nSTUECKLISTE KOPF\n"
         "STUECKLISTE ZEILE\n#1\nSTUECKLISTE PLATZHALTER\n"
         "#1=#T,-1\n",
         0, "a \nb \n"},
        {"lines per page -0", "x\nSTUECKLISTE ANZAHL/SEITE\n-0\n", -103, ""},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.name);
        formular_eingaben e;
        e.vorlage = f.vorlage;
        e.transfer = teile(2);
        text_ergebnis r = formular_aus_texten(e);
        EXPECT_EQ(r.nummer, f.nummer);
        EXPECT_EQ(r.ausgabe, f.ausgabe);
        if (f.nummer == -6) {
            EXPECT_EQ(r.meldung, "Kennung fuer Zeile in Datei @ nicht gefunden");
        } else if (f.nummer < -100) {
            EXPECT_EQ(r.meldung,
                      "Syntaxfehler in Zeile " + std::to_string(-f.nummer - 100) + " in @");
        }
    }
}

// The template rows of the example's error table: number, message (the
// template's path) and the output left.
TEST_F(FormularVorlage, TemplateErrorsOfTheExampleGiveTheirNumberMessageAndOutput) {
    const fehler_fall faelle[] = {
        {"no placeholder marker", 0, "",
         "STUECKLISTE ANZAHL/SEITE\n2\nSTUECKLISTE VARIABLEN\nSTUECKLISTE KOPF\nSTUECKLISTE "
         "ZEILE\n#1\n",
         -6, "Kennung fuer Zeile in Datei %s nicht gefunden", ""},
        {"syntax error in line 7", 0, "",
         "1\n2\nSTUECKLISTE ANZAHL/SEITE\n2\nSTUECKLISTE VARIABLEN\n$1=SEITE,S,1,%3.0f\n"
         "$2=SEITE,S,1,%n\nSTUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1\nSTUECKLISTE PLATZHALTER\n",
         -107, "Syntaxfehler in Zeile 7 in %s", ""},
        {"page smaller than the line template", 0, "",
         "STUECKLISTE ANZAHL/SEITE\n1\nSTUECKLISTE VARIABLEN\nSTUECKLISTE KOPF\nSTUECKLISTE "
         "ZEILE\n#1\n#2\nSTUECKLISTE PLATZHALTER\n",
         -102, "Syntaxfehler in Zeile 2 in %s", ""},
    };
    for (const fehler_fall &f : faelle)
        fehler_pruefen(f);
}

} // namespace
