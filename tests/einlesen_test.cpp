// SPDX-License-Identifier: MIT
// einlesen_test.cpp - the importers of the stl program (src/cli/einlesen/):
// natural order and the references' short form, grouping with quantities
// and differing fields, the CSV reader, the KiCad XML reader and what it
// refuses, the transfer file's separator.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "einlesen/einlesen.h"
#include "hilfen.h"

namespace {

using namespace einlesen;
using hilfen::lesedatei;

// Natural order: the sign of the comparison for each pair.
TEST(Einlesen, NatuerlichVergleichenOrdersRunsOfDigitsByTheirNumber) {
    // The signs pin the rule case by case: "R" sorts before "R1" because a prefix comes first,
    // "X007" before "X8" because 7 is less than 8, and "1.5" before "1.25" because the stop parts
    // two runs and 5 is less than 25. The pair of 20 and 21 digits does not fit a 64-bit integer,
    // so converting the runs to numbers of that size would break it.
    struct fall {
        const char *a, *b;
        int erwartet;
    } faelle[] = {
        {"R2", "R10", -1},
        {"M8", "M10", -1},
        {"R10", "R9", 1},
        {"C1", "C1", 0},
        {"c1", "C2", -1},
        {"R", "R1", -1},
        {"U1A", "U1B", -1},
        {"U2", "U10A", -1},
        {"X007", "X8", -1},
        {"1.5", "1.25", -1},
        {"", "A", -1},
        {"Kabel 2 m", "Kabel 10 m", -1},
        {"99999999999999999999", "100000000000000000000", -1},
    };
    for (const fall &f : faelle) {
        // The result is reduced to -1, 0 or 1 first, since the test fixes its sign and not its
        // size. The swapped call below expects the opposite sign, which a comparison used for
        // sorting must give.
        int v = natuerlich_vergleichen(f.a, f.b);
        EXPECT_EQ((v > 0) - (v < 0), f.erwartet) << f.a << " / " << f.b;
        int w = natuerlich_vergleichen(f.b, f.a);
        EXPECT_EQ((w > 0) - (w < 0), -f.erwartet) << f.b << " / " << f.a;
    }
    // Equal apart from case or leading zeros: still a strict order.
    EXPECT_NE(natuerlich_vergleichen("r1", "R1"), 0);
    // "C01" and "C1" have the same number, so something beyond the number has to decide. The test
    // demands that the two differ and leaves open which comes first.
    EXPECT_NE(natuerlich_vergleichen("C01", "C1"), 0);
}

// The references are sorted before runs are sought: R1, R2, R4, R3, R7 becomes the range R1 to R4
// and then R7. A run of two stays a list, as do numbers with leading zeros and references that end
// in a letter. Duplicates such as "R?" are kept, and an empty list gives an empty text.
TEST(Einlesen, ReferenzenKuerzenJoinsRunsOfThreeOrMoreIntoARange) {
    // The three escaped bytes are the en dash in UTF-8. The literal is split before "C3" because a
    // hex escape takes in the hex digits that follow it, and C and 3 are both hex digits; an R
    // ends the escape by itself.
    struct fall {
        std::vector<std::string> refs;
        const char *erwartet;
    } faelle[] = {
        {{"C10", "C3", "C1", "C2"},
         "C1\xE2\x80\x93"
         "C3, C10"},
        {{"R1", "R2", "R4", "R3", "R7"}, "R1\xE2\x80\x93R4, R7"},
        {{"R1", "R2"}, "R1, R2"},
        {{"C1", "R2", "R1", "R3"}, "C1, R1\xE2\x80\x93R3"},
        {{"C01", "C02", "C03"}, "C01, C02, C03"},
        {{"U1A", "U1B", "U1C"}, "U1A, U1B, U1C"},
        {{"R?", "R?"}, "R?, R?"},
        {{}, ""},
    };
    for (const fall &f : faelle)
        EXPECT_EQ(referenzen_kuerzen(f.refs), f.erwartet);
}

// A CSV table read with grouping; the parts' name, quantity, position and
// values, one text per part.
struct gelesen {
    // False when the importer refused the input; fehler then holds the reason, which the tests
    // compare word for word.
    bool gut;
    std::vector<std::string> teile;
    notizen n;
    std::string fehler;
    teileliste l;
};

// An empty gruppieren leaves the rows as separate parts. The path given to the notes is the one
// the tests expect at the front of a note, as in "t.csv:2: warning:". The result is returned for
// refused tables too, so callers check gut before they look at the parts.
gelesen csv(const std::string &tabelle, const std::string &gruppieren = "", csv_wahl w = {}) {
    gelesen g;
    auto f = lesedatei(tabelle);
    g.n.pfad = "t.csv";
    g.gut = csv_lesen(f.get(), w, gruppieren, &g.l, &g.n, &g.fehler);
    for (const teil &t : g.l.teile) {
        // The text is name|quantity|position followed by the values in column order, so
        // "Welle|2|1|rot" is two of Welle at position 1. A table without a position column shows
        // -1 there.
        std::string s = t.name + "|" + t.menge + "|" + t.pos;
        for (const std::string &v : t.werte)
            s += "|" + v;
        // Comparing these texts as one vector checks the number and order of the parts together
        // with their contents.
        g.teile.push_back(s);
    }
    return g;
}

// Joins the notes into one text with a line break after each, so a test can search for part of a
// note, and an empty result means that nothing was noted.
std::string alle(const notizen &n) {
    std::string s;
    n.zeilen([&](const std::string &z) { s += z + "\n"; });
    return s;
}

// A sum is formed if the quantities are plain numbers with the same unit: 0,5 m + 2 m + 1,25 m
// gives 3,75 m, with the comma kept. Otherwise the rows stay separate parts with their quantities
// as written, and a note says why. The last case adds 1 to the largest signed 64-bit number, which
// must be reported and not wrap around.
TEST(Einlesen, GroupedQuantitiesAddWhenTheyAreNumbersOfOneUnit) {
    struct fall {
        std::vector<const char *> mengen;
        std::vector<const char *> erwartet; // the quantities of the parts
        const char *notiz;                  // part of a note, or ""
    } faelle[] = {
        {{"2", "3"}, {"5"}, ""},
        {{"0,5 m", "2 m", "1,25 m"}, {"3,75 m"}, ""},
        {{"1.5", "2"}, {"3.5"}, ""},
        {{"2", "3 m"}, {"2", "3 m"}, "statt"},
        {{"ca. 3", "2"}, {"ca. 3", "2"}, "keine Zahl"},
        {{"", "2"}, {"", "2"}, "keine Zahl"},
        {{"-1", "3"}, {"2"}, ""},
        {{"1.000,5", "2"}, {"1.000,5", "2"}, "hat Tausenderzeichen und wird nicht summiert"},
        {{"1,000.5 m", "2 m"}, {"1,000.5 m", "2 m"}, "Tausenderzeichen"},
        {{"9223372036854775807", "1"}, {"9223372036854775807", "1"}, "zu gross"},
    };
    for (const fall &f : faelle) {
        std::string tabelle = "Benennung,Menge\n";
        // The quantity is written in quotes because a decimal comma, as in 0,5 m, would otherwise
        // end the cell.
        for (const char *m : f.mengen)
            tabelle += std::string("Schraube,\"") + m + "\"\n";
        gelesen g = csv(tabelle, "Benennung");
        ASSERT_TRUE(g.gut) << g.fehler;
        // The count has to match before the loop below indexes the parts, hence an ASSERT that
        // leaves the test.
        ASSERT_EQ(g.l.teile.size(), f.erwartet.size()) << tabelle;
        for (std::size_t i = 0; i < f.erwartet.size(); ++i)
            EXPECT_EQ(g.l.teile[i].menge, f.erwartet[i]) << tabelle;
        // A case without an expected note demands that there is none, so a sum that works but
        // warns fails as well.
        if (f.notiz[0] != '\0')
            EXPECT_NE(alle(g.n).find(f.notiz), std::string::npos) << alle(g.n);
        else
            EXPECT_EQ(g.n.gesamt(), 0) << alle(g.n);
    }
}

// The rows of Schraube M8 add up to 4 + 2 + 1 + 1 = 8. Their makers are joined in order of first
// appearance, with the second ACME not repeated and the empty cell left out of the text but
// mentioned in the note. The groups themselves stand in the order of their first rows.
TEST(Einlesen, GroupedFieldsThatDifferAreJoinedAndNoted) {
    gelesen g = csv("Pos,Benennung,Menge,Hersteller,Norm\n"
                    "1,Schraube M8,4,ACME,DIN 933\n"
                    "2,Mutter M8,4,ACME,DIN 934\n"
                    "3,Schraube M8,2,Bolt AG,DIN 933\n"
                    "4,Schraube M8,1,,DIN 933\n"
                    "5,Schraube M8,1,ACME,DIN 933\n",
                    "Benennung");
    ASSERT_TRUE(g.gut) << g.fehler;
    EXPECT_EQ(g.teile, (std::vector<std::string>{"Schraube M8|8|1|ACME, Bolt AG|DIN 933",
                                                 "Mutter M8|4|2|ACME|DIN 934"}));
    std::string n = alle(g.n);
    EXPECT_NE(n.find("t.csv:2: warning: \"Schraube M8\": Hersteller der zusammengefassten Teile "
                     "verschieden, verbunden zu \"ACME, Bolt AG\" (bei einigen leer)"),
              std::string::npos)
        << n;
    EXPECT_NE(n.find("Positionen \"1, 3, 4, 5\"; die erste bleibt"), std::string::npos) << n;
    // The grouped rows agree in Norm, so that column must not turn up in a note.
    EXPECT_EQ(n.find("Norm"), std::string::npos) << n;
}

// A group whose members all differ keeps a line's worth of their values and
// counts the others: memory and time stay those of the group, not of its
// members. With the parts numbered anew, differing positions are no news.
TEST(Einlesen, AGroupOfManyDistinctValuesKeepsTheFirstAndCountsTheRest) {
    for (bool neu : {false, true}) {
        SCOPED_TRACE(neu ? "renumbered" : "own positions");
        std::string tabelle = "Benennung,Pos,Hersteller\n";
        // The table has no quantity column, so each row counts 1 and the one group reaches 20000.
        // The maker differs in every row, which makes this the worst case for joining values.
        for (int i = 1; i <= 20000; ++i)
            tabelle += "Welle," + std::to_string(i) + ",H" + std::to_string(i) + "\n";
        gelesen g;
        g.n.pfad = "t.csv";
        // Set before reading because the reader decides by it whether differing positions deserve
        // a note. The csv() helper starts from a fresh list and has no way to pass this in, so the
        // test calls csv_lesen itself.
        g.l.positionen_neu = neu;
        auto f = lesedatei(tabelle);
        ASSERT_TRUE(csv_lesen(f.get(), {}, "Benennung", &g.l, &g.n, &g.fehler)) << g.fehler;
        ASSERT_EQ(g.l.teile.size(), 1u);
        const teil &t = g.l.teile[0];
        EXPECT_EQ(t.menge, "20000");
        const std::string &h = t.werte[0];
        // rfind with start position 0 can match at the beginning only, so this tests a prefix
        // without searching the whole text.
        EXPECT_EQ(h.rfind("H1, H2, H3, ", 0), 0u) << h;
        // The joined text has to end within 1023 bytes, however many members the group has.
        EXPECT_LE(h.size(), 1023u);
        // Values are separated by commas and hold none themselves, so the commas plus one give the
        // number kept: "H1, H2, H3" has two commas and three values.
        std::size_t genommen = static_cast<std::size_t>(std::count(h.begin(), h.end(), ',')) + 1;
        std::string n = alle(g.n);
        EXPECT_NE(n.find("Hersteller der zusammengefassten Teile verschieden, verbunden zu "),
                  std::string::npos)
            << n;
        // Kept and counted values must add up to the 20000 members, so a value lost or counted
        // twice at the cut shows up here.
        EXPECT_NE(n.find("(und " + std::to_string(20000 - genommen) +
                         " weitere Teile mit anderen Werten)"),
                  std::string::npos)
            << n;
        // Compares two truth values: the note on positions has to be there when the parts keep
        // their own and absent when they are numbered anew.
        EXPECT_EQ(n.find("Positionen") != std::string::npos, !neu) << n;
        EXPECT_EQ(t.pos, "1");
    }
}

// The two Schraube M8 rows have equal keys and must keep their input order, b before d. M8 comes
// before M10 by number, and "mutter" before "Schraube" although lower case letters have higher
// codes than capitals.
TEST(Einlesen, SortingIsNaturalAndStableAndRenumbers) {
    gelesen g = csv("Benennung,Pos,Notiz\nSchraube M10,1,a\nSchraube M8,2,b\nmutter,3,c\n"
                    "Schraube M8,4,d\n");
    ASSERT_TRUE(g.gut);
    ordnung o;
    std::string fehler;
    // The names are resolved against the list, so it has to be read first. "Benennung" is accepted
    // for the part's name even though it is not among the attributes.
    ASSERT_TRUE(felder_lesen(&g.l, "Benennung", &o.sortieren, &fehler)) << fehler;
    o.neu_nummerieren = true;
    // Numbering follows the sorting: the row that came in at position 3 leaves with position 1.
    ordnen(&g.l, o);
    std::vector<std::string> reihe;
    for (const teil &t : g.l.teile)
        reihe.push_back(t.name + "|" + t.pos + "|" + t.werte[0]);
    EXPECT_EQ(reihe, (std::vector<std::string>{"mutter|1|c", "Schraube M8|2|b", "Schraube M8|3|d",
                                               "Schraube M10|4|a"}));
    // One unknown name refuses the whole request, although "Notiz" before it is valid. The error
    // names the unknown field and lists what could have been used.
    EXPECT_FALSE(felder_lesen(&g.l, "Notiz,Farbe", &o.sortieren, &fehler));
    EXPECT_EQ(fehler, "\"Farbe\" is neither an attribute nor Teil, Menge, Position (attributes: "
                      "Notiz)");
}

// The CSV reader on the kinds of tables spreadsheets export.
TEST(Einlesen, CsvLesenReadsTheTablesSpreadsheetsExport) {
    // These choices differ from the defaults in one member each, so a failing case points at the
    // separator or at the encoding.
    csv_wahl semikolon;
    semikolon.trenner = ';';
    csv_wahl ansi;
    ansi.kodierung = "windows-1252";
    csv_wahl latin;
    latin.kodierung = "latin-1";
    struct fall {
        const char *was;
        std::string tabelle;
        csv_wahl w;
        std::vector<std::string> teile;
        const char *notiz; // part of the notes, or "" for none
    } faelle[] = {
        {"comma, LF",
         "Pos,Benennung,Menge,Farbe\n1,Welle,2,rot\n2,Rad,1,\n",
         {},
         {"Welle|2|1|rot", "Rad|1|2|"},
         ""},
        {"semicolon, BOM, CR LF",
         "\xEF\xBB\xBFPos;Bezeichnung;Anzahl\r\n7;Welle;3\r\n",
         semikolon,
         {"Welle|3|7"},
         ""},
        {"English headings in any case, a full stop",
         "ITEM,name,Qty.\n1,Shaft,2\n",
         {},
         {"Shaft|2|1"},
         ""},
        {"no quantity or position column",
         "Benennung,Farbe\nWelle,blau\n",
         {},
         {"Welle|1|-1|blau"},
         "t.csv:1: warning: keine Mengenspalte: jede Zeile zaehlt 1 (Spalten: \"Benennung\", "
         "\"Farbe\"; --menge=SPALTE nennt sie)"},
        {"quotes: separator, doubled quote, line breaks",
         "Benennung,Notiz\n\"A, B\",\"sagt "
         "\"\"hallo\"\"\"\n\"zwei\r\nZeilen\",\"x\ny\"\nC,d\n",
         {},
         {"A, B|1|-1|sagt \"hallo\"", "zwei Zeilen|1|-1|x y", "C|1|-1|d"},
         "t.csv:3: warning: Zelle: Zeilenumbruch"},
        {"the row after a quoted line break counts its lines",
         "Benennung,Notiz\n\"a\nb\",c\nD\n",
         {},
         {"a b|1|-1|c", "D|1|-1|"},
         "t.csv:4: warning: 1 Zellen statt 2"},
        {"too many cells",
         "Benennung\nA,B,C\n",
         {},
         {"A|1|-1"},
         "t.csv:2: warning: 3 Zellen statt 1; ueberzaehlig und nicht uebernommen: \"B\" \"C\""},
        {"empty rows are skipped",
         "Benennung\n\nA\n\r\n\nB",
         {},
         {"A|1|-1", "B|1|-1"},
         "keine Mengenspalte"},
        {"Windows-1252",
         "Benennung,Ma\xDF\n\x84Kappe\x93,\x80 5\n",
         ansi,
         {"\xE2\x80\x9EKappe\xE2\x80\x9C|1|-1|\xE2\x82\xAC 5"},
         "(Spalten: \"Benennung\", \"Ma\xC3\x9F\""},
        {"Windows-1252 byte without a character",
         "Benennung\nA\x81\n",
         ansi,
         {"A\xEF\xBF\xBD|1|-1"},
         "ersetzt durch U+FFFD"},
        {"Latin-1",
         "Benennung\nSt\xFC"
         "ck\n",
         latin,
         {"St\xC3\xBC"
          "ck|1|-1"},
         "keine Mengenspalte"},
        {"Windows-1252 read as UTF-8",
         "Benennung\nSt\xFC"
         "ck\n",
         {},
         {"St\xFC"
          "ck|1|-1"},
         "--kodierung=windows-1252"},
        {"zero bytes in a cell",
         std::string("Benennung,Menge\nWel\0le,1\n", 25),
         {},
         {"Welle|1|-1"},
         "t.csv:2: warning: 1 Nullbyte(s) aus dem Wert \"Welle\" entfernt"},
        {"a quote left open", "Benennung\n\"A\nB\n", {}, {"A B |1|-1"}, "nicht geschlossen"},
        {"a heading with blanks",
         "Benennung,Teile Nr\nA,5\n",
         {},
         {"A|1|-1|5"},
         "Spalte \"Teile Nr\" heisst in der Attributdatei \"Teile_Nr\""},
    };
    for (const fall &f : faelle) {
        // Read without grouping, so the expected parts mirror the rows one to one, apart from the
        // empty rows that are skipped.
        gelesen g = csv(f.tabelle, "", f.w);
        ASSERT_TRUE(g.gut) << f.was << ": " << g.fehler;
        EXPECT_EQ(g.teile, f.teile) << f.was;
        std::string n = alle(g.n);
        // An empty expectation means that the notes must be empty; otherwise the expected text may
        // be any part of them.
        if (f.notiz[0] == '\0')
            EXPECT_EQ(n, "") << f.was;
        else
            EXPECT_NE(n.find(f.notiz), std::string::npos) << f.was << ": " << n;
    }
}

// The quantity column by the headings spreadsheets use, in any case
// (umlauts too), spelt with "ü" or "ue", with a unit or a full stop behind.
TEST(Einlesen, CsvLesenFindsTheQuantityColumnByItsUsualHeadings) {
    // The two rows give 3 + 4 = 7 if the heading is recognised. If it were not, each row would
    // count 1, the sum would be 2 and a note would appear, so the checks below would fail.
    for (const char *titel : {"STÜCK", "Stück", "stueck", "STUECK", "Stückzahl", "Anz.", "Anzahl",
                              "Menge [Stk]", "Menge (Stk.)", "Qty", "PCS", "Stk."}) {
        // Grouping is asked for by "Teil" while the column is headed BENENNUNG, so the part's name
        // can be addressed by a word that is not its heading.
        gelesen g = csv(std::string("BENENNUNG,") + titel + "\nWelle,3\nWelle,4\n", "Teil");
        ASSERT_TRUE(g.gut) << titel << ": " << g.fehler;
        EXPECT_EQ(g.teile, (std::vector<std::string>{"Welle|7|-1"})) << titel;
        EXPECT_EQ(alle(g.n), "") << titel;
    }
    // A quantity column that is not found is noted: every row counts 1.
    gelesen g = csv("Benennung,Stueckliste\nWelle,3\n");
    // "Stueckliste" merely begins like a quantity heading and must not be taken for one. Its 3
    // stays an ordinary value of the part.
    ASSERT_TRUE(g.gut) << g.fehler;
    EXPECT_EQ(g.teile, (std::vector<std::string>{"Welle|1|-1|3"}));
    EXPECT_EQ(alle(g.n), "t.csv:1: warning: keine Mengenspalte: jede Zeile zaehlt 1 (Spalten: "
                         "\"Benennung\", \"Stueckliste\"; --menge=SPALTE nennt sie)\n");
}

TEST(Einlesen, CsvLesenRefusesATableItCannotUseAndSaysWhy) {
    csv_wahl name_falsch;
    name_falsch.name = "Artikel";
    csv_wahl spalten;
    spalten.spalten = "Farbe,Gewicht";
    // A request that cannot be met is an error, not a note: a missing name column, a named column
    // that is not there, or one bad name in a list of two. A single heading that contains ';'
    // earns a hint at the separator. The last table reaches the reader as the bytes FF FE 42,
    // since a string made from a literal ends at its first zero byte; the byte order mark has to
    // be enough.
    struct fall {
        std::string tabelle;
        csv_wahl w;
        const char *fehler;
    } faelle[] = {
        {"", {}, "the table is empty: its first row must name the columns"},
        {"Farbe,Gewicht\nrot,2\n",
         {},
         "no column for name among the headings \"Farbe\", \"Gewicht\"; name it with "
         "--name=COLUMN"},
        {"Pos;Benennung\n1;A\n",
         {},
         "no column for name among the headings \"Pos;Benennung\" (a table separated by ';'? "
         "--trenner=';')"},
        {"Benennung\nA\n", name_falsch, "no column \"Artikel\" among the headings \"Benennung\""},
        {"Benennung,Farbe\nA,b\n", spalten,
         "--spalten: no column \"Gewicht\" among the headings \"Benennung\", \"Farbe\""},
        {"\xFF\xFE"
         "B\0e\0",
         {},
         "the table is UTF-16; save it as CSV in UTF-8 or Windows-1252"},
    };
    for (const fall &f : faelle) {
        gelesen g = csv(f.tabelle, "", f.w);
        EXPECT_FALSE(g.gut);
        // The whole message is compared, so rewording an error in the importer means changing it
        // here too.
        EXPECT_EQ(g.fehler, f.fehler);
    }
}

// KiCad's XML, read with the importer's defaults.
gelesen xml(const std::string &text, kicad_wahl w = {},
            const std::string &gruppieren = "Wert,Footprint") {
    // Each call starts with a fresh result, so notes and columns of an earlier netlist do not
    // carry over when a test assigns to the same variable again.
    gelesen g;
    auto f = lesedatei(text);
    g.n.pfad = "n.xml";
    g.gut = kicad_lesen(f.get(), w, gruppieren, &g.l, &g.n, &g.fehler);
    for (const teil &t : g.l.teile) {
        std::string s = t.name + "|" + t.menge;
        // Values are printed with their column names and empty ones left out, which keeps the
        // expected texts short. The bound on i allows a part to hold fewer values than the list
        // has columns.
        for (std::size_t i = 0; i < g.l.spalten.size(); ++i)
            if (i < t.werte.size() && !t.werte[i].empty())
                s += "|" + g.l.spalten[i] + "=" + t.werte[i];
        g.teile.push_back(s);
    }
    return g;
}

std::string netzliste(const std::string &bauteile, const char *version = "E") {
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<export version=\"") + version +
           "\">\n<components>\n" + bauteile + "</components>\n</export>\n";
}

