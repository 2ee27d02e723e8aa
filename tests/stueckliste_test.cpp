// SPDX-License-Identifier: MIT
// stueckliste_test.cpp - the file command (the parts list): the header
// reader, the line writer on whole line templates (checked against the
// simple twin of the layout filler) with every field rule, parts cut short,
// long lines, NUL bytes and carriage returns in every file, runs by path,
// and every allocation failing in turn.
#include "lauf/meldungen.h"
#include "datei/stueckliste.h"
#include "stuetze/einfach.h"
#include "vorlage/modell.h"
#include "dml/dml.h"
#include "lauf/hinweise.h"
#include "str/leser.h"
#include "stuetze/speicher_fehler.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "hilfen.h"

namespace {

using namespace hilfen;

// The lines that the simple twin of the layout filler writes for the line
// template and definitions vorlage, the attribute names and the transfer
// file uebergabe; the values it cuts are counted into *gekuerzt (when not
// NULL).
std::string einfach(const std::string &vorlage, const std::string &attribute,
                    const std::string &uebergabe, char trenner, long *gekuerzt = nullptr) {
    auto v = lesedatei(vorlage);
    auto a = lesedatei(attribute);
    auto u = lesedatei(uebergabe);
    vorlage_lauf lauf{};
    lauf.vorlagedatei = v.get();
    lauf.trenner = trenner;
    std::string text;
    EXPECT_TRUE(lauf_anlegen(&lauf));
    EXPECT_EQ(liste_lesen(a.get(), lauf.attributnamen), LESER_GUT);
    if (zeilenvorlage_lesen(&lauf) == VORLAGE_GUT) {
        teil_daten teil;
        while (teil_lesen(u.get(), &teil)) {
            for (int j = 1; j <= lauf.vorlagezeilen.anzahl; ++j) {
                char zeile[TEXT_GROESSE + 1];
                int n = 0;
                zeile_einfach_fuellen(&lauf, REGELN_STUECKLISTE, j,
                                      zeile_text(&lauf.vorlagezeilen, j - 1), &teil, zeile, &n,
                                      gekuerzt);
                text.append(zeile, static_cast<std::size_t>(n));
            }
        }
    }
    lauf_freigeben(&lauf);
    return text;
}

// stueckliste_schreiben on the template text vorlage (the text behind
// "STUECKLISTE ZEILE"), the attribute names and the transfer file, with
// the output stream aus; the run's error number in *nummer. davor counts
// the template lines before vorlage; the run's notes go to hinweise (when
// not NULL).
void schreiben_in(std::FILE *aus, const std::string &vorlage, const std::string &attribute,
                  const std::string &uebergabe, char trenner, int *nummer, std::int64_t davor = 0,
                  hinweis_sammler *hinweise = nullptr) {
    auto v = lesedatei(vorlage);
    auto a = lesedatei(attribute);
    auto u = lesedatei(uebergabe);
    vorlage_lauf lauf{};
    lauf.uebergabe = u.get();
    lauf.vorlagedatei = v.get();
    lauf.ausgabe = aus;
    lauf.attribute = a.get();
    lauf.trenner = trenner;
    lauf.zeilenzaehler = davor;
    lauf.hinweise = hinweise;
    *nummer = stueckliste_fehlernummer(stueckliste_schreiben(&lauf), &lauf);
}

// The lines that stueckliste_schreiben writes; checks that the simple twin
// of the filler writes the same lines.
std::string schreiben(const std::string &vorlage, const std::string &attribute,
                      const std::string &uebergabe, char trenner = ';', int *ergebnis = nullptr,
                      std::int64_t davor = 0) {
    auto aus = schreibdatei();
    int e = 0;
    schreiben_in(aus.get(), vorlage, attribute, uebergabe, trenner, &e, davor);
    // Without a place for the error number the run has to succeed. A caller who passes one checks
    // the number itself, so a failing template does not fail the test here.
    if (ergebnis != nullptr)
        *ergebnis = e;
    else
        EXPECT_EQ(e, 0);
    std::string text = inhalt(aus.get());
    EXPECT_EQ(einfach(vorlage, attribute, uebergabe, trenner), text) << "the simple twin";
    return text;
}

// --- the header --------------------------------------------------------------

struct kopf_fall {
    const char *name;
    std::string vorlage;
    int ergebnis;
    std::string ausgabe;
    int zaehler; // counter after the call
};

TEST(Stueckliste, ReadsTheHeaderTrimmedAndCountsItsLines) {
    const kopf_fall faelle[] = {
        {"marker in line 3, line-template marker in line 8",
         "a\nb\nSTUECKLISTE KOPF\n4\n5\n6\n7\nSTUECKLISTE ZEILE\n#1\n", 0, "4\n5\n6\n7\n", 8},
        {"text before the marker is no marker; leading spaces are allowed",
         "Vorlage STUECKLISTE KOPF\n   STUECKLISTE KOPF\nx\nSTUECKLISTE ZEILE\n", 0, "x\n", 4},
        {"header lines trimmed of spaces only; blank lines stay empty lines",
         "STUECKLISTE KOPF\n  a  b  \n     \n\n\tt\t \nSTUECKLISTE ZEILE\n", 0, "a  b\n\n\n\tt\t\n",
         6},
        {"anything may follow either marker",
         "STUECKLISTE KOPFZEILEN\nk\n  STUECKLISTE ZEILEN folgen\nrest\n", 0, "k\n", 3},
        {"empty header", "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n", 0, "", 2},
        {"carriage returns before line feeds are dropped",
         "STUECKLISTE KOPF\r\nab\r\nSTUECKLISTE ZEILE\r\n", 0, "ab\n", 3},
        {"no header marker", "x\nVorlage STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n", FEHLER_KOPF, "",
         4},
        {"header marker only in an unterminated last line", "x\nSTUECKLISTE KOPF", FEHLER_KOPF, "",
         2},
        {"empty template", "", FEHLER_KOPF, "", 1},
        {"no line-template marker: header lines are written", "STUECKLISTE KOPF\n  h1 \nh2\n",
         FEHLER_ZEILE, "h1\nh2\n", 4},
        {"line-template marker in an unterminated last line is not read",
         "STUECKLISTE KOPF\nh\nSTUECKLISTE ZEILE", FEHLER_ZEILE, "h\n", 3},
        {"the line-template marker must begin the line", "STUECKLISTE KOPF\nx STUECKLISTE ZEILE\n",
         FEHLER_ZEILE, "x STUECKLISTE ZEILE\n", 3},
    };
    for (const kopf_fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        auto vorlage = lesedatei(fall.vorlage);
        auto ausgabe = schreibdatei();
        vorlage_lauf lauf{};
        lauf.vorlagedatei = vorlage.get();
        lauf.ausgabe = ausgabe.get();
        EXPECT_EQ(stueckliste_fehlernummer(kopf_lesen(&lauf), &lauf), fall.ergebnis);
        EXPECT_EQ(inhalt(ausgabe.get()), fall.ausgabe);
        EXPECT_EQ(lauf.zeilenzaehler, fall.zaehler);
    }
}

TEST(Stueckliste, TheHeaderReaderLeavesTheFileBehindTheLineTemplateMarker) {
    auto vorlage = lesedatei("STUECKLISTE KOPF\nSTUECKLISTE ZEILE\nerste Vorlagezeile\n");
    auto ausgabe = schreibdatei();
    vorlage_lauf lauf{};
    lauf.vorlagedatei = vorlage.get();
    lauf.ausgabe = ausgabe.get();
    ASSERT_EQ(kopf_lesen(&lauf), VORLAGE_GUT);
    char rest[64] = {};
    ASSERT_NE(std::fgets(rest, sizeof rest, vorlage.get()), nullptr);
    EXPECT_STREQ(rest, "erste Vorlagezeile\n");
}

TEST(Stueckliste, HeaderMarkersTrimmingAndUnterminatedLinesInWholeRuns) {
    // This is the shortest valid ending: the line template is empty, so no part can add output and
    // the expected text shows the header alone.
    const std::string rest = "STUECKLISTE ZEILE\nSTUECKLISTE PLATZHALTER\n";
    // The last lines of a template are treated differently by marker. The header and line-template
    // markers need their line feed, otherwise -5 or -6 follows. The placeholder marker counts even
    // inside an unterminated last line; with no definitions behind it, the field in "[#1]" is
    // filled with two spaces.
    const stueckliste_fall faelle[] = {
        {"a tab before the header marker is no marker",
         "\tSTUECKLISTE KOPF\nalt\nSTUECKLISTE KOPF\nH\n" + rest, "", "", ';', 0, "H\n"},
        {"a second header marker is a header line",
         "STUECKLISTE KOPF\n  STUECKLISTE KOPF  \n STUECKLISTE ZEILE \nSTUECKLISTE PLATZHALTER\n",
         "", "", ';', 0, "STUECKLISTE KOPF\n"},
        {"text before the marker", "Vorlage STUECKLISTE KOPF\nH\n" + rest, "", "", ';', -5, ""},
        {"a longer marker word opens and closes",
         "  STUECKLISTE KOPFZEILEN\nH\n   STUECKLISTE ZEILEX\nSTUECKLISTE PLATZHALTER\n", "", "",
         ';', 0, "H\n"},
        {"only spaces are trimmed, tabs stay", "STUECKLISTE KOPF\n  \tA \t  \n    \n\n" + rest, "",
         "", ';', 0, "\tA \t\n\n\n"},
        {"CR LF line ends",
         "STUECKLISTE KOPF\r\n  H  \r\nSTUECKLISTE ZEILE\r\n#1|\r\n"
         "STUECKLISTE PLATZHALTER\r\n#1=#T,-1\r\nSTUECKLISTE ENDE\r\n",
         "", "Ab\r\n1\r\n2\r\n;x\r\n", ';', 0, "H\nAb|\n"},
        {"unterminated header marker", "x\nSTUECKLISTE KOPF", "", "", ';', -5, ""},
        {"unterminated line-template marker", "STUECKLISTE KOPF\nA\n  B  \nSTUECKLISTE ZEILE", "",
         "", ';', -6, "A\nB\n"},
        {"line template ending unterminated without its marker",
         "STUECKLISTE KOPF\nH\nSTUECKLISTE ZEILE\n#1\nSTUECKLISTE PLATZ", "", TEIL_ABC, ';', -7,
         "H\n"},
        {"placeholder marker anywhere in an unterminated last line",
         "STUECKLISTE KOPF\nH\nSTUECKLISTE ZEILE\n[#1]\nxx STUECKLISTE PLATZHALTER yy", "",
         TEIL_ABC, ';', 0, "H\n[  ]\n"},
        {"an empty line template writes nothing per part", stueckliste_vorlage("H\n", "", ""), "",
         TEIL_ABC, ';', 0, "H\n"},
    };
    for (const stueckliste_fall &f : faelle)
        stueckliste_pruefen(f);
}

// --- the line writer ---------------------------------------------------------

TEST(Stueckliste, FallsBackToTheFirstNonEmptyDefinitionAndCutsToTheField) {
    // Definitions of one placeholder are tried in order until a text is not empty. The first part
    // has a Benennung of 13 characters, cut to the 12 columns of #3; the second has none, so #T
    // supplies "Deckel". The code behind the comma aligns: -1 left, 0 centred, 1 right.
    const std::string vorlage = "#1  |#2    |#3          |\n"
                                "STUECKLISTE PLATZHALTER\n"
                                "#1=#P,1\n#2=#A,1\n#3=Benennung,-1\n#3=#T,-1\n"
                                "STUECKLISTE ENDE\n";
    EXPECT_EQ(schreiben(vorlage, "Material\nBenennung\nGewicht\n",
                        "Welle\n2\n-1\n;St37;Antriebswelle;1.5\nDeckel\n4\n3\n;GG25;;0.8\n"),
              "    |     2|Antriebswell|\n"
              "   3|     4|Deckel      |\n");
}

TEST(Stueckliste, NumberFormatsOfTheFirstDefinitionWithATextAreWrittenAsTheSimpleTwinWritesThem) {
    // Each definition its own format; a value that is no number and the
    // quantity and name fall back as they are.
    const std::string vorlage = "#1    |#2      |#3        |\n"
                                "STUECKLISTE PLATZHALTER\n"
                                "#1=#A,1 %.1f\n#2=Gewicht,1 %07.2f\n#2=#T,-1 %.0f\n"
                                "#3=Gewicht,-1 %.2e\n"
                                "STUECKLISTE ENDE\n";
    EXPECT_EQ(schreiben(vorlage, "Material\nGewicht\n",
                        "Welle\n2\n1\n;St37;1.5\n12.7\n4 Stk\n3\n;GG25;\nDeckel\n-3\n3\n;;x\n"),
              "   2.0| 0001.50|1.50e+00  |\n"
              " 4 Stk|13      |          |\n"
              "  -3.0|       x|x         |\n");
    // A name longer than its field, formatted in the first field, is whole
    // for the second.
    EXPECT_EQ(schreiben("#1 |#2     |\nSTUECKLISTE PLATZHALTER\n#1=#T,1 %.0f\n#2=#T,-1\n"
                        "STUECKLISTE ENDE\n",
                        "Gewicht\n", "12345.6\n1\n1\n;1\n"),
              "123|12345.6|\n");
}

// A generated line template and transfer file: lines of up to four
// placeholders whose fields take a random number of spaces (lines from a
// few bytes to a few hundred, across the filler's copy blocks), each field
// of no, one or several definitions of every source and alignment, and
// parts whose texts are empty, fit or are longer than their fields, with a
// position number "-1" or one that a narrow field cuts to it, and attribute
// lines short of separators.
struct erzeugter_fall {
    std::string vorlage;
    std::string uebergabe;
};

erzeugter_fall fall_erzeugen(std::mt19937 &zufall) {
    auto zahl = [&zufall](int von, int bis) {
        return std::uniform_int_distribution<int>(von, bis)(zufall);
    };
    auto leer = [](int n) { return std::string(static_cast<std::size_t>(n), ' '); };
    auto wort = [&](int laenge) {
        std::string w;
        for (int i = 0; i < laenge; ++i)
            w += static_cast<char>(i % 7 == 6 ? ' ' : 'a' + zahl(0, 25));
        return w;
    };
    const char *const quellen[] = {"#P", "#A", "#T", "Material", "Benennung", "Gewicht"};
    const char *const ausrichtungen[] = {"1", "-1", "0"};
    const char *const stuecke[] = {"", "|", " Pos. ", "Nr.", "\t"};
    erzeugter_fall f;
    std::string definitionen;
    int platzhalter = 0;
    for (int z = zahl(1, 4); z > 0; --z) {
        for (int k = zahl(0, 4); k > 0; --k) {
            f.vorlage += std::string(stuecke[zahl(0, 4)]) + leer(zahl(0, 2));
            const std::string name = "#" + std::to_string(++platzhalter);
            f.vorlage += name + leer(zahl(0, 3) == 0 ? zahl(0, 130) : zahl(0, 12));
            for (int d = zahl(0, 3); d > 0; --d)
                definitionen +=
                    name + "=" + quellen[zahl(0, 5)] + "," + ausrichtungen[zahl(0, 2)] + "\n";
        }
        f.vorlage += std::string(stuecke[zahl(0, 4)]) + "\n";
    }
    f.vorlage += "STUECKLISTE PLATZHALTER\n" + definitionen + "STUECKLISTE ENDE\n";
    const char *const posnr[] = {"-1", "-1", "-12", "7", "123", ""};
    for (int t = zahl(1, 30); t > 0; --t) {
        std::string attribute;
        for (int a = zahl(0, 3); a > 0; --a)
            attribute += ";" + wort(zahl(0, 3) == 0 ? zahl(0, 60) : zahl(0, 8));
        f.uebergabe += wort(zahl(0, 3) == 0 ? zahl(0, 70) : zahl(0, 10)) + "\n" +
                       std::to_string(zahl(0, 2000)) + "\n" + posnr[zahl(0, 5)] + "\n" + attribute +
                       "\n";
    }
    return f;
}

TEST(Stueckliste, TheFillerAgreesWithTheSimpleTwinOnGeneratedTemplatesAndParts) {
    // The lines (against the twin, in schreiben) and the values noted as
    // cut: the twin cuts the same fields.
    std::mt19937 zufall(2024);
    const std::string attribute = "Material\nBenennung\nGewicht\n";
    for (int i = 0; i < 300; ++i) {
        const erzeugter_fall f = fall_erzeugen(zufall);
        SCOPED_TRACE(f.vorlage + "---\n" + f.uebergabe);
        auto aus = schreibdatei();
        hinweis_sammler hinweise;
        hinweise_leeren(&hinweise);
        int nummer = -1;
        schreiben_in(aus.get(), f.vorlage, attribute, f.uebergabe, ';', &nummer, 0, &hinweise);
        ASSERT_EQ(nummer, 0);
        long gekuerzt = 0;
        EXPECT_EQ(einfach(f.vorlage, attribute, f.uebergabe, ';', &gekuerzt), inhalt(aus.get()))
            << "the simple twin";
        EXPECT_EQ(hinweise.je_art[HINWEIS_GEKUERZT], gekuerzt);
    }
}

// These cases run through schreiben and must end with 0. The template text begins behind the
// line-template marker, and the transfer text has four lines per part: for #T, #A, #P and the
// attribute values.
struct zeilen_fall {
    const char *name;
    std::string vorlage;
    std::string uebergabe;
    std::string ausgabe;
};

// In "Pos #1 Anzahl #2" the first field is four columns wide with its spaces and the second three,
// giving "  12" and "3  ". In "#1 #2" both fields own the middle space: "abc" is written first,
// then "  7" over its last column, leaving "ab  7".
TEST(Stueckliste, FillsTheFieldsOfOneLine) {
    // Cutting changes the stored text of the part, so field order matters. Five columns turn
    // "Zahnradwelle" into "Zahnr", and a later field of twenty columns can show no more. Attribute
    // values are read again from their line, so there the wider field gets "Zahnradwell".
    const zeilen_fall faelle[] = {
        {"the spaces around a placeholder belong to its field",
         "Pos #1 Anzahl #2\nSTUECKLISTE PLATZHALTER\n#1=#P,1\n#2=#A,-1\n", "T\n3\n12\n;\n",
         "Pos  12Anzahl3  \n"},
        {"a later field overwrites the columns it shares",
         "#1 #2\nSTUECKLISTE PLATZHALTER\n#1=#T,-1\n#2=#A,1\n", "abc\n7\n1\n;\n", "ab  7\n"},
        {"the name cut for a narrow field stays cut in a later wide field",
         "#1   |#2                  |\nSTUECKLISTE PLATZHALTER\n#1=#T,-1\n#2=#T,-1\n",
         "Zahnradwelle\n1\n1\n;\n", "Zahnr|Zahnr               |\n"},
        {"attribute values are taken afresh for every field",
         "#1   |#2         |\nSTUECKLISTE PLATZHALTER\n#1=Benennung,-1\n#2=Benennung,-1\n",
         "T\n1\n1\n;;Zahnradwelle\n", "Zahnr|Zahnradwell|\n"},
        {"no definition, or only empty texts: spaces",
         "[#1][#2]\nSTUECKLISTE PLATZHALTER\n#2=Material,1\n#2=#P,1\n", "T\n1\n-1\n;\n",
         "[  ][  ]\n"},
        {"position number -1 shows empty, -10 unchanged",
         "#1 |#2 \nSTUECKLISTE PLATZHALTER\n#1=#P,1\n#2=#P,-1\n#2=#T,-1\n",
         "aa\n1\n-1\n;\nbb\n1\n-10\n;\n", "   |aa \n-10|-10\n"},
        {"a position number cut to -1 by a narrow field is then empty in a later one",
         "#1|#2  |\nSTUECKLISTE PLATZHALTER\n#1=#P,1\n#2=#P,1\n", "T\n1\n-12\n;\n", "-1|    |\n"},
        {"centred with the extra space behind", "<#1      >\nSTUECKLISTE PLATZHALTER\n#1=#T,0\n",
         "abc\n1\n1\n;\n", "<  abc   >\n"},
        {"an alignment code that is no number centres",
         "<#1  >\nSTUECKLISTE PLATZHALTER\n#1=#T,rechts\n", "ab\n1\n1\n;\n", "< ab >\n"},
        {"plain text, # without digits and tabs are copied",
         "# Nr.\t#1 #\nSTUECKLISTE PLATZHALTER\n#1=#A,1\n", "x\n42\n1\n;\n", "# Nr.\t 42#\n"},
    };
    for (const zeilen_fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(schreiben(fall.vorlage, "Material\nBenennung\n", fall.uebergabe), fall.ausgabe);
    }
}

TEST(Stueckliste, AValueTooLongForItsFieldContinuesInTheFieldOfALaterLine) {
    // #1 is twelve columns wide, its continuation #9 on the next line too.
    const std::string zwei_zeilen = "|#1          |#2|\n"
                                    "|#9          |  |\n"
                                    "STUECKLISTE PLATZHALTER\n"
                                    "#1=Benennung,-1\n#2=#P,1\n#9=FORTSETZUNG #3,-1\n";
    auto mit = [&](const char *ausrichtung, const char *fortsetzung = "-1") {
        std::string v = zwei_zeilen;
        v.replace(v.find("#9=FORTSETZUNG #3,-1"), 20,
                  std::string("#9=FORTSETZUNG #1,") + fortsetzung);
        v.replace(v.find("#1=Benennung,-1"), 15, std::string("#1=Benennung,") + ausrichtung);
        return v;
    };
    const zeilen_fall faelle[] = {
        {"a value that fits leaves the continuation blank", mit("-1"), "t\n1\n1\n;Welle\n",
         "|Welle       | 1|\n|            |  |\n"},
        {"cut at the last space in the field", mit("-1"), "t\n1\n1\n;Lager mit Dichtung\n",
         "|Lager mit   | 1|\n|Dichtung    |  |\n"},
        {"a space right behind the field is a boundary", mit("-1"), "t\n1\n1\n;Zahnradwelle lang\n",
         "|Zahnradwelle| 1|\n|lang        |  |\n"},
        {"cut behind a hyphen, also one in the field's last column", mit("-1"),
         "t\n1\n1\n;Gehaeuse-Unterteil\nt\n1\n2\n;Kugellager-Satz\n",
         "|Gehaeuse-   | 1|\n|Unterteil   |  |\n|Kugellager- | 2|\n|Satz        |  |\n"},
        {"a hyphen behind a space or at the start is no boundary", mit("-1"),
         "t\n1\n1\n;-Kontakt-Relais\nt\n1\n2\n;Ring -Dichtung\n",
         "|-Kontakt-   | 1|\n|Relais      |  |\n|Ring        | 2|\n|-Dichtung   |  |\n"},
        {"a word longer than the field is cut where the field ends", mit("-1"),
         "t\n1\n1\n;Donaudampfschiff\n", "|Donaudampfsc| 1|\n|hiff        |  |\n"},
        {"the spaces at the cut stay on neither line", mit("-1"),
         "t\n1\n1\n;Lager mit    Dichtung\n", "|Lager mit   | 1|\n|Dichtung    |  |\n"},
        {"each field aligns its own part", mit("1", "1"), "t\n1\n1\n;Lager mit Dichtung\n",
         "|   Lager mit| 1|\n|    Dichtung|  |\n"},
        {"the continuation cuts the rest it cannot take", mit("-1"),
         "t\n1\n1\n;Ein sehr langer Name ohne Ende\n", "|Ein sehr    | 1|\n|langer Name |  |\n"},
        {"the part's name continued stays whole for a later field",
         "|#1          |\n|#9          |#5                    |\nSTUECKLISTE PLATZHALTER\n"
         "#1=#T,-1\n#9=FORTSETZUNG #1,-1\n#5=#T,-1\n",
         "Abtrieb Welle lang\n1\n1\n;\n",
         "|Abtrieb     |\n|Welle lang  |Abtrieb Welle lang    |\n"},
        {"a name cut by an earlier field is continued as it stands",
         "|#5  |#1          |\n|#9          |\nSTUECKLISTE PLATZHALTER\n"
         "#1=#T,-1\n#9=FORTSETZUNG #1,-1\n#5=#T,-1\n",
         "Abtrieb Welle lang\n1\n1\n;\n", "|Abtr|Abtr        |\n|            |\n"},
    };
    for (const zeilen_fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(schreiben(fall.vorlage, "Benennung\n", fall.uebergabe), fall.ausgabe);
    }
}

TEST(Stueckliste, FillsFieldsFromPartTextsAndTransferLinesInWholeRuns) {
    // The check for -1 compares the exact text, so " -1" and "-1 " are printed with their spaces.
    // It also runs again for a later field: "-10" cut to two columns is printed as "-1", and the
    // next field finds it empty and falls back to the name.
    const stueckliste_fall faelle[] = {
        {"a position number cut to -1 is emptied for a later field",
         stueckliste_vorlage("", "#1|#2   |\n", "#1=#P,1\n#2=#P,1\n#2=#T,-1\n"), "",
         "Bolt\n1\n-10\n;\n", ';', 0, "-1|Bolt |\n"},
        {"only the exact text -1 is no position number",
         stueckliste_vorlage("", "#1  |\n", "#1=#P,1\n"), "",
         "a\n1\n -1\n;\na\n1\n-1 \n;\na\n1\n-1\n;\n", ';', 0, "  -1|\n -1 |\n    |\n"},
        {"a cut part name shows cut also as a fallback",
         stueckliste_vorlage("", "#1|#2      |\n", "#1=#T,-1\n#2=M,-1\n#2=#T,-1\n"), "M\n",
         "Lager\n1\n2\n;\n", ';', 0, "La|La      |\n"},
        {"attribute values are taken afresh",
         stueckliste_vorlage("", "#1|#2      |\n", "#1=M,-1\n#2=M,-1\n"), "M\n",
         "x\n1\n2\n;Stahlblech\n", ';', 0, "St|Stahlble|\n"},
        {"centring a text longer than the field", stueckliste_vorlage("", "#1  |\n", "#1=#T,0\n"),
         "", "abcdef\n1\n2\n;\n", ';', 0, "abcd|\n"},
        {"a shared space is overwritten by the later field",
         stueckliste_vorlage("", "#1 #2|\n", "#1=#T,-1\n#2=#A,1\n"), "", "A\n1\n2\n;x\nB\n3", ';',
         0, "A   1|\nB   3|\n"},
        {"an unterminated first line of a part is no part",
         stueckliste_vorlage("", "#1 #2|\n", "#1=#T,-1\n#2=#A,1\n"), "", "A\n1\n2\n;x\nB", ';', 0,
         "A   1|\n"},
        {"tab separator, first of two equal names, first word of attribute lines",
         stueckliste_vorlage("", "#1   |#2   |#3   |\n", "#1=M,-1\n#2=N,-1\n#3=Q,-1\n"),
         "  M  extra\r\n\tN\r\nM\n\n   \nQ", "x\n1\n2\n\tstahl\tzwei\tdrei\n", '\t', 0,
         "stahl|zwei |     |\n"},
        {"template lines are not trimmed, # without digits is text",
         stueckliste_vorlage("", "\t# 1 ##2 x  \n", "#2=#A,1\n"), "", TEIL_ABC, ';', 0,
         "\t# 1 #  1x  \n"},
        {"a placeholder at the end takes the trailing spaces",
         stueckliste_vorlage("", "a#1    \n", "#1=#T,1\n"), "", TEIL_ABC, ';', 0, "a   abc\n"},
    };
    for (const stueckliste_fall &f : faelle)
        stueckliste_pruefen(f);
}

// A part starts with a complete name line; its other three lines may be missing and then count as
// empty. Nine lines are thus two full parts and a third with a name alone.
TEST(Stueckliste, WritesEveryTemplateLineForEveryPart) {
    const std::string vier = "#1|#2|#3|#4\nSTUECKLISTE PLATZHALTER\n"
                             "#1=#T,-1\n#2=#A,-1\n#3=#P,-1\n#4=Material,-1\n";
    const zeilen_fall faelle[] = {
        {"an empty transfer file writes nothing", vier, "", ""},
        {"nine lines give three parts, the third with empty lines", vier,
         "a\n1\n1\n;x\nb\n2\n2\n;y\nc\n", "a |1 |1 |x \nb |2 |2 |y \nc |  |  |  \n"},
        {"an unterminated last line is still used inside a part", vier, "a\n1\n1\n;x\nb\n7",
         "a |1 |1 |x \nb |7 |  |  \n"},
        {"a part whose name is the unterminated last line is not written", vier, "a\n1\n1\n;x\nb",
         "a |1 |1 |x \n"},
        {"carriage returns before line feeds are dropped", vier, "a\r\n1\r\n2\r\n;x\r\n",
         "a |1 |2 |x \n"},
        {"lines without placeholders and empty lines are written for every part",
         "== #1 ==\n\nkein Feld\nSTUECKLISTE PLATZHALTER\n#1=#T,0\n", "A\n1\n1\n;\nB\n1\n1\n;\n",
         "== A  ==\n\nkein Feld\n== B  ==\n\nkein Feld\n"},
    };
    for (const zeilen_fall &fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(schreiben(fall.vorlage, "Material\n", fall.uebergabe), fall.ausgabe);
    }
}

// Parts form the outer loop and template lines the inner one, so the lines of two parts never mix.
TEST(Stueckliste, WritesThreeTemplateLinesForEachOfFiveParts) {
    std::string uebergabe;
    std::string erwartet;
    for (int i = 1; i <= 5; ++i) {
        std::string n = std::to_string(i);
        uebergabe += "T" + n + "\n" + n + "\n" + n + "\n;M" + n + "\n";
        // Each field is three columns wide because it takes in the space before its placeholder.
        // The expected text fits one-digit numbers: right-aligned "T1" leaves one space and "1"
        // leaves two.
        erwartet += "a T" + n + "\nb  " + n + "\nc M" + n + "\n";
    }
    EXPECT_EQ(schreiben("a #1\nb #2\nc #3\nSTUECKLISTE PLATZHALTER\n#1=#T,1\n#2=#P,1\n"
                        "#3=Material,1\n",
                        "Material\n", uebergabe),
              erwartet);
}

TEST(Stueckliste, WritesAPartCutShortByTheEndOfTheFileWithEmptyTexts) {
    // A part cut short by the end of the file is written with empty texts
    // for its missing lines, or with the text of an unterminated last line;
    // a part whose name is that unterminated line is not written.
    const std::string a = "A   |1  |2  |x   \n";
    struct fall {
        const char *uebergabe;
        std::string ausgabe;
    } faelle[] = {
        {"A\n1\n2\n;x\nB\n3\n4\n;y\nC\n", a + "B   |3  |4  |y   \nC   |   |   |    \n"},
        {"A\n1\n2\n;x\nB\n3", a + "B   |3  |   |    \n"},
        {"A\n1\n2\n;x\nB\n3\n4\n;y", a + "B   |3  |4  |y   \n"},
        {"A\n1\n2\n;x\nB", a},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.uebergabe);
        ordner o;
        // These cases go through files on disk and the complete command, so they also cover the
        // way from the transfer path to the part reader.
        datei_aufruf lauf{datei_schreiben(o / "teile.ueb", f.uebergabe),
                          datei_schreiben(o / "liste.vorlage",
                                          "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1  |#2 |#3 |#4  \n"
                                          "STUECKLISTE PLATZHALTER\n#1=#T,-1\n#2=#A,-1\n#3=#P,-1\n"
                                          "#4=Benennung,-1\n"),
                          o / "liste.txt", datei_schreiben(o / "liste.attr", "Benennung\n"), ';'};
        ergebnis e = lauf();
        // A transfer file that ends inside a part is no error: the number stays 0 and the message
        // is empty of any complaint the caller could react to.
        EXPECT_EQ(e.nummer, 0) << e.meldung;
        EXPECT_EQ(datei_lesen(lauf.ausgabe), f.ausgabe);
    }
}

