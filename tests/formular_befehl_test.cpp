// SPDX-License-Identifier: MIT
// formular_befehl_test.cpp - "stl formular" run as a program: the form
// written silently, an error as one line with exit status 1, numbers with
// the decimal point in any locale, the usage errors and the help.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "formular_hilfen.h"
#include "hilfen.h"

#ifdef STL_BEFEHL

namespace {

using namespace hilfen;
using namespace formular_test;

// Runs "stl formular --quiet" (no notes, the failure line without its
// cause) with the arguments (shell words) in the C.UTF-8
// locale, in the run's folder.
programm_ergebnis formular(const beispiel_lauf &l, const std::string &argumente) {
    return programm_starten(l.ort.pfad, "formular --quiet " + argumente);
}

// The five paths of the run as shell words, then rest.
std::string argumente(const beispiel_lauf &l, const std::string &rest) {
    return wort(l.ueb) + " " + wort(l.var) + " " + wort(l.vorlage) + " " + wort(l.aus) + " " +
           wort(l.attr) + " " + rest;
}

TEST(FormularBefehl, WritesTheFormSilently) {
    beispiel_lauf l;
    programm_ergebnis p = formular(l, argumente(l, "';' 5 0"));
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.ausgabe, "");
    EXPECT_EQ(p.fehler, "");
    EXPECT_EQ(datei_lesen(l.aus), SEITE1 + FF + SEITE2 + FF + SEITE3);
}

TEST(FormularBefehl, ReportsAnErrorAsOneLineWithExitStatusOne) {
    beispiel_lauf l;
    l.var = l.pfad("fehlt.var");
    programm_ergebnis p = formular(l, argumente(l, "';' 5 0"));
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.fehler, "stl: -10: Kann Datei " + l.var +
                            " nicht zum Lesen er\xC3\xB6"
                            "ffnen\n");
    EXPECT_FALSE(gibt_es(l.aus));
}

// Builds a German locale (decimal comma) into the run's folder; false when
// localedef cannot.
bool deutsch_bauen(const beispiel_lauf &l) {
    std::string bauen =
        "localedef -i de_DE -f UTF-8 " + wort(l.pfad("de_DE.UTF-8")) + " >/dev/null 2>&1";
    return std::system(bauen.c_str()) == 0 && gibt_es(l.pfad("de_DE.UTF-8/LC_NUMERIC"));
}

// The status of "stl formular ARGUMENTE" in that German locale.
int deutsch_formular(const beispiel_lauf &l, const std::string &argumente) {
    std::string befehl = "LOCPATH=" + wort(l.ort.pfad) + " LC_ALL=de_DE.UTF-8 " + wort(STL_BEFEHL) +
                         " formular " + argumente;
    return std::system(befehl.c_str());
}

TEST(FormularBefehl, WritesNumbersWithTheDecimalPointInAnyLocale) {
    // A German locale, built into the run's directory, has a decimal comma.
    beispiel_lauf l;
    if (!deutsch_bauen(l)) GTEST_SKIP() << "localedef cannot build de_DE.UTF-8";
    ASSERT_EQ(deutsch_formular(l, argumente(l, "';' 5 0")), 0);
    EXPECT_EQ(datei_lesen(l.aus), SEITE1 + FF + SEITE2 + FF + SEITE3);
}

// The example's page with commas for the points of its sums (the lines of
// the header and footer that hold them).
std::string mit_komma(std::string seite) {
    for (const char *anfang : {"Uebertrag", "Seite  "}) {
        std::size_t von = seite.find(anfang);
        std::size_t bis = seite.find('\n', von);
        for (std::size_t i = von; i < bis; ++i)
            if (seite[i] == '.') seite[i] = ',';
    }
    return seite;
}

TEST(FormularBefehl, WritesSumsWithADecimalCommaInTheDecimalCommaModeInAnyLocale) {
    beispiel_lauf l;
    const std::string komma = mit_komma(SEITE1) + FF + mit_komma(SEITE2) + FF + mit_komma(SEITE3);
    // By the option, and by the template's line in the C locale.
    programm_ergebnis p = formular(l, "--dezimalkomma " + argumente(l, "';' 5 0"));
    EXPECT_EQ(p.status, 0) << p.fehler;
    EXPECT_EQ(datei_lesen(l.aus), komma);
    datei_schreiben(l.vorlage, "STUECKLISTE DEZIMALKOMMA\n" + datei_lesen(l.vorlage));
    p = formular(l, argumente(l, "';' 5 0"));
    EXPECT_EQ(p.status, 0) << p.fehler;
    EXPECT_EQ(datei_lesen(l.aus), komma);
    // The same in a German locale.
    if (!deutsch_bauen(l)) GTEST_SKIP() << "localedef cannot build de_DE.UTF-8";
    ASSERT_EQ(deutsch_formular(l, argumente(l, "';' 5 0")), 0);
    EXPECT_EQ(datei_lesen(l.aus), komma);
}

