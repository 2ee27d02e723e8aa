// SPDX-License-Identifier: MIT
// formular_test.cpp - the form command (formular_erzeugen) on whole runs:
// forms of several pages with sums in header and footer, the page loop with
// its fill lines and form feeds and its end by the count or the parts, the
// suppress flag, long lines and carriage returns in every file, the example
// gear unit, and every allocation failing in turn.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "formular_hilfen.h"
#include "hilfen.h"

namespace {

using namespace hilfen;
using namespace formular_test;

// --- pages and sums -----------------------------------------------------------

TEST(Formular, WritesPagesWithSumsInHeaderAndFooter) {
    beispiel_lauf l;
    EXPECT_EQ(l(5), SEITE1 + FF + SEITE2 + FF + SEITE3);
    EXPECT_EQ(l.nummer, 0);
    EXPECT_EQ(l.meldung, "");
}

TEST(Formular, SumsAreWeightedInTheirOrderAndResetAfterTheHeader) {
    // Each part adds x * faktor * q, multiplied in this order: (0.1 * 0.3)
    // * 7 is 0.20999999999999999 as a double, 0.1 * (0.3 * 7) is not.
    formular_eingaben e;
    e.attribute = "G\n";
    e.vorlage = vorlage("1",
                        "$1=SUMME,G,Anzahl,0.3,%.17g\n"
                        "$2=TEILSUMME,G,Anzahl,1,%g\n"
                        "$3=SUMME,G,1,%g\n",
                        "K $1                  $2    $3    |\n", "#1\n", "#1=#A,-1\n",
                        "F $1                  $2    $3    |\n");
    e.transfer = "a\n7\n1\n;0.1\n"
                 // q is read as strtod reads it: 2,5 gives 2, " 2" gives 2,
                 // -1 subtracts, a text gives 0, .5 is a half.
                 "b\n2,5\n1\n;1\n"
                 "c\n 2\n1\n;1\n"
                 "d\n-1\n1\n;4\n"
                 "e\nviele\n1\n;9\n"
                 "f\n.5\n1\n;4\n";
    text_ergebnis r = formular_aus_texten(e);
    EXPECT_EQ(r.nummer, 0);
    const std::string soll = "K 0                   0     0     |\n7 \n"
                             "F 0.20999999999999999 0.7   0.1   |\n" +
                             FF +
                             "K 0.20999999999999999 0.7   0.1   |\n2,\n"
                             "F 0.80999999999999994 2     1.1   |\n" +
                             FF +
                             "K 0.80999999999999994 2     1.1   |\n 2\n"
                             "F 1.4099999999999999  2     2.1   |\n" +
                             FF +
                             "K 1.4099999999999999  2     2.1   |\n-1\n"
                             "F 0.20999999999999996 -4    6.1   |\n" +
                             FF +
                             "K 0.20999999999999996 -4    6.1   |\nvi\n"
                             "F 0.20999999999999996 0     15.1  |\n" +
                             FF +
                             "K 0.20999999999999996 0     15.1  |\n.5\n"
                             "F 0.80999999999999994 2     19.1  |\n";
    EXPECT_EQ(r.ausgabe, soll);
}

// --- the page loop ------------------------------------------------------------

TEST(Formular, ThePageLoopEndsWithTheCountOrTheParts) {
    struct fall {
        int teile;
        std::string transfer;
        std::string soll;
    };
    const std::string vier = TRANSFER.substr(0, TRANSFER.find("e\n"));
    const fall faelle[] = {
        {0, TRANSFER, SEITE1},
        {-1, TRANSFER, SEITE1},
        {2, TRANSFER, SEITE1},
        {3, TRANSFER, SEITE1 + FF + SEITE2},
        // More parts counted than the transfer file holds: no empty page.
        {100, TRANSFER, SEITE1 + FF + SEITE2 + FF + SEITE3},
        {100, vier, SEITE1 + FF + SEITE2},
        // An unterminated last line is no part.
        {100, vier + "e", SEITE1 + FF + SEITE2},
        // An empty transfer file: one page of fill lines.
        {5, "",
         "Halle 3   Seite 1 \nUebertrag    0.0 Vorseite    0.0 \n\n\n"
         "Seite    0.0 Summe    0.0 \n"},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(std::to_string(f.teile) + " of: " + f.transfer);
        beispiel_lauf l;
        datei_schreiben(l.ueb, f.transfer);
        EXPECT_EQ(l(f.teile), f.soll);
        EXPECT_EQ(l.nummer, 0);
    }
}

TEST(Formular, ThePageLoopWritesFillLinesAndFormFeeds) {
    // Header and footer show the page number; the body shows the names.
    auto vorlage_mit = [](const std::string &zeilen, const std::string &zeile,
                          const std::string &platzhalter) {
        return vorlage(zeilen, "$1=SEITE,S,1,%.0f\n", "K$1\n", zeile, platzhalter, "F$1\n");
    };
    // Page n with the body lines koerper.
    auto seite = [](int n, const std::string &koerper) {
        return "K" + std::to_string(n) + " \n" + koerper + "F" + std::to_string(n) + " \n";
    };
    const std::string eine_zeile = vorlage_mit("2", "#1\n", "#1=#T,-1\n");
    const std::string zwei_zeilen = vorlage_mit("5", "#1\n-\n", "#1=#T,-1\n");
    const std::string mit_leerfeld = vorlage_mit("4", "#1\n #2\n", "#1=#T,-1\n");
    struct fall {
        const char *name;
        std::string vorlage;
        std::string transfer;
        int teile;
        int unterdruecken;
        std::string soll;
    };
    const fall faelle[] = {
        // The count is looked at only after a page: the first page still
        // takes every part that fits.
        {"count below the first page", eine_zeile, teile(3), 1, 0, seite(1, "a \nb \n")},
        {"count 0", eine_zeile, teile(3), 0, 0, seite(1, "a \nb \n")},
        {"negative count", eine_zeile, teile(3), -5, 0, seite(1, "a \nb \n")},
        {"count 0 and no parts", eine_zeile, "", 0, 0, seite(1, "\n\n")},
        // Two-line parts on five lines: two parts and one fill line per
        // page; the last page is filled up and ends with its footer.
        {"fill lines", zwei_zeilen, teile(3), 3, 0,
         seite(1, "a \n-\nb \n-\n\n") + FF + seite(2, "c \n-\n\n\n\n")},
        // Exactly full pages: no empty page behind the last part.
        {"full pages", eine_zeile, teile(4), 4, 0,
         seite(1, "a \nb \n") + FF + seite(2, "c \nd \n")},
        // An empty line template puts every part on the first page.
        {"empty line template", vorlage_mit("2", "", ""), teile(3), 3, 0, seite(1, "\n\n")},
        // With the suppress flag the room for the next part is the lines
        // written so far plus all lines of the line template: the second
        // line of every part is left out, so three parts fit on four lines.
        {"room test with suppress flag", mit_leerfeld, teile(5), 5, 1,
         seite(1, "a \nb \nc \n\n") + FF + seite(2, "d \ne \n\n\n")},
        {"same without suppress flag", mit_leerfeld, teile(3), 3, 0,
         seite(1, "a \n   \nb \n   \n") + FF + seite(2, "c \n   \n\n\n")},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.name);
        formular_eingaben e;
        e.vorlage = f.vorlage;
        e.transfer = f.transfer;
        e.teile = f.teile;
        e.unterdruecken = f.unterdruecken;
        text_ergebnis r = formular_aus_texten(e);
        EXPECT_EQ(r.nummer, 0);
        EXPECT_EQ(r.meldung, "");
        EXPECT_EQ(r.ausgabe, f.soll);
    }
}