TEST(Einlesen, KicadLesenGroupsComponentsAndLeavesOutDnp) {
    std::string b = "<comp ref=\"R2\"><value>1k</value><footprint>R0603</footprint>"
                    "<fields><field name=\"Hersteller\">Müller</field></fields></comp>\n"
                    "<comp ref=\"R1\"><value>1k</value><footprint>R0603</footprint>"
                    "<fields><field name=\"Hersteller\">Müller</field></fields></comp>\n"
                    "<comp ref=\"R3\"><value>1k</value><footprint>R0805</footprint></comp>\n"
                    "<comp ref=\"R4\"><value>1k</value><footprint>R0603</footprint>"
                    "<property name=\"dnp\"/></comp>\n"
                    "<comp ref=\"H1\"><footprint>M3</footprint>"
                    "<property name=\"exclude_from_bom\"/></comp>\n"
                    "<comp ref=\"R1\"><value>1k</value><footprint>R0603</footprint></comp>\n";
    gelesen g = xml(netzliste(b));
    ASSERT_TRUE(g.gut) << g.fehler;
    EXPECT_EQ(g.teile,
              (std::vector<std::string>{
                  "1k|2|Referenzen=R1, R2|Wert=1k|Footprint=R0603|Stueck=2|Hersteller=Müller",
                  "1k|1|Referenzen=R3|Wert=1k|Footprint=R0805|Stueck=1"}));
    std::string n = alle(g.n);
    EXPECT_NE(n.find("n.xml:7: warning: R4 ausgelassen (dnp; --mit-dnp"), std::string::npos) << n;
    EXPECT_NE(n.find("H1 ausgelassen (exclude_from_bom"), std::string::npos) << n;
    EXPECT_NE(n.find("n.xml:9: warning: R1 steht zum zweiten Mal"), std::string::npos) << n;

    // Including the unfitted parts also brings in H1, which is marked as excluded from the parts
    // list. DNP has to be among the grouping fields here, as R4 otherwise agrees with R1 and R2 in
    // value and footprint.
    kicad_wahl mit;
    mit.mit_dnp = true;
    g = xml(netzliste(b), mit, "Wert,Footprint,DNP");
    ASSERT_TRUE(g.gut) << g.fehler;
    EXPECT_EQ(g.teile,
              (std::vector<std::string>{
                  "1k|2|Referenzen=R1, R2|Wert=1k|Footprint=R0603|Stueck=2|Hersteller=Müller",
                  "1k|1|Referenzen=R3|Wert=1k|Footprint=R0805|Stueck=1",
                  "1k|1|Referenzen=R4|Wert=1k|Footprint=R0603|Stueck=1|DNP=DNP",
                  "|1|Referenzen=H1|Footprint=M3|Stueck=1|DNP=nicht in BOM"}));

    // The part's name can come from another field than the value. Without grouping the components
    // keep the order of the file, so R2 is at the front.
    kicad_wahl name;
    name.name = "Hersteller";
    g = xml(netzliste(b), name, "");
    ASSERT_TRUE(g.gut) << g.fehler;
    EXPECT_EQ(g.teile.front(),
              "Müller|1|Referenzen=R2|Wert=1k|Footprint=R0603|Stueck=1|Hersteller=Müller");
    g = xml(netzliste(b), {}, "Wert,Farbe");
    EXPECT_FALSE(g.gut);
    EXPECT_EQ(g.fehler, "--gruppieren: no component has a field \"Farbe\"");
}

