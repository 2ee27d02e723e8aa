// SPDX-License-Identifier: MIT
// vorlage_test.cpp - the line template and its placeholder definitions
// (zeilenvorlage_lesen): the placeholder columns, the template lines, the
// placeholder marker, the definition syntax with its sources and alignment
// codes, the line counter of syntax errors, what is not read, and every
// allocation failing in turn; the definition syntax also in whole runs of
// the file command.
#include "datei/stueckliste.h"
#include "lauf/hinweise.h"
#include "lauf/meldungen.h"
#include "vorlage/modell.h"
#include "dml/dml.h"
#include "stuetze/speicher_fehler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "hilfen.h"

namespace {

using namespace hilfen;

// One run of the line template parser on a template text, with the lists it
// fills; the counter starts at start (the line of the "STUECKLISTE ZEILE"
// marker in a whole template).
struct zerlegung {
    // The run behind this object. The pointers that felder() and definitionen() return lead into
    // it, so they are good only while the object lives.
    vorlage_lauf lauf{};
    // The same list as lauf.attributnamen, kept here for short access; it belongs to the run and
    // ends with it.
    dml_list *attributnamen = nullptr;
    int ergebnis = 0; // the file command's error number

    // Does the whole run at once: set up the run, fill the attribute names, parse the text, turn
    // the result into the error number. A test then only looks at ergebnis and lauf. Without a
    // collector in hinweise only the number can be checked, not the cause.
    zerlegung(const std::string &text, const std::vector<std::string> &namen, int start = 0,
              hinweis_sammler *hinweise = nullptr) {
        EXPECT_TRUE(lauf_anlegen(&lauf));
        lauf.hinweise = hinweise;
        attributnamen = lauf.attributnamen;
        // The order of the names matters: a definition's attribut_nr is the name's place in this
        // list, counted from 1.
        for (const std::string &name : namen)
            dml_append_data(attributnamen, strdup(name.c_str()));
        auto vorlage = lesedatei(text);
        lauf.vorlagedatei = vorlage.get();
        lauf.zeilenzaehler = start;
        ergebnis = stueckliste_fehlernummer(zeilenvorlage_lesen(&lauf), &lauf);
        // The stream ends with this constructor, so the run must not keep a pointer to it until
        // the destructor hands the run to lauf_freigeben.
        lauf.vorlagedatei = nullptr;
    }
    ~zerlegung() { lauf_freigeben(&lauf); }
    std::vector<std::string> zeilen() const { return hilfen::zeilen_von(lauf.vorlagezeilen); }
    std::vector<platzhalter_feld *> felder() const {
        std::vector<platzhalter_feld *> liste;
        for (int i = 0; i < lauf.platzhalter_anzahl; ++i)
            liste.push_back(&lauf.platzhalter[i]);
        return liste;
    }
    // Follows the chain of one placeholder: erste_definition and naechste are indexes into
    // lauf.definitionen, and a negative one ends the chain. The definitions come in file order,
    // and a placeholder without any gives an empty list. The at() throws for a field that was not
    // found instead of reading past the list.
    std::vector<platzhalter_definition *> definitionen(int feld) const {
        std::vector<platzhalter_definition *> liste;
        for (int k = felder().at(static_cast<std::size_t>(feld))->erste_definition; k >= 0;
             k = lauf.definitionen[k].naechste)
            liste.push_back(&lauf.definitionen[k]);
        return liste;
    }
};

// "#1(1..5) #2(7..16)": name, line and columns of every record.
std::string spalten(const zerlegung &z) {
    // The line number stands behind an @: #1 in the first template line over columns 1 to 5
    // becomes "#1@1(1..5)". No placeholders give the empty text.
    std::string text;
    for (platzhalter_feld *f : z.felder()) {
        if (!text.empty()) text += ' ';
        text += std::string(f->name) + "@" + std::to_string(f->zeilennummer) + "(" +
                std::to_string(f->erste_spalte) + ".." + std::to_string(f->letzte_spalte) + ")";
    }
    return text;
}

struct spalten_fall {
    // The template lines only; the test adds the placeholder marker.
    const char *vorlage;
    const char *erwartet;
};

// --- template lines and placeholders -----------------------------------------

TEST(Vorlage, PlaceholderColumnsTakeTheSurroundingSpaces) {
    // Columns count from 0, and a field takes the spaces on both sides of its name. In "|#1   |"
    // the name fills columns 1 and 2 and the spaces 3 to 5, hence 1..5. Spaces between two
    // placeholders belong to both: in "#1 #2" column 2 ends the first field and starts the second.
    // A tab is no such space. A name is # and the digits directly behind it, leading zeros kept,
    // so "# 12" and "#x" are plain text and "#0012x" names #0012.
    const spalten_fall faelle[] = {
        {"|#1   |#2        |\n", "#1@1(1..5) #2@1(7..16)"},
        {"Pos. # 12\n", ""},
        {"#1 #2\n", "#1@1(0..2) #2@1(2..4)"},
        {"Pos #1 Anzahl #2\n", "#1@1(3..6) #2@1(13..15)"},
        {"  #12  #1\n", "#12@1(0..6) #1@1(5..8)"},
        {"##7#x#\n", "#7@1(1..2)"},
        {"a\n\n   #3\n", "#3@3(0..4)"},
        {"#1\t#2 \n", "#1@1(0..1) #2@1(3..5)"},
        {"#0012x\n", "#0012@1(0..4)"},
    };
    for (const spalten_fall &fall : faelle) {
        SCOPED_TRACE(fall.vorlage);
        // Without the marker line the result would be the marker error instead of 0.
        zerlegung z(std::string(fall.vorlage) + "STUECKLISTE PLATZHALTER\n", {});
        EXPECT_EQ(z.ergebnis, 0);
        EXPECT_EQ(spalten(z), fall.erwartet);
    }
}

// A carriage return is dropped only directly before the line feed: "zwei\r\n" is kept as "zwei",
// while "\r\t" keeps its own. The marker is found between spaces, and its line is not stored as a
// template line.
TEST(Vorlage, KeepsTemplateLinesUnchangedBlankLinesIncluded) {
    zerlegung z("  #1 | x  \n\n\r\t\nzwei\r\n  STUECKLISTE PLATZHALTER  \n", {}, 4);
    EXPECT_EQ(z.ergebnis, 0);
    EXPECT_EQ(z.zeilen(), (std::vector<std::string>{"  #1 | x  ", "", "\r\t", "zwei"}));
    EXPECT_EQ(z.lauf.zeilenzaehler, 9); // four lines and the marker line
    ASSERT_EQ(z.felder().size(), 1u);
    EXPECT_TRUE(z.definitionen(0).empty());
}

// The end marker does not stop the search: "STUECKLISTE ENDE" is stored as a third template line.
// The error has its own number, not one made from a line.
TEST(Vorlage, AMissingPlaceholderMarkerIsTheMarkerError) {
    zerlegung z("#1\n#2\nSTUECKLISTE ENDE\n", {}, 2);
    EXPECT_EQ(z.ergebnis, FEHLER_PLATZHALTER);
    EXPECT_EQ(z.lauf.zeilenzaehler, 6); // three lines, and the read at the end
    EXPECT_EQ(z.zeilen().size(), 3u);
}

// The marker may have other text before it and needs no line end, unlike a definition, which is
// not read without one.
TEST(Vorlage, FindsThePlaceholderMarkerInAnUnterminatedLastLine) {
    zerlegung z("#1\nxx STUECKLISTE PLATZHALTER", {});
    EXPECT_EQ(z.ergebnis, 0);
    EXPECT_EQ(z.felder().size(), 1u);
    EXPECT_TRUE(z.definitionen(0).empty());
}

TEST(Vorlage, APlaceholderNamedTwiceIsASyntaxError) {
    // The "STUECKLISTE ZEILE" marker is file line 2; #3 stands in lines 5 and 7.
    zerlegung z("a\nb\n#3\nc\n #3\nSTUECKLISTE PLATZHALTER\n", {}, 2);
    EXPECT_EQ(z.ergebnis, -107);
}

TEST(Vorlage, APlaceholderNameOfEightyCharactersIsASyntaxError) {
    std::string lang = "#" + std::string(78, '1'); // 79 characters: allowed
    zerlegung gut(lang + "\nSTUECKLISTE PLATZHALTER\n" + lang + "=#T,1\n", {});
    EXPECT_EQ(gut.ergebnis, 0);
    ASSERT_EQ(gut.definitionen(0).size(), 1u);
    zerlegung schlecht("x\n" + lang + "2\nSTUECKLISTE PLATZHALTER\n", {}, 3);
    EXPECT_EQ(schlecht.ergebnis, -105);
}

// --- definitions -------------------------------------------------------------

TEST(Vorlage, StoresDefinitionsWithSourceNumberAndAlignment) {
    // The last comma parts source and code, so "Preis,Netto,1" is the attribute "Preis,Netto" with
    // code 1. The code is read as a leading number: " +1 Rest" is 1, "abc" is 0. Spaces at the
    // start of a definition line and blank lines are skipped.
    zerlegung z("#1 #2 #4\n"
                "STUECKLISTE PLATZHALTER\n"
                "  #1=Benennung,-1  \n"
                "\n"
                "      \n"
                "#2=#T,0\n"
                "#4=Preis,Netto,1\n"
                "#1=#P, +1 Rest\n"
                "#2=Material,abc\n"
                "#1=#A,7\n"
                "STUECKLISTE ENDE\n"
                "#9 steht hinter dem Ende\n",
                {"Material", "Gewicht", "Benennung", "Preis,Netto"});
    ASSERT_EQ(z.ergebnis, 0);
    struct erwartung {
        int feld;
        // Alignment, attribute number and source name, in this order. The special names #T, #P and
        // #A have the number 0 here, as attributes count from 1.
        std::vector<std::tuple<int, int, std::string>> definitionen;
    };
    const erwartung erwartet[] = {
        // every code but 1 and -1 centres
        {0, {{-1, 3, "Benennung"}, {1, 0, "#P"}, {0, 0, "#A"}}},
        {1, {{0, 0, "#T"}, {0, 1, "Material"}}},
        {2, {{1, 4, "Preis,Netto"}}},
    };
    for (const erwartung &e : erwartet) {
        auto defs = z.definitionen(e.feld);
        ASSERT_EQ(defs.size(), e.definitionen.size()) << "field " << e.feld;
        for (std::size_t i = 0; i < defs.size(); ++i) {
            SCOPED_TRACE(std::get<2>(e.definitionen[i]));
            EXPECT_EQ(defs[i]->ausrichtung, std::get<0>(e.definitionen[i]));
            EXPECT_EQ(defs[i]->attribut_nr, std::get<1>(e.definitionen[i]));
            EXPECT_STREQ(defs[i]->attribut_name, std::get<2>(e.definitionen[i]).c_str());
        }
    }
    EXPECT_EQ(z.lauf.zeilenzaehler, 11);
}

// The attribute list is asked before the special names, so #T gets its place 2 in the list and not
// 0.
TEST(Vorlage, AnAttributeNamedLikeASpecialNameIsTheAttribute) {
    zerlegung z("#1\nSTUECKLISTE PLATZHALTER\n#1=#T,1\n", {"x", "#T"});
    ASSERT_EQ(z.ergebnis, 0);
    EXPECT_EQ(z.definitionen(0).at(0)->attribut_nr, 2);
}

TEST(Vorlage, AContinuationNamesAPlaceholderOfAnEarlierLineAndIsItsOnlyDefinition) {
    const std::string zeilen = "#1 #2\n#3\n#4\nSTUECKLISTE PLATZHALTER\n";
    {
        // Spaces around the placeholder's name behind FORTSETZUNG do not count, whereas a space in
        // front of an ordinary source is a syntax error.
        zerlegung z(zeilen + "#1=Benennung,-1\n#3=FORTSETZUNG   #1 ,1\n#4=FORTSETZUNG #2,-1\n",
                    {"Benennung"});
        ASSERT_EQ(z.ergebnis, 0);
        const platzhalter_definition *d = z.definitionen(2).at(0);
        EXPECT_EQ(d->art, QUELLE_FORTSETZUNG);
        // For a continuation attribut_nr holds the index of the continued placeholder, counted
        // from 0, not an attribute's place counted from 1. The link also goes the other way: the
        // continued placeholder notes the index of the one that continues it in fortsetzung, or
        // -1.
        EXPECT_EQ(d->attribut_nr, 0); // platzhalter[0], #1
        EXPECT_EQ(d->ausrichtung, AUSRICHTUNG_RECHTS);
        EXPECT_STREQ(d->attribut_name, "FORTSETZUNG");
        EXPECT_EQ(z.felder()[0]->fortsetzung, 2);
        EXPECT_EQ(z.felder()[1]->fortsetzung, 3);
        EXPECT_EQ(z.felder()[2]->fortsetzung, -1);
    }
    {
        // An attribute of that very name keeps its meaning.
        zerlegung z(zeilen + "#3=FORTSETZUNG #1,1\n", {"Benennung", "FORTSETZUNG #1"});
        ASSERT_EQ(z.ergebnis, 0);
        EXPECT_EQ(z.definitionen(2).at(0)->art, QUELLE_ATTRIBUT);
        EXPECT_EQ(z.definitionen(2).at(0)->attribut_nr, 2);
        // The definition counts as a plain attribute, so #1 must not be marked as continued.
        EXPECT_EQ(z.felder()[0]->fortsetzung, -1);
    }
    // Each case breaks a rule for continuations, and the cause must name it. The rules must hold
    // in either order of the lines: a second definition is refused before or behind the
    // continuation, and so is a chain. In the case of the same line #2 already has a definition
    // from the line put in front, yet the cause is the line rule, so that one is checked first.
    const struct {
        const char *name;
        std::string definitionen;
        std::string ursache;
    } faelle[] = {
        {"a placeholder of a later line", "#1=FORTSETZUNG #3,-1\n",
         "#1 setzt nur einen Platzhalter einer frueheren Zeile fort, #3 steht in Zeile 2 der "
         "Zeilenvorlage, #1 in Zeile 1"},
        {"a placeholder of the same line", "#2=FORTSETZUNG #1,-1\n",
         "#2 setzt nur einen Platzhalter einer frueheren Zeile fort"},
        {"no placeholder of that name", "#3=FORTSETZUNG #7,-1\n",
         "#7 ist kein Platzhalter der Zeilenvorlage"},
        {"no placeholder named", "#3=FORTSETZUNG,-1\n", "hinter FORTSETZUNG steht der Platzhalter"},
        {"an attribute named", "#3=FORTSETZUNG Benennung,-1\n",
         "hinter FORTSETZUNG steht der Platzhalter"},
        {"another definition before it", "#3=#T,1\n#3=FORTSETZUNG #1,-1\n",
         "#3 hat schon eine Definition: eine Fortsetzung ist die einzige"},
        {"another definition behind it", "#3=FORTSETZUNG #1,-1\n#3=#T,1\n",
         "#3 setzt #1 fort: eine Fortsetzung ist seine einzige Definition"},
        {"two continuations of one value", "#3=FORTSETZUNG #1,-1\n#4=FORTSETZUNG #1,-1\n",
         "#1 hat schon eine Fortsetzung: #3"},
        {"a continuation continued", "#3=FORTSETZUNG #1,-1\n#4=FORTSETZUNG #3,-1\n",
         "eine Fortsetzung wird nicht weiter fortgesetzt: #3 setzt schon #1 fort"},
        {"a continuation continued, read the other way round",
         "#4=FORTSETZUNG #3,-1\n#3=FORTSETZUNG #1,-1\n",
         "eine Fortsetzung wird nicht weiter fortgesetzt: #4 setzt schon #3 fort"},
        {"a longer word is no continuation", "#3=FORTSETZUNGEN #1,-1\n",
         "\"FORTSETZUNGEN #1\" steht nicht in der Attributdatei"},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.name);
        hinweis_sammler h{};
        zerlegung z(zeilen + "#2=Benennung,1\n" + fall.definitionen, {"Benennung"}, 0, &h);
        // The error lies in the line of the second definition where there are two.
        int zeile = fall.definitionen.find('\n') + 1 < fall.definitionen.size() ? 7 : 6;
        // The line is 7 when text follows the first line feed of the case: two definitions give
        // -107, one gives -106.
        EXPECT_EQ(z.ergebnis, -100 - zeile);
        EXPECT_NE(std::string(h.ursache).find(fall.ursache), std::string::npos) << h.ursache;
    }
}