TEST(FormularBefehl, UsageErrorsExitWithTwo) {
    beispiel_lauf l;
    const std::string faelle[] = {
        "",
        argumente(l, "';' 5"),
        argumente(l, "';' 5 0 mehr"),
        argumente(l, "'' 5 0"),
        argumente(l, "';' fuenf 0"),
        argumente(l, "';' 1.5 0"),
        argumente(l, "';' '' 0"),
        argumente(l, "';' ' 5' 0"),
        argumente(l, "';' 5x 0"),
        argumente(l, "';' 99999999999 0"),
        argumente(l, "';' 5 ja"),
        argumente(l, "';' 5 0x1"),
        argumente(l, "';' -3 0"),
        argumente(l, "';' -2147483648 0"),
        argumente(l, "';' Alle 0"),
    };
    for (const std::string &a : faelle) {
        SCOPED_TRACE(a);
        programm_ergebnis p = formular(l, a);
        EXPECT_EQ(p.status, 2);
        EXPECT_NE(p.fehler.find("usage: stl formular TRANSFER VARIABLES TEMPLATE OUTPUT "
                                "ATTRIBUTES SEPARATOR PART_COUNT SUPPRESS\n"),
                  std::string::npos);
        EXPECT_FALSE(gibt_es(l.aus));
    }
    // Signs are decimal integers too; a negative SUPPRESS is an argument,
    // not an option.
    EXPECT_EQ(formular(l, argumente(l, "';' +3 -1")).status, 0);
    EXPECT_EQ(formular(l, argumente(l, "';' -0 +1")).status, 0);
}

TEST(FormularBefehl, SeitenCountsThePagesAlsoOfAPipeAndNotesOnce) {
    beispiel_lauf l;
    std::string vorlage = VORLAGE;
    vorlage.replace(vorlage.find("$3=SUMME"), 0, "$5=SEITEN,Seiten,1,%.0f\n");
    vorlage.replace(vorlage.find("Seite $2\n"), 9, "Seite $2 von $5\n");
    datei_schreiben(l.vorlage, vorlage);
    // Part c's name is cut to its field: one note, not one per pass.
    std::string teile = TRANSFER;
    teile.replace(teile.find("Schraube"), 8, "Schraubenbolzen");
    datei_schreiben(l.ueb, teile);
    std::string rest =
        wort(l.var) + " " + wort(l.vorlage) + " " + wort(l.aus) + " " + wort(l.attr) + " ';' 5 0";
    // The file, standard input from the file, and a pipe (kept in a file).
    const std::string arten[] = {wort(l.ueb) + " " + rest, "- " + rest + " < " + wort(l.ueb), ""};
    for (const std::string &art : arten) {
        programm_ergebnis p = art.empty() ? programm_starten(l.ort.pfad, "formular - " + rest,
                                                             "C.UTF-8", "cat " + wort(l.ueb) + " |")
                                          : programm_starten(l.ort.pfad, "formular " + art);
        ASSERT_EQ(p.status, 0) << art << ": " << p.fehler;
        std::string form = datei_lesen(l.aus);
        for (const char *blatt : {"Seite 1  von 3 \n", "Seite 2  von 3 \n", "Seite 3  von 3 \n"})
            EXPECT_NE(form.find(blatt), std::string::npos) << art << ": " << form;
        std::size_t erste = p.fehler.find("gekuerzt");
        EXPECT_NE(erste, std::string::npos) << p.fehler;
        EXPECT_EQ(p.fehler.find("gekuerzt", erste + 1), std::string::npos) << p.fehler;
    }
    // An empty pipe: one page of one.
    programm_ergebnis leer =
        programm_starten(l.ort.pfad, "formular - " + rest, "C.UTF-8", "printf '' |");
    EXPECT_EQ(leer.status, 0) << leer.fehler;
    EXPECT_EQ(datei_lesen(l.aus).substr(0, 26), "Halle 3   Seite 1  von 1 \n");
}

TEST(FormularBefehl, TheHelpExplainsTheInputs) {
    beispiel_lauf l;
    programm_ergebnis p = formular(l, "--help");
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.fehler, "");
    for (const char *stichwort : {"usage: stl formular", "STUECKLISTE ANZAHL/SEITE", "MACRO",
                                  "TEILSUMME", "$N", "Projekt = "})
        EXPECT_NE(p.ausgabe.find(stichwort), std::string::npos) << stichwort;
}

} // namespace

#endif