TEST(Einlesen, KicadLesenTakesFieldsPropertiesAndDescriptionsOfBothVersions) {
    // In this form the description sits in libsource, and the symbol is put together from lib and
    // part as "Device:C". A datasheet of "~" counts as empty and does not show up.
    std::string d = "<comp ref=\"C1\"><value>100n</value><footprint>C0402</footprint>"
                    "<datasheet>~</datasheet><fields><field name=\"Größe\">0402</field></fields>"
                    "<libsource lib=\"Device\" part=\"C\" description=\"Kondensator\"/></comp>\n";
    gelesen g = xml(netzliste(d, "D"));
    ASSERT_TRUE(g.gut) << g.fehler;
    EXPECT_EQ(g.teile, (std::vector<std::string>{"100n|1|Referenzen=C1|Wert=100n|Footprint=C0402|"
                                                 "Beschreibung=Kondensator|Symbol=Device:C|"
                                                 "Stueck=1|Größe=0402"}));
    // The value "~" counts as none, so the name is empty and a note says so; the field called
    // Value does not replace it. "Teile Nr" occurs as a field with 7 and as a property with 8, and
    // the first one stays. Sheetname and ki_keywords do not become columns.
    std::string e = "<comp ref=\"U1\"><value>~</value><description>ADC</description>"
                    "<fields><field name=\"Value\">x</field><field name=\"Teile Nr\">7</field>"
                    "</fields><property name=\"Teile Nr\" value=\"8\"/>"
                    "<property name=\"Preis\" value=\"1.20\"/>"
                    "<property name=\"Sheetname\" value=\"Root\"/>"
                    "<property name=\"ki_keywords\" value=\"adc\"/></comp>\n";
    g = xml(netzliste(e));
    ASSERT_TRUE(g.gut) << g.fehler;
    EXPECT_EQ(g.teile, (std::vector<std::string>{
                           "|1|Referenzen=U1|Beschreibung=ADC|Stueck=1|Teile_Nr=7|Preis=1.20"}));
    EXPECT_NE(alle(g.n).find("U1 hat keinen Wert"), std::string::npos);
    // Grouped by a field whose name the attribute file cannot hold as it is.
    g = xml(netzliste(e), {}, "Teile Nr");
    ASSERT_TRUE(g.gut) << g.fehler;
    // The seven built-in columns come first, even where they are empty, and the component's own
    // fields follow in order of appearance. Grouping was asked for by "Teile Nr", while the column
    // carries the name with the underscore.
    EXPECT_EQ(g.l.spalten,
              (std::vector<std::string>{"Referenzen", "Wert", "Footprint", "Datenblatt",
                                        "Beschreibung", "Symbol", "Stueck", "Teile_Nr", "Preis"}));
    // Line breaks written as character references, in an attribute too.
    g = xml(netzliste("<comp ref=\"R&#10;1\"><value>1&#13;k</value></comp>\n"));
    ASSERT_TRUE(g.gut) << g.fehler;
    // An XML parser turns a plain line break in an attribute into a blank but passes on one
    // written as a character reference. The importer therefore has to replace it itself, or it
    // would end up inside a reference.
    EXPECT_EQ(g.teile, (std::vector<std::string>{"1 k|1|Referenzen=R 1|Wert=1 k|Stueck=1"}));
}