TEST(Vorlage, WithoutEndMarkerTheDefinitionsRunToTheEndOfTheFile) {
    zerlegung z("#1\nSTUECKLISTE PLATZHALTER\n#1=#T,1\n#1=#A,1", {});
    // A missing end marker is no error, unlike a missing placeholder marker.
    EXPECT_EQ(z.ergebnis, 0);
    EXPECT_EQ(z.definitionen(0).size(), 1u); // the unterminated last line is not read
}

TEST(Vorlage, DefinitionSyntaxErrorsReportTheirFileLine) {
    // Both sources are in the attribute list, so only the length decides: 256 characters are
    // refused and 255 are taken.
    const std::string quelle255(255, 'q');
    const std::string quelle256(256, 'q');
    const std::string lange_namen = "#" + std::string(79, '1');
    const std::pair<const char *, std::string> faelle[] = {
        {"space before =", "#1 =Benennung,1"},
        {"no such placeholder", "#9=Benennung,1"},
        {"no comma", "#1=Benennung"},
        {"empty source", "#1=,1"},
        {"comma directly behind =", "#1=,"},
        {"no =", "#1 Benennung,1"},
        {"unknown attribute", "#1=Gewicht,1"},
        {"source with spaces", "#1= Benennung,1"},
        {"comment line", "// Kommentar"},
        {"empty name", "=Benennung,1"},
        {"source over 255 characters", "#1=" + quelle256 + ",1"},
        {"name over 79 characters", lange_namen + "=#T,1"},
    };
    for (const auto &[name, zeile] : faelle) {
        SCOPED_TRACE(name);
        // Marker in file line 3: the bad definition is line 6, behind a good
        // one and a blank line.
        zerlegung z("#1\n#2\nSTUECKLISTE PLATZHALTER\n#2=#T,1\n\n" + zeile + "\n#1=#A,1\n",
                    {"Benennung", quelle256, quelle255});
        EXPECT_EQ(z.ergebnis, -106);
        // Reading stops at the first bad line; the good definition behind it no longer moves the
        // counter.
        EXPECT_EQ(z.lauf.zeilenzaehler, 6);
    }
    zerlegung gut("#1\nSTUECKLISTE PLATZHALTER\n#1=" + quelle255 + ",1\n", {quelle255});
    EXPECT_EQ(gut.ergebnis, 0);
}

