// stueckliste_test.cpp - tests of the line writer on whole line templates,
// of the messages of the error numbers, and of the file command run on open
// files and by path, with allocation failures.
#include "vorlage/meldungen.h"
#include "datei/stueckliste.h"
#include "vorlage/einfach.h"
#include "vorlage/modell.h"
#include "dml/dml.h"
#include "str/leser.h"
#include "dml/speicher.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "datei_hilfen.h"

namespace {

using datei_test::datei_lesen;
using datei_test::inhalt;
using datei_test::lesedatei;
using datei_test::schreibdatei;

const std::string DATEN = std::string(STL_TESTDATEN) + "/datei/";

// The lines that the simple twin of the layout filler writes for the line
// template and definitions vorlage, the attribute names and the transfer
// file uebergabe.
std::string einfach(const std::string &vorlage, const std::string &attribute,
                    const std::string &uebergabe, char trenner) {
    auto v = lesedatei(vorlage);
    auto a = lesedatei(attribute);
    auto u = lesedatei(uebergabe);
    vorlage_lauf lauf{};
    lauf.vorlage = v.get();
    lauf.trenner = trenner;
    std::string text;
    EXPECT_TRUE(lauf_anlegen(&lauf));
    EXPECT_EQ(liste_lesen(a.get(), lauf.attributnamen), LESER_GUT);
    if (zeilenvorlage_lesen(&lauf) == VORLAGE_GUT) {
        teil_daten teil;
        while (teil_lesen(u.get(), &teil)) {
            int j = 1;
            for (dml_node *k = lauf.vorlagezeilen->first; k != nullptr; k = k->next, ++j) {
                char zeile[TEXT_GROESSE + 1];
                int n = 0;
                zeile_einfach_fuellen(&lauf, REGELN_STUECKLISTE, j,
                                      static_cast<const char *>(k->data), &teil, zeile, &n);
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
// the template lines before vorlage.
void schreiben_in(std::FILE *aus, const std::string &vorlage, const std::string &attribute,
                  const std::string &uebergabe, char trenner, int *nummer, std::int64_t davor = 0) {
    auto v = lesedatei(vorlage);
    auto a = lesedatei(attribute);
    auto u = lesedatei(uebergabe);
    vorlage_lauf lauf{};
    lauf.uebergabe = u.get();
    lauf.vorlage = v.get();
    lauf.ausgabe = aus;
    lauf.attribute = a.get();
    lauf.trenner = trenner;
    lauf.zeilenzaehler = davor;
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
    if (ergebnis != nullptr)
        *ergebnis = e;
    else
        EXPECT_EQ(e, 0);
    std::string text = inhalt(aus.get());
    EXPECT_EQ(einfach(vorlage, attribute, uebergabe, trenner), text) << "the simple twin";
    return text;
}

TEST(StuecklisteZeilen, FallsBackToTheFirstNonEmptyDefinitionAndCutsToTheField) {
    const std::string vorlage = "#1  |#2    |#3          |\n"
                                "STUECKLISTE PLATZHALTER\n"
                                "#1=#P,1\n#2=#A,1\n#3=Benennung,-1\n#3=#T,-1\n"
                                "STUECKLISTE ENDE\n";
    EXPECT_EQ(schreiben(vorlage, "Material\nBenennung\nGewicht\n",
                        "Welle\n2\n-1\n;St37;Antriebswelle;1.5\nDeckel\n4\n3\n;GG25;;0.8\n"),
              "    |     2|Antriebswell|\n"
              "   3|     4|Deckel      |\n");
}

struct zeilen_fall {
    const char *name;
    std::string vorlage;
    std::string uebergabe;
    std::string ausgabe;
};

TEST(StuecklisteZeilen, FieldsOfOneLine) {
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

TEST(StuecklisteZeilen, PartsAndTemplateLines) {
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

TEST(StuecklisteZeilen, ThreeTemplateLinesAndFiveParts) {
    std::string uebergabe;
    std::string erwartet;
    for (int i = 1; i <= 5; ++i) {
        std::string n = std::to_string(i);
        uebergabe += "T" + n + "\n" + n + "\n" + n + "\n;M" + n + "\n";
        erwartet += "a T" + n + "\nb  " + n + "\nc M" + n + "\n";
    }
    EXPECT_EQ(schreiben("a #1\nb #2\nc #3\nSTUECKLISTE PLATZHALTER\n#1=#T,1\n#2=#P,1\n"
                        "#3=Material,1\n",
                        "Material\n", uebergabe),
              erwartet);
}

TEST(StuecklisteZeilen, LongLinesStayInTheirBuffers) {
    // A template line of 1023 characters ending in a field, and a name of
    // 2000 characters: the field shows as much of it as fits.
    std::string zeile = std::string(1000, '.') + "#1" + std::string(21, ' ');
    std::string name(2000, 'n');
    std::string aus =
        schreiben(zeile + "\nSTUECKLISTE PLATZHALTER\n#1=#T,-1\n", "", name + "\n1\n1\n;\n");
    EXPECT_EQ(aus, std::string(1000, '.') + std::string(23, 'n') + "\n");
}

TEST(StuecklisteSchreiben, ResultsOfTheParser) {
    int ergebnis = 0;
    EXPECT_EQ(schreiben("#1\n", "", "a\n1\n1\n;\n", ';', &ergebnis), "");
    EXPECT_EQ(ergebnis, FEHLER_PLATZHALTER);
    EXPECT_EQ(schreiben("#1\nSTUECKLISTE PLATZHALTER\n#1=Gewicht,1\n", "Material\n", "a\n1\n1\n;\n",
                        ';', &ergebnis, 10),
              "");
    EXPECT_EQ(ergebnis, -113);
}

struct meldung_fall {
    int nummer;
    const char *meldung;
};

TEST(StuecklisteMeldungen, EveryErrorNumberHasItsRoman8Message) {
    const meldung_fall faelle[] = {
        {0, ""},
        {-1, "Kann Datei /p/x nicht zum Lesen er\xCE"
             "ffnen"},
        {-2, "Kann Datei /p/x nicht zum Lesen er\xCE"
             "ffnen"},
        {-3, "Kann Datei /p/x nicht zum Schreiben er\xCE"
             "ffnen"},
        {-4, "Kann Datei /p/x nicht zum Lesen er\xCE"
             "ffnen"},
        {-5, "Kennung fuer Kopfzeile in Datei /p/x nicht gefunden"},
        {-6, "Kennung fuer Zeile in Datei /p/x nicht gefunden"},
        {-7, "Kennung fuer Platzhalter in Datei /p/x nicht gefunden"},
        {-8, "Zu wenig Speicherplatz verf\xCF"
             "gbar"},
        {-9, "Fehler beim Schreiben in Datei /p/x"},
        {-10, "Kann Datei /p/x nicht zum Lesen er\xCE"
              "ffnen"},
        {-101, "Syntaxfehler in Zeile 1 in /p/x"},
        {-112, "Syntaxfehler in Zeile 12 in /p/x"},
    };
    for (const meldung_fall &fall : faelle) {
        SCOPED_TRACE(fall.nummer);
        char err_msg[MELDUNG_GROESSE];
        std::memset(err_msg, 'x', sizeof err_msg);
        meldung_setzen(err_msg, fall.nummer, "/p/x");
        EXPECT_STREQ(err_msg, fall.meldung);
    }
}

TEST(StuecklisteMeldungen, PathsAreNoFormatAndLongOnesAreCut) {
    char err_msg[MELDUNG_GROESSE + 16];
    std::memset(err_msg, 'x', sizeof err_msg);
    meldung_setzen(err_msg, -1, "%s%n%d");
    EXPECT_STREQ(err_msg, "Kann Datei %s%n%d nicht zum Lesen er\xCE"
                          "ffnen");
    std::string lang(3000, 'p');
    meldung_setzen(err_msg, -112, lang.c_str());
    EXPECT_EQ(std::strlen(err_msg), MELDUNG_GROESSE - 1u);
    EXPECT_EQ(err_msg[MELDUNG_GROESSE], 'x');
}

// The example of the fixtures, run by path.
struct beispiel {
    std::string ordner = datei_test::arbeitsordner();
    std::string ausgabe = ordner + "/liste.txt";
    char err_msg[MELDUNG_GROESSE];
    ~beispiel() { datei_test::ordner_loeschen(ordner); }
    int laufen() {
        std::memset(err_msg, 'x', sizeof err_msg);
        return stueckliste_erzeugen((DATEN + "beispiel.ueb").c_str(),
                                    (DATEN + "beispiel.vorlage").c_str(), ausgabe.c_str(),
                                    (DATEN + "beispiel.attr").c_str(), ';', err_msg);
    }
};

TEST(StuecklisteErzeugen, WritesHeaderAndPartsAndEmptiesTheMessage) {
    beispiel b;
    EXPECT_EQ(b.laufen(), 0);
    EXPECT_STREQ(b.err_msg, "");
    EXPECT_EQ(datei_lesen(b.ausgabe), datei_lesen(DATEN + "beispiel.erwartet"));
}

TEST(StuecklisteErzeugen, EveryAllocationFailureGivesMinusEightAndTheHeaderOnly) {
    const std::string kopf = "Stueckliste Beispiel\nPos.|Menge |Benennung   |\n"
                             "----+------+------------+\n";
    const std::string ganz = datei_lesen(DATEN + "beispiel.erwartet");
    bool ausgeloest = true;
    int fehler = 0;
    for (long k = 1; ausgeloest && k < 200; ++k) {
        SCOPED_TRACE(k);
        beispiel b;
        speicher_fehler_setzen(k, false);
        int nummer = b.laufen();
        ausgeloest = speicher_fehler_ausgeloest();
        bool verzichtbar = speicher_verzichtbar_ausgeloest();
        speicher_fehler_setzen(0, false);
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
    EXPECT_FALSE(ausgeloest);
    EXPECT_GT(fehler, 5);
}

TEST(StuecklisteErzeugen, TheCounterStartsAgainInEveryRun) {
    std::string ordner = datei_test::arbeitsordner();
    std::string vorlage = ordner + "/v";
    datei_test::datei_schreiben(vorlage, "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1\n"
                                         "STUECKLISTE PLATZHALTER\n#1=X,1\n");
    char err_msg[MELDUNG_GROESSE];
    for (int lauf = 0; lauf < 2; ++lauf) {
        EXPECT_EQ(stueckliste_erzeugen((DATEN + "beispiel.ueb").c_str(), vorlage.c_str(),
                                       (ordner + "/aus").c_str(), (DATEN + "beispiel.attr").c_str(),
                                       ';', err_msg),
                  -105);
        EXPECT_EQ(std::string(err_msg), "Syntaxfehler in Zeile 5 in " + vorlage);
    }
    datei_test::ordner_loeschen(ordner);
}

TEST(StuecklisteZeilen, SameLinesWhateverTheOutputBuffering) {
    // Enough parts to fill and flush the output buffer many times; the
    // writer fills lines straight into a buffer where it has room, so a
    // small buffer, line buffering and no buffer must give the same bytes.
    const std::string vorlage = "| #1        | #2   |\n  #3\nSTUECKLISTE PLATZHALTER\n#1=#T,-1\n"
                                "#2=#A,1\n#3=Material,0\n";
    std::string uebergabe;
    std::string erwartet;
    for (int i = 0; i < 400; ++i) {
        std::string n = std::to_string(i);
        std::string name = "Teil-" + n + std::string(static_cast<std::size_t>(i % 9), 'x');
        uebergabe += name + "\n" + n + "\n-1\n;M" + n + "\n";
        // The fields take in the spaces around their placeholders: 11, 6
        // and 4 columns.
        std::string feld = (name + std::string(11, ' ')).substr(0, 11);
        std::string menge = std::string(6 - n.size(), ' ') + n;
        std::string m = "M" + n;
        std::size_t vorne = (4 - m.size()) / 2;
        std::string mitte = std::string(vorne, ' ') + m + std::string(4 - vorne - m.size(), ' ');
        erwartet += "|" + feld + "|" + menge + "|\n" + mitte + "\n";
    }
    const struct {
        const char *name;
        int modus;
        std::size_t groesse;
    } faelle[] = {{"unbuffered", _IONBF, 0},
                  {"line buffered", _IOLBF, 4096},
                  {"full, 1500 bytes", _IOFBF, 1500},
                  {"full, 64 KiB", _IOFBF, 65536}};
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.name);
        auto aus = schreibdatei();
        ASSERT_EQ(std::setvbuf(aus.get(), nullptr, fall.modus, fall.groesse), 0);
        int nummer = -1;
        schreiben_in(aus.get(), vorlage, "Material\n", uebergabe, ';', &nummer);
        EXPECT_EQ(nummer, 0);
        EXPECT_EQ(inhalt(aus.get()), erwartet);
    }
}

} // namespace