// The encoding the netlist declares is the one it is read in.
TEST(Einlesen, KicadLesenReadsTheEncodingTheNetlistDeclares) {
    // The escapes are single Latin-1 bytes, while the expected text is UTF-8, so the values have
    // to be converted on the way. The literal is split before the e because it would count as a
    // further hex digit.
    std::string latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n<export version=\"E\">"
                        "<components><comp ref=\"R1\"><value>10k</value><fields>"
                        "<field name=\"Gr\xF6\xDF"
                        "e\">M\xFC"
                        "ller</field></fields></comp>\n</components></export>\n";
    gelesen g = xml(latin);
    ASSERT_TRUE(g.gut) << g.fehler;
    EXPECT_EQ(g.teile,
              (std::vector<std::string>{"10k|1|Referenzen=R1|Wert=10k|Stueck=1|Größe=Müller"}));
    EXPECT_EQ(alle(g.n), "");
}

// A field named like a column every part has keeps that column as it is
// and goes into one of its own, with a note.
TEST(Einlesen, KicadLesenKeepsTheBuiltInColumnsWhenAFieldHasTheirName) {
    // The fields bear the names of three built-in columns. Grouping by Wert must still use the
    // component's value 10k, and the quantity must stay 2 and not become "viele".
    std::string b = "<comp ref=\"R1\"><value>10k</value><footprint>R0603</footprint>"
                    "<fields><field name=\"Wert\">zehn Kiloohm</field>"
                    "<field name=\"Stueck\">viele</field></fields>"
                    "<property name=\"Referenzen\" value=\"X\"/></comp>\n"
                    "<comp ref=\"R2\"><value>10k</value><footprint>R0603</footprint>"
                    "<fields><field name=\"Wert\">zehn Kiloohm</field></fields></comp>\n";
    gelesen g = xml(netzliste(b));
    ASSERT_TRUE(g.gut) << g.fehler;
    EXPECT_EQ(g.teile,
              (std::vector<std::string>{"10k|2|Referenzen=R1, R2|Wert=10k|Footprint=R0603|Stueck=2|"
                                        "Wert_2=zehn Kiloohm|Stueck_2=viele|Referenzen_2=X"}));
    std::string n = alle(g.n);
    EXPECT_NE(n.find("n.xml:4: warning: R1: das Feld \"Wert\" heisst wie eine feste Spalte; es "
                     "steht in der Spalte \"Wert_2\""),
              std::string::npos)
        << n;
}

