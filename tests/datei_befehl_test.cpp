// SPDX-License-Identifier: MIT
// datei_befehl_test.cpp - "stl datei" run as a program: the exit code, the
// stderr line and the whole output file for success and for template
// errors, messages in the locale's charset, the usage errors, the separator
// argument, the help and the version. The program's reports of files that
// cannot be opened or written are in dateien_test.cpp.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "datei/stueckliste.h"
#include "hilfen.h"

#ifdef STL_BEFEHL

namespace {

using namespace hilfen;

// Runs the built program through a datei_programm and compares its results with literal texts or
// stored expected files. A test places its own input files under l.pfad, or takes the fixtures
// from DATEI_DATEN, then calls l.datei with the paths or l.starten with a raw argument string. The
// exit status, stderr and stdout of that run are then read from status, fehler and ausgabe, so
// they must be checked before the same object starts another run. The template test also calls
// stueckliste_erzeugen directly, to see output that the program does not keep. The tests are built
// only when STL_BEFEHL is defined.
TEST(DateiBefehl, WritesTheExampleSilently) {
    datei_programm l;
    l.datei(DATEI_DATEN + "beispiel.ueb", DATEI_DATEN + "beispiel.vorlage", l.pfad("liste.txt"),
            DATEI_DATEN + "beispiel.attr");
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.fehler, "");
    EXPECT_EQ(l.ausgabe, "");
    EXPECT_EQ(datei_lesen(l.pfad("liste.txt")), datei_lesen(DATEI_DATEN + "beispiel.erwartet"));
}

TEST(DateiBefehl, WritesTheGearUnitExample) {
    const std::string beispiele = std::string(STL_BEISPIELE) + "/";
    datei_programm l;
    l.datei(beispiele + "getriebe.ueb", beispiele + "stueckliste.vorlage", l.pfad("liste.txt"),
            beispiele + "getriebe.attr");
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.fehler, "");
    // The inputs are the examples themselves but the expected list is test data, so a change to
    // the gear unit files or their template needs a matching change in getriebe.erwartet.
    EXPECT_EQ(datei_lesen(l.pfad("liste.txt")), datei_lesen(DATEI_DATEN + "getriebe.erwartet"));
}

TEST(DateiBefehl, AnExistingOutputFileIsEmptiedAndAnEmptyTransferGivesTheHeader) {
    datei_programm l;
    datei_schreiben(l.pfad("leer.ueb"), "");
    // The old content is far longer than the 73 bytes expected below, so any of it left behind
    // would show up after the header.
    datei_schreiben(l.pfad("liste.txt"), std::string(5000, 'a'));
    l.datei(l.pfad("leer.ueb"), DATEI_DATEN + "beispiel.vorlage", l.pfad("liste.txt"),
            DATEI_DATEN + "beispiel.attr");
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.fehler, "");
    EXPECT_EQ(datei_lesen(l.pfad("liste.txt")),
              "Stueckliste Beispiel\nPos.|Menge |Benennung   |\n----+------+------------+\n");
}

// A case of the template: its text, the error number and message, and
// what the library writes into the output before the error (the command
// then removes that file: a failed run leaves no new output).
struct vorlage_fall {
    const char *name;
    std::string vorlage;
    int nummer;
    std::string meldung; // %s stands for the template's path
    std::string ausgabe;
};

TEST(DateiBefehl, TemplateErrorsLeaveTheirOutput) {
    const vorlage_fall faelle[] = {
        {"no header marker", "Vorlage STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n", -5,
         "Kennung fuer Kopfzeile in Datei %s nicht gefunden", ""},
        {"no line-template marker", "x\nSTUECKLISTE KOPF\n  eins  \n\nzwei\n", -6,
         "Kennung fuer Zeile in Datei %s nicht gefunden", "eins\n\nzwei\n"},
        {"no placeholder marker", "STUECKLISTE KOPF\nKopf\nSTUECKLISTE ZEILE\n#1\n", -7,
         "Kennung fuer Platzhalter in Datei %s nicht gefunden", "Kopf\n"},
        {"syntax error in line 12",
         "1\n2\n3\nSTUECKLISTE KOPF\nKopf\nSTUECKLISTE ZEILE\n#1 #2\n\nSTUECKLISTE PLATZHALTER\n"
         "#1=#T,1\n\n#2=Preis,1\n",
         -112, "Syntaxfehler in Zeile 12 in %s", "Kopf\n"},
        {"placeholder named twice", "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1\n#1\n", -104,
         "Syntaxfehler in Zeile 4 in %s", ""},
    };
    for (const vorlage_fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        datei_programm l;
        datei_schreiben(l.pfad("t.vorlage"), fall.vorlage);
        l.datei(DATEI_DATEN + "beispiel.ueb", l.pfad("t.vorlage"), l.pfad("liste.txt"),
                DATEI_DATEN + "beispiel.attr");
        EXPECT_EQ(l.status, 1);
        const std::string zeile = gefuellt(fall.meldung, l.pfad("t.vorlage"));
        // An error in a template line names the line as editors read it.
        if (fall.nummer < -100)
            EXPECT_EQ(l.fehler, "stl: " + l.pfad("t.vorlage") + ":" +
                                    std::to_string(-100 - fall.nummer) + ": error: " + zeile +
                                    " (" + std::to_string(fall.nummer) + ")\n");
        else
            EXPECT_EQ(l.fehler, "stl: " + std::to_string(fall.nummer) + ": " + zeile + "\n");
        EXPECT_FALSE(gibt_es(l.pfad("liste.txt")));
        char meldung[1024];
        EXPECT_EQ(stueckliste_erzeugen((DATEI_DATEN + "beispiel.ueb").c_str(),
                                       l.pfad("t.vorlage").c_str(), l.pfad("bib.txt").c_str(),
                                       (DATEI_DATEN + "beispiel.attr").c_str(), ';', meldung),
                  fall.nummer);
        EXPECT_EQ(datei_lesen(l.pfad("bib.txt")), fall.ausgabe);
    }
}