TEST(Formular, PartsRunningOutBeforeThePartCountEndTheFormAfterTheirPage) {
    // Part count 10, four parts per page: the form ends after the page on
    // which the parts run out, with no form feed and no empty page behind
    // it. A part cut short by the end of the file shows empty texts (or the
    // unterminated last line) for its missing lines.
    auto teil = [](const char *t, const char *a, const char *p, const char *b) {
        return std::string(t) + "   |" + a + "  |" + p + "  |" + b + "   \n";
    };
    const std::string A = teil("A", "1", "2", "x"), B = teil("B", "3", "4", "y");
    const std::string C = teil("C", "5", "6", "z"), D = teil("D", "7", "8", "w");
    const std::string E = teil("E", "9", "9", "v");
    struct fall {
        const char *uebergabe;
        std::string ausgabe;
    } faelle[] = {
        {"A\n1\n2\n;x\nB\n3\n4\n;y\nC\n", "Kopf 1  \n" + A + B + "C   |   |   |    \n\nFuss\n"},
        {"A\n1\n2\n;x\nB\n3", "Kopf 1  \n" + A + "B   |3  |   |    \n\n\nFuss\n"},
        {"A\n1\n2\n;x\nB\n3\n4\n;y\nC\n5\n6\n;z\nD\n7\n8\n;w\n",
         "Kopf 1  \n" + A + B + C + D + "Fuss\n"},
        {"A\n1\n2\n;x\nB\n3\n4\n;y\nC\n5\n6\n;z\nD\n7\n8\n;w\nE\n9\n9\n;v\n",
         "Kopf 1  \n" + A + B + C + D + "Fuss\n\f\nKopf 2  \n" + E + "\n\n\nFuss\n"},
        {"", "Kopf 1  \n\n\n\n\nFuss\n"},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.uebergabe);
        ordner o;
        formular_aufruf lauf{
            datei_schreiben(o / "teile.ueb", f.uebergabe),
            datei_schreiben(o / "formular.var", ""),
            datei_schreiben(o / "formular.vorlage",
                            "STUECKLISTE ANZAHL/SEITE\n4\nSTUECKLISTE VARIABLEN\n"
                            "$1=SEITE,Seite,1,%1.0f\nSTUECKLISTE KOPF\nKopf $1 \n"
                            "STUECKLISTE ZEILE\n#1  |#2 |#3 |#4  \n"
                            "STUECKLISTE PLATZHALTER\n#1=#T,-1\n#2=#A,-1\n#3=#P,-1\n"
                            "#4=Benennung,-1\nSTUECKLISTE ENDE\nFuss\n"),
            o / "formular.txt",
            datei_schreiben(o / "formular.attr", "Benennung\n"),
            ';',
            10,
            0};
        ergebnis e = lauf();
        EXPECT_EQ(e.nummer, 0) << e.meldung;
        EXPECT_EQ(datei_lesen(lauf.ausgabe), f.ausgabe);
    }
}

