// cli_test.cpp - the stl command's notes, options and output safety run as
// a program: notes on stderr, --strict and --quiet, the cause behind the
// failure line, "stl pruefen", an old output kept by a failed run, "-" for
// standard input and output, and "stl csv" read back by Python's csv module.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "hilfen.h"

#ifdef STL_BEFEHL

namespace {

using hilfen::datei_lesen;
using hilfen::datei_schreiben;
using hilfen::gibt_es;

std::string wort(const std::string &text) {
    std::string ergebnis = "'";
    for (char z : text)
        ergebnis += z == '\'' ? std::string("'\\''") : std::string(1, z);
    return ergebnis + "'";
}

const std::string ATTRIBUTE = "Benennung\nMaterial\nGewicht\n";
const std::string LISTE = "STUECKLISTE KOPF\n"
                          "Nr |Benennung |\n"
                          "STUECKLISTE ZEILE\n"
                          "#1 |#2        |\n"
                          "STUECKLISTE PLATZHALTER\n"
                          "#1=#T,-1\n"
                          "#2=Benennung,-1\n"
                          "STUECKLISTE ENDE\n";
const std::string FORMULAR = "STUECKLISTE ANZAHL/SEITE\n"
                             "2\n"
                             "STUECKLISTE VARIABLEN\n"
                             "$1=MACRO,Projekt,1,%s\n"
                             "STUECKLISTE KOPF\n"
                             "Projekt $1\n"
                             "STUECKLISTE ZEILE\n"
                             "#1 |#2        |\n"
                             "STUECKLISTE PLATZHALTER\n"
                             "#1=#T,-1\n"
                             "#2=Benennung,-1\n"
                             "STUECKLISTE ENDE\n";
// Two parts; the first one's name is too long for its field.
const std::string TEILE = "VR-001\n1\n1\n;Welle;St37;0.5\nA\n2\n-1\n;Ring;;1\n";

// One run of the stl command in a fresh folder holding the fixture
// (t.ueb, t.vorlage, t.form, t.attr, t.var); the command sees that folder
// as its working directory.
struct lauf {
    hilfen::ordner ort; // removed with everything in it at the end
    std::string ordner = ort.pfad;
    int status = -1;
    std::string fehler, ausgabe; // stderr, stdout
    lauf() {
        datei_schreiben(pfad("t.ueb"), TEILE);
        datei_schreiben(pfad("t.vorlage"), LISTE);
        datei_schreiben(pfad("t.form"), FORMULAR);
        datei_schreiben(pfad("t.attr"), ATTRIBUTE);
        datei_schreiben(pfad("t.var"), "Projekt = Halle\n");
    }
    std::string pfad(const std::string &name) const { return ordner + "/" + name; }
    // Runs "stl ARGUMENTE" (shell words), standard input from eingabe.
    void starten(const std::string &argumente, const std::string &eingabe = "/dev/null") {
        std::string befehl = "cd " + wort(ordner) + " && LC_ALL=C.UTF-8 " + wort(STL_BEFEHL) + " " +
                             argumente + " <" + wort(eingabe) + " >" + wort(pfad(".out")) + " 2>" +
                             wort(pfad(".err"));
        int roh = std::system(befehl.c_str());
        status = WIFEXITED(roh) ? WEXITSTATUS(roh) : -1;
        fehler = datei_lesen(pfad(".err"));
        ausgabe = datei_lesen(pfad(".out"));
        std::remove(pfad(".err").c_str());
        std::remove(pfad(".out").c_str());
    }
    // The names in the folder besides the fixture, sorted (no file left
    // behind by a run).
    std::string weitere() const {
        std::string befehl = "cd " + wort(ordner) +
                             " && ls -A | grep -v -x -e t.ueb -e t.vorlage -e t.form -e t.attr "
                             "-e t.var | sort | tr '\\n' ' '";
        std::FILE *p = popen(befehl.c_str(), "r");
        std::string text;
        char puffer[256];
        while (p != nullptr && std::fgets(puffer, sizeof puffer, p) != nullptr)
            text += puffer;
        if (p != nullptr) pclose(p);
        return text;
    }
};

const std::string SCHNITT = "stl: t.ueb:1: warning: Teil 1: Wert \"VR-001\" passt nicht in Feld "
                            "#1 (Vorlage Zeile 4, 3 Zeichen breit), gekuerzt auf \"VR-\"\n";
const std::string SCHNITT_FORMULAR =
    "stl: t.ueb:1: warning: Teil 1: Wert \"VR-001\" passt nicht in Feld #1 (Vorlage Zeile 8, 3 "
    "Zeichen breit), gekuerzt auf \"VR-\"\n";
const std::string TRENNER =
    "stl: t.ueb:4: warning: Teil 1: 2 von 2 Attributzeilen trennen ihre Werte nicht mit dem "
    "Trenner \",\": ist \";\" der Trenner? (die Werte stehen je hinter einem Trenner; ohne ihn "
    "bleiben sie leer)\n";
const std::string TRENNER_WORT =
    "stl: t.ueb:4: warning: Teil 1: 2 von 2 Attributzeilen trennen ihre Werte nicht mit dem "
    "Trenner \"s\": ist \";\" der Trenner? (die Werte stehen je hinter einem Trenner; ohne ihn "
    "bleiben sie leer)\n";
const std::string LISTE_AUS = "Nr |Benennung |\nVR-|Welle     |\nA  |Ring      |\n";

TEST(Befehl, NotesGoToStderrAndTheOptionsDecideTheExitStatus) {
    struct fall {
        const char *argumente;
        int status;
        std::string fehler;
    };
    const fall faelle[] = {
        {"datei t.ueb t.vorlage aus.txt t.attr ';'", 0, SCHNITT},
        {"datei --strict t.ueb t.vorlage aus.txt t.attr ';'", 1, SCHNITT},
        {"datei --quiet t.ueb t.vorlage aus.txt t.attr ';'", 0, ""},
        {"datei --strict --quiet t.ueb t.vorlage aus.txt t.attr ';'", 1, ""},
        {"formular --strict t.ueb t.var t.form aus.txt t.attr ';' 2 0", 1, SCHNITT_FORMULAR},
        {"formular --quiet t.ueb t.var t.form aus.txt t.attr ';' 2 0", 0, ""},
        // A wrong separator: the attribute lines begin with another.
        {"datei --strict t.ueb t.vorlage aus.txt t.attr ','", 1, SCHNITT + TRENNER},
        {"formular --strict t.ueb t.var t.form aus.txt t.attr semikolon 2 0", 1,
         SCHNITT_FORMULAR + TRENNER_WORT},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.argumente);
        lauf l;
        l.starten(f.argumente);
        EXPECT_EQ(l.status, f.status);
        EXPECT_EQ(l.fehler, f.fehler);
        // The output is written in every case.
        EXPECT_NE(datei_lesen(l.pfad("aus.txt")).find("VR-"), std::string::npos);
    }
    lauf l;
    l.starten("datei --strict t.ueb t.vorlage aus.txt t.attr ';'");
    EXPECT_EQ(datei_lesen(l.pfad("aus.txt")), LISTE_AUS);
}