TEST(Stueckliste, WritesTheSameLinesWhateverTheOutputBuffering) {
    // Enough parts to fill and flush the output buffer many times; the
    // writer fills lines straight into a buffer where it has room, so a
    // small buffer, line buffering and no buffer must give the same bytes.
    const std::string vorlage = "| #1        | #2   |\n  #3\nSTUECKLISTE PLATZHALTER\n#1=#T,-1\n"
                                "#2=#A,1\n#3=Material,0\n";
    std::string uebergabe;
    std::string erwartet;
    for (int i = 0; i < 400; ++i) {
        std::string n = std::to_string(i);
        // The names grow from 6 to 16 characters, so some are padded to the 11 columns of their
        // field and others are cut. Line writing is tested with both.
        std::string name = "Teil-" + n + std::string(static_cast<std::size_t>(i % 9), 'x');
        uebergabe += name + "\n" + n + "\n-1\n;M" + n + "\n";
        // The fields take in the spaces around their placeholders: 11, 6
        // and 4 columns.
        std::string feld = (name + std::string(11, ' ')).substr(0, 11);
        std::string menge = std::string(6 - n.size(), ' ') + n;
        std::string m = "M" + n;
        // Half of the free columns, rounded down, go in front and the rest behind: "M10" in four
        // columns gets none in front and one behind. The unsigned subtraction relies on numbers
        // below 1000; "M399" just fills the field.
        std::size_t vorne = (4 - m.size()) / 2;
        std::string mitte = std::string(vorne, ' ') + m + std::string(4 - vorne - m.size(), ' ');
        erwartet += "|" + feld + "|" + menge + "|\n" + mitte + "\n";
    }
    for (const auto &fall : hilfen::PUFFERUNGEN) {
        SCOPED_TRACE(fall.name);
        auto aus = schreibdatei();
        // The buffering has to be chosen before the first write to the stream; setvbuf is not
        // defined for a stream already in use.
        ASSERT_EQ(std::setvbuf(aus.get(), nullptr, fall.modus, fall.groesse), 0);
        // The start value differs from the expected 0, so a run that failed to store its number
        // would not pass.
        int nummer = -1;
        schreiben_in(aus.get(), vorlage, "Material\n", uebergabe, ';', &nummer);
        EXPECT_EQ(nummer, 0);
        EXPECT_EQ(inhalt(aus.get()), erwartet);
    }
}