TEST(Formular, TheSuppressFlagLeavesOutEmptyLines) {
    beispiel_lauf l;
    // Part d shows nothing in its second line, which is then left out and
    // replaced by a fill line.
    std::string vorlage = VORLAGE;
    vorlage.replace(vorlage.find("2\nSTUECKLISTE VAR"), 1, "4");
    vorlage.replace(vorlage.find("STUECKLISTE PLATZHALTER"), 0, "    #4\n");
    vorlage.replace(vorlage.find("STUECKLISTE ENDE"), 0, "#4=Gewicht,1\n");
    datei_schreiben(l.vorlage, vorlage);
    datei_schreiben(
        l.ueb, TRANSFER.substr(TRANSFER.find("c\n"), TRANSFER.find("e\n") - TRANSFER.find("c\n")));
    const std::string kopf = "Halle 3   Seite 1 \nUebertrag    0.0 Vorseite    0.0 \n";
    const std::string fuss = "Seite    1.0 Summe    1.0 \n";
    EXPECT_EQ(l(2, 0),
              kopf + "  4|Schraube|  0.25|\n  0.25\n  1|Ring    |      |\n      \n" + fuss);
    EXPECT_EQ(l(2, 1), kopf + "  4|Schraube|  0.25|\n  0.25\n  1|Ring    |      |\n\n" + fuss);
}

// --- the number of pages (SEITEN) ---------------------------------------------

// The transfer text of n parts; every third (with alle: every one) has an
// empty B, so that its second line comes out empty.
std::string teile_mit_luecken(int n, bool alle = false) {
    std::string text;
    for (int i = 1; i <= n; ++i)
        text += "t" + std::to_string(i) + "\n1\n" + std::to_string(i) + "\n;" + std::to_string(i) +
                (alle || i % 3 == 0 ? ";" : ";b") + "\n";
    return text;
}

