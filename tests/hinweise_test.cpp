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
                                          ';', meldung, &zusatz);
        sammeln();
        return datei_lesen(aus);
    }
    std::string formular(int teile) {
        hinweise_leeren(&hinweise);
        lauf_zusatz zusatz{&hinweise, nullptr, modus, nullptr};
        nummer = formular_erzeugen_mit(ueb.c_str(), var.c_str(), vorlage.c_str(), aus.c_str(),
                                       attr.c_str(), ';', teile, 0, meldung, &zusatz);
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
    bool formular;
    std::string transfer, vorlage, variablen;
    int teile;
    std::string hinweis;
    std::size_t anzahl = 1; // notes of the run
};

std::string lang(char c) {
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
         "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1 #2\nSTUECKLISTE PLATZHALTER\n#1=#T,1\n", "", 0,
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
         "@/t.ueb:4: Teil 1: Gewicht = \"0,520\" hat ein Dezimalkomma: summiert wird 0 (Zahlen mit "
         "Punkt schreiben)"},
        {"a weight that is no number", true, teil("A", "2", "1", ";W;S;ca. 2"), FORMULAR, VARIABLEN,
         5,
         "@/t.ueb:4: Teil 1: Gewicht = \"ca. 2\" beginnt nicht mit einer Ziffer und wird nicht "
         "summiert"},
        {"a weight that is only partly a number", true, teil("A", "2", "1", ";W;S;1.5kg"), FORMULAR,
         VARIABLEN, 5,
         "@/t.ueb:4: Teil 1: Gewicht = \"1.5kg\" ist nur zum Teil eine Zahl: summiert wird 1.5"},
        {"parts left at the part count", true, GUT + GUT + GUT, FORMULAR, VARIABLEN, 1,
         "@/t.ueb:17: Teil 5: die Teileanzahl 1 ist erreicht: 2 weitere Teile ab hier stehen "
         "nicht im Formular"},
        {"a MACRO value the variables file lacks", true, GUT, FORMULAR, "Zeichnung = 1\n", 5,
         "@/t.vorlage:4: die MACRO-Variable $1: \"Projekt\" steht nicht in der Variablendatei, "
         "ihr Wert bleibt leer"},
        {"a reference without variable", true, GUT,
         "STUECKLISTE ANZAHL/SEITE\n4\nSTUECKLISTE VARIABLEN\nSTUECKLISTE KOPF\nKopf $7\n"
         "STUECKLISTE ZEILE\n#1\nSTUECKLISTE PLATZHALTER\n#1=#T,1\nSTUECKLISTE ENDE\nFuss\n",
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
    l.formular(2);
    EXPECT_EQ(l.zeilen, std::vector<std::string>{});
    EXPECT_EQ(hinweise_gesamt(&l.hinweise), 0);
}

TEST(Hinweise, AValueThatItsContinuationTakesIsNoCutInBothColumnModes) {
    // #3 holds ten columns, its continuation #9 ten more: the names fit the
    // two, one of them with an umlaut, one at a hyphen.
    const std::string transfer = teil("A", "1", "1", ";Welle mit Passfeder;St37;1") +
                                 teil("B", "1", "2", ";Gehäuse-Unterteil;GG;2");
    for (zeichensatz modus : {ZEICHENSATZ_BYTES, ZEICHENSATZ_UTF8}) {
        SCOPED_TRACE(modus == ZEICHENSATZ_UTF8 ? "utf-8" : "bytes");
        lauf l;
        l.modus = modus;
        l.schreiben(transfer, LISTE_FORTGESETZT);
        std::string text = l.datei();
        EXPECT_EQ(l.nummer, 0);
        EXPECT_EQ(l.zeilen, std::vector<std::string>{});
        EXPECT_NE(text.find("|Welle mit |"), std::string::npos) << text;
        EXPECT_NE(text.find("|Passfeder |"), std::string::npos) << text;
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

TEST(Hinweise, AKindKeepsItsFirstFiveThenCounts) {
    lauf l;
    std::string transfer;
    for (int i = 0; i < 1000; ++i)
        transfer += teil("LANG-" + std::to_string(i), "1", "1", ";W;S;1");
    l.schreiben(transfer, LISTE);
    l.datei();
    ASSERT_EQ(l.zeilen.size(), 6u);
    EXPECT_NE(l.zeilen[4].find("Teil 5: Wert \"LANG-4\""), std::string::npos);
    EXPECT_EQ(l.zeilen[5], l.ueb + ": 995 weitere gekuerzte Werte (nicht einzeln genannt)");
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
        l.schreiben(GUT, "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1\nSTUECKLISTE PLATZHALTER\n" +
                             f.definition + "\n");
        if (std::string(f.ausgabe) == "=ueb")
            l.aus = l.ueb;
        else if (f.ausgabe[0] != '\0')
            l.aus = l.pfad(f.ausgabe);
        std::string vorher = datei_lesen(l.ueb);
        l.datei();
        EXPECT_EQ(l.nummer, f.nummer);
        std::string ursache = f.ursache;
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
    EXPECT_EQ(l.nummer, -111); // the line behind the last: the marker was looked for to the end
    EXPECT_EQ(std::string(l.hinweise.ursache),
              "keine Zeile \"STUECKLISTE ANZAHL/SEITE\": ist das eine Vorlage fuer \"stl datei\"?");
    l.schreiben(GUT, FORMULAR.substr(0, FORMULAR.find("STUECKLISTE VARIABLEN")) +
                         "STUECKLISTE VARIABLEN\n$1=MACRO,Projekt,1,%q\n" +
                         FORMULAR.substr(FORMULAR.find("STUECKLISTE KOPF")));
    l.formular(5);
    EXPECT_EQ(l.nummer, -104);
    EXPECT_NE(std::string(l.hinweise.ursache).find("FORMAT"), std::string::npos)
        << l.hinweise.ursache;
}

TEST(Hinweise, TheTemplateCheckFindsWhatNeedsNoParts) {
    lauf l;
    // A last field narrower than its heading, and a placeholder without
    // definition.
    l.schreiben("", "STUECKLISTE KOPF\nNr |Benennung\n---+---------\nSTUECKLISTE ZEILE\n#1 |#2 #3\n"
                    "STUECKLISTE PLATZHALTER\n#1=#P,1\n#3=Benennung,-1\n");
    char meldung[1024];
    hinweise_leeren(&l.hinweise);
    EXPECT_EQ(stueckliste_pruefen(l.vorlage.c_str(), l.attr.c_str(), &l.hinweise, meldung), 0);
    l.sammeln();
    EXPECT_EQ(l.zeilen,
              (std::vector<std::string>{
                  l.vorlage + ":5: der Platzhalter #2 hat keine Definition: sein Feld bleibt leer",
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