// Headings named many times get numbered names, and of a component's many
// fields named twice the first stays. That their time grows in proportion
// to their number is measured by bench/run (the importers' edge cases).
TEST(Einlesen, ManyHeadingsOfOneNameAndManyFieldsOfOneComponentAreNamedAndKept) {
    std::string tabelle = "Benennung";
    // The heading Benennung becomes the part's name and is no column of the list, so 20000 columns
    // are expected and not 20001. The first keeps its name and numbering starts at c_2, which
    // makes the last one c_20000.
    for (int i = 0; i < 20000; ++i)
        tabelle += ",c";
    tabelle += "\nA\n";
    gelesen g = csv(tabelle);
    ASSERT_TRUE(g.gut) << g.fehler;
    ASSERT_EQ(g.l.spalten.size(), 20000u);
    EXPECT_EQ(g.l.spalten[0], "c");
    EXPECT_EQ(g.l.spalten[1], "c_2");
    EXPECT_EQ(g.l.spalten.back(), "c_20000");
    std::string felder;
    for (int i = 0; i < 50000; ++i) {
        // The remainder gives each name twice: p0 comes with the value 0 and again with 25000.
        std::string k = std::to_string(i % 25000);
        felder += "<property name=\"p" + k + "\" value=\"" + std::to_string(i) + "\"/>";
    }
    g = xml(netzliste("<comp ref=\"R1\"><value>1k</value>" + felder + "</comp>\n"), {}, "");
    ASSERT_TRUE(g.gut) << g.fehler;
    // Seven built-in columns plus one for each of the 25000 different names. The last column is
    // p24999, whose first value is 24999 and whose second, 49999, must be dropped.
    ASSERT_EQ(g.l.spalten.size(), 7u + 25000u);
    // The first of a property named twice stays.
    EXPECT_EQ(g.l.teile[0].werte.back(), "24999");
}