TEST(Befehl, TheFailureLineNamesTheCause) {
    struct fall {
        const char *name;
        std::string argumente; // behind "stl datei"
        std::string meldung;   // the failure line as it was, without "stl: " and the cause
        std::string ursache;
    };
    const std::string OE = "\xC3\xB6";
    lauf l;
    datei_schreiben(l.pfad("farbe.vorlage"), "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1\n"
                                             "STUECKLISTE PLATZHALTER\n#1=Gewichte,1\n");
    datei_schreiben(l.pfad("nur_lesen.txt"), "alt\n");
    chmod(l.pfad("nur_lesen.txt").c_str(), 0444);
    const bool root = geteuid() == 0; // root may write a read-only file
    const fall faelle[] = {
        {"a missing input", "fehlt.ueb t.vorlage aus.txt t.attr ';'",
         "-1: Kann Datei fehlt.ueb nicht zum Lesen er" + OE + "ffnen", "No such file or directory"},
        {"a missing folder", "t.ueb t.vorlage fehlt/aus.txt t.attr ';'",
         "-3: Kann Datei fehlt/aus.txt nicht zum Schreiben er" + OE + "ffnen",
         "No such file or directory"},
        {"a folder as output", "t.ueb t.vorlage . t.attr ';'",
         "-3: Kann Datei . nicht zum Schreiben er" + OE + "ffnen", "Is a directory"},
        {"an output that names an input", "t.ueb t.vorlage ./t.attr t.attr ';'",
         "-3: Kann Datei ./t.attr nicht zum Schreiben er" + OE + "ffnen",
         "die Ausgabe nennt eine der Eingabedateien (t.attr)"},
        {"an unknown attribute", "t.ueb farbe.vorlage aus.txt t.attr ';'",
         "-105: Syntaxfehler in Zeile 5 in farbe.vorlage",
         "\"Gewichte\" steht nicht in der Attributdatei und ist keins von #T, #A, #P (meinten Sie "
         "Gewicht?)"},
        {"a full disk", "t.ueb t.vorlage /dev/full t.attr ';'",
         "-9: Fehler beim Schreiben in Datei /dev/full", "No space left on device"},
        {"a read-only file", root ? "" : "t.ueb t.vorlage nur_lesen.txt t.attr ';'",
         "-3: Kann Datei nur_lesen.txt nicht zum Schreiben er" + OE + "ffnen", "Permission denied"},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.name);
        if (f.argumente.empty()) continue;
        l.starten("datei " + f.argumente);
        EXPECT_EQ(l.status, 1);
        std::size_t letzte = l.fehler.rfind("stl: -");
        ASSERT_NE(letzte, std::string::npos) << l.fehler;
        EXPECT_EQ(l.fehler.substr(letzte), "stl: " + f.meldung + ": " + f.ursache + "\n");
        // --quiet: the line as it was, and nothing else.
        l.starten("datei --quiet " + f.argumente);
        EXPECT_EQ(l.status, 1);
        EXPECT_EQ(l.fehler, "stl: " + f.meldung + "\n");
    }
    EXPECT_EQ(datei_lesen(l.pfad("nur_lesen.txt")), "alt\n");
    EXPECT_EQ(l.weitere(), "farbe.vorlage nur_lesen.txt ");
}

