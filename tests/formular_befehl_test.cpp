// formular_befehl_test.cpp - the form command end to end: whole forms of
// several pages with sums in header and footer, the end of the page loop,
// every error number with its message and output, and "stl formular" run
// as a program.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "datei_hilfen.h"
#include "formular/formular.h"
#include "dml/speicher.h"

namespace {

using datei_test::datei_lesen;
using datei_test::datei_schreiben;
using datei_test::gibt_es;

const std::string OE = "\xCE"; // o-umlaut in Roman-8

const std::string ATTRIBUTE = "Benennung\nGewicht\n";
const std::string VARIABLEN = "Projekt = Halle 3\n";
const std::string VORLAGE = "Formular mit zwei Teilen je Seite\n"
                            "STUECKLISTE ANZAHL/SEITE\n"
                            "2\n"
                            "STUECKLISTE VARIABLEN\n"
                            "$1=MACRO,Projekt,1,%s\n"
                            "$2=SEITE,Seite,1,%.0f\n"
                            "$3=SUMME,Gewicht,Anzahl,1,%6.1f\n"
                            "$4=TEILSUMME,Gewicht,Anzahl,1,%6.1f\n"
                            "STUECKLISTE KOPF\n"
                            "$1        Seite $2\n"
                            "Uebertrag $3     Vorseite $4     \n"
                            "STUECKLISTE ZEILE\n"
                            "#1 |#2      |#3    |\n"
                            "STUECKLISTE PLATZHALTER\n"
                            "#1=#A,1\n"
                            "#2=Benennung,-1\n"
                            "#3=Gewicht,1\n"
                            "STUECKLISTE ENDE\n"
                            "Seite $4     Summe $3     \n";
const std::string TRANSFER = "a\n2\n1\n;Welle;1.5\n"
                             "b\n1\n2\n;Deckel;0.5\n"
                             "c\n4\n3\n;Schraube;0.25\n"
                             "d\n1\n4\n;Ring;\n"
                             "e\n3\n5\n;Stift;2\n";

const std::string SEITE1 = "Halle 3   Seite 1 \n"
                           "Uebertrag    0.0 Vorseite    0.0 \n"
                           "  2|Welle   |   1.5|\n"
                           "  1|Deckel  |   0.5|\n"
                           "Seite    3.5 Summe    3.5 \n";
const std::string SEITE2 = "Halle 3   Seite 2 \n"
                           "Uebertrag    3.5 Vorseite    3.5 \n"
                           "  4|Schraube|  0.25|\n"
                           "  1|Ring    |      |\n"
                           "Seite    1.0 Summe    4.5 \n";
const std::string SEITE3 = "Halle 3   Seite 3 \n"
                           "Uebertrag    4.5 Vorseite    1.0 \n"
                           "  3|Stift   |     2|\n"
                           "\n"
                           "Seite    6.0 Summe   10.5 \n";
const std::string FF = "\f\n";

// The files of one run in a fresh directory, with the fixture above.
struct lauf {
    std::string ordner = datei_test::arbeitsordner();
    std::string ueb = pfad("teile.ueb"), var = pfad("formular.var"),
                vorlage = pfad("formular.vorlage"), aus = pfad("formular.txt"),
                attr = pfad("teile.attr");
    int nummer = 0;
    std::string meldung;

    lauf() {
        datei_schreiben(ueb, TRANSFER);
        datei_schreiben(var, VARIABLEN);
        datei_schreiben(vorlage, VORLAGE);
        datei_schreiben(attr, ATTRIBUTE);
    }
    ~lauf() { datei_test::ordner_loeschen(ordner); }
    std::string pfad(const std::string &name) const { return ordner + "/" + name; }
    // Runs the command; returns the output file.
    std::string operator()(int teile, int unterdruecken = 0) {
        char puffer[1024];
        nummer = formular_erzeugen(ueb.c_str(), var.c_str(), vorlage.c_str(), aus.c_str(),
                                   attr.c_str(), ';', teile, unterdruecken, puffer);
        meldung = puffer;
        // Only files of the run's directory are read back (not /dev/full).
        return aus.compare(0, ordner.size(), ordner) == 0 ? datei_lesen(aus) : std::string();
    }
};

TEST(FormularBefehl, PagesWithSumsInHeaderAndFooter) {
    lauf l;
    EXPECT_EQ(l(5), SEITE1 + FF + SEITE2 + FF + SEITE3);
    EXPECT_EQ(l.nummer, 0);
    EXPECT_EQ(l.meldung, "");
}

TEST(FormularBefehl, ThePageLoopEndsWithTheCountOrTheParts) {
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
        lauf l;
        datei_schreiben(l.ueb, f.transfer);
        EXPECT_EQ(l(f.teile), f.soll);
        EXPECT_EQ(l.nummer, 0);
    }
}

