// SPDX-License-Identifier: MIT
// hinweise_test.cpp - the notes of a run: for each kind of bad input the
// note it gives (file, line, text), the bound per kind, the causes of
// failures, and that collecting notes never changes a run's result or
// output.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <sys/stat.h>

#include "datei/stueckliste.h"
#include "hilfen.h"
#include "formular/formular.h"
#include "lauf/hinweise.h"

namespace {

using hilfen::datei_lesen;
using hilfen::datei_schreiben;

// Each part's fourth line gives its values in the order of these names, each value behind a
// separator: ";Welle;St37;0.5" makes Benennung "Welle", Material "St37" and Gewicht "0.5".
// Changing the order here changes what every part text below means.
const std::string ATTRIBUTE = "Benennung\nMaterial\nGewicht\n";

// A parts list: article number 3 wide, quantity, name, weight right-aligned
// in 5 columns.
const std::string LISTE = "STUECKLISTE KOPF\n"
                          "Nr |Menge|Benennung |Gew. |\n"
                          "STUECKLISTE ZEILE\n"
                          "#1 |#2   |#3        |   #4|\n"
                          "STUECKLISTE PLATZHALTER\n"
                          "#1=#T,-1\n"
                          "#2=#A,1\n"
                          "#3=Benennung,-1\n"
                          "#4=Gewicht,1\n"
                          "STUECKLISTE ENDE\n";

// LISTE with a second line, where #9 continues the name of #3.
const std::string LISTE_FORTGESETZT = "STUECKLISTE KOPF\n"
                                      "STUECKLISTE ZEILE\n"
                                      "#1 |#2   |#3        |   #4|\n"
                                      "   |     |#9        |     |\n"
                                      "STUECKLISTE PLATZHALTER\n"
                                      "#1=#T,-1\n#2=#A,1\n#3=Benennung,-1\n#4=Gewicht,1\n"
                                      "#9=FORTSETZUNG #3,-1\n"
                                      "STUECKLISTE ENDE\n";

const std::string FORMULAR = "STUECKLISTE ANZAHL/SEITE\n"
                             "4\n"
                             "STUECKLISTE VARIABLEN\n"
                             "$1=MACRO,Projekt,1,%s\n"
                             "$2=SUMME,Gewicht,Anzahl,1,%6.3f\n"
                             "STUECKLISTE KOPF\n"
                             "Projekt $1\n"
                             "STUECKLISTE ZEILE\n"
                             "#1 |#2      |\n"
                             "STUECKLISTE PLATZHALTER\n"
                             "#1=#A,1\n"
                             "#2=Benennung,-1\n"
                             "STUECKLISTE ENDE\n"
                             "Summe $2\n";

const std::string VARIABLEN = "Projekt = Halle\n";

// A part's four lines.
std::string teil(const std::string &name, const std::string &anzahl, const std::string &posnr,
                 const std::string &attribute) {
    return name + "\n" + anzahl + "\n" + posnr + "\n" + attribute + "\n";
}

// Two parts, eight lines, with every value short enough for the fields of LISTE. The second has an
// empty Material and the position "-1", which stands for no number; neither may give a note.
const std::string GUT = teil("A1", "2", "1", ";Welle;St37;0.5") + teil("B2", "1", "-1", ";Ring;;1");

// The files of one run in a fresh folder.
struct lauf {
    hilfen::ordner ort; // removed with everything in it at the end
    std::string ordner = ort.pfad;
    std::string ueb = pfad("t.ueb"), vorlage = pfad("t.vorlage"), attr = pfad("t.attr"),
                var = pfad("t.var"), aus = pfad("aus.txt");
    zeichensatz modus = ZEICHENSATZ_VORLAGE; // the column mode of every run
    int nummer = 0;
    char meldung[1024] = "";
    hinweis_sammler hinweise{};
    char trenner = ';';
    std::vector<std::string> zeilen; // the notes as lines
    std::string pfad(const std::string &name) const { return ordner + "/" + name; }