TEST(Befehl, AFailedRunLeavesTheOldOutputAndASuccessKeepsItsMode) {
    lauf l;
    datei_schreiben(l.pfad("liste.txt"), "die alte Liste\n");
    chmod(l.pfad("liste.txt").c_str(), 0640);
    datei_schreiben(l.pfad("kaputt.vorlage"), "STUECKLISTE KOPF\nKopf\n");
    const char *fehlschlaege[] = {
        "datei t.ueb kaputt.vorlage liste.txt t.attr ';'", // after the header was written
        "datei t.ueb t.vorlage liste.txt fehlt.attr ';'",  // opened, then an input fails
        "formular t.ueb t.var kaputt.vorlage liste.txt t.attr ';' 2 0",
        "csv t.ueb fehlt.attr ';' liste.txt",
    };
    for (const char *argumente : fehlschlaege) {
        SCOPED_TRACE(argumente);
        l.starten(argumente);
        EXPECT_EQ(l.status, 1);
        EXPECT_EQ(datei_lesen(l.pfad("liste.txt")), "die alte Liste\n");
        EXPECT_EQ(l.weitere(), "kaputt.vorlage liste.txt ");
    }
    // A link to the output: the file it names is replaced, the link stays.
    ASSERT_EQ(symlink("liste.txt", l.pfad("verweis.txt").c_str()), 0);
    l.starten("datei --quiet t.ueb t.vorlage verweis.txt t.attr ';'");
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(datei_lesen(l.pfad("liste.txt")), LISTE_AUS);
    struct stat info;
    ASSERT_EQ(lstat(l.pfad("verweis.txt").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(stat(l.pfad("liste.txt").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(l.weitere(), "kaputt.vorlage liste.txt verweis.txt ");
}

TEST(Befehl, DashReadsStandardInputAndWritesStandardOutput) {
    lauf l;
    l.starten("datei - t.vorlage - t.attr ';'", l.pfad("t.ueb"));
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.ausgabe, LISTE_AUS);
    // Notes name standard input as such.
    EXPECT_EQ(l.fehler, "stl: <stdin>" + SCHNITT.substr(std::string("stl: t.ueb").size()));
    l.starten("formular --quiet - t.var t.form - t.attr ';' 2 0", l.pfad("t.ueb"));
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.ausgabe, "Projekt Halle\nVR-|Welle     |\nA  |Ring      |\n");
    l.starten("csv - t.attr ';' -", l.pfad("t.ueb"));
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.ausgabe, "Position,Menge,Teil,Benennung,Material,Gewicht\r\n"
                         "1,1,VR-001,Welle,St37,0.5\r\n"
                         ",2,A,Ring,,1\r\n");
    EXPECT_EQ(l.weitere(), "");
}

TEST(Befehl, TheTemplateCheckReadsOnlyTheTemplates) {
    struct fall {
        const char *name;
        std::string argumente;
        std::string vorlage; // written to p.vorlage when not empty
        int status;
        std::string fehler; // "": nothing on stderr
    };
    const fall faelle[] = {
        {"a good parts-list template", "pruefen datei t.vorlage t.attr", "", 0, ""},
        {"a good form template", "pruefen formular t.form t.attr t.var", "", 0, ""},
        {"a placeholder without definition", "pruefen datei p.vorlage t.attr",
         "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1|#2\nSTUECKLISTE PLATZHALTER\n#1=#T,1\n", 1,
         "stl: p.vorlage:3: warning: der Platzhalter #2 hat keine Definition: sein Feld bleibt "
         "leer\n"},
        {"a syntax error", "pruefen datei p.vorlage t.attr",
         "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1\nSTUECKLISTE PLATZHALTER\n#1=Farbe,1\n", 1,
         "stl: -105: Syntaxfehler in Zeile 5 in p.vorlage: \"Farbe\" steht nicht in der "
         "Attributdatei und ist keins von #T, #A, #P (die Attributdatei nennt Benennung, "
         "Material, Gewicht)\n"},
        {"a parts-list template as a form", "pruefen formular t.vorlage t.attr t.var", "", 1,
         "stl: -109: Syntaxfehler in Zeile 9 in t.vorlage: keine Zeile \"STUECKLISTE "
         "ANZAHL/SEITE\": ist das eine Vorlage fuer \"stl datei\"?\n"},
        {"a form template as a parts list", "pruefen datei t.form t.attr", "", 1,
         "stl: t.form:1: warning: \"STUECKLISTE ANZAHL/SEITE\" gehoert zu einer Formularvorlage: "
         "die Stueckliste liest keine Variablen und schreibt ihre Verweise ($1 ...) wie sie "
         "dastehen\n"
         "stl: t.form:3: warning: \"STUECKLISTE VARIABLEN\" gehoert zu einer Formularvorlage: die "
         "Stueckliste liest keine Variablen und schreibt ihre Verweise ($1 ...) wie sie "
         "dastehen\n"},
        {"a form with a reference without variable", "pruefen formular p.vorlage t.attr t.var",
         "STUECKLISTE ANZAHL/SEITE\n2\nSTUECKLISTE VARIABLEN\nSTUECKLISTE KOPF\nS $2\n"
         "STUECKLISTE ZEILE\n#1\nSTUECKLISTE PLATZHALTER\n#1=#T,1\n",
         1,
         "stl: p.vorlage:5: warning: der Verweis \"$2\" im Kopf hat keine Variable und bleibt "
         "stehen, wie er ist\n"},
        {"a missing variables file", "pruefen formular t.form t.attr fehlt.var", "", 1,
         "stl: -10: Kann Datei fehlt.var nicht zum Lesen er\xC3\xB6"
         "ffnen: No such file or directory\n"},
        {"no kind", "pruefen t.vorlage t.attr", "", 2, "stl: pruefen: datei or formular?\n"},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.name);
        lauf l;
        if (!f.vorlage.empty()) datei_schreiben(l.pfad("p.vorlage"), f.vorlage);
        l.starten(f.argumente);
        EXPECT_EQ(l.status, f.status);
        if (f.status == 2)
            EXPECT_EQ(l.fehler.substr(0, f.fehler.size()), f.fehler);
        else
            EXPECT_EQ(l.fehler, f.fehler);
        EXPECT_EQ(l.ausgabe, "");
        EXPECT_EQ(l.weitere(), f.vorlage.empty() ? "" : "p.vorlage ");
    }
}