TEST(FormularBefehl, SuppressFlag) {
    lauf l;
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

TEST(FormularBefehl, ErrorNumbersAndMessages) {
    const std::string lesen = "Kann Datei %s nicht zum Lesen er" + OE + "ffnen";
    struct fall {
        const char *name;
        char datei;          // the file replaced: u v k d a, or 0
        std::string pfad;    // its path; "@" stands for the run's directory
        std::string vorlage; // the template, when not the fixture's
        int nummer;
        std::string meldung; // %s stands for the path named
        const char *ausgabe; // the output left behind; NULL: no file
    };
    const fall faelle[] = {
        {"missing transfer file", 'u', "@/fehlt.ueb", "", -1, lesen, nullptr},
        {"missing variables file", 'v', "@/fehlt.var", "", -10, lesen, nullptr},
        {"variables file is a directory", 'v', "@", "", -10, lesen, nullptr},
        {"missing template", 'k', "@/fehlt.vorlage", "", -2, lesen, nullptr},
        {"output in a missing directory", 'd', "@/fehlt/f.txt", "", -3,
         "Kann Datei %s nicht zum Schreiben er" + OE + "ffnen", nullptr},
        {"missing attribute file", 'a', "@/fehlt.attr", "", -4, lesen, ""},
        {"full disk", 'd', "/dev/full", "", -9, "Fehler beim Schreiben in Datei %s", nullptr},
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
        // A file that opens but cannot be read: its open error, not the
        // missing marker or syntax error that its empty look would give.
        {"template unreadable", 'k', "/proc/self/mem", "", -2, lesen, ""},
        {"attribute file unreadable", 'a', "/proc/self/mem", "", -4, lesen, ""},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.name);
        if (f.pfad[0] == '/' && !gibt_es(f.pfad)) continue;
        lauf l;
        std::string pfad = f.pfad;
        if (!pfad.empty() && pfad[0] == '@') pfad.replace(0, 1, l.ordner);
        std::string *ziel = f.datei == 'u'   ? &l.ueb
                            : f.datei == 'v' ? &l.var
                            : f.datei == 'k' ? &l.vorlage
                            : f.datei == 'd' ? &l.aus
                            : f.datei == 'a' ? &l.attr
                                             : nullptr;
        if (ziel != nullptr) *ziel = pfad;
        if (!f.vorlage.empty()) datei_schreiben(l.vorlage, f.vorlage);
        std::string genannt = ziel != nullptr ? pfad : l.vorlage;
        l(5);
        EXPECT_EQ(l.nummer, f.nummer);
        std::string meldung = f.meldung;
        std::size_t stelle = meldung.find("%s");
        if (stelle != std::string::npos) meldung.replace(stelle, 2, genannt);
        EXPECT_EQ(l.meldung, meldung);
        if (f.datei == 'd') continue;
        EXPECT_EQ(gibt_es(l.pfad("formular.txt")), f.ausgabe != nullptr);
        if (f.ausgabe != nullptr) {
            EXPECT_EQ(datei_lesen(l.pfad("formular.txt")), f.ausgabe);
        }
    }
}

