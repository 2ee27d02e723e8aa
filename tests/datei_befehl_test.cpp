// datei_befehl_test.cpp - the "stl datei" command run as a program: the
// exit code, the stderr line and the whole output file for success, every
// error number and the usage errors.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "datei/stueckliste.h"
#include "datei_hilfen.h"

#ifdef STL_BEFEHL

namespace {

using datei_test::datei_lesen;
using datei_test::datei_schreiben;
using datei_test::gibt_es;

const std::string DATEN = std::string(STL_TESTDATEN) + "/datei/";
const std::string OE = "\xC3\xB6"; // o-umlaut in UTF-8
const std::string UE = "\xC3\xBC"; // u-umlaut in UTF-8

// A shell word for text.
std::string wort(const std::string &text) {
    std::string ergebnis = "'";
    for (char z : text)
        ergebnis += z == '\'' ? std::string("'\\''") : std::string(1, z);
    return ergebnis + "'";
}

// One run of the stl command in a fresh directory.
struct lauf {
    std::string ordner = datei_test::arbeitsordner();
    int status = -1;
    std::string fehler;  // stderr
    std::string ausgabe; // stdout
    ~lauf() { datei_test::ordner_loeschen(ordner); }

    std::string pfad(const std::string &name) const { return ordner + "/" + name; }

    // Runs "stl ARGUMENTE" (shell words) in locale gebiet.
    void starten(const std::string &argumente, const std::string &gebiet = "C.UTF-8") {
        std::string befehl = "cd " + wort(ordner) + " && LC_ALL=" + gebiet + " " +
                             wort(STL_BEFEHL) + " " + argumente + " >" + wort(pfad(".out")) +
                             " 2>" + wort(pfad(".err"));
        int roh = std::system(befehl.c_str());
        status = WIFEXITED(roh) ? WEXITSTATUS(roh) : -1;
        fehler = datei_lesen(pfad(".err"));
        ausgabe = datei_lesen(pfad(".out"));
    }
    // Runs "stl datei --quiet" (no notes, the failure line without its
    // cause) with the five arguments.
    void datei(const std::string &ueb, const std::string &vorlage, const std::string &aus,
               const std::string &attr, const std::string &trenner = ";") {
        starten("datei --quiet " + wort(ueb) + " " + wort(vorlage) + " " + wort(aus) + " " + wort(attr) +
                " " + wort(trenner));
    }
};

TEST(DateiBefehl, WritesTheExampleSilently) {
    lauf l;
    l.datei(DATEN + "beispiel.ueb", DATEN + "beispiel.vorlage", l.pfad("liste.txt"),
            DATEN + "beispiel.attr");
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.fehler, "");
    EXPECT_EQ(l.ausgabe, "");
    EXPECT_EQ(datei_lesen(l.pfad("liste.txt")), datei_lesen(DATEN + "beispiel.erwartet"));
}

TEST(DateiBefehl, WritesTheGearUnitExample) {
    const std::string beispiele = std::string(STL_BEISPIELE) + "/";
    lauf l;
    l.datei(beispiele + "getriebe.ueb", beispiele + "stueckliste.vorlage", l.pfad("liste.txt"),
            beispiele + "getriebe.attr");
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.fehler, "");
    EXPECT_EQ(datei_lesen(l.pfad("liste.txt")), datei_lesen(DATEN + "getriebe.erwartet"));
}

