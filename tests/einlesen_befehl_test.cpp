// SPDX-License-Identifier: MIT
// einlesen_befehl_test.cpp - "stl einlesen csv|kicad", "stl gruppieren" and
// "stl kicad" as a program: each fixture of daten/einlesen imported and read
// back by "stl csv", "stl datei" and "stl formular"; the separator choice,
// failures that keep old outputs, usage errors.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "hilfen.h"

#ifdef STL_BEFEHL

namespace {

using hilfen::datei_lesen;
using hilfen::datei_schreiben;
using hilfen::gibt_es;
using hilfen::ordner;
using hilfen::programm_ergebnis;
using hilfen::programm_starten;
using hilfen::wort;

// The trailing slash lets the tests append a bare file name. The same string stands in the
// expected messages, because the program repeats the path as it was given.
const std::string DATEN = std::string(STL_TESTDATEN) + "/einlesen/";

// Drops each carriage return wherever it stands, so "a\r\nb" becomes "a\nb". A table compared
// through this says nothing about the line ends that "stl csv" wrote.
std::string ohne_cr(std::string s) {
    std::string aus;
    for (char c : s)
        if (c != '\r') aus += c;
    return aus;
}

// The separator that a note names, ";" without one.
std::string trenner_aus(const std::string &fehler) {
    // Works on the wording of the note in the program's error output. If that wording changes, the
    // search fails, ";" is returned, and the next command reads the transfer file with the wrong
    // separator; the failure then shows up there and not here.
    if (fehler.find("Trennzeichen der Uebergabedatei ist '|'") != std::string::npos) return "|";
    if (fehler.find("Trennzeichen der Uebergabedatei ist Tabulator") != std::string::npos)
        return "\t";
    // Covers a run without a note as well as a note that names ';' itself.
    return ";";
}

// Round trip: the import writes t.ueb and t.attr, then "stl csv" turns the two back into a table
// that is compared whole. In the grouped case the two rows of Schraube M8x20 become one with 8 + 4
// = 12 pieces, and M8 sorts before M10 because numbers inside a text compare by value; a plain
// character order would put M10 first.
TEST(EinlesenBefehl, EachFixtureReadsBackThroughStlCsvInWholeRuns) {
    struct fall {
        const char *argumente;
        const char *tabelle;
    } faelle[] = {
        {"csv komma.csv", "Position,Menge,Teil,Werkstoff,Gewicht,Bemerkung\n"
                          "1,1,Welle,C45,2.5,\n"
                          "2,1,Zahnrad z=40,16MnCr5,1.2,\"gehärtet, geschliffen\"\n"
                          "3,8,Schraube M8x20,8.8,0.011,DIN 933\n"
                          "4,4,Schraube M10x30,8.8,0.024,DIN 933\n"
                          "5,4,Schraube M8x20,8.8,0.011,DIN 933\n"},
        {"csv --gruppieren=Benennung --sortieren=Teil --neu-nummerieren komma.csv",
         "Position,Menge,Teil,Werkstoff,Gewicht,Bemerkung\n"
         "1,12,Schraube M8x20,8.8,0.011,DIN 933\n"
         "2,4,Schraube M10x30,8.8,0.024,DIN 933\n"
         "3,1,Welle,C45,2.5,\n"
         "4,1,Zahnrad z=40,16MnCr5,1.2,\"gehärtet, geschliffen\"\n"},
        {"csv --trenner=';' semikolon.csv", "Position,Menge,Teil,Werkstoff,Gewicht,Bemerkung\n"
                                            "1,2,Dichtung,NBR,0.010,Ölbeständig; Shore 70\n"
                                            "2,1,Deckel,EN-GJL-250,4.900,\n"},
        {"csv --trenner=';' --kodierung=windows-1252 ansi.csv",
         "Position,Menge,Teil,Maß,Lieferant\n"
         "1,10,Scheibe „breit“,\"Ø 8,4\",Müller & Söhne\n"
         "2,2,Stift,Ø 5 x 20,\n"},
        {"kicad kicad5.xml",
         "Position,Menge,Teil,Referenzen,Wert,Footprint,Datenblatt,Beschreibung,Symbol,Stueck,"
         "Hersteller,Größe\n"
         "1,1,100n,C1,100n,Capacitor_SMD:C_0603_1608Metric,,Kondensator,Device:C,1,,\n"
         "2,4,10k,\"R1–R3, R10\",10k,Resistor_SMD:R_0603_1608Metric,,Widerstand,Device:R,4,"
         "Müller GmbH,0603\n"
         "3,1,,TP1,,TestPoint:TestPoint_Pad_D1.0mm,,,Connector:TestPoint,1,,\n"},
        {"kicad kicad8.xml",
         "Position,Menge,Teil,Referenzen,Wert,Footprint,Datenblatt,Beschreibung,Symbol,Stueck,"
         "Spannung,Preis,Hersteller,Bemerkung\n"
         "1,2,100n,\"C1, C2\",100n,Capacitor_SMD:C_0402_1005Metric,,\"Keramikkondensator, "
         "Unpolarized capacitor\",Device:C,2,16 V,0.05,,\n"
         "2,1,,J1,,Connector:Conn_01x04,,,Connector:Conn_01x04,1,,,,\n"
         "3,1,Wägezelle&Verstärker,U1,Wägezelle&Verstärker,"
         "Package_SO:SOIC-8_3.9x4.9mm_P1.27mm,,ADC; 24 bit,Sensor:HX711,1,,2.40,"
         "Präzision & Söhne,erste Zeile zweite Zeile\n"},
        {"kicad --mit-dnp --gruppieren=Wert --sortieren=Wert,Referenzen kicad8.xml",
         "Position,Menge,Teil,Referenzen,Wert,Footprint,Datenblatt,Beschreibung,Symbol,Stueck,"
         "DNP,Spannung,Preis,Hersteller,Bemerkung\n"
         "1,1,,H1,,MountingHole:MountingHole_3.2mm_M3,,,Mechanical:MountingHole,1,"
         "nicht in BOM,,,,\n"
         "2,1,,J1,,Connector:Conn_01x04,,,Connector:Conn_01x04,1,,,,,\n"
         "3,2,100n,\"C1, C2\",100n,Capacitor_SMD:C_0402_1005Metric,,\"Keramikkondensator, "
         "Unpolarized capacitor\",Device:C,2,,16 V,0.05,,\n"
         "4,1,100n,C3,100n,Capacitor_SMD:C_0402_1005Metric,,Unpolarized capacitor,Device:C,1,"
         "DNP,16 V,0.05,,\n"
         "5,1,Wägezelle&Verstärker,U1,Wägezelle&Verstärker,"
         "Package_SO:SOIC-8_3.9x4.9mm_P1.27mm,,ADC; 24 bit,Sensor:HX711,1,,,2.40,"
         "Präzision & Söhne,erste Zeile zweite Zeile\n"},
    };
    // The last word of "argumente" is the fixture, and what stands before it is passed on as
    // written. A new case needs at least one space and a fixture name without spaces, or the split
    // below goes wrong.
    for (const fall &f : faelle) {
        // A new folder for each case, so that a t.ueb or t.attr of the case before cannot stand in
        // for one that this import failed to write.
        ordner o;
        std::string a = f.argumente;
        // For "csv --trenner=';' semikolon.csv" the split gives "csv --trenner=';'" and
        // "semikolon.csv". The first piece keeps its own shell quotes; the second gets the folder
        // in front and is quoted as one word.
        std::size_t letztes = a.rfind(' ');
        programm_ergebnis e =
            programm_starten(o.pfad, "einlesen " + a.substr(0, letztes) + " " +
                                         wort(DATEN + a.substr(letztes + 1)) + " t.ueb t.attr");
        // ASSERT ends the whole test, later cases included, since the read-back has nothing to
        // work on without the two files.
        ASSERT_EQ(e.status, 0) << a << ": " << e.fehler;
        // The separator cannot be fixed here: a value such as "Ölbeständig; Shore 70" rules out
        // ";", and the import then picks another one and says so. The final "-" sends the table to
        // standard output, where it is picked up as c.ausgabe.
        programm_ergebnis c =
            programm_starten(o.pfad, "csv t.ueb t.attr " + wort(trenner_aus(e.fehler)) + " -");
        ASSERT_EQ(c.status, 0) << a << ": " << c.fehler;
        EXPECT_EQ(ohne_cr(c.ausgabe), f.tabelle) << a;
    }
}

// One import feeds two outputs, a plain list and a paged form. Grouping without sorting or
// renumbering leaves the merged screw in the place and with the number of its first row, so
// position 3 carries 8 + 4 = 12 pieces and position 5 is gone.
TEST(EinlesenBefehl, ImportedFilesMakeAPartsListAndAFormWithPageSumsInWholeRuns) {
    ordner o;
    programm_ergebnis e = programm_starten(o.pfad, "einlesen csv --gruppieren=Benennung " +
                                                       wort(DATEN + "komma.csv") + " t.ueb t.attr");
    ASSERT_EQ(e.status, 0) << e.fehler;
    EXPECT_EQ(e.fehler, "stl: " + DATEN +
                            "komma.csv:4: warning: \"Schraube M8x20\": die zusammengefassten "
                            "Teile haben die Positionen \"3, 5\"; die erste bleibt\n");
    e = programm_starten(o.pfad,
                         "datei t.ueb " + wort(DATEN + "teile.vorlage") + " liste.txt t.attr ';'");
    ASSERT_EQ(e.status, 0) << e.fehler;
    EXPECT_EQ(datei_lesen(o.pfad + "/liste.txt"),
              "Pos|Menge|Benennung       |Werkstoff |Gewicht\n"
              "  1|    1|Welle           |C45       |    2.5\n"
              "  2|    1|Zahnrad z=40    |16MnCr5   |    1.2\n"
              "  3|   12|Schraube M8x20  |8.8       |  0.011\n"
              "  4|    4|Schraube M10x30 |8.8       |  0.024\n");
    // The form command takes a variables file as a fixed argument; this form needs no values from
    // it, so an empty file fills the place.
    datei_schreiben(o.pfad + "/leer.var", "");
    e = programm_starten(o.pfad, "formular t.ueb leer.var " +
                                     wort(DATEN + "teile-formular.vorlage") +
                                     " formular.txt t.attr ';' 4 0");
    ASSERT_EQ(e.status, 0) << e.fehler;
    // The sums multiply weight by quantity. Page 1: 1 x 2.5 + 1 x 1.2 = 3.700. Page 2: 12 x 0.011
    // + 4 x 0.024 = 0.132 + 0.096 = 0.228. The page 1 total returns as the carry at the head of
    // page 2, and 3.700 + 0.228 gives 3.928.
    EXPECT_EQ(datei_lesen(o.pfad + "/formular.txt"),
              "Blatt  1   Übertrag:    0.000   \n"
              "Pos|Menge|Benennung       |Werkstoff |Gewicht\n"
              "  1|    1|Welle           |C45       |    2.5\n"
              "  2|    1|Zahnrad z=40    |16MnCr5   |    1.2\n"
              "Seite:    3.700    Gesamt:    3.700\n"
              "\f\n"
              "Blatt  2   Übertrag:    3.700   \n"
              "Pos|Menge|Benennung       |Werkstoff |Gewicht\n"
              "  3|   12|Schraube M8x20  |8.8       |  0.011\n"
              "  4|    4|Schraube M10x30 |8.8       |  0.024\n"
              "Seite:    0.228    Gesamt:    3.928\n");
}

// Expected by both runs of the next test. The sum is 2 x 0.05 + 1 x 2.40 = 2.50; J1 has no price
// and adds nothing. "Wägezelle&Ve" is cut to 12 characters, not 12 bytes, as "ä" takes two bytes
// in UTF-8. C3 and H1 are absent because the netlist excludes them and --mit-dnp is not given.
const char *const KICAD_FORMULAR = "Sensor               Blatt  1\n"
                                   "Pos|Menge|Wert        |Referenzen  |Preis\n"
                                   "  1|    2|100n        |C1, C2      |    0.05\n"
                                   "  2|    1|            |J1          |        \n"
                                   "  3|    1|Wägezelle&Ve|U1          |    2.40\n"
                                   "Seite:     2.50      Gesamt:     2.50    \n";

// The one step of KiCad's BOM dialog: import, group, sort, number, form.
TEST(EinlesenBefehl, KicadWritesTheFormInOneStepAndKeepsNothingBehind) {
    // Two folders: the run works in the first, and the second serves as TMPDIR alone, so whatever
    // is found in it was left there by the program.
    ordner o;
    hilfen::ordner tmp;
    programm_ergebnis e;
    e = programm_starten(o.pfad,
                         "kicad " + wort(DATEN + "kicad8.xml") +
                             " sensor --formular=" + wort(DATEN + "kicad.vorlage") +
                             " --variablen=" + wort(DATEN + "kicad.var"),
                         "C.UTF-8", "TMPDIR=" + wort(tmp.pfad));
    ASSERT_EQ(e.status, 0) << e.fehler;
    // Without --ausgabe the output name is made from the base: "sensor" becomes sensor.txt.
    EXPECT_EQ(datei_lesen(o.pfad + "/sensor.txt"), KICAD_FORMULAR);
    // A component left out is reported but does not fail a normal run; the status above is still
    // 0.
    EXPECT_NE(e.fehler.find("C3 ausgelassen (dnp"), std::string::npos) << e.fehler;
    EXPECT_TRUE(std::filesystem::is_empty(tmp.pfad));
    // --strict: the notes fail the run, the form is still written.
    e = programm_starten(
        o.pfad, "kicad --strict --ausgabe=f.txt --uebergabe=t.ueb --attribute=t.attr " +
                    wort(DATEN + "kicad8.xml") + " x --formular=" + wort(DATEN + "kicad.vorlage") +
                    " --variablen=" + wort(DATEN + "kicad.var"));
    // Same input and same notes as before; --strict alone turns the status from 0 into 1.
    EXPECT_EQ(e.status, 1);
    // --ausgabe takes the place of the name made from the base "x".
    EXPECT_EQ(datei_lesen(o.pfad + "/f.txt"), KICAD_FORMULAR);
    // Naming the two intermediate files with --uebergabe and --attribute keeps them after the run,
    // whereas the first run had to leave none behind.
    EXPECT_TRUE(gibt_es(o.pfad + "/t.ueb"));
    EXPECT_TRUE(gibt_es(o.pfad + "/t.attr"));
}

// Killed (SIGKILL) while the form command waits on its template (a FIFO
// that no one writes), after the transfer and attribute files are written:
// nothing of them stays in TMPDIR.
TEST(EinlesenBefehl, AKilledKicadRunLeavesNothingInTmpdir) {
    // SIGKILL cannot be caught, so no cleanup at exit can help: the intermediate files must
    // already be without a name in TMPDIR while the form command is still at work.
    ordner o;
    std::filesystem::create_directory(o.pfad + "/tmp");
    // Opening a FIFO for reading blocks until someone opens it for writing. That holds the program
    // at its template for as long as the test needs.
    ASSERT_EQ(mkfifo((o.pfad + "/vorlage.fifo").c_str(), 0600), 0);
    // The braces matter: without them "&" would put the "cd" into the background as well, and $!
    // would name a subshell and not the program. The 0.3 seconds give the run time to reach the
    // template. The outer redirection swallows the shell's own message about the killed process.
    const std::string befehl = "cd " + wort(o.pfad) + " && { TMPDIR=" + wort(o.pfad + "/tmp") +
                               " " + wort(STL_BEFEHL) + " kicad --quiet " +
                               wort(DATEN + "kicad8.xml") +
                               " sensor --formular=vorlage.fifo 2>err & p=$!; sleep 0.3; "
                               "kill -KILL $p; wait $p; echo $? >status; } 2>/dev/null";
    ASSERT_EQ(std::system(befehl.c_str()), 0);
    // 137 is 128 + 9, the shell's status for a process ended by SIGKILL. It proves that the
    // program was still waiting; a run that had ended early would show its own status and make the
    // check of the folder worthless.
    EXPECT_EQ(datei_lesen(o.pfad + "/status"), "137\n") << datei_lesen(o.pfad + "/err");
    // Names are collected so that a failure prints which files stayed.
    std::vector<std::string> geblieben;
    for (const auto &e : std::filesystem::directory_iterator(o.pfad + "/tmp"))
        geblieben.push_back(e.path().filename().string());
    EXPECT_EQ(geblieben, std::vector<std::string>{});
}

// The form's notes about a part name the netlist's component and the part,
// not the transfer file of a temporary folder that is gone after the run.
TEST(EinlesenBefehl, KicadNotesOfTheFormNameTheComponentNotATemporaryFile) {
    ordner o;
    hilfen::ordner tmp;
    datei_schreiben(o.pfad + "/n.xml",
                    "<?xml version=\"1.0\"?>\n<export version=\"E\">\n<components>\n"
                    "<comp ref=\"R1\"><value>1k</value><fields><field name=\"Preis\">0.10</field>"
                    "</fields></comp>\n<comp ref=\"R2\">\n<value>ein sehr langer Wert</value>"
                    "<fields><field name=\"Preis\">0.20</field></fields></comp>\n"
                    "</components></export>\n");
    programm_ergebnis e =
        programm_starten(o.pfad,
                         "kicad n.xml f --formular=" + wort(DATEN + "kicad.vorlage") +
                             " --variablen=" + wort(DATEN + "kicad.var"),
                         "C.UTF-8", "TMPDIR=" + wort(tmp.pfad));
    ASSERT_EQ(e.status, 0) << e.fehler;
    // Compared whole, so that a path of the temporary folder anywhere in the output would fail the
    // test. "ein sehr lan" is the value cut to the 12 characters of the field.
    EXPECT_EQ(e.fehler, "stl: n.xml:5: warning: Teil 2 (\"R2\"): Wert \"ein sehr langer Wert\" "
                        "passt nicht in Feld #3 (Vorlage Zeile 13, 12 Zeichen breit), gekuerzt "
                        "auf \"ein sehr lan\"\n");
}

TEST(EinlesenBefehl, GruppierenGroupsATransferFileOfTheCad) {
    ordner o;
    // One attribute name per line, in the order in which the values stand in the last line of each
    // part in the transfer file.
    datei_schreiben(o.pfad + "/t.attr", "Benennung\nMaterial\n");
    datei_schreiben(o.pfad + "/t.ueb", "s1\n2\n1\n;Schraube M8;8.8\n"
                                       "m1\n1\n2\n;Mutter;8\n"
                                       "s2\n3\n3\n;Schraube M8;10.9\n"
                                       "s10\n1\n4\n;Schraube M10;8.8\n");
    programm_ergebnis e = programm_starten(
        o.pfad, "gruppieren --nach=Benennung --sortieren=Benennung --neu-nummerieren t.ueb t.attr "
                "';' neu.ueb");
    ASSERT_EQ(e.status, 0) << e.fehler;
    // s1 and s2 share "Schraube M8", so their quantities add up to 2 + 3 = 5, and the differing
    // names and materials are joined with ", ". The new numbers 1 to 3 follow the sorted order, in
    // which M8 again comes before M10.
    EXPECT_EQ(datei_lesen(o.pfad + "/neu.ueb"), "m1\n1\n1\n;Mutter;8\n"
                                                "s1, s2\n5\n2\n;Schraube M8;8.8, 10.9\n"
                                                "s10\n1\n3\n;Schraube M10;8.8\n");
    EXPECT_NE(e.fehler.find("t.ueb:1: warning: \"s1\": Teil der zusammengefassten Teile "
                            "verschieden, verbunden zu \"s1, s2\""),
              std::string::npos)
        << e.fehler;
    // In place, with a comma as the separator that the joined values hold.
    datei_schreiben(o.pfad + "/k.ueb", "a\n1\n1\n,x,1\na\n1\n2\n,y,1\n");
    // Input and output are the same file, so the input has to be read completely before it is
    // replaced. The parts are grouped by their name "a": 1 + 1 gives 2, the equal values "1" stay
    // single, and x and y become "x, y". That text holds the comma asked for, so the file is
    // written with ';'.
    e = programm_starten(o.pfad, "gruppieren --nach=#T k.ueb t.attr , k.ueb");
    ASSERT_EQ(e.status, 0) << e.fehler;
    EXPECT_EQ(datei_lesen(o.pfad + "/k.ueb"), "a\n2\n1\n;x, y;1\n");
    EXPECT_NE(e.fehler.find("Trennzeichen der Uebergabedatei ist ';', weil"), std::string::npos)
        << e.fehler;
}

// A chosen separator that a value holds, an input that cannot be used, an
// output that cannot be written: the run fails, naming the cause, and old
// outputs stay as they were.
TEST(EinlesenBefehl, AFailedImportNamesItsCauseAndKeepsTheOldFiles) {
    // Status 1 stands for a run that failed on its data or files, 2 for a wrong command line,
    // whose message also ends with the usage line. The latter cases name files that do not exist,
    // such as "a b c", so the arguments have to be checked before a file is opened.
    struct fall {
        std::string argumente;
        int status;
        std::string fehler;
    } faelle[] = {
        {"einlesen csv --trenner-aus=, " + wort(DATEN + "komma.csv") + " t.ueb t.attr", 1,
         "stl: part 2 (\"Zahnrad z=40\"): a value holds the separator ',' given by "
         "--trenner-aus\n"},
        {"einlesen kicad " + wort(DATEN + "komma.csv") + " t.ueb t.attr", 1,
         "stl: " + DATEN +
             "komma.csv: not XML (a text or table? \"stl einlesen csv\" reads CSV "
             "tables)\n"},
        {"einlesen kicad fehlt.xml t.ueb t.attr", 1,
         "stl: fehlt.xml: cannot be opened for reading: No such file or directory\n"},
        {"einlesen csv --gruppieren=Farbe " + wort(DATEN + "komma.csv") + " t.ueb t.attr", 1,
         "stl: " + DATEN +
             "komma.csv: --gruppieren: \"Farbe\" is neither an attribute nor Teil, Menge, "
             "Position (attributes: Werkstoff, Gewicht, Bemerkung)\n"},
        {"einlesen csv " + wort(DATEN + "komma.csv") + " t.ueb nicht/da/t.attr", 1,
         "stl: nicht/da/t.attr: cannot be opened for writing: No such file or directory\n"},
        {"einlesen csv --kodierung=utf-16 a b c", 2,
         "stl: einlesen csv: --kodierung takes utf-8, windows-1252 or latin-1\n"
         "usage: stl einlesen csv [OPTIONS] TABLE TRANSFER ATTRIBUTES (stl einlesen --help)\n"},
        {"einlesen csv --mit-dnp a b c", 2,
         "stl: einlesen csv: unknown option --mit-dnp (an argument that begins with \"-\" goes "
         "behind \"--\")\n"
         "usage: stl einlesen csv [OPTIONS] TABLE TRANSFER ATTRIBUTES (stl einlesen --help)\n"},
        {"einlesen csv a b", 2,
         "stl: einlesen csv: too few arguments\n"
         "usage: stl einlesen csv [OPTIONS] TABLE TRANSFER ATTRIBUTES (stl einlesen --help)\n"},
        {"einlesen xlsx a b c", 2,
         "stl: einlesen: unknown source 'xlsx' (csv or kicad)\n"
         "usage: stl einlesen csv|kicad ... (stl einlesen --help)\n"},
        {"gruppieren t.ueb t.attr ';' neu.ueb", 2,
         "stl: gruppieren: --nach=FIELD,... is missing\n"
         "usage: stl gruppieren --nach=FIELD,... [OPTIONS] TRANSFER ATTRIBUTES SEPARATOR "
         "OUTPUT\n"},
        {"kicad netz.xml aus", 2,
         "stl: kicad: --formular=TEMPLATE is missing\n"
         "usage: stl kicad NETLIST.xml OUTPUT_BASE --formular=TEMPLATE [OPTIONS] (stl kicad "
         "--help)\n"},
    };
    for (const fall &f : faelle) {
        ordner o;
        // Old content to be preserved. It matters most where t.ueb can be written but
        // nicht/da/t.attr cannot: the first output must not be replaced before the second is known
        // to be writable.
        datei_schreiben(o.pfad + "/t.ueb", "alt\n");
        datei_schreiben(o.pfad + "/t.attr", "alt\n");
        programm_ergebnis e = programm_starten(o.pfad, f.argumente);
        EXPECT_EQ(e.status, f.status) << f.argumente;
        // Exact comparison, so a second message following from the first error would fail the case
        // too.
        EXPECT_EQ(e.fehler, f.fehler) << f.argumente;
        EXPECT_EQ(datei_lesen(o.pfad + "/t.ueb"), "alt\n") << f.argumente;
        EXPECT_EQ(datei_lesen(o.pfad + "/t.attr"), "alt\n") << f.argumente;
    }
}

// "-" in place of the table means standard input, which the shell fills from t.csv. The option
// stands behind the file names here, so options are accepted in any place.
TEST(EinlesenBefehl, DashReadsTheTableFromStandardInputAndHelpExplainsTheCommands) {
    ordner o;
    datei_schreiben(o.pfad + "/t.csv", "Benennung;Menge\nWelle;2\n");
    programm_ergebnis e =
        programm_starten(o.pfad, "einlesen csv - t.ueb t.attr --trenner=';' <t.csv");
    ASSERT_EQ(e.status, 0) << e.fehler;
    // The table has no position column, which gives -1, and no attributes, which leaves the fourth
    // line empty and t.attr without content.
    EXPECT_EQ(datei_lesen(o.pfad + "/t.ueb"), "Welle\n2\n-1\n\n");
    EXPECT_EQ(datei_lesen(o.pfad + "/t.attr"), "");
    // Help that was asked for goes to standard output with status 0, while a usage error goes to
    // the error output with status 2. "einlesen csv --help" also shows that the missing file
    // arguments are not complained about first.
    for (const char *hilfe : {"einlesen --help", "einlesen csv --help", "gruppieren --help",
                              "kicad --help", "--help"}) {
        e = programm_starten(o.pfad, hilfe);
        EXPECT_EQ(e.status, 0) << hilfe;
        EXPECT_NE(e.ausgabe.find("usage: stl"), std::string::npos) << hilfe;
    }
}

// An output that names one of the run's inputs (or another output) is
// refused before anything is written, as "stl datei" and "stl formular" do:
// the table, the netlist, the template and the attribute file stay as they
// were.
TEST(EinlesenBefehl, AnOutputThatNamesAnInputIsRefusedAndTheInputStays) {
    // The inputs are held in memory and written anew for each case, so the fixtures themselves are
    // never the target of a run that is expected to be refused.
    const std::string tabelle = "Benennung,Menge,Werkstoff\nWelle,1,C45\n";
    const std::string netz = datei_lesen(DATEN + "kicad8.xml");
    const std::string vorlage = datei_lesen(DATEN + "kicad.vorlage");
    const std::string ueb = "Welle\n1\n1\n;C45\n", attr = "Werkstoff\n";
    // The cases cover an output equal to the table, netlist, template or attribute file, and two
    // outputs with one name. "./a.csv" spells the same file differently, so comparing the
    // arguments as text would not be enough.
    struct fall {
        std::string argumente;
        std::string bleibt; // the file that must keep its bytes
    } faelle[] = {
        {"einlesen csv a.csv a.csv t.attr", "a.csv"},
        {"einlesen csv a.csv ./a.csv t.attr", "a.csv"},
        {"einlesen csv a.csv t.ueb a.csv", "a.csv"},
        {"einlesen csv a.csv t.ueb t.ueb", "t.ueb"},
        {"einlesen kicad n.xml n.xml t.attr", "n.xml"},
        {"gruppieren --nach=Teil t.ueb t.attr ';' t.attr", "t.attr"},
        {"kicad n.xml aus --formular=f.vorlage --ausgabe=n.xml", "n.xml"},
        {"kicad n.xml aus --formular=f.vorlage --uebergabe=n.xml", "n.xml"},
        {"kicad n.xml aus --formular=f.vorlage --attribute=f.vorlage", "f.vorlage"},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.argumente);
        ordner o;
        datei_schreiben(o.pfad + "/a.csv", tabelle);
        datei_schreiben(o.pfad + "/n.xml", netz);
        datei_schreiben(o.pfad + "/f.vorlage", vorlage);
        datei_schreiben(o.pfad + "/t.ueb", ueb);
        datei_schreiben(o.pfad + "/t.attr", attr);
        // Read back before the run, so one comparison serves all cases, including the one where
        // t.ueb is not an input but an old output named twice.
        const std::string vorher = datei_lesen(o.pfad + "/" + f.bleibt);
        programm_ergebnis e = programm_starten(o.pfad, f.argumente);
        EXPECT_NE(e.status, 0);
        // The message must name the file concerned. A search is used since the wording differs by
        // command, and "./a.csv" contains "a.csv" as well.
        EXPECT_NE(e.fehler.find(f.bleibt), std::string::npos) << e.fehler;
        EXPECT_EQ(datei_lesen(o.pfad + "/" + f.bleibt), vorher);
    }
}

} // namespace

#endif