TEST(Vorlage, DefinitionSyntaxAndWhatIsNotReadInWholeRuns) {
    const std::string zeile = "[#1 ]\n";
    // The second name holds a comma, so "#1=a,b,1" is good, while "#1=#T,,1" gives the source
    // "#T,", which nobody knows.
    const std::string attr = "M\na,b\nM\n";
    // The definition is file line 6, behind the placeholder marker in line 5.
    const std::pair<const char *, int> faelle[] = {
        {"#1=#T,1", 0},     {"#1= #T,1", -106}, {"#1=#T ,1", -106}, {"#1 =#T,1", -106},
        {"=#T,1", -106},    {"#1=,1", -106},    {"#1=#T", -106},    {"#1,=#T", -106},
        {"#1=#T,,1", -106}, {"#1=a,b,1", 0},    {"#2=#T,1", -106},  {"; Kommentar", -106},
        {"  #1=M,-1  ", 0}, {"#1=m,1", -106},   {"#1=#t,1", -106},  {"#1=#P,", 0},
    };
    // Names and sources are compared exactly: "m" is not "M", "#t" is not "#T", and "#T " with a
    // space is unknown. The code may be empty, as in "#1=#P,", but its comma may not be left out.
    for (const auto &[definition, nummer] : faelle) {
        text_ergebnis e = stueckliste_aus_texten(
            stueckliste_vorlage("H\n", zeile, std::string(definition) + "\n"), attr, "");
        EXPECT_EQ(e.nummer, nummer) << definition;
    }
    // Nothing behind the end marker is read, nor an unterminated last line.
    stueckliste_fall f = {
        "end marker anywhere in a line",
        stueckliste_vorlage("H\n", zeile, "#1=#T,-1\nfoo STUECKLISTE ENDE bar\n#1=Nope,1\n"),
        "",
        TEIL_ABC,
        ';',
        0,
        "H\n[abc]\n"};
    // The unknown source "Nope" behind the end marker would make the run fail if it were read.
    stueckliste_pruefen(f);
    f = {"unterminated last definition line",
         "STUECKLISTE KOPF\nH\nSTUECKLISTE ZEILE\n" + zeile + "STUECKLISTE PLATZHALTER\n#1=#T,1",
         "",
         TEIL_ABC,
         ';',
         0,
         "H\n[   ]\n"};
    // Here the only definition is lost for want of a line end. That is no error: the field of #1
    // stays without a source and comes out as three blanks.
    stueckliste_pruefen(f);
}

