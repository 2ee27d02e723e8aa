// SPDX-License-Identifier: MIT
// formular_hilfen.h - helpers of the form tests, built on hilfen.h: a run
// record set up and released around each test, templates made of their
// sections, a whole run on texts, and the example form of three pages.
#ifndef STL_TESTS_FORMULAR_HILFEN_H
#define STL_TESTS_FORMULAR_HILFEN_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "hilfen.h"
#include "formular/formular_intern.h"
#include "str/leser.h"

namespace formular_test {

using hilfen::datei_lesen;
using hilfen::datei_schreiben;
using hilfen::inhalt;
using hilfen::lesedatei;
using hilfen::schreibdatei;

// A test with a fresh run record, released at its end.
class MitZustand : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(zustand_anlegen(0)); }
    void TearDown() override { zustand_freigeben(); }

    // Releases the run record and sets up a fresh one with the suppress
    // flag; false when memory ran out.
    bool zustand_anlegen(int unterdruecken) {
        zustand_freigeben();
        lauf.leere_zeilen_unterdruecken = unterdruecken != 0;
        return formular_lauf_anlegen(&lauf);
    }
    void zustand_freigeben() {
        formular_lauf_freigeben(&lauf);
        lauf = formular_lauf{};
    }
    // The command's error number for a result of the readers.
    int nummer(vorlage_ergebnis ergebnis) const { return formular_fehlernummer(ergebnis, &lauf); }

    // Appends the attribute names (heap copies) to attributnamen.
    void attribute_setzen(const std::vector<std::string> &namen) {
        for (const std::string &name : namen) {
            char *kopie = static_cast<char *>(std::malloc(name.size() + 1));
            std::memcpy(kopie, name.c_str(), name.size() + 1);
            dml_append_data(lauf.vorlage.attributnamen, kopie);
        }
    }
    // Reads the variables file text into variablen: the error number.
    int variablen_setzen(const std::string &text) {
        auto datei = lesedatei(text);
        lauf.variablen_datei = datei.get();
        int ergebnis = nummer(variablen_lesen(&lauf));
        lauf.variablen_datei = nullptr;
        return ergebnis;
    }
    // Reads the form template text (counter from 0): the error number.
    int vorlage_lesen(const std::string &text) {
        auto datei = lesedatei(text);
        lauf.vorlage.vorlagedatei = datei.get();
        lauf.vorlage.zeilenzaehler = 0;
        int ergebnis = nummer(formular_vorlage_lesen(&lauf));
        lauf.vorlage.vorlagedatei = nullptr;
        return ergebnis;
    }
    // Reads the variable definition: the error number.
    int definieren(const char *satz) { return nummer(variable_definieren(&lauf, satz)); }
    // The records of the definitions in template order (without those of
    // the variables-file entries).
    std::vector<formular_variable *> variablen() {
        std::vector<formular_variable *> alle;
        for (formular_variable *v = lauf.variablen; v != nullptr; v = v->naechste)
            alle.push_back(v);
        return alle;
    }
    // The entries of the variables file in file order.
    std::vector<datei_eintrag *> eintraege() {
        std::vector<datei_eintrag *> alle;
        for (datei_eintrag *e = lauf.eintraege; e != nullptr; e = e->naechster)
            alle.push_back(e);
        return alle;
    }
    // The texts of a line store.
    static std::vector<std::string> zeilen(const zeilen_speicher &gespeichert) {
        return hilfen::zeilen_von(gespeichert);
    }

    formular_lauf lauf{};
};

// A form template made of its sections: lines per page, definitions,
// header, line template with definitions, footer.
inline std::string vorlage(const std::string &seitenzeilen, const std::string &definitionen,
                           const std::string &kopf, const std::string &zeile,
                           const std::string &platzhalter, const std::string &fuss) {
    return "STUECKLISTE ANZAHL/SEITE\n" + seitenzeilen + "\nSTUECKLISTE VARIABLEN\n" +
           definitionen + "STUECKLISTE KOPF\n" + kopf + "STUECKLISTE ZEILE\n" + zeile +
           "STUECKLISTE PLATZHALTER\n" + platzhalter + "STUECKLISTE ENDE\n" + fuss;
}

// --- a whole run on texts ---------------------------------------------------

// The inputs of one run of the form command, as texts.
struct formular_eingaben {
    std::string transfer;
    std::string variablen;
    std::string vorlage;
    std::string attribute = "A\nB\n";
    int teile = 100;
    int unterdruecken = 0;
};