TEST(Stueckliste, TheLineWriterGivesTheResultsOfTheParser) {
    int ergebnis = 0;
    EXPECT_EQ(schreiben("#1\n", "", "a\n1\n1\n;\n", ';', &ergebnis), "");
    EXPECT_EQ(ergebnis, FEHLER_PLATZHALTER);
    EXPECT_EQ(schreiben("#1\nSTUECKLISTE PLATZHALTER\n#1=Gewicht,1\n", "Material\n", "a\n1\n1\n;\n",
                        ';', &ergebnis, 10),
              "");
    EXPECT_EQ(ergebnis, -113);
}

TEST(Stueckliste, AZeroSeparatorGivesEmptyAttributeValues) {
    // The zero separator cannot split the attribute line, so M has no value and the second
    // definition of #1 supplies "Teil". The zero byte is appended as a character, since inside a
    // plain literal it would end the text.
    text_ergebnis e = stueckliste_aus_texten(
        stueckliste_vorlage("", "#1  |#2 |\n", "#1=M,1\n#1=#T,-1\n#2=#A,1\n"), "M\n",
        std::string("Teil\n5\n2\n") + '\0' + "wert\n", '\0');
    EXPECT_EQ(e.nummer, 0);
    EXPECT_EQ(e.ausgabe, "Teil|  5|\n");
}