    void schreiben(const std::string &transfer, const std::string &vorlage_text,
                   const std::string &variablen = VARIABLEN) {
        datei_schreiben(ueb, transfer);
        datei_schreiben(vorlage, vorlage_text);
        datei_schreiben(attr, ATTRIBUTE);
        datei_schreiben(var, variablen);
    }
    static void merken(void *kontext, const char *text) {
        static_cast<lauf *>(kontext)->zeilen.emplace_back(text);
    }
    void sammeln() {
        zeilen.clear();
        hinweise_zeilen(&hinweise, "", merken, this);
    }
    // Runs the parts list with notes; returns the output.
    std::string datei() {
        hinweise_leeren(&hinweise);
        lauf_zusatz zusatz{&hinweise, nullptr, modus, nullptr};
        nummer = stueckliste_erzeugen_mit(ueb.c_str(), vorlage.c_str(), aus.c_str(), attr.c_str(),
                                          trenner, meldung, &zusatz);
        sammeln();
        return datei_lesen(aus);
    }
    std::string formular(int teile) {
        hinweise_leeren(&hinweise);
        lauf_zusatz zusatz{&hinweise, nullptr, modus, nullptr};
        nummer = formular_erzeugen_mit(ueb.c_str(), var.c_str(), vorlage.c_str(), aus.c_str(),
                                       attr.c_str(), trenner, teile, 0, meldung, &zusatz);
        sammeln();
        return datei_lesen(aus);
    }
    // The same runs without a collector.
    std::string datei_ohne() {
        nummer = stueckliste_erzeugen(ueb.c_str(), vorlage.c_str(), aus.c_str(), attr.c_str(), ';',
                                      meldung, modus);
        return datei_lesen(aus);
    }
    std::string formular_ohne(int teile) {
        nummer = formular_erzeugen(ueb.c_str(), var.c_str(), vorlage.c_str(), aus.c_str(),
                                   attr.c_str(), ';', teile, 0, meldung, modus);
        return datei_lesen(aus);
    }
};

// One bad input: which command, the files (empty: the fixture's), the part
// count of a form, and the one note expected ("@" stands for the folder).
struct fall {
    const char *name;
    // Selects the command; teile matters only when this is true, and the cases of the parts list
    // give 0 for it.
    bool formular;
    std::string transfer, vorlage, variablen;
    int teile;
    std::string hinweis;
    // The exact number, not a minimum. Cases that leave it out get 1; the shifted parts set 3
    // because one blank line upsets more than one value.
    std::size_t anzahl = 1; // notes of the run
};

std::string lang(char c) {
    // 1100 characters are more than the 1023 that a line may have, so a line holding them is cut
    // in each of the three files tried.
    return std::string(1100, c);
}

// Every case runs in both column modes: a note does not depend on how
// columns count.
TEST(Hinweise, EachBadInputGivesItsNoteInBothColumnModes) {
    const std::string zeile = "\n#1 |#2   |#3        |   #4|\n"; // the line template's line
    const fall faelle[] = {
        {"an article number cut to its field", false, teil("VR-001", "1", "1", ";Welle;St37;1"),
         LISTE, "", 0,
         "@/t.ueb:1: Teil 1: Wert \"VR-001\" passt nicht in Feld #1 (Vorlage Zeile 4, 3 Zeichen "
         "breit), gekuerzt auf \"VR-\""},
        {"a value longer than its field and the continuation on the next line", false,
         teil("A", "1", "1", ";Welle mit Passfeder und Nut;St37;1"), LISTE_FORTGESETZT, "", 0,
         "@/t.ueb:4: Teil 1: Wert \"Welle mit Passfeder und Nut\" passt nicht in Feld #3 und "
         "seine Fortsetzung #9 (Vorlage Zeilen 3 und 4, 10 und 10 Zeichen breit), es fehlt "
         "\"und Nut\""},
        {"a right-aligned weight cut", false, teil("A", "1", "1", ";Welle;St37;0.5200"), LISTE, "",
         0,
         "@/t.ueb:4: Teil 1: Wert \"0.5200\" passt nicht in Feld #4 (Vorlage Zeile 4, 5 Zeichen "
         "breit), gekuerzt auf \"0.520\""},
        {"a blank line shifts the parts", false,
         teil("A", "1", "1", ";W;S;1") + "\n" + teil("B", "1", "2", ";R;S;1"), LISTE, "", 0,
         "@/t.ueb:6: Teil 2: die Menge \"B\" ist keine Zahl: stehen die vier Zeilen je Teil "
         "verschoben (eine Leerzeile zu viel, eine Zeile zu wenig)?",
         3},
        {"an empty position number", false, teil("A", "1", "", ";W;S;1"), LISTE, "", 0,
         "@/t.ueb:3: Teil 1: leere Positionsnummer (ohne Nummer steht \"-1\"): stehen die vier "
         "Zeilen je Teil verschoben?"},
        {"a last part cut short", false, teil("A", "1", "1", ";W;S;1") + "B\n2\n", LISTE, "", 0,
         "@/t.ueb:5: Teil 2: die Datei endet mitten im Teil; seine fehlenden Zeilen gelten als "
         "leer"},
        {"a last name without its line feed", false, teil("A", "1", "1", ";W;S;1") + "B", LISTE, "",
         0,
         "@/t.ueb:5: Teil 2: die Datei endet nach der ersten Zeile \"B\" (ohne Zeilenende) eines "
         "Teils; es fehlt in der Ausgabe"},
        {"a transfer line over the limit", false, teil("A", "1", "1", ";W;" + lang('x')), LISTE, "",
         0, "@/t.ueb:4: Teil 1: Zeile laenger als 1023 Zeichen, der Rest ist abgeschnitten"},
        {"a placeholder without definition", false, GUT,
         "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1|#2\nSTUECKLISTE PLATZHALTER\n#1=#T,1\n", "", 0,
         "@/t.vorlage:3: der Platzhalter #2 hat keine Definition: sein Feld bleibt leer"},
        {"an alignment that is no number", false, GUT,
         "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1\nSTUECKLISTE PLATZHALTER\n#1=#T,rechts\n", "", 0,
         "@/t.vorlage:5: die Ausrichtung \"rechts\" ist keine Zahl: das Feld #1 wird zentriert (1 "
         "rechts, -1 links, 0 zentriert)"},
        {"a form template given to the parts list", false, GUT,
         "STUECKLISTE ANZAHL/SEITE\n4\nSTUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1\nSTUECKLISTE "
         "PLATZHALTER\n#1=#T,1\n",
         "", 0,
         "@/t.vorlage:1: \"STUECKLISTE ANZAHL/SEITE\" gehoert zu einer Formularvorlage: die "
         "Stueckliste liest keine Variablen und schreibt ihre Verweise ($1 ...) wie sie dastehen"},
        {"a template line over the limit", false, GUT,
         "STUECKLISTE KOPF\n" + lang('-') + "\nSTUECKLISTE ZEILE" + zeile +
             "STUECKLISTE PLATZHALTER\n#1=#T,1\n#2=#A,1\n#3=#T,1\n#4=#T,1\n",
         "", 0, "@/t.vorlage:2: Zeile laenger als 1023 Zeichen, der Rest ist abgeschnitten"},
        {"a sum over a name the attribute file lacks", true, GUT,
         "STUECKLISTE ANZAHL/SEITE\n4\nSTUECKLISTE VARIABLEN\n$2=SUMME,Gewichte,1,%f\n"
         "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1\nSTUECKLISTE PLATZHALTER\n#1=#T,1\n",
         VARIABLEN, 5,
         "@/t.vorlage:4: die Summe $2 ueber \"Gewichte\": die Attributdatei nennt keinen solchen "
         "Namen, die Summe bleibt 0 (meinten Sie Gewicht?)"},
        {"a decimal comma", true, teil("A", "2", "1", ";W;S;0,520"), FORMULAR, VARIABLEN, 5,
         "@/t.ueb:4: Teil 1: Gewicht = \"0,520\" hat ein Dezimalkomma: summiert wird 0 (die Zeile "
         "\"STUECKLISTE DEZIMALKOMMA\" vor der ersten Kennung der Vorlage liest es als Komma)"},
        {"a quantity with a decimal comma", true, teil("A", "4,5", "1", ";W;S;1"), FORMULAR,
         VARIABLEN, 5,
         "@/t.ueb:2: Teil 1: die Menge \"4,5\" hat ein Dezimalkomma: die Summen werden mit 4 "
         "gewichtet (die Zeile \"STUECKLISTE DEZIMALKOMMA\" vor der ersten Kennung der Vorlage "
         "liest es als Komma)"},
        {"a quantity that is only partly a number", true, teil("A", "2x3", "1", ";W;S;1"), FORMULAR,
         VARIABLEN, 5,
         "@/t.ueb:2: Teil 1: die Menge \"2x3\" ist nur zum Teil eine Zahl: die Summen werden mit "
         "2 gewichtet"},
        {"a weight that is no number", true, teil("A", "2", "1", ";W;S;ca. 2"), FORMULAR, VARIABLEN,
         5,
         "@/t.ueb:4: Teil 1: Gewicht = \"ca. 2\" beginnt nicht mit einer Ziffer und wird nicht "
         "summiert"},
        {"a weight that is only partly a number", true, teil("A", "2", "1", ";W;S;1.5kg"), FORMULAR,
         VARIABLEN, 5,
         "@/t.ueb:4: Teil 1: Gewicht = \"1.5kg\" ist nur zum Teil eine Zahl: summiert wird 1.5"},
        {"a hexadecimal weight", true, teil("A", "2", "1", ";W;S;0x10"), FORMULAR, VARIABLEN, 5,
         "@/t.ueb:4: Teil 1: Gewicht = \"0x10\" ist nur zum Teil eine Zahl: summiert wird 0"},
        {"a weight beyond the range of a number", true, teil("A", "2", "1", ";W;S;1e400"), FORMULAR,
         VARIABLEN, 5,
         "@/t.ueb:4: Teil 1: Gewicht = \"1e400\" liegt ausserhalb des Zahlbereichs und wird "
         "nicht summiert"},
        {"a hexadecimal quantity", true, teil("A", "0x10", "1", ";W;S;1"), FORMULAR, VARIABLEN, 5,
         "@/t.ueb:2: Teil 1: die Menge \"0x10\" ist nur zum Teil eine Zahl: die Summen werden "
         "mit 0 gewichtet",
         2}, // and the quantity cut to its field
        {"a quantity beyond the range of a number", true, teil("A", "1e400", "1", ";W;S;1"),
         FORMULAR, VARIABLEN, 5,
         "@/t.ueb:2: Teil 1: die Menge \"1e400\" liegt ausserhalb des Zahlbereichs: die Summen "
         "werden mit 0 gewichtet",
         2}, // and the quantity cut to its field
        {"parts left at the part count", true, GUT + GUT + GUT, FORMULAR, VARIABLEN, 1,
         "@/t.ueb:17: Teil 5: die Teileanzahl 1 ist erreicht: 2 weitere Teile ab hier stehen "
         "nicht im Formular"},
        {"a MACRO value the variables file lacks", true, GUT, FORMULAR, "Zeichnung = 1\n", 5,
         "@/t.vorlage:4: die MACRO-Variable $1: \"Projekt\" steht nicht in der Variablendatei, "
         "ihr Wert bleibt leer"},
        {"a reference without variable", true, GUT,
         "STUECKLISTE ANZAHL/SEITE\n4\nSTUECKLISTE VARIABLEN\nSTUECKLISTE KOPF\nKopf $7\n"
         "STUECKLISTE ZEILE\n#1    \nSTUECKLISTE PLATZHALTER\n#1=#T,1\nSTUECKLISTE ENDE\nFuss\n",
         VARIABLEN, 5,
         "@/t.vorlage:5: der Verweis \"$7\" im Kopf hat keine Variable und bleibt stehen, wie er "
         "ist"},
        {"a variables line over the limit", true, GUT, FORMULAR, VARIABLEN + lang('v') + "\n", 5,
         "@/t.var:2: Zeile laenger als 1023 Zeichen, der Rest ist abgeschnitten"},
    };
    for (zeichensatz modus : {ZEICHENSATZ_BYTES, ZEICHENSATZ_UTF8})
        for (const fall &f : faelle) {
            SCOPED_TRACE(std::string(f.name) + (modus == ZEICHENSATZ_UTF8 ? ", utf-8" : ", bytes"));
            lauf l;
            l.modus = modus;
            l.schreiben(f.transfer, f.vorlage, f.variablen);
            std::string mit = f.formular ? l.formular(f.teile) : l.datei();
            EXPECT_EQ(l.nummer, 0) << l.meldung;
            std::string erwartet = f.hinweis;
            erwartet.replace(0, 1, l.ordner);
            // The note expected is there; further notes may follow from it (a
            // shifted part also shows values cut).
            EXPECT_NE(std::find(l.zeilen.begin(), l.zeilen.end(), erwartet), l.zeilen.end())
                << ::testing::PrintToString(l.zeilen);
            EXPECT_EQ(l.zeilen.size(), f.anzahl);
            // The notes change nothing of the run.
            std::string ohne = f.formular ? l.formular_ohne(f.teile) : l.datei_ohne();
            EXPECT_EQ(l.nummer, 0);
            EXPECT_EQ(ohne, mit);
        }
}

TEST(Hinweise, AGoodRunHasNoNotes) {
    lauf l;
    l.schreiben(GUT, LISTE);
    l.datei();
    EXPECT_EQ(l.zeilen, std::vector<std::string>{});
    l.schreiben(GUT, FORMULAR);
    // The part count equals the two parts of GUT; a smaller one could leave parts over, which is
    // itself worth a note.
    l.formular(2);
    EXPECT_EQ(l.zeilen, std::vector<std::string>{});
    // The total covers the form run only, because formular() emptied the collector after the parts
    // list.
    EXPECT_EQ(hinweise_gesamt(&l.hinweise), 0);
}

TEST(Hinweise, AValueThatItsContinuationTakesIsNoCutInBothColumnModes) {
    // #3 holds ten columns, its continuation #9 ten more: the first two
    // names fit the two, one of them at a hyphen; the third does not.
    const std::string transfer = teil("A", "1", "1", ";Welle mit Passfeder;St37;1") +
                                 teil("B", "1", "2", ";Gehäuse-Unterteil;GG;2") +
                                 teil("C", "1", "3", ";Gehäuse mit Passfeder und Nut;GG;3");
    for (zeichensatz modus : {ZEICHENSATZ_BYTES, ZEICHENSATZ_UTF8}) {
        SCOPED_TRACE(modus == ZEICHENSATZ_UTF8 ? "utf-8" : "bytes");
        lauf l;
        l.modus = modus;
        l.schreiben(transfer, LISTE_FORTGESETZT);
        std::string text = l.datei();
        EXPECT_EQ(l.nummer, 0);
        EXPECT_NE(text.find("|Welle mit |"), std::string::npos) << text;
        EXPECT_NE(text.find("|Passfeder |"), std::string::npos) << text;
        // One cut, the third name's, in its continuation (the byte mode
        // also notes the UTF-8 text).
        EXPECT_EQ(l.hinweise.je_art[HINWEIS_GEKUERZT], 1) << ::testing::PrintToString(l.zeilen);
        const std::string erwartet =
            l.ueb + ":12: Teil 3: Wert \"Gehäuse mit Passfeder und Nut\" passt nicht in Feld #3 "
                    "und seine Fortsetzung #9 (Vorlage Zeilen 3 und 4, 10 und 10 Zeichen breit), "
                    "es fehlt \"der und Nut\"";
        EXPECT_NE(std::find(l.zeilen.begin(), l.zeilen.end(), erwartet), l.zeilen.end())
            << ::testing::PrintToString(l.zeilen);
    }
}

TEST(Hinweise, APageCountFromATransferFileThatCannotBeReadTwiceIsNoted) {
    // A FIFO is read once: SEITEN stays 0, with one note, and the form is
    // written whole.
    lauf l;
    std::string vorlage = FORMULAR;
    vorlage.replace(vorlage.find("STUECKLISTE KOPF"), 0, "$3=SEITEN,Seiten,1,%.0f\n");
    vorlage.replace(vorlage.find("Projekt $1\n"), 11, "Projekt $1     von $3\n");
    l.schreiben(GUT, vorlage);
    std::filesystem::remove(l.ueb);
    ASSERT_EQ(mkfifo(l.ueb.c_str(), 0600), 0);
    std::thread schreiber([&] {
        std::FILE *rohr = std::fopen(l.ueb.c_str(), "w");
        if (rohr == nullptr) return;
        std::fputs(GUT.c_str(), rohr);
        std::fclose(rohr);
    });
    std::string aus = l.formular(2);
    schreiber.join();
    EXPECT_EQ(l.nummer, 0) << l.meldung;
    EXPECT_EQ(aus.substr(0, aus.find('\n')), "Projekt Halle  von 0 ");
    EXPECT_NE(aus.find("  1|Ring    |"), std::string::npos) << aus;
    EXPECT_EQ(l.zeilen, std::vector<std::string>{
                            l.ueb + ": die Uebergabedatei laesst sich nicht ein zweites Mal "
                                    "lesen: die Seitenzahl (SEITEN) bleibt 0"});
}

// The longest notes, with names at their longest and quotes at their
// limit, stand whole: each ends as its text does.
TEST(Hinweise, TheLongestNotesStandWhole) {
    const std::string a = "#" + std::string(78, '1'), b = "#" + std::string(78, '2');
    const std::string utf8 = std::string(30, 'x') + "\xC3\x9C" + std::string(40, 'y');
    struct langer_fall {
        const char *name;
        std::string vorlage;
        std::string ende;  // the note's end
        std::string haelt; // a text the note holds whole
    } faelle[] = {
        {"UTF-8 text in the byte mode",
         "STUECKLISTE KOPF\n" + utf8 +
             "\nSTUECKLISTE ZEILE\n#1 |\nSTUECKLISTE PLATZHALTER\n"
             "#1=#T,1\n",
         "vor der ersten Kennung der Vorlage laesst sie Zeichen zaehlen)", ""},
        {"fields with the longest names that share columns",
         "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n" + a + " " + b + "\nSTUECKLISTE PLATZHALTER\n" + a +
             "=#T,1\n" + b + "=#A,1\n",
         "oder anderer Text statt zweier Leerzeichen haelt sie auseinander)",
         "der Wert von " + b + " ueberschreibt dort den von " + a},
    };
    for (const langer_fall &f : faelle) {
        SCOPED_TRACE(f.name);
        lauf l;
        l.modus = ZEICHENSATZ_BYTES;
        l.schreiben(GUT, f.vorlage);
        char meldung[1024];
        hinweise_leeren(&l.hinweise);
        EXPECT_EQ(stueckliste_pruefen(l.vorlage.c_str(), l.attr.c_str(), &l.hinweise, meldung), 0)
            << meldung;
        l.sammeln();
        ASSERT_EQ(l.zeilen.size(), 1u) << ::testing::PrintToString(l.zeilen);
        const std::string &h = l.zeilen[0];
        EXPECT_EQ(h.substr(h.size() - std::min(h.size(), f.ende.size())), f.ende) << h;
        EXPECT_NE(h.find(f.haelt), std::string::npos) << h;
    }
}

// Every name is longer than the 3 columns of #1, so each of the 1000 parts gives exactly one note
// of the same kind. Five are written out and one line sums up the rest: 1000 - 5 = 995, six lines
// in all.
TEST(Hinweise, AKindKeepsItsFirstFiveThenCounts) {
    lauf l;
    std::string transfer;
    for (int i = 0; i < 1000; ++i)
        transfer += teil("LANG-" + std::to_string(i), "1", "1", ";W;S;1");
    l.schreiben(transfer, LISTE);
    l.datei();
    // ASSERT rather than EXPECT, as the next checks index up to zeilen[5].
    ASSERT_EQ(l.zeilen.size(), 6u);
    EXPECT_NE(l.zeilen[4].find("Teil 5: Wert \"LANG-4\""), std::string::npos);
    EXPECT_EQ(l.zeilen[5], l.ueb + ": 995 weitere gekuerzte Werte (nicht einzeln genannt)");
    // The total counts the notes that were not written out as well.
    EXPECT_EQ(hinweise_gesamt(&l.hinweise), 1000);
}

// A value in a note is quoted with at most ZITAT_HOECHSTENS of its bytes,
// and the longest quote fits ZITAT_GROESSE whole; a smaller room cuts it.
TEST(Hinweise, AQuotedValueIsCutAtItsLimitAndFitsItsRoom) {
    const std::string sechzig(ZITAT_HOECHSTENS, 'x');
    const struct {
        std::string wert;
        std::size_t groesse;
        std::string zitat;
    } faelle[] = {
        {"", ZITAT_GROESSE, "\"\""},
        {"a\tb\x7F", ZITAT_GROESSE, "\"a?b?\""},
        {sechzig, ZITAT_GROESSE, "\"" + sechzig + "\""},
        {sechzig + "y", ZITAT_GROESSE, "\"" + sechzig + "...\""},
        {sechzig + std::string(900, 'y'), ZITAT_GROESSE, "\"" + sechzig + "...\""},
        {"abcdef", 4, "\"ab"},
        {"abcdef", 1, ""},
    };
    for (const auto &f : faelle) {
        char ziel[ZITAT_GROESSE + 8];
        std::memset(ziel, '#', sizeof ziel);
        wert_zitieren(ziel, f.groesse, f.wert.data(), f.wert.size());
        EXPECT_EQ(std::string(ziel), f.zitat) << f.wert;
        EXPECT_EQ(ziel[f.groesse], '#') << "wrote beyond its room";
    }
    EXPECT_EQ(std::string("\"" + sechzig + "...\"").size() + 1, ZITAT_GROESSE);
}

// A failure and the cause the collector gives for it.
struct ursache_fall {
    const char *name;
    std::string definition; // the line template "#1 #2 #3 #4"'s only definition
    const char *ausgabe;    // "": the fixture's output; "=ueb": the transfer file
    int nummer;
    std::string ursache; // "@" stands for the folder
};

TEST(Hinweise, AFailureTellsItsCause) {
    const ursache_fall faelle[] = {
        {"an unknown attribute and the nearest names", "#1=Benenung,1", "", -105,
         "\"Benenung\" steht nicht in der Attributdatei und ist keins von #T, #A, #P (meinten Sie "
         "Benennung?)"},
        {"an attribute unlike any name", "#1=Farbe,1", "", -105,
         "\"Farbe\" steht nicht in der Attributdatei und ist keins von #T, #A, #P (die "
         "Attributdatei nennt Benennung, Material, Gewicht)"},
        {"a definition for no placeholder", "#9=#T,1", "", -105,
         "\"#9\" ist kein Platzhalter der Zeilenvorlage"},
        {"a definition without alignment", "#1=#T", "", -105,
         "eine Definition hat die Form NAME=QUELLE,AUSRICHTUNG (\"#1=Benennung,-1\"), hier fehlt "
         "QUELLE oder \",AUSRICHTUNG\""},
        {"an output in a missing folder", "#1=#T,1", "fehlt/aus.txt", -3,
         "No such file or directory"},
        {"an output that names an input", "#1=#T,1", "=ueb", -3,
         "die Ausgabe nennt eine der Eingabedateien (@/t.ueb)"},
    };
    for (const ursache_fall &f : faelle) {
        SCOPED_TRACE(f.name);
        lauf l;
        // The line template holds #1 alone, which is why a definition of #9 has no placeholder to
        // belong to.
        l.schreiben(GUT, "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1\nSTUECKLISTE PLATZHALTER\n" +
                             f.definition + "\n");
        // The output path is changed after the files are written. Any other non-empty text is
        // taken inside the scratch folder, where "fehlt" is never created, so the output cannot be
        // opened.
        if (std::string(f.ausgabe) == "=ueb")
            l.aus = l.ueb;
        else if (f.ausgabe[0] != '\0')
            l.aus = l.pfad(f.ausgabe);
        // Read before the run for the check at the end: when the output names the transfer file,
        // the run must refuse before opening it for writing, which would empty it.
        std::string vorher = datei_lesen(l.ueb);
        l.datei();
        EXPECT_EQ(l.nummer, f.nummer);
        std::string ursache = f.ursache;
        // Unlike the notes, a cause may have the "@" in the middle or not at all, so it is
        // searched for.
        std::size_t stelle = ursache.find('@');
        if (stelle != std::string::npos) ursache.replace(stelle, 1, l.ordner);
        EXPECT_EQ(std::string(l.hinweise.ursache), ursache);
        EXPECT_EQ(datei_lesen(l.ueb), vorher);
    }
}

TEST(Hinweise, AFormTemplateErrorNamesWhatItLacks) {
    lauf l;
    l.schreiben(GUT, LISTE);
    l.formular(5);
    // LISTE has 10 lines, so the line behind the last is 11 and the number -(100 + 11).
    EXPECT_EQ(l.nummer, -111); // the line behind the last: the marker was looked for to the end
    EXPECT_EQ(std::string(l.hinweise.ursache),
              "keine Zeile \"STUECKLISTE ANZAHL/SEITE\": ist das eine Vorlage fuer \"stl datei\"?");
    l.schreiben(GUT, FORMULAR.substr(0, FORMULAR.find("STUECKLISTE VARIABLEN")) +
                         "STUECKLISTE VARIABLEN\n$1=MACRO,Projekt,1,%q\n" +
                         FORMULAR.substr(FORMULAR.find("STUECKLISTE KOPF")));
    l.formular(5);
    EXPECT_EQ(l.nummer, -104);
    // Looks for one word only, so the rest of the sentence can be reworded without breaking the
    // test.
    EXPECT_NE(std::string(l.hinweise.ursache).find("FORMAT"), std::string::npos)
        << l.hinweise.ursache;
}

TEST(Hinweise, TheTemplateCheckFindsWhatNeedsNoParts) {
    lauf l;
    // A last field narrower than its heading, two fields that share a
    // column, and a placeholder without definition.
    l.schreiben("", "STUECKLISTE KOPF\nNr |Benennung\n---+---------\nSTUECKLISTE ZEILE\n#1 |#2 #3\n"
                    "STUECKLISTE PLATZHALTER\n#1=#P,1\n#3=Benennung,-1\n");
    char meldung[1024];
    hinweise_leeren(&l.hinweise);
    EXPECT_EQ(stueckliste_pruefen(l.vorlage.c_str(), l.attr.c_str(), &l.hinweise, meldung), 0);
    l.sammeln();
    EXPECT_EQ(l.zeilen,
              (std::vector<std::string>{
                  l.vorlage + ":5: der Platzhalter #2 hat keine Definition: sein Feld bleibt leer",
                  l.vorlage + ":5: die Felder #2 und #3 teilen sich die Spalten 7 bis 7: der Wert "
                              "von #3 ueberschreibt dort den von #2 (Leerzeichen zwischen "
                              "Platzhaltern gehoeren beiden Feldern; ein \"|\" oder anderer Text "
                              "statt zweier Leerzeichen haelt sie auseinander)",
                  l.vorlage + ":5: das letzte Feld #3 der Zeile ist 3 Zeichen breit, seine "
                              "Ueberschrift \"Benennung\" 9: laengere Werte werden gekuerzt "
                              "(Leerzeichen hinter dem Platzhalter verbreitern das Feld)"}));
    EXPECT_FALSE(hilfen::gibt_es(l.aus));
    // The form: a sum over an unknown name and a MACRO value not given.
    l.schreiben("", FORMULAR, "Zeichnung = 1\n");
    hinweise_leeren(&l.hinweise);
    EXPECT_EQ(
        formular_pruefen(l.var.c_str(), l.vorlage.c_str(), l.attr.c_str(), &l.hinweise, meldung),
        0);
    l.sammeln();
    ASSERT_EQ(l.zeilen.size(), 1u);
    EXPECT_NE(l.zeilen[0].find("MACRO-Variable $1"), std::string::npos);
    EXPECT_FALSE(hilfen::gibt_es(l.aus));
}

// A template mistake: the template, the result of the check and of a run,
// the template's notes both give (each once), and the cause of a failure.
struct vorlagen_fall {
    const char *name;
    bool formular;
    std::string vorlage;
    int nummer;
    std::vector<std::string> hinweise; // "@" stands for the template's path
    std::string ursache;               // the cause's start; "" none
};

TEST(Hinweise, TheTemplateCheckAndARunFindTemplateMistakesOnce) {
    const std::string utf8 = "STUECKLISTE ZEICHENSATZ UTF-8\n";
    const std::string nur_leerzeichen = "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1   #2   #3\n"
                                        "STUECKLISTE PLATZHALTER\n#1=#P,1\n#2=#A,1\n#3=#T,-1\n";
    const std::string geteilt_12 =
        ":3: die Felder #1 und #2 teilen sich die Spalten 3 bis 5: der Wert von #2 ueberschreibt "
        "dort den von #1 (Leerzeichen zwischen Platzhaltern gehoeren beiden Feldern; ein \"|\" "
        "oder anderer Text statt zweier Leerzeichen haelt sie auseinander)";
    const std::string geteilt_23 =
        ":3: die Felder #2 und #3 teilen sich die Spalten 8 bis 10: der Wert von #3 ueberschreibt "
        "dort den von #2 (Leerzeichen zwischen Platzhaltern gehoeren beiden Feldern; ein \"|\" "
        "oder anderer Text statt zweier Leerzeichen haelt sie auseinander)";
    const std::string einfach =
        "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1 |\nSTUECKLISTE PLATZHALTER\n#1=#T,1\n";
    std::string formular_kopf = FORMULAR;
    formular_kopf.replace(formular_kopf.find("%s"), 2, "%-10s");
    formular_kopf.replace(formular_kopf.find("Projekt $1"), 10, "Projekt $1     Blatt 1");
    // A header line showing variables above the line template, alone and
    // below a heading line.
    std::string blatt_kopf = FORMULAR;
    blatt_kopf.replace(blatt_kopf.find("Projekt $1"), 10, "$1 Blatt $2");
    blatt_kopf.replace(blatt_kopf.find("#1 |#2      |"), 13, "#1 #2");
    std::string blatt_ueberschrift = blatt_kopf;
    blatt_ueberschrift.replace(blatt_ueberschrift.find("$1 Blatt $2"), 11,
                               "Nr Benennung\n$1 Blatt $2");
    std::string formular_ohne_kopf = FORMULAR;
    formular_ohne_kopf.replace(formular_ohne_kopf.find("STUECKLISTE KOPF"), 16, "STUECKLISTE KOP");
    const vorlagen_fall faelle[] = {
        {"fields separated by spaces only",
         false,
         nur_leerzeichen,
         0,
         {"@" + geteilt_12, "@" + geteilt_23},
         ""},
        {"fields separated by spaces only, character mode",
         false,
         utf8 + nur_leerzeichen,
         0,
         {"@:4" + geteilt_12.substr(2), "@:4" + geteilt_23.substr(2)},
         ""},
        {"fields apart by a bar or text",
         false,
         "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1 |#2 x #3\nSTUECKLISTE PLATZHALTER\n#1=#P,1\n"
         "#2=#A,1\n#3=#T,-1\n",
         0,
         {},
         ""},
        {"a heading wider than the last field",
         false,
         "STUECKLISTE KOPF\nNr|Benennung\nSTUECKLISTE ZEILE\n#1|#2\nSTUECKLISTE PLATZHALTER\n"
         "#1=#P,1\n#2=#T,-1\n",
         0,
         {"@:4: das letzte Feld #2 der Zeile ist 2 Zeichen breit, seine Ueberschrift "
          "\"Benennung\" 9: laengere Werte werden gekuerzt (Leerzeichen hinter dem Platzhalter "
          "verbreitern das Feld)"},
         ""},
        {"a heading narrower than the last field, standing off it",
         false,
         "STUECKLISTE KOPF\nNr |       Teil\nSTUECKLISTE ZEILE\n#1 |#2      \n"
         "STUECKLISTE PLATZHALTER\n#1=#P,1\n#2=#T,-1\n",
         0,
         {},
         ""},
        {"a header line with references above the line template",
         true,
         blatt_kopf,
         0,
         {"@:7: der Wert des Verweises \"$1\" im Kopf ist mit \"%s\" mindestens 5 Zeichen breit "
          "und ueberschreibt \"Bl\" dahinter (Leerzeichen hinter dem Verweis schaffen Platz)",
          "@:9: die Felder #1 und #2 teilen sich die Spalten 3 bis 3: der Wert von #2 "
          "ueberschreibt dort den von #1 (Leerzeichen zwischen Platzhaltern gehoeren beiden "
          "Feldern; ein \"|\" oder anderer Text statt zweier Leerzeichen haelt sie "
          "auseinander)"},
         ""},
        {"a heading line above a header line with references",
         true,
         blatt_ueberschrift,
         0,
         {"@:8: der Wert des Verweises \"$1\" im Kopf ist mit \"%s\" mindestens 5 Zeichen breit "
          "und ueberschreibt \"Bl\" dahinter (Leerzeichen hinter dem Verweis schaffen Platz)",
          "@:10: die Felder #1 und #2 teilen sich die Spalten 3 bis 3: der Wert von #2 "
          "ueberschreibt dort den von #1 (Leerzeichen zwischen Platzhaltern gehoeren beiden "
          "Feldern; ein \"|\" oder anderer Text statt zweier Leerzeichen haelt sie "
          "auseinander)",
          "@:10: das letzte Feld #2 der Zeile ist 3 Zeichen breit, seine Ueberschrift "
          "\"Benennung\" 9: laengere Werte werden gekuerzt (Leerzeichen hinter dem Platzhalter "
          "verbreitern das Feld)"},
         ""},
        {"a header value over the text behind it",
         true,
         formular_kopf,
         0,
         {"@:7: der Wert des Verweises \"$1\" im Kopf ist mit \"%-10s\" mindestens 10 Zeichen "
          "breit und ueberschreibt \"Bla\" dahinter (Leerzeichen hinter dem Verweis schaffen "
          "Platz)"},
         ""},
        {"a misspelt placeholder marker",
         false,
         "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1|#2\nSTUECKLISTE PLATZHALER\n#1=#P,1\n#2=#T,-1\n",
         -105,
         {"@:4: die Zeile \"STUECKLISTE PLATZHALER\" ist keine Kennung (meinten Sie "
          "\"STUECKLISTE PLATZHALTER\"?)"},
         "der Platzhalter #1 steht zweimal in der Zeilenvorlage, die bis zur Zeile \"STUECKLISTE "
         "PLATZHALTER\" reicht (Zeile 4 \"STUECKLISTE PLATZHALER\" ist keine Kennung)"},
        {"the header marker spelt with an umlaut",
         false,
         "ST\xC3\x9C"
         "CKLISTE KOPF\nSTUECKLISTE ZEILE\n#1\nSTUECKLISTE PLATZHALTER\n#1=#T,1\n",
         -5,
         {"@:1: die Zeile \"ST\xC3\x9C"
          "CKLISTE KOPF\" ist keine Kennung: Kennungen schreiben sich mit UE (meinten Sie "
          "\"STUECKLISTE KOPF\"?)"},
         "die Vorlage hat keine Zeile \"STUECKLISTE KOPF\" (Zeile 1 \"ST\xC3\x9C"
         "CKLISTE KOPF\" ist keine Kennung)"},
        {"the line-template marker misspelt",
         false,
         "STUECKLISTE KOPF\nSTUECKLISTE ZIELE\n#1\nSTUECKLISTE PLATZHALTER\n#1=#T,1\n",
         -6,
         {"@:2: die Zeile \"STUECKLISTE ZIELE\" ist keine Kennung (meinten Sie \"STUECKLISTE "
          "ZEILE\"?)"},
         "die Vorlage hat keine Zeile \"STUECKLISTE ZEILE\" (Zeile 2"},
        {"the placeholder marker misspelt at the end",
         false,
         "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1\nSTUECKLISTE PLATZHALTR\n",
         -7,
         {"@:4: die Zeile \"STUECKLISTE PLATZHALTR\" ist keine Kennung (meinten Sie "
          "\"STUECKLISTE PLATZHALTER\"?)"},
         "die Vorlage hat keine Zeile \"STUECKLISTE PLATZHALTER\" (Zeile 4 \"STUECKLISTE "
         "PLATZHALTR\" ist keine Kennung)"},
        {"a form's header marker misspelt",
         true,
         formular_ohne_kopf,
         -106,
         {"@:6: die Zeile \"STUECKLISTE KOP\" ist keine Kennung (meinten Sie \"STUECKLISTE "
          "KOPF\"?)"},
         "sie beginnt nicht mit $N (eine Variable hat die Form $N=ART,NAME,[Anzahl,]FAKTOR,FORMAT, "
         "ART MACRO, SEITE, SUMME oder TEILSUMME; Zeile 6 \"STUECKLISTE KOP\" ist keine "
         "Kennung)"},
        {"a form without its header marker",
         true,
         FORMULAR.substr(0, FORMULAR.find("STUECKLISTE KOPF")),
         -6,
         {},
         "die Vorlage hat keine Zeile \"STUECKLISTE KOPF\""},
        {"a character set the line does not know",
         false,
         "STUECKLISTE ZEICHENSATZ UFT-8\n" + einfach,
         0,
         {"@:1: die Zeile \"STUECKLISTE ZEICHENSATZ UFT-8\" waehlt keine Betriebsart und bleibt "
          "unbeachtet (meinten Sie \"STUECKLISTE ZEICHENSATZ UTF-8\"?)"},
         ""},
        {"a character-set line without its name",
         false,
         "STUECKLISTE ZEICHENSATZ\n" + einfach,
         0,
         {"@:1: die Zeile \"STUECKLISTE ZEICHENSATZ\" waehlt keine Betriebsart und bleibt "
          "unbeachtet (meinten Sie \"STUECKLISTE ZEICHENSATZ UTF-8\"?)"},
         ""},
        {"a byte mode misspelt",
         false,
         "STUECKLISTE ZEICHENSATZ BYTE\n" + einfach,
         0,
         {"@:1: die Zeile \"STUECKLISTE ZEICHENSATZ BYTE\" waehlt keine Betriebsart und bleibt "
          "unbeachtet (meinten Sie \"STUECKLISTE ZEICHENSATZ BYTES\"?)"},
         ""},
        {"the mode lines as the reader takes them",
         false,
         "STUECKLISTE ZEICHENSATZ UTF8\nSTUECKLISTE ZEICHENSATZ bytes\n  STUECKLISTE "
         "DEZIMALKOMMA  \n" +
             einfach,
         0,
         {},
         ""},
        {"the decimal-comma line misspelt",
         false,
         "STUECKLISTE DEZIMAL-KOMMA\n" + einfach,
         0,
         {"@:1: die Zeile \"STUECKLISTE DEZIMAL-KOMMA\" waehlt keine Betriebsart und bleibt "
          "unbeachtet (meinten Sie \"STUECKLISTE DEZIMALKOMMA\"?)"},
         ""},
        {"the decimal-comma line with text behind it, in a form",
         true,
         "STUECKLISTE DEZIMALKOMMA JA\n" + FORMULAR,
         0,
         {"@:1: die Zeile \"STUECKLISTE DEZIMALKOMMA JA\" waehlt keine Betriebsart und bleibt "
          "unbeachtet (meinten Sie \"STUECKLISTE DEZIMALKOMMA\"?)"},
         ""},
        {"the decimal-comma line spelt with an umlaut",
         false,
         "ST\xC3\x9C"
         "CKLISTE DEZIMALKOMMA\n" +
             einfach,
         0,
         {"@:1: die Zeile \"ST\xC3\x9C"
          "CKLISTE DEZIMALKOMMA\" waehlt keine Betriebsart und bleibt unbeachtet: Kennungen "
          "schreiben sich mit UE (meinten Sie \"STUECKLISTE DEZIMALKOMMA\"?)"},
         ""},
        {"a heading that begins with the word",
         false,
         "STUECKLISTE KOPF\nSTUECKLISTE FUER GETRIEBE G-12\nSTUECKLISTE ZEILE\n#1 |\n"
         "STUECKLISTE PLATZHALTER\n#1=#T,1\n",
         0,
         {},
         ""},
    };
    for (const vorlagen_fall &f : faelle) {
        SCOPED_TRACE(f.name);
        lauf l;
        l.schreiben(GUT, f.vorlage);
        std::vector<std::string> erwartet;
        for (std::string h : f.hinweise)
            erwartet.push_back(h.replace(0, 1, l.vorlage));
        // Only the template's notes: the parts may add their own.
        auto vorlage_hinweise = [&] {
            std::vector<std::string> v;
            for (const std::string &z : l.zeilen)
                if (z.rfind(l.vorlage + ":", 0) == 0) v.push_back(z);
            return v;
        };
        char meldung[1024];
        hinweise_leeren(&l.hinweise);
        int nummer = f.formular ? formular_pruefen(l.var.c_str(), l.vorlage.c_str(), l.attr.c_str(),
                                                   &l.hinweise, meldung)
                                : stueckliste_pruefen(l.vorlage.c_str(), l.attr.c_str(),
                                                      &l.hinweise, meldung);
        l.sammeln();
        EXPECT_EQ(nummer, f.nummer) << meldung;
        EXPECT_EQ(vorlage_hinweise(), erwartet);
        EXPECT_EQ(std::string(l.hinweise.ursache).substr(0, f.ursache.size()), f.ursache);
        if (f.formular)
            l.formular(5);
        else
            l.datei();
        EXPECT_EQ(l.nummer, f.nummer) << l.meldung;
        EXPECT_EQ(vorlage_hinweise(), erwartet);
        EXPECT_EQ(std::string(l.hinweise.ursache).substr(0, f.ursache.size()), f.ursache);
    }
}

// Text that a run's column mode does not count as it is meant: the mode,
// the command, template and parts, and the notes of that kind ("@" the
// folder).
struct kodierung_fall {
    const char *name;
    zeichensatz vorgabe;
    bool formular;
    std::string vorlage, transfer;
    std::vector<std::string> hinweise;
};

TEST(Hinweise, TextTheColumnModeDoesNotCountAsMeantGivesANote) {
    const std::string umlaut_vorlage =
        "STUECKLISTE KOPF\nGr\xC3\xB6\xC3\x9F"
        "e\nSTUECKLISTE ZEILE\n#1 |\xC3\x9C|\nSTUECKLISTE PLATZHALTER\n#1=#T,-1\n";
    const std::string oel = teil("\xC3\x96lablass", "1", "1", ";W;S;1");
    const std::string latin1 = teil("\xD6lablass", "1", "1", ";W;S;1");
    const std::string nach_utf8 =
        ": die Spalten zaehlen Bytes, und ein Zeichen aus mehreren Bytes verschiebt die Spalten "
        "dahinter (die Zeile \"STUECKLISTE ZEICHENSATZ UTF-8\" vor der ersten Kennung der "
        "Vorlage laesst sie Zeichen zaehlen)";
    const std::string nach_ungueltig =
        "): jedes solche Byte gilt als ein Zeichen und steht in der Ausgabe, wie es ist";
    const std::string utf8 = "STUECKLISTE ZEICHENSATZ UTF-8\n";
    const kodierung_fall faelle[] = {
        {"UTF-8 in the template, byte mode",
         ZEICHENSATZ_VORLAGE,
         false,
         umlaut_vorlage,
         GUT,
         {"@/t.vorlage:2: die Zeile \"Gr\xC3\xB6\xC3\x9F"
          "e\" haelt UTF-8-Text" +
          nach_utf8}},
        {"UTF-8 in the parts, byte mode",
         ZEICHENSATZ_VORLAGE,
         false,
         LISTE,
         GUT + oel + oel,
         {"@/t.ueb:9: Teil 3: die Zeile \"\xC3\x96lablass\" haelt UTF-8-Text" + nach_utf8}},
        {"UTF-8 in both gives one note",
         ZEICHENSATZ_VORLAGE,
         false,
         umlaut_vorlage,
         oel,
         {"@/t.vorlage:2: die Zeile \"Gr\xC3\xB6\xC3\x9F"
          "e\" haelt UTF-8-Text" +
          nach_utf8}},
        {"UTF-8 in the parts of a form",
         ZEICHENSATZ_VORLAGE,
         true,
         FORMULAR,
         oel,
         {"@/t.ueb:1: Teil 1: die Zeile \"\xC3\x96lablass\" haelt UTF-8-Text" + nach_utf8}},
        {"Latin-1 in the byte mode is no UTF-8 text",
         ZEICHENSATZ_VORLAGE,
         false,
         LISTE,
         latin1 + oel,
         {}},
        {"UTF-8 in the character mode", ZEICHENSATZ_UTF8, false, umlaut_vorlage, oel, {}},
        {"Latin-1 parts in the character mode, once per file",
         ZEICHENSATZ_VORLAGE,
         false,
         utf8 + LISTE,
         oel + latin1 + latin1,
         {"@/t.ueb:5: Teil 2: die Zeile \"\xD6lablass\" ist kein UTF-8 (Byte 0xD6 an Stelle 1; "
          "Windows-1252?" +
          nach_ungueltig}},
        {"a byte no code page has",
         ZEICHENSATZ_UTF8,
         true,
         FORMULAR,
         teil("A", "1", "1", ";W\x81;S;1"),
         {"@/t.ueb:4: Teil 1: die Zeile \";W\x81;S;1\" ist kein UTF-8 (Byte 0x81 an Stelle 3" +
          nach_ungueltig}},
        {"Latin-1 in the template and the parts",
         ZEICHENSATZ_UTF8,
         false,
         "STUECKLISTE KOPF\nGr\xF6\xDF"
         "e\nSTUECKLISTE ZEILE\n#1 |\nSTUECKLISTE PLATZHALTER\n#1=#T,-1\n",
         latin1,
         {"@/t.vorlage:2: die Zeile \"Gr\xF6\xDF"
          "e\" ist kein UTF-8 (Byte 0xF6 an Stelle 3; Windows-1252?" +
              nach_ungueltig,
          "@/t.ueb:1: Teil 1: die Zeile \"\xD6lablass\" ist kein UTF-8 (Byte 0xD6 an Stelle 1; "
          "Windows-1252?" +
              nach_ungueltig}},
    };
    for (const kodierung_fall &f : faelle) {
        SCOPED_TRACE(f.name);
        lauf l;
        l.modus = f.vorgabe;
        l.schreiben(f.transfer, f.vorlage);
        if (f.formular)
            l.formular(5);
        else
            l.datei();
        EXPECT_EQ(l.nummer, 0) << l.meldung;
        std::vector<std::string> erwartet;
        for (std::string h : f.hinweise)
            erwartet.push_back(h.replace(0, 1, l.ordner));
        std::vector<std::string> gesehen;
        for (int i = 0; i < l.hinweise.anzahl; ++i)
            if (l.hinweise.eintraege[i].art == HINWEIS_ZEICHENSATZ)
                gesehen.push_back(l.zeilen[static_cast<std::size_t>(i)]);
        EXPECT_EQ(gesehen, erwartet);
    }
}

// A separator the parts' attribute lines do not use: the separator given,
// the parts, the column mode and command, and the note ("" none).
struct trenner_fall {
    const char *name;
    char trenner;
    std::string transfer;
    zeichensatz vorgabe;
    int formular_teile; // 0: the parts list
    std::string hinweis;
};

TEST(Hinweise, ASeparatorMostAttributeLinesDoNotUseGivesANote) {
    const std::string drei = GUT + teil("C3", "1", "2", ";Welle;St37;1");
    const std::string rest =
        " (die Werte stehen je hinter einem Trenner; ohne ihn bleiben sie leer)";
    const std::string komma = "@/t.ueb:4: Teil 1: 3 von 3 Attributzeilen trennen ihre Werte nicht "
                              "mit dem Trenner \",\": ist \";\" der Trenner?" +
                              rest;
    const trenner_fall faelle[] = {
        {"a comma for semicolons", ',', drei, ZEICHENSATZ_VORLAGE, 0, komma},
        {"a comma for semicolons, character mode", ',', drei, ZEICHENSATZ_UTF8, 0, komma},
        {"a comma for semicolons in a form", ',', drei, ZEICHENSATZ_VORLAGE, 5, komma},
        {"a form that stops at its part count", ',', drei + drei, ZEICHENSATZ_VORLAGE, 2,
         "@/t.ueb:4: Teil 1: 5 von 5 Attributzeilen trennen ihre Werte nicht mit dem Trenner "
         "\",\": ist \";\" der Trenner?" +
             rest},
        {"the word for the character (its first byte)", 's', drei, ZEICHENSATZ_VORLAGE, 0,
         "@/t.ueb:4: Teil 1: 3 von 3 Attributzeilen trennen ihre Werte nicht mit dem Trenner "
         "\"s\": ist \";\" der Trenner?" +
             rest},
        {"lines without any separator", ';',
         teil("A", "1", "1", "Welle St37") + teil("B", "1", "2", "Ring"), ZEICHENSATZ_VORLAGE, 0,
         "@/t.ueb:4: Teil 1: 2 von 2 Attributzeilen trennen ihre Werte nicht mit dem Trenner "
         "\";\"" +
             rest},
        {"an id in front of the first separator", ';',
         teil("A", "1", "1", "4711;Welle;St37;1") + teil("B", "1", "2", "4712;Ring;;1"),
         ZEICHENSATZ_VORLAGE, 0, ""},
        {"one line of three", ';', GUT + teil("C3", "1", "2", "Welle St37"), ZEICHENSATZ_VORLAGE, 0,
         ""},
        {"empty attribute lines", ';', teil("A", "1", "1", "") + teil("B", "1", "2", ""),
         ZEICHENSATZ_VORLAGE, 0, ""},
    };
    for (const trenner_fall &f : faelle) {
        SCOPED_TRACE(f.name);
        lauf l;
        l.modus = f.vorgabe;
        l.trenner = f.trenner;
        l.schreiben(f.transfer, f.formular_teile > 0 ? FORMULAR : LISTE);
        if (f.formular_teile > 0)
            l.formular(f.formular_teile);
        else
            l.datei();
        EXPECT_EQ(l.nummer, 0) << l.meldung;
        std::vector<std::string> gesehen;
        for (int i = 0; i < l.hinweise.anzahl; ++i)
            if (l.hinweise.eintraege[i].art == HINWEIS_TRENNER)
                gesehen.push_back(l.zeilen[static_cast<std::size_t>(i)]);
        std::string erwartet = f.hinweis;
        if (!erwartet.empty()) erwartet.replace(0, 1, l.ordner);
        EXPECT_EQ(gesehen, erwartet.empty() ? std::vector<std::string>{}
                                            : std::vector<std::string>{erwartet});
    }
}

// A loss the run must note in either column mode: the command (a form's
// part count, 0 the parts list), template, parts, and the notes of the
// kind expected ("@" the folder), each mode giving the same.
struct verlust_fall {
    const char *name;
    int formular_teile;
    std::string vorlage, transfer;
    hinweis_art art;
    std::vector<std::string> hinweise;
    std::vector<std::string> byteweise = {}; // the byte mode's, where they differ
};

TEST(Hinweise, EveryCutLossAndPartlyReadNumberGivesANoteInBothModes) {
    const std::string umlaute =
        teil("Verschlussschraube (\xC3\x96lablass)", "1.5", "1", ";Stopfen;St\xC3\xA4hl;1");
    const std::string schmal = "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n|#1      |#2|#3 |\n"
                               "STUECKLISTE PLATZHALTER\n#1=#T,-1\n#2=#A,1\n#3=Material,-1\n";
    // Fields that overlap: the line is put together column by column.
    const std::string ueberlappt = "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1   #2\n"
                                   "STUECKLISTE PLATZHALTER\n#1=#T,-1\n#2=#A,1\n";
    std::string gewichtet = FORMULAR;
    std::string ungewichtet = FORMULAR;
    ungewichtet.replace(ungewichtet.find("Anzahl,"), 7, "");
    const verlust_fall faelle[] = {
        {"values of a part with umlauts cut",
         0,
         schmal,
         umlaute,
         HINWEIS_GEKUERZT,
         {"@/t.ueb:1: Teil 1: Wert \"Verschlussschraube (\xC3\x96lablass)\" passt nicht in Feld "
          "#1 (Vorlage Zeile 3, 8 Zeichen breit), gekuerzt auf \"Verschlu\"",
          "@/t.ueb:2: Teil 1: Wert \"1.5\" passt nicht in Feld #2 (Vorlage Zeile 3, 2 Zeichen "
          "breit), gekuerzt auf \"1.\"",
          "@/t.ueb:4: Teil 1: Wert \"St\xC3\xA4hl\" passt nicht in Feld #3 (Vorlage Zeile 3, 3 "
          "Zeichen breit), gekuerzt auf \"St\xC3\xA4\""},
         {"@/t.ueb:1: Teil 1: Wert \"Verschlussschraube (\xC3\x96lablass)\" passt nicht in Feld "
          "#1 (Vorlage Zeile 3, 8 Zeichen breit), gekuerzt auf \"Verschlu\"",
          "@/t.ueb:2: Teil 1: Wert \"1.5\" passt nicht in Feld #2 (Vorlage Zeile 3, 2 Zeichen "
          "breit), gekuerzt auf \"1.\"",
          "@/t.ueb:4: Teil 1: Wert \"St\xC3\xA4hl\" passt nicht in Feld #3 (Vorlage Zeile 3, 3 "
          "Zeichen breit), gekuerzt auf \"St\xC3\""}},
        {"values of a part with umlauts cut in a form",
         5,
         "STUECKLISTE ANZAHL/SEITE\n4\nSTUECKLISTE VARIABLEN\nSTUECKLISTE KOPF\n"
         "STUECKLISTE ZEILE\n|#1      |#2|\nSTUECKLISTE PLATZHALTER\n#1=#T,-1\n#2=#A,1\n"
         "STUECKLISTE ENDE\n",
         umlaute,
         HINWEIS_GEKUERZT,
         {"@/t.ueb:1: Teil 1: Wert \"Verschlussschraube (\xC3\x96lablass)\" passt nicht in Feld "
          "#1 (Vorlage Zeile 6, 8 Zeichen breit), gekuerzt auf \"Verschlu\"",
          "@/t.ueb:2: Teil 1: Wert \"1.5\" passt nicht in Feld #2 (Vorlage Zeile 6, 2 Zeichen "
          "breit), gekuerzt auf \"1.\""}},
        {"a value cut in a line of overlapping fields",
         0,
         ueberlappt,
         teil("\xC3\x96lablassschraube", "12345", "1", ";"),
         HINWEIS_GEKUERZT,
         {"@/t.ueb:1: Teil 1: Wert \"\xC3\x96lablassschraube\" passt nicht in Feld #1 (Vorlage "
          "Zeile 3, 5 Zeichen breit), gekuerzt auf \"\xC3\x96labl\""},
         {"@/t.ueb:1: Teil 1: Wert \"\xC3\x96lablassschraube\" passt nicht in Feld #1 (Vorlage "
          "Zeile 3, 5 Zeichen breit), gekuerzt auf \"\xC3\x96lab\""}},
        {"a last name without its line feed",
         0,
         LISTE,
         teil("\xC3\x96l", "1", "1", ";W;S;1") + "B",
         HINWEIS_TEIL_UNVOLLSTAENDIG,
         {"@/t.ueb:5: Teil 2: die Datei endet nach der ersten Zeile \"B\" (ohne Zeilenende) eines "
          "Teils; es fehlt in der Ausgabe"}},
        {"a quantity with a decimal comma weights a sum",
         5,
         gewichtet,
         teil("A", "0,8", "1", ";W;S;2"),
         HINWEIS_MENGE,
         {"@/t.ueb:2: Teil 1: die Menge \"0,8\" hat ein Dezimalkomma: die Summen werden mit 0 "
          "gewichtet (die Zeile \"STUECKLISTE DEZIMALKOMMA\" vor der ersten Kennung der Vorlage "
          "liest es als Komma)"}},
        {"a quantity read partly weights a sum",
         5,
         gewichtet,
         // A unit behind the number ("4 Stk") is no partly read number.
         teil("A", "4 Stk", "1", ";W;S;2") + teil("B", "4,5", "2", ";W;S;2") +
             teil("C", "4+1", "3", ";W;S;2"),
         HINWEIS_MENGE,
         {"@/t.ueb:6: Teil 2: die Menge \"4,5\" hat ein Dezimalkomma: die Summen werden mit 4 "
          "gewichtet (die Zeile \"STUECKLISTE DEZIMALKOMMA\" vor der ersten Kennung der Vorlage "
          "liest es als Komma)",
          "@/t.ueb:10: Teil 3: die Menge \"4+1\" ist nur zum Teil eine Zahl: die Summen werden "
          "mit 4 gewichtet"}},
        {"a quantity no sum weights",
         5,
         ungewichtet,
         teil("A", "0,8", "1", ";W;S;2"),
         HINWEIS_MENGE,
         {}},
        {"a zero byte in a name and an attribute line",
         0,
         LISTE,
         teil(std::string("Wel\0le", 6), "1", "1", std::string(";W;S\0T;1", 8)),
         HINWEIS_NULLBYTE,
         {"@/t.ueb:1: Teil 1: ein Null-Byte beendet die Zeile hinter \"Wel\": was dahinter "
          "steht, fehlt",
          "@/t.ueb:4: Teil 1: ein Null-Byte beendet die Zeile hinter \";W;S\": was dahinter "
          "steht, fehlt"}},
        {"a zero byte in a form's part",
         5,
         FORMULAR,
         GUT + teil("B", "1", std::string("2\0", 2), ";W;S;1"),
         HINWEIS_NULLBYTE,
         {"@/t.ueb:11: Teil 3: ein Null-Byte beendet die Zeile hinter \"2\": was dahinter steht, "
          "fehlt"}},
    };
    for (const verlust_fall &f : faelle)
        for (zeichensatz modus : {ZEICHENSATZ_BYTES, ZEICHENSATZ_UTF8}) {
            SCOPED_TRACE(std::string(f.name) + (modus == ZEICHENSATZ_UTF8 ? ", characters" : ""));
            lauf l;
            l.modus = modus;
            l.schreiben(f.transfer, f.vorlage);
            if (f.formular_teile > 0)
                l.formular(f.formular_teile);
            else
                l.datei();
            EXPECT_EQ(l.nummer, 0) << l.meldung;
            std::vector<std::string> erwartet;
            // The byte mode cuts a value of several bytes at its bytes.
            for (std::string h :
                 modus == ZEICHENSATZ_BYTES && !f.byteweise.empty() ? f.byteweise : f.hinweise)
                erwartet.push_back(h.replace(0, 1, l.ordner));
            std::vector<std::string> gesehen;
            for (int i = 0; i < l.hinweise.anzahl; ++i)
                if (l.hinweise.eintraege[i].art == f.art)
                    gesehen.push_back(l.zeilen[static_cast<std::size_t>(i)]);
            EXPECT_EQ(gesehen, erwartet);
        }
}

TEST(Hinweise, TheShippedDemoNotesItsCutName) {
    const std::string beispiele = std::string(STL_BEISPIELE) + "/";
    lauf l;
    l.ueb = beispiele + "getriebe-utf8.ueb";
    l.vorlage = beispiele + "stueckliste-utf8.vorlage";
    l.attr = beispiele + "getriebe.attr";
    l.datei();
    EXPECT_EQ(l.nummer, 0) << l.meldung;
    EXPECT_NE(std::find_if(l.zeilen.begin(), l.zeilen.end(),
                           [](const std::string &z) {
                               return z.find("Teil 21: Wert \"Verschlussschraube (\xC3\x96"
                                             "lablass)\" passt nicht in Feld #3") !=
                                          std::string::npos &&
                                      z.find("gekuerzt auf \"Verschlussschraube (\xC3\x96l\"") !=
                                          std::string::npos;
                           }),
              l.zeilen.end())
        << ::testing::PrintToString(l.zeilen);
}

TEST(Hinweise, RunsInSeveralThreadsKeepTheirOwnNotes) {
    constexpr std::size_t N = 8;
    std::vector<std::unique_ptr<lauf>> laeufe;
    for (std::size_t i = 0; i < N; ++i) {
        laeufe.push_back(std::make_unique<lauf>());
        std::string name = "NAME-" + std::to_string(i);
        laeufe.back()->schreiben(teil(name, "1", "1", ";W;S;1"), LISTE);
    }
    std::vector<std::thread> faeden;
    for (std::size_t i = 0; i < N; ++i)
        faeden.emplace_back([&laeufe, i] {
            for (int k = 0; k < 20; ++k)
                laeufe[i]->datei();
        });
    for (std::thread &t : faeden)
        t.join();
    for (std::size_t i = 0; i < N; ++i) {
        ASSERT_EQ(laeufe[i]->zeilen.size(), 1u);
        EXPECT_EQ(laeufe[i]->zeilen[0].rfind(
                      laeufe[i]->ueb + ":1: Teil 1: Wert \"NAME-" + std::to_string(i) + "\"", 0),
                  0u)
            << laeufe[i]->zeilen[0];
    }
}

} // namespace