// Files that are not KiCad's netlist, broken XML and XML that asks for more
// than a netlist may: refused with the line and column, quickly.
TEST(Einlesen, KicadLesenRefusesWhatIsNotANetlistQuickly) {
    // Builds nested entities: lol1 holds ten times lol, lol2 ten times lol1, and so on up to lol9,
    // which would expand to a thousand million copies. The refusal has to come at the document
    // type declaration, before an entity is expanded.
    std::string lachen = "<?xml version=\"1.0\"?>\n<!DOCTYPE lolz [\n<!ENTITY lol \"lol\">\n";
    for (int i = 1; i < 10; ++i)
        lachen += "<!ENTITY lol" + std::to_string(i) + " \"" + [&] {
            std::string s;
            for (int k = 0; k < 10; ++k)
                s += "&lol" + (i > 1 ? std::to_string(i - 1) : std::string()) + ";";
            return s;
        }() + "\">\n";
    lachen += "]>\n<export version=\"E\"><components><comp ref=\"R1\"><value>&lol9;</value>"
              "</comp></components></export>\n";
    // Errors found while parsing start with line and column: in the case of the unknown entity, 20
    // characters of start tag and 5 of "&amp;" put it at column 26. Input that is recognised as
    // something other than XML, or as empty, is refused without a position.
    struct fall {
        std::string text;
        const char *fehler;
    } faelle[] = {
        {lachen, "2:16: error: eine Dokumenttyp-Deklaration (<!DOCTYPE>) wird abgelehnt: KiCads "
                 "Netzliste hat keine, und keine DTD oder Entitaet wird gelesen"},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE export SYSTEM \"file:///etc/passwd\">\n<export/>",
         "2:45: error: eine Dokumenttyp-Deklaration (<!DOCTYPE>) wird abgelehnt: KiCads "
         "Netzliste hat keine, und keine DTD oder Entitaet wird gelesen"},
        {"<export version=\"E\"><components><comp ref=\"R1\"><value>1k</comp>",
         "1:59: error: das schliessende Tag passt nicht zum offenen Element"},
        {"<export version=\"E\">&amp;&lol;</export>", "1:26: error: unbekannte Entitaet"},
        {"<?xml version=\"1.0\"?>\n<kicad_bom><part/></kicad_bom>",
         "2:1: error: keine Zwischen-Netzliste von KiCad: das Wurzelelement ist <kicad_bom>, "
         "nicht <export>"},
        {"(export (version \"E\")\n  (components))",
         "a KiCad netlist in S-expression form (.net), not the intermediate XML: KiCad's BOM "
         "dialog passes the XML as %I"},
        {"Benennung,Menge\nA,1\n",
         "not XML (a text or table? \"stl einlesen csv\" reads CSV tables)"},
        {"", "an empty file, not KiCad's intermediate netlist XML"},
        {"<export version=\"E\"><components>",
         "1:33: error: kein Element gefunden (die Datei endet vorher)"},
    };
    for (const fall &f : faelle) {
        // The clock covers the whole reading, so an importer that expanded the entities first and
        // refused afterwards would miss the limit of half a second.
        auto anfang = std::chrono::steady_clock::now();
        gelesen g = xml(f.text);
        EXPECT_FALSE(g.gut) << f.text;
        EXPECT_EQ(g.fehler, f.fehler);
        EXPECT_LT(std::chrono::steady_clock::now() - anfang, std::chrono::milliseconds(500));
    }
}