// The message's own o-umlaut and the path's u-umlaut (given as the locale's
// bytes) show right in UTF-8 and in 8-bit locales, transliterated in C. The
// 8-bit locales are made at configure time; missing ones are skipped.
TEST(DateiBefehl, ShowsMessagesInTheLocalesCharset) {
    struct fall {
        const char *gebiet;
        // The 8-bit literals below are split after \xFC and \xF6 because a hex escape takes in
        // every hex digit that follows, and "c" and "f" are hex digits.
        std::string pfad;    // the argument's bytes
        // Without the "stl: -1: " in front and the newline at the end, which the check adds.
        std::string meldung; // stderr
    } faelle[] = {
        {"C.UTF-8", "St" + UE_UTF8 + "ckliste/fehlt.ueb",
         "Kann Datei St" + UE_UTF8 + "ckliste/fehlt.ueb nicht zum Lesen er" + OE_UTF8 + "ffnen"},
        {"C", "fehlt.ueb", "Kann Datei fehlt.ueb nicht zum Lesen eroeffnen"},
        {"C", "St" + UE_UTF8 + "ckliste/fehlt.ueb",
         "Kann Datei Stueckliste/fehlt.ueb nicht zum Lesen eroeffnen"},
        {"de_DE.ISO-8859-1",
         "St\xFC"
         "ckliste/fehlt.ueb",
         "Kann Datei St\xFC"
         "ckliste/fehlt.ueb nicht zum Lesen er\xF6"
         "ffnen"},
        {"de_DE.ISO-8859-15",
         "St\xFC"
         "ckliste/\xA4.ueb",
         "Kann Datei St\xFC"
         "ckliste/\xA4.ueb nicht zum Lesen er\xF6"
         "ffnen"},
    };
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.gebiet);
        if (std::string(f.gebiet).find("ISO") != std::string::npos &&
            !gibt_es(std::string(STL_GEBIETSSCHEMATA) + "/" + f.gebiet)) {
            // The test still passes after a skip, so this line is the only sign that a locale was
            // not tried.
            std::printf("skipped %s: localedef could not make it at configure time\n", f.gebiet);
            continue;
        }
        datei_programm l;
        // The transfer file is opened first and its failure gives -1, so v, a and t need not
        // exist.
        l.starten("datei --quiet " + wort(f.pfad) + " v a t ';'", f.gebiet);
        EXPECT_EQ(l.fehler, "stl: -1: " + f.meldung + "\n");
    }
}

TEST(DateiBefehl, UsageErrorsCreateNothing) {
    // One byte more than the longest argument allowed.
    const std::string lang(1024, 'x');
    const std::pair<const char *, std::string> faelle[] = {
        {"four arguments", "datei a b liste.txt d"},
        {"six arguments", "datei a b liste.txt d ';' f"},
        {"empty separator", "datei a b liste.txt d ''"},
        {"argument over 1023 bytes", "datei a b liste.txt " + lang + " ';'"},
        {"no command", ""},
        {"unknown command", "liste a b liste.txt d ';'"},
    };
    for (const auto &[name, argumente] : faelle) {
        SCOPED_TRACE(name);
        datei_programm l;
        l.starten(argumente);
        // Status 2 sets a usage error apart from a failed run, which ends with 1.
        EXPECT_EQ(l.status, 2);
        // Searching backwards from position 0 can match only at the start, so this checks the
        // prefix.
        EXPECT_EQ(l.fehler.rfind("stl: ", 0), 0u) << l.fehler;
        EXPECT_NE(l.fehler.find("\nusage: stl "), std::string::npos) << l.fehler;
        EXPECT_FALSE(gibt_es(l.pfad("liste.txt")));
    }
}

TEST(DateiBefehl, OnlyTheFirstByteOfTheSeparatorCounts) {
    datei_programm l;
    // The attribute line is divided by "|" alone, so Benennung is found only if the first byte of
    // "|;" is the separator.
    datei_schreiben(l.pfad("t.ueb"), "Welle\n2\n-1\n|St37|Antriebswelle|1.5\n");
    l.datei(l.pfad("t.ueb"), DATEI_DATEN + "beispiel.vorlage", l.pfad("liste.txt"),
            DATEI_DATEN + "beispiel.attr", "|;");
    EXPECT_EQ(l.status, 0);
    std::string liste = datei_lesen(l.pfad("liste.txt"));
    // The position -1 is shown as blanks, the quantity is set right in 6 columns, and the 13
    // letters of "Antriebswelle" are cut to 12.
    EXPECT_NE(liste.find("    |     2|Antriebswell|\n"), std::string::npos) << liste;
}

TEST(DateiBefehl, ShowsTheHelpAndTheVersion) {
    datei_programm l;
    l.starten("--version");
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.ausgabe, "stl 1.0.0\n");
    l.starten("--help");
    EXPECT_EQ(l.status, 0);
    EXPECT_NE(l.ausgabe.find("datei"), std::string::npos);
    EXPECT_NE(l.ausgabe.find("formular"), std::string::npos);
    l.starten("datei --help");
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.fehler, "");
    // The loop variable hides the helper function wort, which cannot be called inside this loop.
    for (const char *wort : {"STUECKLISTE KOPF", "STUECKLISTE ZEILE", "STUECKLISTE PLATZHALTER",
                             "STUECKLISTE ENDE", "#3=Benennung,-1"})
        EXPECT_NE(l.ausgabe.find(wort), std::string::npos) << wort;
}

} // namespace

#endif