// --- long lines, NUL bytes and carriage returns ----------------------------

TEST(Stueckliste, LongLinesStayInTheirBuffers) {
    // A template line of 1023 characters ending in a field, and a name of
    // 2000 characters: the field shows as much of it as fits.
    std::string zeile = std::string(1000, '.') + "#1" + std::string(21, ' ');
    std::string name(2000, 'n');
    // The template line has 1000 + 2 + 21 = 1023 characters, the most that is kept, so its closing
    // field survives whole. That field is 23 columns wide and is filled completely by the name.
    std::string aus =
        schreiben(zeile + "\nSTUECKLISTE PLATZHALTER\n#1=#T,-1\n", "", name + "\n1\n1\n;\n");
    EXPECT_EQ(aus, std::string(1000, '.') + std::string(23, 'n') + "\n");
}

TEST(Stueckliste, LongHeaderLinesAndPartNamesAreCutInWholeRuns) {
    const std::string lang(2000, 'x');
    // A long header line stays one line: the line-template marker behind it
    // is still found, and the header line keeps its first 1023 characters.
    text_ergebnis e = stueckliste_aus_texten(stueckliste_vorlage(lang + "\n", "#1|\n", "#1=#T,1\n"),
                                             "", TEIL_ABC);
    EXPECT_EQ(e.nummer, 0);
    EXPECT_EQ(e.ausgabe, std::string(1023, 'x') + "\nab|\n");

    // A long part name is cut; the next part keeps its four lines.
    e = stueckliste_aus_texten(stueckliste_vorlage("", "#1  |#2|\n", "#1=#T,-1\n#2=#A,1\n"), "",
                               lang + "\n1\n2\n;\nzwei\n7\n2\n;\n");
    EXPECT_EQ(e.nummer, 0);
    EXPECT_EQ(e.ausgabe, "xxxx| 1|\nzwei| 7|\n");
}