// The separator of the transfer file: ';', or the first of '|' and tab that
// no value holds; a chosen one that a value holds fails.
TEST(Einlesen, TrennerWaehlenAvoidsTheSeparatorsTheValuesHold) {
    // A fest of 0 leaves the choice to the function, and a returned '\0' means that no separator
    // could be used. Choosing '#' succeeds although a value holds ';', because only the chosen
    // character matters then.
    struct fall {
        std::vector<std::string> werte;
        char fest, erwartet;
        const char *text; // note or error, part of it
    } faelle[] = {
        {{"a", "b"}, 0, ';', ""},
        {{"a;b"}, 0, '|', "Trennzeichen der Uebergabedatei ist '|', weil Teil 1 ';'"},
        {{"a;b", "c|d"}, 0, '\t', "ist Tabulator"},
        {{"a;b", "c|d", "e\tf"}, 0, '\0', "part 1 (\"T\") holds ';'); choose another with"},
        {{"a;b"}, ';', '\0', "part 1 (\"T\"): a value holds the separator ';' given by"},
        {{"a;b"}, '#', '#', ""},
    };
    for (const fall &f : faelle) {
        // Parts are built by hand with one value each and the same name, so the part number in the
        // message tells where the conflict lies.
        teileliste l;
        for (const std::string &w : f.werte) {
            teil t;
            t.name = "T";
            t.werte = {w};
            l.teile.push_back(t);
        }
        notizen n;
        std::string fehler;
        EXPECT_EQ(trenner_waehlen(l, f.fest, ';', &n, &fehler), f.erwartet);
        // Note and error are put together because a case expects one or the other; where nothing
        // is expected, both have to be empty.
        std::string text = alle(n) + fehler;
        if (f.text[0] == '\0')
            EXPECT_EQ(text, "");
        else
            EXPECT_NE(text.find(f.text), std::string::npos) << text;
    }
}

} // namespace