TEST(Vorlage, TheLineCounterOfSyntaxErrorsInWholeRuns) {
    // Ignored line, marker, header, marker, two template lines (one empty),
    // marker, a blank and a good definition, then the faulty one: line 10.
    std::string text = "x\nSTUECKLISTE KOPF\nH\nSTUECKLISTE ZEILE\n#1\n\nSTUECKLISTE PLATZHALTER\n"
                       "   \n#1=#T,1\n#1=Nope,1\n";
    text_ergebnis e = stueckliste_aus_texten(text, "", TEIL_ABC);
    EXPECT_EQ(e.nummer, -110);
    EXPECT_EQ(e.meldung, "Syntaxfehler in Zeile 10 in VORLAGE");
    // The header is already written when the faulty definition is found, and it stays in the
    // output.
    EXPECT_EQ(e.ausgabe, "H\n");

    // CR LF line ends count like LF ones; the same placeholder in template
    // lines 5 and 7 of the file.
    e = stueckliste_aus_texten(
        "STUECKLISTE KOPF\r\nH\r\nSTUECKLISTE ZEILE\r\nx\r\n#3\r\n#1 #01\r\n#3\r\n", "", "");
    EXPECT_EQ(e.nummer, -107);
    EXPECT_EQ(e.meldung, "Syntaxfehler in Zeile 7 in VORLAGE");
}