// A line template of thousands of lines, on either side of the count from
// which the parts take the general filler instead of the plain one (whose
// table of lines would grow with them): the same lines, as the twin has.
TEST(Stueckliste, ATemplateOfThousandsOfLinesGivesTheSameLinesAsTheTwin) {
    for (int zeilen : {4095, 4096, 4097, 9000}) {
        SCOPED_TRACE(std::to_string(zeilen) + " template lines");
        std::string vorlage = "#1 |#2  |\n";
        for (int j = 2; j < zeilen; ++j)
            vorlage += j == zeilen / 2 ? "  #3\n" : "\n";
        vorlage += "#4 Ende\nSTUECKLISTE PLATZHALTER\n#1=#T,-1\n#2=#A,1\n#3=Material,0\n#4=#P,1\n";
        const std::string text =
            schreiben(vorlage, "Material\n", "Welle\n2\n1\n;St37\nLanger Name\n10\n2\n;\n");
        EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 * zeilen);
        EXPECT_EQ(text.substr(0, 11), "Wel|   2|\n\n");
    }
}

TEST(Stueckliste, OverlongLinesOfEveryFileStayOneLine) {
    // Lines over 1023 characters in the template and the transfer file
    // keep their first 1023 characters and stay one line; a name of 300
    // characters in the attribute file stays one name, so Benennung keeps
    // its place (field 3).
    ordner o;
    // The long attribute line is the last line of its part: were its tail taken for a new line, it
    // would become the next part's name instead of "Deckel". "Welle" stands well before the cut
    // and remains readable.
    datei_aufruf lauf{
        datei_schreiben(o / "teile.ueb", viele(2000, 'N') + "\n1\n1\n;" + viele(20, 'v') +
                                             ";Welle;" + viele(5000, 'z') +
                                             "\nDeckel\n2\n3\n;x;Ring\n"),
        datei_schreiben(o / "liste.vorlage", "STUECKLISTE KOPF\n" + viele(1500, 'H') +
                                                 "\nKopf zwei\nSTUECKLISTE ZEILE\n#1 |#2  |" +
                                                 viele(1200, 'x') +
                                                 "\nSTUECKLISTE PLATZHALTER\n#1=#T,-1\n"
                                                 "#2=Benennung,-1\nSTUECKLISTE ENDE\n"),
        o / "liste.txt", datei_schreiben(o / "liste.attr", viele(300, 'L') + "\nBenennung\n"), ';'};
    ergebnis e = lauf();
    EXPECT_EQ(e.nummer, 0) << e.meldung;
    // The two fields and their bars, "#1 |#2  |", take 9 of the 1023 characters kept, which leaves
    // 1014 of the 1200 x.
    std::string rest = viele(1014, 'x');
    EXPECT_EQ(datei_lesen(lauf.ausgabe),
              viele(1023, 'H') + "\nKopf zwei\nNNN|Well|" + rest + "\nDec|Ring|" + rest + "\n");
}