TEST(DateiBefehl, AnExistingOutputFileIsEmptiedAndAnEmptyTransferGivesTheHeader) {
    lauf l;
    datei_schreiben(l.pfad("leer.ueb"), "");
    datei_schreiben(l.pfad("liste.txt"), std::string(5000, 'a'));
    l.datei(l.pfad("leer.ueb"), DATEN + "beispiel.vorlage", l.pfad("liste.txt"),
            DATEN + "beispiel.attr");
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

std::string fuellen(std::string muster, const std::string &pfad) {
    std::size_t stelle = muster.find("%s");
    if (stelle != std::string::npos) muster.replace(stelle, 2, pfad);
    return muster;
}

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
        lauf l;
        datei_schreiben(l.pfad("t.vorlage"), fall.vorlage);
        l.datei(DATEN + "beispiel.ueb", l.pfad("t.vorlage"), l.pfad("liste.txt"),
                DATEN + "beispiel.attr");
        EXPECT_EQ(l.status, 1);
        EXPECT_EQ(l.fehler, "stl: " + std::to_string(fall.nummer) + ": " +
                                fuellen(fall.meldung, l.pfad("t.vorlage")) + "\n");
        EXPECT_FALSE(gibt_es(l.pfad("liste.txt")));
        char meldung[1024];
        EXPECT_EQ(stueckliste_erzeugen((DATEN + "beispiel.ueb").c_str(),
                                       l.pfad("t.vorlage").c_str(), l.pfad("bib.txt").c_str(),
                                       (DATEN + "beispiel.attr").c_str(), ';', meldung),
                  fall.nummer);
        EXPECT_EQ(datei_lesen(l.pfad("bib.txt")), fall.ausgabe);
    }
}

TEST(DateiBefehl, FilesThatCannotBeOpened) {
    const std::string lesen = " nicht zum Lesen er" + OE + "ffnen\n";
    const std::string ueb = DATEN + "beispiel.ueb";
    const std::string vorlage = DATEN + "beispiel.vorlage";
    const std::string attr = DATEN + "beispiel.attr";
    struct fall {
        const char *name;
        std::string ueb, vorlage, aus, attr; // "@" stands for the run's directory
        int nummer;
        std::string genannt; // the path in the message
        bool ausgabe_da;     // the library leaves the output file (empty); the command does not
    };
    const fall faelle[] = {
        {"missing transfer file", "@/fehlt.ueb", vorlage, "@/liste.txt", attr, -1, "@/fehlt.ueb",
         false},
        {"transfer file is a directory", "@", vorlage, "@/liste.txt", attr, -1, "@", false},
        {"missing template", ueb, "@/fehlt.vorlage", "@/liste.txt", attr, -2, "@/fehlt.vorlage",
         false},
        {"template is a directory", ueb, "@", "@/liste.txt", attr, -2, "@", false},
        {"output in a missing directory", ueb, vorlage, "@/fehlt/liste.txt", attr, -3,
         "@/fehlt/liste.txt", false},
        {"output is a directory", ueb, vorlage, "@", attr, -3, "@", false},
        {"missing attribute file", ueb, vorlage, "@/liste.txt", "@/fehlt.attr", -4, "@/fehlt.attr",
         true},
        {"attribute file is a directory", ueb, vorlage, "@/liste.txt", "@", -4, "@", true},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.name);
        lauf l;
        auto ort = [&](std::string text) {
            if (!text.empty() && text[0] == '@') text.replace(0, 1, l.ordner);
            return text;
        };
        l.datei(ort(f.ueb), ort(f.vorlage), ort(f.aus), ort(f.attr));
        EXPECT_EQ(l.status, 1);
        std::string art = f.nummer == -3 ? " nicht zum Schreiben er" + OE + "ffnen\n" : lesen;
        EXPECT_EQ(l.fehler,
                  "stl: " + std::to_string(f.nummer) + ": Kann Datei " + ort(f.genannt) + art);
        EXPECT_FALSE(gibt_es(l.pfad("liste.txt")));
        char meldung[1024];
        stueckliste_erzeugen(ort(f.ueb).c_str(), ort(f.vorlage).c_str(), ort(f.aus).c_str(),
                             ort(f.attr).c_str(), ';', meldung);
        EXPECT_EQ(gibt_es(l.pfad("liste.txt")), f.ausgabe_da);
        if (f.ausgabe_da) {
            EXPECT_EQ(datei_lesen(l.pfad("liste.txt")), "");
        }
    }
}