TEST(Formular, SeitenShowsTheNumberOfPagesOnEveryPageInWholeRuns) {
    // Two template lines per part, six body lines per page: three parts a
    // page; five when every part's second line is left out.
    formular_eingaben e;
    e.vorlage = vorlage("6",
                        "$1=SEITE,Seite,1,%2.0f\n$2=SEITEN,Seiten,1,%2.0f\n"
                        "$3=SUMME,A,1,%4.1f\n",
                        "Blatt $1 von $2 \n", "#1 |#2\n   |#3\n", "#1=#P,1\n#2=A,-1\n#3=B,-1\n",
                        "Summe $3    ($1/$2)\n");
    struct fall {
        int teile, unterdruecken, seiten;
    };
    // 1, 2 and 7 pages; with the empty lines left out, the same parts on
    // fewer pages (and the same without empty lines to leave out).
    const fall faelle[] = {{1, 0, 1},  {3, 0, 1},  {4, 0, 2},  {6, 0, 2},  {19, 0, 7},
                           {21, 0, 7}, {0, 0, 1},  {4, 1, 1},  {21, 1, 5}, {31, 1, 7},
                           {10, 1, 2}, {35, 1, 7}, {36, 1, 8}, {21, 2, 7}};
    for (const fall &f : faelle) {
        // unterdruecken 2: the flag set, but every third part's line empty.
        e.transfer = teile_mit_luecken(f.teile, f.unterdruecken == 1);
        e.teile = f.teile;
        e.unterdruecken = f.unterdruecken != 0;
        text_ergebnis r = formular_aus_texten(e);
        ASSERT_EQ(r.nummer, 0) << r.meldung;
        std::vector<std::string> seiten;
        std::size_t anfang = 0;
        for (std::size_t stelle; (stelle = r.ausgabe.find(FF, anfang)) != std::string::npos;
             anfang = stelle + FF.size())
            seiten.push_back(r.ausgabe.substr(anfang, stelle - anfang));
        seiten.push_back(r.ausgabe.substr(anfang));
        ASSERT_EQ(seiten.size(), static_cast<std::size_t>(f.seiten))
            << f.teile << " parts, suppress " << f.unterdruecken;
        for (std::size_t s = 0; s < seiten.size(); ++s) {
            std::string x = " " + std::to_string(s + 1), y = " " + std::to_string(f.seiten);
            EXPECT_EQ(seiten[s].substr(0, seiten[s].find('\n')), "Blatt " + x + " von " + y + " ")
                << f.teile << " parts, suppress " << f.unterdruecken;
            EXPECT_NE(seiten[s].find("(" + x + "/" + y + ")\n"), std::string::npos) << seiten[s];
        }
    }
    // Apart from the count, the form is the one a template with the number
    // written in gives: the sums and parts are those of one pass.
    for (int unterdruecken : {0, 1}) {
        e.transfer = teile_mit_luecken(8);
        e.teile = 8;
        e.unterdruecken = unterdruecken;
        text_ergebnis r = formular_aus_texten(e);
        const std::string zahl = "3";
        formular_eingaben fest = e;
        fest.vorlage = vorlage("6", "$1=SEITE,Seite,1,%2.0f\n$3=SUMME,A,1,%4.1f\n",
                               "Blatt $1 von  " + zahl + " \n", "#1 |#2\n   |#3\n",
                               "#1=#P,1\n#2=A,-1\n#3=B,-1\n", "Summe $3    ($1/ " + zahl + ")\n");
        EXPECT_EQ(r.ausgabe, formular_aus_texten(fest).ausgabe) << unterdruecken;
        EXPECT_NE(r.ausgabe.find("Summe 36.0  ( " + zahl + "/ " + zahl + ")\n"), std::string::npos)
            << r.ausgabe;
    }
}

// --- long lines and carriage returns -----------------------------------------

TEST(Formular, OverlongLinesOfEveryFileStayOneLine) {
    // Template, transfer and variables lines over 1023 characters keep
    // their first 1023 and stay one line; a variables value is cut to 255
    // characters; an attribute name of 300 characters stays one name.
    ordner o;
    formular_aufruf lauf{
        datei_schreiben(o / "teile.ueb", viele(2000, 'N') + "\n1\n1\n;" + viele(20, 'v') +
                                             ";Welle;" + viele(5000, 'z') +
                                             "\nDeckel\n2\n3\n;x;Ring\n"),
        datei_schreiben(o / "formular.var", "Projekt=" + viele(2000, 'P') + "\nZeichnung=4711\n"),
        datei_schreiben(
            o / "formular.vorlage",
            "STUECKLISTE ANZAHL/SEITE\n2\nSTUECKLISTE VARIABLEN\n$1=MACRO,Projekt,1,%s\n"
            "$2=MACRO,Zeichnung,1,%s\nSTUECKLISTE KOPF\n" +
                viele(1500, 'K') +
                "\n$1\nNr $2    |\nSTUECKLISTE ZEILE\n#1  |#2  |\n"
                "STUECKLISTE PLATZHALTER\n#1=#T,-1\n#2=Benennung,-1\nSTUECKLISTE ENDE\n" +
                viele(1100, 'F') + "\n"),
        o / "formular.txt",
        datei_schreiben(o / "formular.attr", viele(300, 'L') + "\nBenennung\n"),
        ';',
        2,
        0};
    ergebnis e = lauf();
    EXPECT_EQ(e.nummer, 0) << e.meldung;
    EXPECT_EQ(datei_lesen(lauf.ausgabe), viele(1023, 'K') + "\n" + viele(255, 'P') +
                                             "\nNr 4711  |\nNNNN|Well|\nDeck|Ring|\n" +
                                             viele(1023, 'F') + "\n");
}