TEST(Vorlage, ReadsTheAlignmentCodesInWholeRuns) {
    // Field of columns 1 to 8: the spaces around #1.
    const std::string zeile = "[  #1    ]\n";
    // "abc" leaves 5 of the 8 columns free. Code 1 puts them all in front, -1 all behind, and any
    // other code centres with 2 in front and 3 behind, the odd blank on the right. Codes are read
    // as decimal numbers up to the first character that does not fit: "1x" is 1, but "0x1" is 0
    // and centres.
    const std::pair<const char *, const char *> faelle[] = {
        {"1", "[     abc]"},  {" 1", "[     abc]"}, {"+1", "[     abc]"},  {"1x", "[     abc]"},
        {"01", "[     abc]"}, {"-1", "[abc     ]"}, {" -1", "[abc     ]"}, {"x", "[  abc   ]"},
        {"2", "[  abc   ]"},  {"-2", "[  abc   ]"}, {"0x1", "[  abc   ]"}, {"", "[  abc   ]"},
    };
    for (const auto &[code, zeile_aus] : faelle) {
        text_ergebnis e = stueckliste_aus_texten(
            stueckliste_vorlage("", zeile, std::string("#1=#T,") + code + "\n"), "", TEIL_ABC);
        EXPECT_EQ(e.nummer, 0) << code;
        EXPECT_EQ(e.ausgabe, std::string(zeile_aus) + "\n") << code;
    }
}