TEST(FormularBefehl, OutOfMemoryWhileReadingTheVariablesFileGivesMinusEight) {
    // The six lists of the run come first, then a record and a list node
    // per line of the variables file.
    for (long k = 7; k <= 10; ++k) {
        SCOPED_TRACE(k);
        lauf l;
        datei_schreiben(l.var, "Projekt = Halle 3\nZeichnung = 4711\n");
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

TEST(FormularBefehl, WritesTheGearUnitExample) {
    const std::string beispiele = std::string(STL_BEISPIELE) + "/";
    lauf l;
    l.ueb = beispiele + "getriebe.ueb";
    l.var = beispiele + "getriebe.var";
    l.vorlage = beispiele + "formular.vorlage";
    l.attr = beispiele + "getriebe.attr";
    EXPECT_EQ(l(27, 1), datei_lesen(std::string(STL_TESTDATEN) + "/formular/getriebe.erwartet"));
    EXPECT_EQ(l.nummer, 0);
}

#ifdef STL_BEFEHL

// A shell word for text.
std::string wort(const std::string &text) {
    std::string ergebnis = "'";
    for (char z : text)
        ergebnis += z == '\'' ? std::string("'\\''") : std::string(1, z);
    return ergebnis + "'";
}

// Runs "stl formular --quiet" (no notes, the failure line without its
// cause) with the arguments (shell words) in the C.UTF-8 locale; the exit
// status, stdout and stderr.
struct programm {
    int status = -1;
    std::string ausgabe, fehler;
};
programm formular(const lauf &l, const std::string &argumente) {
    std::string befehl = "LC_ALL=C.UTF-8 " + wort(STL_BEFEHL) + " formular --quiet " + argumente + " >" +
                         wort(l.pfad(".out")) + " 2>" + wort(l.pfad(".err"));
    int roh = std::system(befehl.c_str());
    return {WIFEXITED(roh) ? WEXITSTATUS(roh) : -1, datei_lesen(l.pfad(".out")),
            datei_lesen(l.pfad(".err"))};
}

std::string argumente(const lauf &l, const std::string &rest) {
    return wort(l.ueb) + " " + wort(l.var) + " " + wort(l.vorlage) + " " + wort(l.aus) + " " +
           wort(l.attr) + " " + rest;
}

TEST(FormularProgramm, WritesTheFormSilently) {
    lauf l;
    programm p = formular(l, argumente(l, "';' 5 0"));
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.ausgabe, "");
    EXPECT_EQ(p.fehler, "");
    EXPECT_EQ(datei_lesen(l.aus), SEITE1 + FF + SEITE2 + FF + SEITE3);
}

TEST(FormularProgramm, ErrorsAreOneLineWithExitStatusOne) {
    lauf l;
    l.var = l.pfad("fehlt.var");
    programm p = formular(l, argumente(l, "';' 5 0"));
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.fehler, "stl: -10: Kann Datei " + l.var +
                            " nicht zum Lesen er\xC3\xB6"
                            "ffnen\n");
    EXPECT_FALSE(gibt_es(l.aus));
}

TEST(FormularProgramm, NumbersUseTheDecimalPointInAnyLocale) {
    // A German locale, built into the run's directory, has a decimal comma.
    lauf l;
    std::string bauen =
        "localedef -i de_DE -f UTF-8 " + wort(l.pfad("de_DE.UTF-8")) + " >/dev/null 2>&1";
    if (std::system(bauen.c_str()) != 0 || !gibt_es(l.pfad("de_DE.UTF-8/LC_NUMERIC")))
        GTEST_SKIP() << "localedef cannot build de_DE.UTF-8";
    std::string befehl = "LOCPATH=" + wort(l.ordner) + " LC_ALL=de_DE.UTF-8 " + wort(STL_BEFEHL) +
                         " formular " + argumente(l, "';' 5 0");
    ASSERT_EQ(std::system(befehl.c_str()), 0);
    EXPECT_EQ(datei_lesen(l.aus), SEITE1 + FF + SEITE2 + FF + SEITE3);
}

TEST(FormularProgramm, UsageErrorsExitWithTwo) {
    lauf l;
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
    };
    for (const std::string &a : faelle) {
        SCOPED_TRACE(a);
        programm p = formular(l, a);
        EXPECT_EQ(p.status, 2);
        EXPECT_NE(p.fehler.find("usage: stl formular TRANSFER VARIABLES TEMPLATE OUTPUT "
                                "ATTRIBUTES SEPARATOR PART_COUNT SUPPRESS\n"),
                  std::string::npos);
        EXPECT_FALSE(gibt_es(l.aus));
    }
    // Signs are decimal integers too.
    EXPECT_EQ(formular(l, argumente(l, "';' -3 +1")).status, 0);
}

TEST(FormularProgramm, HelpExplainsTheInputs) {
    lauf l;
    programm p = formular(l, "--help");
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.fehler, "");
    for (const char *stichwort : {"usage: stl formular", "STUECKLISTE ANZAHL/SEITE", "MACRO",
                                  "TEILSUMME", "$N", "Projekt = "})
        EXPECT_NE(p.ausgabe.find(stichwort), std::string::npos) << stichwort;
}

#endif

} // namespace