TEST(DateiBefehl, ReadErrorsTurnSuccessIntoTheOpenError) {
    // Reading /proc/self/mem from its start fails with an I/O error.
    if (!gibt_es("/proc/self/mem")) GTEST_SKIP() << "no /proc";
    lauf l;
    l.datei("/proc/self/mem", DATEN + "beispiel.vorlage", l.pfad("liste.txt"),
            DATEN + "beispiel.attr");
    EXPECT_EQ(l.status, 1);
    EXPECT_EQ(l.fehler, "stl: -1: Kann Datei /proc/self/mem nicht zum Lesen er" + OE + "ffnen\n");
    // The template names no attribute, so nothing else fails before.
    lauf a;
    datei_schreiben(a.pfad("t.vorlage"),
                    "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1\nSTUECKLISTE PLATZHALTER\n#1=#T,1\n");
    a.datei(DATEN + "beispiel.ueb", a.pfad("t.vorlage"), a.pfad("liste.txt"), "/proc/self/mem");
    EXPECT_EQ(a.status, 1);
    EXPECT_EQ(a.fehler, "stl: -4: Kann Datei /proc/self/mem nicht zum Lesen er" + OE + "ffnen\n");
}

TEST(DateiBefehl, AFullDiskIsAWriteError) {
    if (!gibt_es("/dev/full")) GTEST_SKIP() << "no /dev/full";
    lauf l;
    l.datei(DATEN + "beispiel.ueb", DATEN + "beispiel.vorlage", "/dev/full",
            DATEN + "beispiel.attr");
    EXPECT_EQ(l.status, 1);
    EXPECT_EQ(l.fehler, "stl: -9: Fehler beim Schreiben in Datei /dev/full\n");
    // An earlier error keeps its number.
    lauf k;
    datei_schreiben(k.pfad("t.vorlage"), "STUECKLISTE KOPF\nKopf\n");
    k.datei(DATEN + "beispiel.ueb", k.pfad("t.vorlage"), "/dev/full", DATEN + "beispiel.attr");
    EXPECT_EQ(k.fehler,
              "stl: -6: Kennung fuer Zeile in Datei " + k.pfad("t.vorlage") + " nicht gefunden\n");
}

TEST(DateiBefehl, MessagesAreShownInTheLocalesCharset) {
    lauf l;
    const std::string pfad = "St" + UE + "ckliste/fehlt.ueb"; // a UTF-8 path stays UTF-8
    l.datei(pfad, DATEN + "beispiel.vorlage", l.pfad("liste.txt"), DATEN + "beispiel.attr");
    EXPECT_EQ(l.fehler, "stl: -1: Kann Datei " + pfad + " nicht zum Lesen er" + OE + "ffnen\n");
    lauf c;
    c.starten("datei --quiet fehlt.ueb v a t ';'", "C");
    EXPECT_EQ(c.fehler, "stl: -1: Kann Datei fehlt.ueb nicht zum Lesen er?ffnen\n");
}

TEST(DateiBefehl, UsageErrorsCreateNothing) {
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
        lauf l;
        l.starten(argumente);
        EXPECT_EQ(l.status, 2);
        EXPECT_EQ(l.fehler.rfind("stl: ", 0), 0u) << l.fehler;
        EXPECT_NE(l.fehler.find("\nusage: stl "), std::string::npos) << l.fehler;
        EXPECT_FALSE(gibt_es(l.pfad("liste.txt")));
    }
}

TEST(DateiBefehl, OnlyTheFirstByteOfTheSeparatorCounts) {
    lauf l;
    datei_schreiben(l.pfad("t.ueb"), "Welle\n2\n-1\n|St37|Antriebswelle|1.5\n");
    l.datei(l.pfad("t.ueb"), DATEN + "beispiel.vorlage", l.pfad("liste.txt"),
            DATEN + "beispiel.attr", "|;");
    EXPECT_EQ(l.status, 0);
    std::string liste = datei_lesen(l.pfad("liste.txt"));
    EXPECT_NE(liste.find("    |     2|Antriebswell|\n"), std::string::npos) << liste;
}

TEST(DateiBefehl, HelpAndVersion) {
    lauf l;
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
    for (const char *wort : {"STUECKLISTE KOPF", "STUECKLISTE ZEILE", "STUECKLISTE PLATZHALTER",
                             "STUECKLISTE ENDE", "#3=Benennung,-1"})
        EXPECT_NE(l.ausgabe.find(wort), std::string::npos) << wort;
}

} // namespace

#endif