TEST(Formular, AFileOfCarriageReturnsOnlyIsOneUnterminatedLine) {
    // Such a file is one line without a line feed: a transfer file holds no
    // part and a variables file no entry (the same forms as from empty
    // files); an attribute file gives only its first word, so the
    // definition of Benennung (line 20) is a syntax error; a template holds
    // no line at all.
    struct fall {
        int datei; // 0 transfer, 1 variables, 2 template, 4 attributes
        int nummer;
    } faelle[] = {{0, 0}, {1, 0}, {2, -101}, {4, -120}};
    for (const fall &f : faelle) {
        SCOPED_TRACE("file " + std::to_string(f.datei));
        ordner o;
        formular_aufruf lauf = formular_fixture(o);
        std::string *pfade[] = {&lauf.uebergabe, &lauf.variablen, &lauf.vorlage, &lauf.ausgabe,
                                &lauf.attribute};
        std::string original = *pfade[f.datei];
        *pfade[f.datei] = datei_schreiben(o / "cr.txt", nur_cr(datei_lesen(original)));
        ergebnis e = lauf();
        EXPECT_EQ(e.nummer, f.nummer) << e.meldung;
        std::string ausgabe = datei_lesen(lauf.ausgabe);
        if (f.nummer != 0) {
            EXPECT_EQ(ausgabe, "");
            continue;
        }
        *pfade[f.datei] = datei_schreiben(o / "leer.txt", "");
        lauf.ausgabe = o / "leer.ausgabe";
        ASSERT_EQ(lauf().nummer, 0);
        EXPECT_EQ(ausgabe, datei_lesen(lauf.ausgabe));
    }
}

// --- the example ------------------------------------------------------------

TEST(Formular, WritesTheGearUnitExample) {
    const std::string beispiele = std::string(STL_BEISPIELE) + "/";
    beispiel_lauf l;
    l.ueb = beispiele + "getriebe.ueb";
    l.var = beispiele + "getriebe.var";
    l.vorlage = beispiele + "formular.vorlage";
    l.attr = beispiele + "getriebe.attr";
    EXPECT_EQ(l(27, 1), datei_lesen(std::string(STL_TESTDATEN) + "/formular/getriebe.erwartet"));
    EXPECT_EQ(l.nummer, 0);
}

// --- allocation failures ----------------------------------------------------

TEST(Formular, EveryAllocationFailingOnceOrFromThenOnGivesMinusEightOrTheFullForm) {
    // Nothing is written before the template is in memory, so a memory
    // failure leaves an empty output; one while the variables file is read
    // ends the run as well.
    for (bool dauerhaft : {false, true}) {
        SCOPED_TRACE(dauerhaft ? "every allocation from the k-th on fails" : "the k-th fails");
        ordner o;
        formular_aufruf lauf = formular_fixture(o);
        speicher_bilanz b = jede_allokation(lauf, lauf.ausgabe, dauerhaft, "");
        EXPECT_GT(b.versucht, 10) << "the fixture should fill every list";
        std::printf("form command%s: %ld allocation failure points, %ld gave -8, %ld worked "
                    "around\n",
                    dauerhaft ? " (lasting failure)" : "", b.versucht, b.speicherfehler,
                    b.umgangen);
    }
}

TEST(Formular, OutOfMemoryWhileReadingTheVariablesFileGivesMinusEight) {
    // The lists of the run come first, then the blocks of the store that
    // the entries of the variables file fill (64 KB each, more than a
    // thousand entries of this file).
    formular_lauf probe{};
    speicher_fehler_setzen(LONG_MAX, false);
    ASSERT_TRUE(formular_lauf_anlegen(&probe));
    const long listen = speicher_zaehler();
    speicher_fehler_setzen(0, false);
    formular_lauf_freigeben(&probe);
    std::string variablen;
    for (int i = 0; i < 3000; ++i)
        variablen += "Projekt" + std::to_string(i) + " = Halle " + std::to_string(i) + "\n";
    for (long k = listen + 1; k <= listen + 2; ++k) {
        SCOPED_TRACE(k);
        beispiel_lauf l;
        datei_schreiben(l.var, variablen);
        speicher_fehler_setzen(k, false);
        std::string aus = l(5);
        bool ausgeloest = speicher_fehler_ausgeloest();
        speicher_fehler_setzen(0, false);
        EXPECT_TRUE(ausgeloest);
        EXPECT_EQ(l.nummer, -8);
        EXPECT_EQ(l.meldung, "Zu wenig Speicherplatz verf\xCFgbar");
        EXPECT_EQ(aus, "");
    }
}

} // namespace