TEST(Stueckliste, NulBytesShiftNoLine) {
    // A text ends at its NUL byte; the line and the part still end at the
    // line feed, so the second part is read as the second part, and the
    // attribute "Be" (cut at its NUL) keeps Benennung at field 4.
    using namespace std::string_literals;
    ordner o;
    // The s suffix keeps the bytes behind each NUL; a plain literal would be converted only up to
    // the first one. In the source a letter follows each \0, because a following octal digit would
    // become part of the escape.
    datei_aufruf lauf{
        datei_schreiben(o / "teile.ueb",
                        "We\0lle\n1\n1\n;St37;x;Rad\nDeckel\n2\n3\n;G\0G;x;Ring\n"s),
        datei_schreiben(o / "liste.vorlage", "STUECKLISTE KOPF\nKopf\0Rest\nSTUECKLISTE ZEILE\n"
                                             "#1  |#2  |\nSTUECKLISTE PLATZHALTER\n#1=#T,-1\n"
                                             "#2=Benennung,-1\n"s),
        o / "liste.txt", datei_schreiben(o / "liste.attr", "Material\nBe\0x\nBenennung\n"s), ';'};
    ergebnis e = lauf();
    EXPECT_EQ(e.nummer, 0) << e.meldung;
    // In the second part the attribute line ends at the NUL in "G\0G", so "Ring" is out of reach
    // and the field for Benennung stays empty. In the first part the name is cut to "We", but its
    // attribute line is unharmed and delivers "Rad".
    EXPECT_EQ(datei_lesen(lauf.ausgabe), "Kopf\nWe  |Rad |\nDeck|    |\n");
}