// Reads the CSV file pfad with Python's csv module (delimiter trenner) and
// gives its rows as Python prints a list of lists.
std::string python_liest(const lauf &l, const std::string &pfad, char trenner) {
    std::string skript = "import csv,sys\n"
                         "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                         "    print(list(csv.reader(f, delimiter=sys.argv[2], strict=True)))\n";
    datei_schreiben(l.pfad("lesen.py"), skript);
    std::string befehl = "python3 " + wort(l.pfad("lesen.py")) + " " + wort(pfad) + " " +
                         wort(std::string(1, trenner)) + " 2>&1";
    std::FILE *p = popen(befehl.c_str(), "r");
    std::string text;
    char puffer[4096];
    while (p != nullptr && std::fgets(puffer, sizeof puffer, p) != nullptr)
        text += puffer;
    if (p != nullptr) pclose(p);
    std::remove(l.pfad("lesen.py").c_str());
    return text;
}

TEST(Befehl, CsvReadsBackWithPythonsCsvModule) {
    if (std::system("python3 -c 'import csv' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    lauf l;
    // Quotes, both separators, a carriage return inside a value, UTF-8, a
    // value longer than any field, and "-1" as no position number.
    datei_schreiben(l.pfad("t.ueb"), "Zahnrad \"Z1\", gerade\n2\n7\n;Alu; gedreht;1,5;x\rz\n"
                                     "Stra\xC3\x9F"
                                     "e\n1\n-1\n;" +
                                         std::string(300, 'w') + ";\xE2\x82\xAC;0.5\n");
    struct fall {
        const char *optionen;
        char trenner;
        std::string zeilen;
    };
    const std::string lang(300, 'w');
    const fall faelle[] = {
        {"", ',',
         "[['Position', 'Menge', 'Teil', 'Benennung', 'Material', 'Gewicht'], "
         "['7', '2', 'Zahnrad \"Z1\", gerade', 'Alu', ' gedreht', '1,5'], "
         "['', '1', 'Stra\xC3\x9F"
         "e', '" +
             lang + "', '\xE2\x82\xAC', '0.5']]\n"},
        {"--trenner=';' ", ';',
         "[['Position', 'Menge', 'Teil', 'Benennung', 'Material', 'Gewicht'], "
         "['7', '2', 'Zahnrad \"Z1\", gerade', 'Alu', ' gedreht', '1,5'], "
         "['', '1', 'Stra\xC3\x9F"
         "e', '" +
             lang + "', '\xE2\x82\xAC', '0.5']]\n"},
        {"--spalten=Gewicht,#T,Menge ", ',',
         "[['Gewicht', 'Teil', 'Menge'], ['1,5', 'Zahnrad \"Z1\", gerade', '2'], "
         "['0.5', 'Stra\xC3\x9F"
         "e', '1']]\n"},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.optionen);
        l.starten(std::string("csv ") + f.optionen + "t.ueb t.attr ';' aus.csv");
        EXPECT_EQ(l.status, 0) << l.fehler;
        EXPECT_EQ(python_liest(l, l.pfad("aus.csv"), f.trenner), f.zeilen);
    }
    // A field behind the attributes is not read; a carriage return inside a
    // value is quoted: the fourth attribute would be "x\rz".
    datei_schreiben(l.pfad("vier.attr"), ATTRIBUTE + "Rest\n");
    l.starten("csv --spalten=Rest t.ueb vier.attr ';' aus.csv");
    EXPECT_EQ(python_liest(l, l.pfad("aus.csv"), ','), "[['Rest'], ['x\\rz'], ['']]\n");
    EXPECT_EQ(datei_lesen(l.pfad("aus.csv")), "Rest\r\n\"x\rz\"\r\n\"\"\r\n");
    // An unknown column is an error that names the nearest names.
    l.starten("csv --spalten=Gewichte t.ueb t.attr ';' aus.csv");
    EXPECT_EQ(l.status, 1);
    EXPECT_EQ(l.fehler, "stl: csv: --spalten: \"Gewichte\" is neither an attribute name nor "
                        "Position, Menge, Teil (nearest: Gewicht)\n");
}

TEST(Befehl, CsvNotesAPartCutShort) {
    lauf l;
    datei_schreiben(l.pfad("t.ueb"), TEILE + "B\n3\n");
    l.starten("csv --strict t.ueb t.attr ';' aus.csv");
    EXPECT_EQ(l.status, 1);
    EXPECT_EQ(l.fehler, "stl: t.ueb:9: warning: Teil 3: die Datei endet mitten im Teil; seine "
                        "fehlenden Zeilen gelten als leer\n");
    EXPECT_EQ(datei_lesen(l.pfad("aus.csv")).substr(datei_lesen(l.pfad("aus.csv")).rfind("\r\n,")),
              "\r\n,3,B,,,\r\n");
}

} // namespace

#endif
