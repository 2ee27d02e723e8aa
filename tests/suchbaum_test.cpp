// SPDX-License-Identifier: MIT
// suchbaum_test.cpp - lookups by name through the run's indexes give what
// walking the lists gives: the first record of a name or number, the
// duplicate placeholder at its line, the sums of repeated attribute names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "datei/stueckliste.h"
#include "hilfen.h"
#include "formular/formular_intern.h"
#include "basis/suchbaum.h"

namespace {

using hilfen::inhalt;
using hilfen::lesedatei;
using hilfen::schreibdatei;

struct ergebnis {
    int nummer;
    std::string text;
    bool operator==(const ergebnis &) const = default;
};

// The parts-list run behind "STUECKLISTE ZEILE", with or without indexes.
ergebnis stueckliste(const std::string &vorlage, const std::string &attribute,
                     const std::string &teile, bool ohne_index) {
    auto v = lesedatei(vorlage), a = lesedatei(attribute), u = lesedatei(teile);
    auto aus = schreibdatei();
    vorlage_lauf lauf{};
    lauf.uebergabe = u.get();
    lauf.vorlagedatei = v.get();
    lauf.ausgabe = aus.get();
    lauf.attribute = a.get();
    lauf.trenner = ';';
    lauf.ohne_index = ohne_index;
    int nummer = stueckliste_fehlernummer(stueckliste_schreiben(&lauf), &lauf);
    return {nummer, inhalt(aus.get())};
}

// A whole form run, with or without indexes.
ergebnis formular(const std::string &vorlage, const std::string &variablen,
                  const std::string &attribute, const std::string &teile, bool ohne_index) {
    auto v = lesedatei(vorlage), var = lesedatei(variablen), a = lesedatei(attribute),
         u = lesedatei(teile);
    auto aus = schreibdatei();
    formular_lauf f{};
    f.vorlage.uebergabe = u.get();
    f.vorlage.vorlagedatei = v.get();
    f.vorlage.ausgabe = aus.get();
    f.vorlage.attribute = a.get();
    f.vorlage.trenner = ';';
    f.vorlage.ohne_index = ohne_index;
    f.variablen_datei = var.get();
    int nummer = formular_fehlernummer(formular_schreiben(&f, 1000), &f);
    return {nummer, inhalt(aus.get())};
}

TEST(Suchbaum, ParsingWithIndexesGivesWhatWalkingTheListsGives) {
    // Many placeholders over several lines, repeated attribute names (the
    // first counts), an attribute named like a special source.
    std::string zeilen;
    std::string definitionen;
    std::string namen = "Material\nGewicht\nMaterial\n#T\n";
    for (int z = 0; z < 30; ++z) {
        for (int k = 0; k < 20; ++k) {
            int nr = z * 20 + k + 1;
            zeilen += "#" + std::to_string(nr) + " ";
            const char *quelle[] = {"Material", "Gewicht", "#A", "#T", "#P"};
            definitionen += "#" + std::to_string(nr) + "=" + quelle[nr % 5] + "," +
                            std::to_string(nr % 3 - 1) + "\n";
        }
        zeilen += "|\n";
    }
    const std::string teile = "Welle\n2\n-1\n;St37;1.5;x;y\nRad\n1\n7\n;C45;0.25\n";
    const std::vector<std::string> vorlagen = {
        zeilen + "STUECKLISTE PLATZHALTER\n" + definitionen + "STUECKLISTE ENDE\n",
        // A duplicate placeholder in line 3 and one in line 5: line 3 counts.
        "#1 #2\n#3\n#4 #2\n#5\n#1\nSTUECKLISTE PLATZHALTER\n",
        // A definition of a placeholder that is not there, and of a name
        // that is not an attribute.
        "#1\nSTUECKLISTE PLATZHALTER\n#1=Gewicht,1\n#2=#T,1\n",
        "#1\nSTUECKLISTE PLATZHALTER\n#1=Farbe,1\n",
    };
    for (const std::string &vorlage : vorlagen) {
        SCOPED_TRACE(vorlage.substr(0, 40));
        ergebnis mit = stueckliste(vorlage, namen, teile, false);
        EXPECT_EQ(mit, stueckliste(vorlage, namen, teile, true));
        EXPECT_FALSE(mit.nummer == 0 && mit.text.empty());
    }
    EXPECT_EQ(stueckliste(vorlagen[1], namen, teile, false).nummer, -103);
}

TEST(Suchbaum, FormVariablesWithIndexesGiveWhatWalkingTheListsGives) {
    // Sums over a repeated attribute name add both fields; a MACRO takes
    // over the first record of its name, an entry of the variables file or
    // an earlier definition; a reference shows the first record of its
    // number.
    const std::string attribute = "Gewicht\nPreis\nGewicht\n";
    const std::string variablen = "Projekt = Halle 3\nGewicht = 12\nProjekt = spaeter\n";
    const std::string vorlage = "STUECKLISTE ANZAHL/SEITE\n4\nSTUECKLISTE VARIABLEN\n"
                                "$1=SUMME,Gewicht,1,%8.2f\n"
                                "$2=TEILSUMME,Gewicht,Anzahl,1,%8.2f\n"
                                "$3=MACRO,Projekt,1,%s\n"
                                "$4=SUMME,Preis,1,%6.1f\n"
                                "$4=MACRO,Gewicht,1,%s\n"
                                "$5=MACRO,Preis,1,%s\n"
                                "STUECKLISTE KOPF\nK $3           $4           $5           |\n"
                                "STUECKLISTE ZEILE\n#1      |  #2   |\n"
                                "STUECKLISTE PLATZHALTER\n#1=#T,-1\n#2=Preis,1\nSTUECKLISTE ENDE\n"
                                "F $1           $2           $4           |\n";
    std::string teile;
    for (int i = 0; i < 9; ++i)
        teile += "Teil" + std::to_string(i) + "\n" + std::to_string(i % 3 + 1) + "\n" +
                 std::to_string(i) + "\n;1.5;" + std::to_string(i) + ".25;0.5\n";
    ergebnis mit = formular(vorlage, variablen, attribute, teile, false);
    EXPECT_EQ(mit.nummer, 0);
    EXPECT_EQ(mit, formular(vorlage, variablen, attribute, teile, true));
    EXPECT_NE(mit.text.find("K Halle 3"), std::string::npos) << mit.text;
    // Both sums add both Gewicht fields (1.5 + 0.5) of the four parts of
    // page 1; the page sum is weighted by their quantities 1, 2, 3, 1.
    EXPECT_NE(mit.text.find("F     8.00        14.00"), std::string::npos) << mit.text;
}

TEST(Suchbaum, NumberZeroFindsTheFirstEntryNotTakenOverBeforeAnyDefinition) {
    // The entries of the variables file come before the definitions, each
    // as the record that took it over or, without one, as number 0 with no
    // format (its digit then stands for the reference). Of the lines that
    // repeat a name only the first is kept: the later ones cannot change
    // what "$0" finds.
    struct fall {
        const char *name;
        std::string variablen, definitionen, kopf;
    };
    const fall faelle[] = {
        {"an entry taken over as $0 before the repeated line", "a=1\na=2\na=3\n",
         "$0=MACRO,a,1,%s>\n", "1>|"},
        {"a repeated line before the entry taken over as $0", "b=1\nb=2\na=3\n",
         "$5=MACRO,b,1,%s\n$0=MACRO,a,1,%s>\n", "0 |"},
        {"every entry taken over: the definition", "a=1\nb=2\n",
         "$1=MACRO,a,1,%s\n$2=MACRO,b,1,%s\n$0=SEITE,S,1,%d<\n", "1<|"},
        {"repeated lines of two names", "a=1\nb=2\na=3\nb=4\n",
         "$1=MACRO,a,1,%s\n$2=MACRO,b,1,%s\n$0=SEITE,S,1,%d<\n", "0 |"},
        {"no variables file", "", "$0=MACRO,a,1,%s>\n", "> |"},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.name);
        const std::string vorlage = "STUECKLISTE ANZAHL/SEITE\n2\nSTUECKLISTE VARIABLEN\n" +
                                    f.definitionen +
                                    "STUECKLISTE KOPF\n$0|\nSTUECKLISTE ZEILE\n#1\n"
                                    "STUECKLISTE PLATZHALTER\n#1=#T,-1\nSTUECKLISTE ENDE\n";
        ergebnis mit = formular(vorlage, f.variablen, "A\n", "Welle\n1\n1\n;x\n", false);
        EXPECT_EQ(mit, (ergebnis{0, f.kopf + "\nWe\n\n"}));
        EXPECT_EQ(mit, formular(vorlage, f.variablen, "A\n", "Welle\n1\n1\n;x\n", true));
    }
}

TEST(Suchbaum, KeepsTheFirstRecordOfAKeyAndFindsNothingOnceGivenUp) {
    struct satz {
        const char *name;
        int nr;
    };
    auto vergleich = [](const void *a, const void *b) {
        return std::strcmp(static_cast<const satz *>(a)->name, static_cast<const satz *>(b)->name);
    };
    satz a{"x", 1}, b{"x", 2}, c{"y", 3};
    suchbaum baum = suchbaum_neu(vergleich);
    EXPECT_EQ(suchbaum_einfuegen(&baum, &a), &a);
    EXPECT_EQ(suchbaum_einfuegen(&baum, &b), &a);
    EXPECT_EQ(suchbaum_einfuegen(&baum, &c), &c);
    EXPECT_EQ(suchbaum_finden(&baum, &b), &a);
    suchbaum_freigeben(&baum);
    EXPECT_TRUE(baum.ausgefallen);
    EXPECT_EQ(suchbaum_finden(&baum, &c), nullptr);
    EXPECT_EQ(suchbaum_einfuegen(&baum, &c), nullptr);
}

} // namespace