TEST(Stueckliste, AFileOfCarriageReturnsOnlyIsOneUnterminatedLine) {
    // A file with carriage returns for line ends is one line without a line
    // feed: a template gives no header marker, a transfer file no part, an
    // attribute file only its first word.
    struct fall {
        // The number is an index into pfade below, whose order is that of the command's paths.
        // Index 2 is the output and has no case.
        int datei; // 0 transfer, 1 template, 3 attributes
        int nummer;
        const char *ausgabe;
    } faelle[] = {
        {0, 0, "Stueckliste Pruefstand\n| Pos | Anz | Benennung          | Material |\n"},
        {1, -5, ""},
        {3, -111, "Stueckliste Pruefstand\n| Pos | Anz | Benennung          | Material |\n"},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE("file " + std::to_string(f.datei));
        ordner o;
        datei_aufruf lauf = datei_fixture(o);
        // The pointers refer to the paths inside lauf, so replacing one entry redirects the run to
        // the converted copy while the other files stay as the fixture made them.
        std::string *pfade[] = {&lauf.uebergabe, &lauf.vorlage, &lauf.ausgabe, &lauf.attribute};
        *pfade[f.datei] = datei_schreiben(o / "cr.txt", nur_cr(datei_lesen(*pfade[f.datei])));
        ergebnis e = lauf();
        EXPECT_EQ(e.nummer, f.nummer) << e.meldung;
        EXPECT_EQ(datei_lesen(lauf.ausgabe), f.ausgabe);
    }
}

// --- runs by path -----------------------------------------------------------

// The example of the fixtures, run by path.
struct beispiel {
    // The folder must be declared before ausgabe, whose initial value is built from it; members
    // are initialised in the order of their declaration.
    ordner ort;
    std::string ausgabe = ort / "liste.txt";
    char err_msg[MELDUNG_GROESSE];
    int laufen() {
        // The buffer is filled without a terminator, so an empty message afterwards proves that
        // the run wrote it, on success as well.
        std::memset(err_msg, 'x', sizeof err_msg);
        // The joined path strings are temporaries. They live until the call has returned, so the
        // pointers from c_str are valid for the whole run but not beyond it.
        return stueckliste_erzeugen((DATEI_DATEN + "beispiel.ueb").c_str(),
                                    (DATEI_DATEN + "beispiel.vorlage").c_str(), ausgabe.c_str(),
                                    (DATEI_DATEN + "beispiel.attr").c_str(), ';', err_msg);
    }
};

TEST(Stueckliste, WritesHeaderAndPartsByPathAndEmptiesTheMessage) {
    beispiel b;
    EXPECT_EQ(b.laufen(), 0);
    EXPECT_STREQ(b.err_msg, "");
    EXPECT_EQ(datei_lesen(b.ausgabe), datei_lesen(DATEI_DATEN + "beispiel.erwartet"));
}