// Writes the inputs into a fresh folder and runs the form command on them;
// in the message the template's path is replaced by "@".
inline hilfen::text_ergebnis formular_aus_texten(const formular_eingaben &e) {
    hilfen::ordner o;
    const std::string vorlage = o / "f.vorlage", aus = o / "f.txt";
    hilfen::formular_aufruf aufruf{datei_schreiben(o / "t.ueb", e.transfer),
                                   datei_schreiben(o / "v.var", e.variablen),
                                   datei_schreiben(vorlage, e.vorlage),
                                   aus,
                                   datei_schreiben(o / "a.attr", e.attribute),
                                   ';',
                                   e.teile,
                                   e.unterdruecken};
    hilfen::ergebnis r = aufruf();
    std::string text = r.meldung;
    if (std::size_t stelle = text.find(vorlage); stelle != std::string::npos)
        text.replace(stelle, vorlage.size(), "@");
    return {r.nummer, text, datei_lesen(aus)};
}

// n parts named a, b, c, ... with quantity 1, position number 1 and the
// attribute line attribute.
inline std::string teile(int n, const std::string &attribute = ";1;") {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += std::string(1, static_cast<char>('a' + i)) + "\n1\n1\n" + attribute + "\n";
    return text;
}

// The form feed line between two pages.
inline const std::string FF = "\f\n";

// --- the example form: five parts, two per page -----------------------------

inline const std::string ATTRIBUTE = "Benennung\nGewicht\n";
inline const std::string VARIABLEN = "Projekt = Halle 3\n";
inline const std::string VORLAGE = "Formular mit zwei Teilen je Seite\n"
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
inline const std::string TRANSFER = "a\n2\n1\n;Welle;1.5\n"
                                    "b\n1\n2\n;Deckel;0.5\n"
                                    "c\n4\n3\n;Schraube;0.25\n"
                                    "d\n1\n4\n;Ring;\n"
                                    "e\n3\n5\n;Stift;2\n";

inline const std::string SEITE1 = "Halle 3   Seite 1 \n"
                                  "Uebertrag    0.0 Vorseite    0.0 \n"
                                  "  2|Welle   |   1.5|\n"
                                  "  1|Deckel  |   0.5|\n"
                                  "Seite    3.5 Summe    3.5 \n";
inline const std::string SEITE2 = "Halle 3   Seite 2 \n"
                                  "Uebertrag    3.5 Vorseite    3.5 \n"
                                  "  4|Schraube|  0.25|\n"
                                  "  1|Ring    |      |\n"
                                  "Seite    1.0 Summe    4.5 \n";
inline const std::string SEITE3 = "Halle 3   Seite 3 \n"
                                  "Uebertrag    4.5 Vorseite    1.0 \n"
                                  "  3|Stift   |     2|\n"
                                  "\n"
                                  "Seite    6.0 Summe   10.5 \n";

// The files of one run of the example in a fresh folder.
struct beispiel_lauf {
    hilfen::ordner ort;
    std::string ueb = pfad("teile.ueb"), var = pfad("formular.var"),
                vorlage = pfad("formular.vorlage"), aus = pfad("formular.txt"),
                attr = pfad("teile.attr");
    int nummer = 0;
    std::string meldung;

    beispiel_lauf() {
        datei_schreiben(ueb, TRANSFER);
        datei_schreiben(var, VARIABLEN);
        datei_schreiben(vorlage, VORLAGE);
        datei_schreiben(attr, ATTRIBUTE);
    }
    std::string pfad(const std::string &name) const { return ort / name; }
    // Runs the command; returns the output file.
    std::string operator()(int teile, int unterdruecken = 0) {
        char puffer[1024];
        nummer = formular_erzeugen(ueb.c_str(), var.c_str(), vorlage.c_str(), aus.c_str(),
                                   attr.c_str(), ';', teile, unterdruecken, puffer);
        meldung = puffer;
        // Only files of the run's folder are read back (not /dev/full).
        return aus.compare(0, ort.pfad.size(), ort.pfad) == 0 ? datei_lesen(aus) : std::string();
    }
};

// A case of the example run with one file replaced or another template: the
// error number and message, and the output left behind.
struct fehler_fall {
    const char *name;
    char datei;          // the file replaced: u v k d a, or 0
    std::string pfad;    // its path; "@" stands for the run's folder
    std::string vorlage; // the template, when not the example's
    int nummer;
    std::string meldung; // %s stands for the path named
    const char *ausgabe; // the output left behind; NULL: no file
};

// Runs the example as f says and checks number, message and output (not
// for a replaced output). A case naming a missing absolute path is skipped.
inline void fehler_pruefen(const fehler_fall &f) {
    SCOPED_TRACE(f.name);
    if (f.pfad[0] == '/' && !hilfen::gibt_es(f.pfad)) return;
    beispiel_lauf l;
    std::string pfad = f.pfad;
    if (!pfad.empty() && pfad[0] == '@') pfad.replace(0, 1, l.ort.pfad);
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
    EXPECT_EQ(l.meldung, hilfen::gefuellt(f.meldung, genannt));
    if (f.datei == 'd') return;
    EXPECT_EQ(hilfen::gibt_es(l.pfad("formular.txt")), f.ausgabe != nullptr);
    if (f.ausgabe != nullptr) {
        EXPECT_EQ(datei_lesen(l.pfad("formular.txt")), f.ausgabe);
    }
}

} // namespace formular_test

#endif