TEST(Vorlage, SourcesOver255AndNamesOf80CharactersAreSyntaxErrorsInWholeRuns) {
    text_ergebnis e{};
    // A source of 255 characters is taken, one of 256 is a syntax error,
    // even when the attribute file names it.
    for (std::size_t laenge : {std::size_t{255}, std::size_t{256}}) {
        std::string quelle(laenge, 'q');
        e = stueckliste_aus_texten(stueckliste_vorlage("", "#1|\n", "#1=" + quelle + ",-1\n"),
                                   quelle + "\n", "t\n1\n2\n;ab\n");
        EXPECT_EQ(e.nummer, laenge == 255 ? 0 : -105) << laenge;
        EXPECT_EQ(e.ausgabe, laenge == 255 ? "ab|\n" : "") << laenge;
    }
    // A definition name of 80 characters is a syntax error before the
    // placeholders are looked at.
    e = stueckliste_aus_texten(stueckliste_vorlage("", "#1|\n", std::string(80, '#') + "=#T,1\n"),
                               "", TEIL_ABC);
    EXPECT_EQ(e.nummer, -105);
}

// --- allocation failures ----------------------------------------------------

TEST(Vorlage, EveryAllocationFailureGivesTheMemoryResult) {
    // The text makes the parser store several lines, placeholders and chained definitions and look
    // up an attribute, so that its different allocations all get their turn.
    const std::string text = "#1 #2\n\n#3\nSTUECKLISTE PLATZHALTER\n#1=#T,1\n#1=#A,1\n#3=A,1\n";
    bool ausgeloest = true;
    // Round k lets the k-th allocation fail. The first round in which none fails has gone past the
    // last allocation and ends the loop; 100 only bounds it.
    for (long k = 1; ausgeloest && k < 100; ++k) {
        SCOPED_TRACE(k);
        vorlage_lauf lauf{};
        ASSERT_TRUE(lauf_anlegen(&lauf));
        dml_append_data(lauf.attributnamen, strdup("A"));
        auto vorlage = lesedatei(text);
        lauf.vorlagedatei = vorlage.get();
        // Set only now, so that the count starts with the parser and not with the setup above.
        speicher_fehler_setzen(k, false);
        vorlage_ergebnis ergebnis = zeilenvorlage_lesen(&lauf);
        // Both answers are fetched before the failure is switched off again, and it is off before
        // the run is freed.
        ausgeloest = speicher_fehler_ausgeloest();
        bool verzichtbar = speicher_verzichtbar_ausgeloest();
        speicher_fehler_setzen(0, false);
        // Only the attribute index may fail without harm.
        EXPECT_EQ(ergebnis, ausgeloest && !verzichtbar ? VORLAGE_SPEICHER : VORLAGE_GUT);
        // Must also cope with a run that the parser left half filled, at whichever allocation it
        // stopped.
        lauf_freigeben(&lauf);
    }
    // Shows that the loop ended because no allocation was left to fail, not because of its bound.
    EXPECT_FALSE(ausgeloest);
}

} // namespace