TEST(Stueckliste, TheLineCounterStartsAgainInEveryRun) {
    const hilfen::ordner o;
    std::string vorlage = o / "v";
    hilfen::datei_schreiben(vorlage, "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1\n"
                                     "STUECKLISTE PLATZHALTER\n#1=X,1\n");
    char err_msg[MELDUNG_GROESSE];
    for (int lauf = 0; lauf < 2; ++lauf) {
        EXPECT_EQ(stueckliste_erzeugen((DATEI_DATEN + "beispiel.ueb").c_str(), vorlage.c_str(),
                                       (o / "aus").c_str(), (DATEI_DATEN + "beispiel.attr").c_str(),
                                       ';', err_msg),
                  -105);
        EXPECT_EQ(std::string(err_msg), "Syntaxfehler in Zeile 5 in " + vorlage);
    }
}

// --- allocation failures ----------------------------------------------------

TEST(Stueckliste, EveryAllocationFailureOnTheExampleGivesMinusEightAndTheHeaderOnly) {
    const std::string kopf = "Stueckliste Beispiel\nPos.|Menge |Benennung   |\n"
                             "----+------+------------+\n";
    const std::string ganz = datei_lesen(DATEI_DATEN + "beispiel.erwartet");
    // It starts as true so that the loop is entered. The loop then ends with the first k that is
    // larger than the number of allocations in a run.
    bool ausgeloest = true;
    int fehler = 0;
    for (long k = 1; ausgeloest && k < 200; ++k) {
        SCOPED_TRACE(k);
        // A new folder for each k keeps an output file of an earlier round from being taken for
        // the result of this one.
        beispiel b;
        speicher_fehler_setzen(k, false);
        int nummer = b.laufen();
        ausgeloest = speicher_fehler_ausgeloest();
        bool verzichtbar = speicher_verzichtbar_ausgeloest();
        // The failure is switched off as soon as the flags have been read, so the comparisons
        // below, which read files and build strings, work under normal conditions.
        speicher_fehler_setzen(0, false);
        // No allocation was left to fail, so this round is an ordinary run and must succeed.
        if (!ausgeloest) {
            EXPECT_EQ(nummer, 0);
        } else if (nummer == -8) {
            ++fehler;
            EXPECT_STREQ(b.err_msg, "Zu wenig Speicherplatz verf\xCF"
                                    "gbar");
            EXPECT_EQ(datei_lesen(b.ausgabe), kopf);
        } else {
            // Only an allocation declared tolerated may fail without harm.
            EXPECT_TRUE(verzichtbar);
            EXPECT_EQ(nummer, 0);
            EXPECT_EQ(datei_lesen(b.ausgabe), ganz);
        }
    }
    // This separates a finished search from one that merely ran into the limit of 200 rounds with
    // allocations still untested.
    EXPECT_FALSE(ausgeloest);
    // Without a lower bound the test would also pass if the failures were never triggered or were
    // tolerated throughout.
    EXPECT_GT(fehler, 5);
}

// The two modes reach different code. After a single failure later allocations work again; with a
// lasting one, cleaning up and reporting the error have to manage without new memory too.
TEST(Stueckliste, EveryAllocationFailingOnceOrFromThenOnGivesMinusEightOrTheFullList) {
    // After -8 the header lines stay and no part line is written.
    const std::string kopf = "Stueckliste Pruefstand\n"
                             "| Pos | Anz | Benennung          | Material |\n";
    for (bool dauerhaft : {false, true}) {
        SCOPED_TRACE(dauerhaft ? "every allocation from the k-th on fails" : "the k-th fails");
        ordner o;
        datei_aufruf lauf = datei_fixture(o);
        // The header text is passed along as the output expected after -8; the fixture's folder is
        // new for each mode.
        speicher_bilanz b = jede_allokation(lauf, lauf.ausgabe, dauerhaft, kopf);
        EXPECT_GT(b.versucht, 10) << "the fixture should fill every list";
        std::printf("file command%s: %ld allocation failure points, %ld gave -8, %ld worked "
                    "around\n",
                    dauerhaft ? " (lasting failure)" : "", b.versucht, b.speicherfehler,
                    b.umgangen);
    }
}

} // namespace

TEST(Stueckliste, TheExampleWithNamesInTwoLinesKeepsEveryNameWhole) {
    const std::string beispiele = std::string(STL_BEISPIELE) + "/";
    hilfen::ordner o;
    char meldung[MELDUNG_GROESSE];
    ASSERT_EQ(stueckliste_erzeugen((beispiele + "getriebe.ueb").c_str(),
                                   (beispiele + "stueckliste-fortsetzung.vorlage").c_str(),
                                   (o / "liste.txt").c_str(), (beispiele + "getriebe.attr").c_str(),
                                   ';', meldung),
              0)
        << meldung;
    // The names as the transfer file holds them, and as the two lines of
    // each part show them: the second line goes on behind a space, a
    // hyphen or a cut word.
    // Without a Benennung the field shows the part's name (#3=#T).
    std::vector<std::string> namen;
    std::string uebergabe = datei_lesen(beispiele + "getriebe.ueb");
    std::string teilename;
    for (std::size_t ab = 0, zeile = 0; ab < uebergabe.size(); ++zeile) {
        std::size_t ende = uebergabe.find('\n', ab);
        std::string text = uebergabe.substr(ab, ende - ab);
        if (zeile % 4 == 0) teilename = text;
        if (zeile % 4 == 3) {
            std::string benennung = text.substr(1, text.find(';', 1) - 1);
            namen.push_back(benennung.empty() ? teilename : benennung);
        }
        ab = ende + 1;
    }
    std::vector<std::string> zeilen;
    std::string liste = datei_lesen(o / "liste.txt");
    for (std::size_t ab = liste.find("|  1|"); ab < liste.size();) {
        std::size_t ende = liste.find('\n', ab);
        zeilen.push_back(liste.substr(ab, ende - ab));
        ab = ende + 1;
    }
    ASSERT_EQ(zeilen.size(), 2 * namen.size());
    auto feld = [](const std::string &zeile) {
        std::string text = zeile.substr(11, 16); // the name's columns
        return text.substr(0, text.find_last_not_of(' ') + 1);
    };
    int zweizeilig = 0;
    for (std::size_t i = 0; i < namen.size(); ++i) {
        SCOPED_TRACE(namen[i]);
        std::string oben = feld(zeilen[2 * i]), unten = feld(zeilen[2 * i + 1]);
        EXPECT_LE(oben.size(), 16u);
        if (unten.empty()) {
            EXPECT_EQ(oben, namen[i]);
            continue;
        }
        ++zweizeilig;
        EXPECT_TRUE(namen[i] == oben + " " + unten || namen[i] == oben + unten)
            << oben << " / " << unten;
    }
    EXPECT_GE(zweizeilig, 5);
}
