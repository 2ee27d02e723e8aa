// SPDX-License-Identifier: MIT
// zeichensatz_test.cpp - the character mode: display columns of UTF-8
// text in the field formatter, the line filler, the line template's
// placeholders, the form's header and footer references and "%s" formats,
// and whole runs of both commands whose column bars must stay aligned.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "datei/stueckliste.h"
#include "hilfen.h"
#include "formular/formular.h"
#include "formular/formular_intern.h"
#include "str/leser.h"
#include "stuetze/einfach.h"
#include "vorlage/feld.h"
#include "vorlage/fueller.h"
#include "lauf/meldungen.h"
#include "vorlage/modell.h"
#include "vorlage/spalten.h"

namespace {

using hilfen::datei_lesen;
using hilfen::datei_schreiben;
using hilfen::inhalt;
using hilfen::lesedatei;
using hilfen::schreibdatei;

const std::string BEISPIELE = std::string(STL_BEISPIELE) + "/";

// The display columns of UTF-8 text as a terminal shows the test data,
// counted here without the library: every character one column, combining
// diacritical marks none, the CJK and full-width ranges two; a byte that
// begins no valid sequence one.
long spalten_von(const std::string &text) {
    long spalten = 0;
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        std::size_t n = b < 0x80         ? 1
                        : (b >> 5) == 6  ? 2
                        : (b >> 4) == 14 ? 3
                        : (b >> 3) == 30 ? 4
                                         : 0;
        bool gueltig = n > 0 && i + n <= text.size();
        for (std::size_t k = 1; gueltig && k < n; ++k)
            gueltig = (static_cast<unsigned char>(text[i + k]) & 0xC0) == 0x80;
        if (!gueltig) {
            ++spalten;
            ++i;
            continue;
        }
        std::uint32_t z = b;
        if (n > 1) z &= 0x7Fu >> n;
        for (std::size_t k = 1; k < n; ++k)
            z = (z << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        if (z >= 0x300 && z <= 0x36F)
            ;
        else if ((z >= 0x1100 && z <= 0x115F) || (z >= 0x2E80 && z <= 0xA4CF) ||
                 (z >= 0xAC00 && z <= 0xD7A3) || (z >= 0xF900 && z <= 0xFAFF) ||
                 (z >= 0xFF00 && z <= 0xFF60) || (z >= 0xFFE0 && z <= 0xFFE6))
            spalten += 2;
        else
            spalten += 1;
        i += n;
    }
    return spalten;
}

// True when text is valid UTF-8.
bool gueltiges_utf8(const std::string &text) {
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        std::size_t n = b < 0x80         ? 1
                        : (b >> 5) == 6  ? 2
                        : (b >> 4) == 14 ? 3
                        : (b >> 3) == 30 ? 4
                                         : 0;
        if (n == 0 || i + n > text.size()) return false;
        for (std::size_t k = 1; k < n; ++k)
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
        i += n;
    }
    return true;
}

// The display columns at which text holds a "|".
std::vector<long> balken(const std::string &zeile) {
    std::vector<long> stellen;
    for (std::size_t i = 0; i < zeile.size(); ++i)
        if (zeile[i] == '|') stellen.push_back(spalten_von(zeile.substr(0, i)));
    return stellen;
}

std::vector<std::string> zeilen_von(const std::string &text) {
    std::vector<std::string> zeilen;
    for (std::size_t ab = 0; ab < text.size();) {
        std::size_t ende = text.find('\n', ab);
        if (ende == std::string::npos) ende = text.size();
        zeilen.push_back(text.substr(ab, ende - ab));
        ab = ende + 1;
    }
    return zeilen;
}

struct feld_fall {
    const char *text;
    int breite;
    int ausrichtung;
    const char *feld;     // what the field shows
    const char *gekuerzt; // the text after the cut
};

TEST(Zeichensatz, TheFieldFormatterCountsDisplayColumns) {
    const feld_fall faelle[] = {
        // umlauts in every alignment, odd and even spare columns
        {"Öl", 5, 1, "   Öl", "Öl"},
        {"Öl", 5, -1, "Öl   ", "Öl"},
        {"Öl", 5, 0, " Öl  ", "Öl"},
        {"Öl", 6, 0, "  Öl  ", "Öl"},
        {"Gehäuse", 8, 1, " Gehäuse", "Gehäuse"},
        {"Gehäuse", 7, 0, "Gehäuse", "Gehäuse"},
        // cut at a character boundary, never inside a sequence
        {"Gehäuse-Unterteil", 3, -1, "Geh", "Geh"},
        {"Gehäuse-Unterteil", 4, 1, "Gehä", "Gehä"},
        {"ÄÖÜäöüß", 4, 0, "ÄÖÜä", "ÄÖÜä"},
        // combining marks stay with their base and take no column
        {"Gehe\xCC\x88use", 7, -1, "Gehe\xCC\x88use", "Gehe\xCC\x88use"},
        {"Gehe\xCC\x88use", 9, 1, "  Gehe\xCC\x88use", "Gehe\xCC\x88use"},
        {"ae\xCC\x88x", 2, -1, "ae\xCC\x88", "ae\xCC\x88"},
        {"\xCC\x88"
         "ab",
         3, 1,
         " \xCC\x88"
         "ab",
         "\xCC\x88"
         "ab"},
        // wide characters take two columns; a space where one would cross the end
        {"中文", 4, -1, "中文", "中文"},
        {"中文", 5, 1, " 中文", "中文"},
        {"中文", 6, 0, " 中文 ", "中文"},
        {"中文", 3, 1, "中 ", "中"},
        {"a中", 2, -1, "a ", "a"},
        {"中", 1, 0, " ", ""},
        // bytes that are no UTF-8 count one column each and pass unchanged
        {"\xFF\xFE", 3, 1, " \xFF\xFE", "\xFF\xFE"},
        {"a\xC3", 3, -1, "a\xC3 ", "a\xC3"},
        {"\xE4\xF6\xFC\xDF", 2, -1, "\xE4\xF6", "\xE4\xF6"},
        // ASCII as in the byte mode
        {"abc", 2, 1, "ab", "ab"},
        {"ab", 5, 0, " ab  ", "ab"},
        {"", 3, 1, "   ", ""},
        {"", 2, 0, "  ", ""},
    };
    for (const feld_fall &fall : faelle) {
        SCOPED_TRACE(std::string(fall.text) + " in " + std::to_string(fall.breite) + ", " +
                     std::to_string(fall.ausrichtung));
        // The simple formatter.
        char quelle[64];
        std::strcpy(quelle, fall.text);
        char ziel[128];
        long n =
            feld_zeichen_formatieren(ziel, quelle, fall.breite, ausrichtung_von(fall.ausrichtung));
        EXPECT_EQ(std::string(ziel, static_cast<std::size_t>(n)), fall.feld);
        EXPECT_EQ(ziel[n], '\0');
        EXPECT_STREQ(quelle, fall.gekuerzt);
        EXPECT_EQ(spalten_von(fall.feld), fall.breite);
        // The filler's formatter with its fast path, into a marked buffer.
        std::string puffer(128, '*');
        long m =
            feld_zeichen_belegen(&puffer[8], fall.text, static_cast<long>(std::strlen(fall.text)),
                                 fall.breite, ausrichtung_von(fall.ausrichtung), false);
        EXPECT_EQ(puffer.substr(8, static_cast<std::size_t>(m)), fall.feld);
        EXPECT_EQ(puffer.substr(0, 8), std::string(8, '*'));
        EXPECT_EQ(puffer[8 + static_cast<std::size_t>(m)], '*');
    }
}

TEST(Zeichensatz, TheTemplateLineChoosesTheModeAndAnOptionOverridesIt) {
    const struct {
        const char *zeile;
        zeichensatz vorgabe;
        bool utf8;
    } faelle[] = {
        {"STUECKLISTE ZEICHENSATZ UTF-8", ZEICHENSATZ_VORLAGE, true},
        {"  STUECKLISTE ZEICHENSATZ   utf8 \t", ZEICHENSATZ_VORLAGE, true},
        {"STUECKLISTE ZEICHENSATZ BYTES", ZEICHENSATZ_VORLAGE, false},
        {"STUECKLISTE ZEICHENSATZ LATIN-1", ZEICHENSATZ_VORLAGE, false},
        {"STUECKLISTE ZEICHENSATZUTF-8", ZEICHENSATZ_VORLAGE, false},
        {"Kommentar: STUECKLISTE ZEICHENSATZ UTF-8", ZEICHENSATZ_VORLAGE, false},
        {"STUECKLISTE ZEICHENSATZ UTF-8", ZEICHENSATZ_BYTES, false},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.zeile);
        vorlage_lauf lauf{};
        lauf.vorgabe = fall.vorgabe;
        zeichensatz_zeile(&lauf, fall.zeile);
        EXPECT_EQ(lauf.utf8, fall.utf8);
    }
}

// A run record with the attribute names and the line template read from
// the text behind "STUECKLISTE ZEILE", in the character mode.
struct utf8_lauf {
    vorlage_lauf lauf{};
    hilfen::datei_ptr vorlage, attribute;
    bool gut = false;
    utf8_lauf(const std::string &text, const std::string &namen, bool utf8 = true) {
        vorlage = lesedatei(text);
        attribute = lesedatei(namen);
        lauf.vorlagedatei = vorlage.get();
        lauf.trenner = ';';
        lauf.utf8 = utf8;
        gut = lauf_anlegen(&lauf) &&
              liste_lesen(attribute.get(), lauf.attributnamen) == LESER_GUT &&
              zeilenvorlage_lesen(&lauf) == VORLAGE_GUT;
    }
    ~utf8_lauf() { lauf_freigeben(&lauf); }
};

TEST(Zeichensatz, PlaceholderColumnsCountTheCharactersBeforeThem) {
    const std::string text = "|Stückzahl|#1  |\n|中|#2|Öl|#3|\nSTUECKLISTE PLATZHALTER\n";
    for (bool utf8 : {true, false}) {
        SCOPED_TRACE(utf8);
        utf8_lauf l(text, "", utf8);
        ASSERT_TRUE(l.gut);
        std::vector<std::string> felder;
        for (int i = 0; i < l.lauf.platzhalter_anzahl; ++i) {
            const platzhalter_feld *f = &l.lauf.platzhalter[i];
            felder.push_back(std::string(f->name) + "(" + std::to_string(f->erste_spalte) + ".." +
                             std::to_string(f->letzte_spalte) + ")");
        }
        std::vector<std::string> erwartet =
            utf8 ? std::vector<std::string>{"#1(11..14)", "#2(4..5)", "#3(10..11)"}
                 : std::vector<std::string>{"#1(12..15)", "#2(5..6)", "#3(12..13)"};
        EXPECT_EQ(felder, erwartet);
    }
}

// Both fillers of the character mode on a line template: every line that
// the layout writes for the parts of uebergabe, and what the simple twin
// writes; both must agree.
std::string fuellen(const std::string &text, const std::string &namen, const std::string &uebergabe,
                    layout_regeln regeln) {
    utf8_lauf l(text, namen);
    EXPECT_TRUE(l.gut);
    EXPECT_TRUE(layout_erstellen(&l.lauf, regeln));
    auto aus = schreibdatei();
    auto u = lesedatei(uebergabe);
    teil_sicht sicht;
    while (teil_sicht_lesen(u.get(), ';', l.lauf.layout.trenner_bedarf, &sicht))
        teil_utf8_schreiben(&l.lauf.layout, &sicht, aus.get(), false);
    std::string geschrieben = inhalt(aus.get());

    auto u2 = lesedatei(uebergabe);
    std::string einfach;
    teil_daten teil;
    std::vector<char> zeile(1 << 20);
    while (teil_lesen(u2.get(), &teil)) {
        for (int j = 1; j <= l.lauf.vorlagezeilen.anzahl; ++j) {
            bool gefuellt = false;
            long n = zeile_einfach_utf8_fuellen(
                &l.lauf, regeln, j, zeile_text(&l.lauf.vorlagezeilen, j - 1), &teil, zeile.data(),
                static_cast<long>(zeile.size()), &gefuellt);
            EXPECT_GT(n, 0);
            if (n > 0) einfach.append(zeile.data(), static_cast<std::size_t>(n));
        }
    }
    EXPECT_EQ(geschrieben, einfach);
    return geschrieben;
}

TEST(Zeichensatz, TheLineFillerAndItsTwinAgreeAndKeepTheColumns) {
    const std::string namen = "Benennung\nNorm\n";
    const struct {
        const char *name;
        std::string vorlage;
        std::string uebergabe;
        std::string erwartet;
    } faelle[] = {
        {"umlauts before and in fields",
         "|Stück|#1  |Ø #2  |\nSTUECKLISTE PLATZHALTER\n#1=#A,1\n#2=Benennung,-1\n",
         "x\n12\n1\n;Öl;DIN\nx\n3\n1\n;Gehäusedeckel;\n",
         "|Stück|  12|ØÖl   |\n|Stück|   3|ØGehäu|\n"},
        {"a wide character crossing the end, and the name cut for the rest of the part",
         "#1   |#2      |\nSTUECKLISTE PLATZHALTER\n#1=#T,-1\n#2=#T,-1\n", "中文字\n1\n1\n;\n",
         "中文 |中文    |\n"},
        {"overlapping fields: the later one wins, a half wide character gives way",
         "|#1 #2|\nSTUECKLISTE PLATZHALTER\n#1=Benennung,-1\n#2=Norm,1\n",
         "x\n1\n1\n;中中中;äö\nx\n1\n1\n;a中;xy\n", "|中 äö|\n|a  xy|\n"},
        {"invalid bytes pass unchanged, one column each",
         "|#1  |#2 |\nSTUECKLISTE PLATZHALTER\n#1=Benennung,1\n#2=Norm,-1\n",
         "x\n1\n1\n;\xFF\xFE;\xE4\xF6\xFC\xDF\n", "|  \xFF\xFE|\xE4\xF6\xFC|\n"},
        {"combining marks stay with their base",
         "|#1   |\nSTUECKLISTE PLATZHALTER\n#1=Benennung,0\n",
         "x\n1\n1\n;Gehe\xCC\x88use\nx\n1\n1\n;o\xCC\x88\n", "|Gehe\xCC\x88u|\n|  o\xCC\x88  |\n"},
        // A space that carries a combining mark is one column of the
        // template line, not a space of the field before it.
        {"a combining mark on a space behind a field stays in the template line",
         "|#1  \xCC\x88|\nSTUECKLISTE PLATZHALTER\n#1=Benennung,-1\n", "x\n1\n1\n;abcdef\n",
         "|abc \xCC\x88|\n"},
        {"empty values and a template line without fields",
         "Überschrift ÄÖÜ\n|#1|\nSTUECKLISTE PLATZHALTER\n#1=Benennung,1\n", "x\n1\n1\n;\n",
         "Überschrift ÄÖÜ\n|  |\n"},
        // A combining mark behind a placeholder's last digit is part of the
        // grapheme of the field's last column: the field's text replaces it.
        {"a combining mark on a field's last digit goes with the field",
         "|#1\xCC\x88#2 |\nSTUECKLISTE PLATZHALTER\n#1=Benennung,-1\n#2=Norm,-1\n",
         "x\n1\n1\n;ab;xyz\nx\n1\n1\n;äö;ü\n", "|abxyz|\n|äöü  |\n"},
        // Marks at the start of a line have no column of their own: they
        // belong to the first, which a field there replaces.
        {"combining marks at the start of a line go with a field in its first column",
         "\xCC\x88#1 |\nSTUECKLISTE PLATZHALTER\n#1=Benennung,-1\n", "x\n1\n1\n;ab\nx\n1\n1\n;ä\n",
         "ab |\nä  |\n"},
        // A prepended character (U+0603) joins the grapheme of the byte
        // behind it: in front of a field's "#" it is part of the field's
        // first column, which the field's text replaces.
        {"a character prepended to a field's first byte goes with the field",
         "|\xD8\x83#1 |\nSTUECKLISTE PLATZHALTER\n#1=Benennung,-1\n", "x\n1\n1\n;ab\n", "|ab |\n"},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.name);
        EXPECT_EQ(fuellen(fall.vorlage, namen, fall.uebergabe, REGELN_STUECKLISTE), fall.erwartet);
    }
}

TEST(Zeichensatz, AContinuedValueIsCutAtAWordBoundaryBetweenGraphemes) {
    // Both fields ten columns wide; the line of #1 holds a wide character
    // in front of it.
    const std::string vorlage = "中|#1        |\n  |#9        |\nSTUECKLISTE PLATZHALTER\n"
                                "#1=Benennung,-1\n#9=FORTSETZUNG #1,-1\n";
    const struct {
        const char *name;
        std::string wert;
        std::string erwartet;
    } faelle[] = {
        {"behind a hyphen", "Gehäuse-Unterteil", "中|Gehäuse-  |\n  |Unterteil |\n"},
        {"at a space", "Öl für Getriebe", "中|Öl für    |\n  |Getriebe  |\n"},
        {"at a space in front of a wide character that would cross the end", "中文 中文字中文",
         "中|中文      |\n  |中文字中文|\n"},
        {"behind a character with a combining mark", "Gehe\xCC\x88use Deckel",
         "中|Gehe\xCC\x88use   |\n  |Deckel    |\n"},
        {"a space that carries a mark is no boundary", "abcdefgh \xCC\x88xyz",
         "中|abcdefgh \xCC\x88x|\n  |yz        |\n"},
        {"a word longer than the field, and a rest longer than the continuation",
         "Kühlmittelpumpe für Ölkühler", "中|Kühlmittel|\n  |pumpe für |\n"},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.name);
        std::string uebergabe = "x\n1\n1\n;" + fall.wert + "\n";
        EXPECT_EQ(fuellen(vorlage, "Benennung\n", uebergabe, REGELN_STUECKLISTE), fall.erwartet);
        EXPECT_EQ(fuellen(vorlage, "Benennung\n", uebergabe, REGELN_FORMULAR), fall.erwartet);
    }
    // An ASCII value in the character mode's pass, and the line put
    // together column by column where a mark on #1's last digit joins it.
    EXPECT_EQ(fuellen(vorlage, "Benennung\n", "x\n1\n1\n;Lager mit Dichtung\n", REGELN_STUECKLISTE),
              "中|Lager mit |\n  |Dichtung  |\n");
    const std::string spaltenweise =
        "|         #1\xCC\x88|\n|#9        |\nSTUECKLISTE PLATZHALTER\n"
        "#1=Benennung,1\n#9=FORTSETZUNG #1,-1\n";
    EXPECT_EQ(
        fuellen(spaltenweise, "Benennung\n", "x\n1\n1\n;Gehäuse-Unterteil\n", REGELN_STUECKLISTE),
        "|   Gehäuse-|\n|Unterteil |\n");
}

TEST(Zeichensatz, BothCommandsGiveAFieldTheMarkOnItsLastDigitAlsoForAsciiParts) {
    hilfen::ordner o;
    datei_schreiben((o / "attr"), "Benennung\nNorm\n");
    datei_schreiben((o / "ueb"), "x\n1\n1\n;ab;xyz\n");
    datei_schreiben((o / "var"), "");
    const std::string zeile = "|#1\xCC\x88#2 |\nSTUECKLISTE PLATZHALTER\n#1=Benennung,-1\n"
                              "#2=Norm,-1\nSTUECKLISTE ENDE\n";
    datei_schreiben((o / "liste.vorlage"),
                    "STUECKLISTE ZEICHENSATZ UTF-8\nSTUECKLISTE KOPF\nSTUECKLISTE ZEILE\n" + zeile);
    datei_schreiben((o / "form.vorlage"),
                    "STUECKLISTE ZEICHENSATZ UTF-8\nSTUECKLISTE ANZAHL/SEITE\n1\n"
                    "STUECKLISTE VARIABLEN\nSTUECKLISTE KOPF\nSTUECKLISTE ZEILE\n" +
                        zeile);
    char meldung[MELDUNG_GROESSE];
    ASSERT_EQ(stueckliste_erzeugen((o / "ueb").c_str(), (o / "liste.vorlage").c_str(),
                                   (o / "liste.txt").c_str(), (o / "attr").c_str(), ';', meldung),
              0)
        << meldung;
    EXPECT_EQ(datei_lesen((o / "liste.txt")), "|abxyz|\n");
    ASSERT_EQ(formular_erzeugen((o / "ueb").c_str(), (o / "var").c_str(),
                                (o / "form.vorlage").c_str(), (o / "form.txt").c_str(),
                                (o / "attr").c_str(), ';', 1, 0, meldung),
              0)
        << meldung;
    EXPECT_EQ(datei_lesen((o / "form.txt")), "|abxyz|\n");
}

TEST(Zeichensatz, LongMultibyteValuesAndManyFieldsStillFillTheirColumns) {
    // A line whose filled text is far longer in bytes than any line buffer:
    // 200 fields of up to 4 columns, each showing umlauts of two bytes; and
    // one field holding a text of 300 combining marks.
    std::string zeile, definitionen;
    for (int i = 1; i <= 200; ++i) {
        zeile += "#" + std::to_string(i) + std::string(i < 10 ? 2 : i < 100 ? 1 : 0, ' ') + "|";
        definitionen += "#" + std::to_string(i) + "=Benennung,-1\n";
    }
    std::string vorlage =
        zeile + "\n|#0   |\nSTUECKLISTE PLATZHALTER\n" + definitionen + "#0=Norm,-1\n";
    std::string marken;
    for (int i = 0; i < 300; ++i)
        marken += "\xCC\x88";
    std::string uebergabe = "x\n1\n1\n;äöüÄÖÜ;a" + marken + "\n";
    std::string aus = fuellen(vorlage, "Benennung\nNorm\n", uebergabe, REGELN_FORMULAR);
    std::vector<std::string> zeilen = zeilen_von(aus);
    ASSERT_EQ(zeilen.size(), 2u);
    EXPECT_EQ(spalten_von(zeilen[0]), spalten_von(zeile));
    EXPECT_EQ(balken(zeilen[0]), balken(zeile));
    EXPECT_EQ(zeilen[1], "|a" + marken + "    |");
}

// A command run in a fresh folder: the scratch folder of the test helpers,
// with its paths by name.
struct ordner : hilfen::ordner {
    std::string operator()(const std::string &name) const { return *this / name; }
};

// Checks that every line of ausgabe that holds a "|" has its bars at the
// display columns of the template line muster.
void balken_pruefen(const std::string &ausgabe, const std::string &muster, std::size_t mindestens) {
    std::vector<long> soll = balken(muster);
    std::size_t geprueft = 0;
    for (const std::string &zeile : zeilen_von(ausgabe)) {
        if (zeile.find('|') == std::string::npos) continue;
        SCOPED_TRACE(zeile);
        EXPECT_EQ(balken(zeile), soll);
        EXPECT_EQ(spalten_von(zeile), spalten_von(muster));
        ++geprueft;
    }
    EXPECT_GE(geprueft, mindestens);
    EXPECT_TRUE(gueltiges_utf8(ausgabe));
}

// The gear unit's parts in UTF-8 and parts of our own: wide characters,
// combining marks, names longer than their columns.
std::string teile_utf8() {
    return datei_lesen(BEISPIELE + "getriebe-utf8.ueb") +
           "zahnrad\n1\n90\n;齿轮 (Zahnrad) z=40;Ø80×20;GB/T 1357;42CrMo4;0.9;CN-1\n"
           "gehäuse\n1\n91\n;Gehe\xCC\x88use-Unterteil mit Ölwanne;310×220;;GJL;1.0;SG-X\n"
           "ｗｅｌｌｅ\n1\n92\n;;ＤＩＮ;Ｎｏｒｍ;Stahl;2.0;ＷＷＷＷＷＷＷＷＷＷＷ\n";
}

TEST(Zeichensatz, TheUtf8ExampleListKeepsEveryColumnBar) {
    ordner o;
    datei_schreiben(o("teile.ueb"), teile_utf8());
    char meldung[MELDUNG_GROESSE];
    ASSERT_EQ(stueckliste_erzeugen(
                  o("teile.ueb").c_str(), (BEISPIELE + "stueckliste-utf8.vorlage").c_str(),
                  o("liste.txt").c_str(), (BEISPIELE + "getriebe.attr").c_str(), ';', meldung),
              0)
        << meldung;
    balken_pruefen(datei_lesen(o("liste.txt")),
                   "|#1 |#2   |#3                    |#4          |#5         |#6         |#7     "
                   "|#8        |",
                   30);
}

TEST(Zeichensatz, TheUtf8ExampleFormKeepsEveryColumnBarAndItsReferences) {
    ordner o;
    datei_schreiben(o("teile.ueb"), teile_utf8());
    for (int unterdruecken : {0, 1}) {
        SCOPED_TRACE(unterdruecken);
        char meldung[MELDUNG_GROESSE];
        ASSERT_EQ(formular_erzeugen(
                      o("teile.ueb").c_str(), (BEISPIELE + "getriebe-utf8.var").c_str(),
                      (BEISPIELE + "formular-utf8.vorlage").c_str(), o("formular.txt").c_str(),
                      (BEISPIELE + "getriebe.attr").c_str(), ';', 30, unterdruecken, meldung),
                  0)
            << meldung;
        std::string aus = datei_lesen(o("formular.txt"));
        balken_pruefen(aus,
                       "|#1 |#2   |#3                    |#4            |#5             |#6      "
                       "     |#7       |",
                       40);
        // The header lines keep the template's columns behind their values.
        std::vector<std::string> zeilen = zeilen_von(aus);
        ASSERT_GT(zeilen.size(), 2u);
        EXPECT_EQ(spalten_von(zeilen[0]), 89);
        EXPECT_EQ(zeilen[1],
                  "Zeichnung SG100-000                                                 Prüfer J. "
                  "Mößner     ");
        EXPECT_EQ(spalten_von(zeilen[1]), 89);
    }
}

#ifdef STL_BEFEHL
// "stl datei" with the given option on the UTF-8 example: the option
// overrides the template's line, and without the line the option alone
// gives the character mode.
TEST(Zeichensatz, TheOptionOverridesTheTemplate) {
    ordner o;
    std::string vorlage = datei_lesen(BEISPIELE + "stueckliste-utf8.vorlage");
    std::string ohne = vorlage;
    ohne.erase(ohne.find("STUECKLISTE ZEICHENSATZ UTF-8"), 29);
    datei_schreiben(o("ohne.vorlage"), ohne);
    // A byte that is not UTF-8 leaves --zeichensatz=auto in the byte mode.
    datei_schreiben(o("latin1.vorlage"), "Ausgabe f\xFCr\n" + ohne);
    const struct {
        const char *option;
        std::string vorlage;
        bool ausgerichtet;
    } faelle[] = {
        {"", BEISPIELE + "stueckliste-utf8.vorlage", true},
        {"--zeichensatz=bytes", BEISPIELE + "stueckliste-utf8.vorlage", false},
        {"--zeichensatz=utf-8", o("ohne.vorlage"), true},
        {"", o("ohne.vorlage"), false},
        {"--zeichensatz=auto", o("ohne.vorlage"), true},
        {"--zeichensatz=auto", o("latin1.vorlage"), false},
        {"--zeichensatz=auto", BEISPIELE + "stueckliste-utf8.vorlage", true},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(std::string(fall.option) + " " + fall.vorlage);
        std::string befehl = std::string("'") + STL_BEFEHL + "' datei " + fall.option + " '" +
                             BEISPIELE + "getriebe-utf8.ueb' '" + fall.vorlage + "' '" +
                             o("liste.txt") + "' '" + BEISPIELE + "getriebe.attr' ';'";
        ASSERT_EQ(std::system(befehl.c_str()), 0);
        std::string aus = datei_lesen(o("liste.txt"));
        std::string zeile = zeilen_von(aus).at(6); // Gehäuse-Unterteil
        EXPECT_EQ(balken(zeile) == balken("|#1 |#2   |#3                    |#4          |#5     "
                                          "    |#6         |#7     |#8        |"),
                  fall.ausgerichtet);
    }
    std::string falsch =
        std::string("'") + STL_BEFEHL + "' datei --zeichensatz=latin1 a b c d ';' 2>/dev/null";
    int status = std::system(falsch.c_str());
    EXPECT_EQ(WEXITSTATUS(status), 2);
}
#endif

// A form variable of kind typ with format and (for MACRO) value, as the
// template reader sets it up, in the run that holds its texts.
struct definierte_variable {
    formular_lauf f{};
    formular_variable *v = nullptr;
    definierte_variable(std::int32_t typ, const char *format, const char *wert) {
        EXPECT_TRUE(formular_lauf_anlegen(&f));
        std::string definition =
            std::string("$1=") + (typ == VARIABLE_MACRO ? "MACRO" : "SEITE") + ",Wert,1," + format;
        EXPECT_EQ(variable_definieren(&f, definition.c_str()), VORLAGE_GUT);
        v = f.variablen;
        v->wert = wert;
    }
    ~definierte_variable() { formular_lauf_freigeben(&f); }
};

TEST(Zeichensatz, StringFormatsOfMacroValuesCountColumns) {
    const struct {
        const char *format;
        const char *wert;
        const char *utf8;
        const char *bytes;
    } faelle[] = {
        {"%-8s", "Größe", "Größe   ", "Größe "},
        {"%8s", "Größe", "   Größe", " Größe"},
        {"%.3s", "Größe", "Grö", "Gr\xC3"},
        {"%6.4s|", "Öl中x", "  Öl中|", "  \xC3\x96l\xE4|"},
        {"%-4s]", "中文字", "中文字]", "中文字]"},
        {"%.1s", "中", "", "\xE4"},
        {"%5s", "ab", "   ab", "   ab"},
        {"%%%-5s%%", "ä", "%ä    %", "%ä   %"},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(std::string(fall.format) + " " + fall.wert);
        definierte_variable d(VARIABLE_MACRO, fall.format, fall.wert);
        char text[TEXT_GROESSE];
        int n = variable_formatieren(d.v, 1.0, text, true);
        EXPECT_EQ(std::string(text, static_cast<std::size_t>(n)), fall.utf8);
        n = variable_formatieren(d.v, 1.0, text, false);
        EXPECT_EQ(std::string(text, static_cast<std::size_t>(n)), fall.bytes);
    }
    // A value that the line limit cuts ends at a character's end.
    definierte_variable d(VARIABLE_MACRO, "%1021s", "äöü");
    char text[TEXT_GROESSE];
    int n = variable_formatieren(d.v, 1.0, text, true);
    EXPECT_EQ(n, 1022);
    EXPECT_TRUE(gueltiges_utf8(std::string(text, static_cast<std::size_t>(n))));
}

TEST(Zeichensatz, HeaderReferencesCoverColumnsNotBytes) {
    const struct {
        const char *zeile;
        const char *format;
        const char *wert;
        const char *erwartet;
    } faelle[] = {
        // a shorter value is padded to the reference's columns
        {"A $1 |", "%s", "ä", "A ä  |"},
        // a longer one covers as many columns behind the "$" as it has
        {"A $1       |Ü", "%s", "Größe", "A Größe    |Ü"},
        {"$1 Überlänge|", "%s", "äöüäöü", "äöüäöürlänge|"},
        // a wide character of the line that the value covers in part
        {"$1中中|", "%s", "abc", "abc 中|"},
        {"$1中中|", "%s", "abcd", "abcd中|"},
        {"$1  |", "%s", "中文", "中文|"},
        // ASCII behind the reference, then a letter with a combining mark
        {"$1abe\u0301f|", "%s", "12345", "12345f|"},
        {"$1abcde\u0301|", "%s", "1234567", "1234567|"},
        {"$1ab", "%s", "123456", "123456"},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(fall.zeile);
        ordner o;
        datei_schreiben(o("vorlage"), std::string("STUECKLISTE ZEICHENSATZ UTF-8\n"
                                                  "STUECKLISTE ANZAHL/SEITE\n1\n"
                                                  "STUECKLISTE VARIABLEN\n$1=MACRO,Wert,1,") +
                                          fall.format + "\nSTUECKLISTE KOPF\n" + fall.zeile +
                                          "\nSTUECKLISTE ZEILE\n#1\nSTUECKLISTE PLATZHALTER\n");
        datei_schreiben(o("var"), std::string("Wert = ") + fall.wert + "\n");
        datei_schreiben(o("ueb"), "");
        datei_schreiben(o("attr"), "");
        char meldung[MELDUNG_GROESSE];
        ASSERT_EQ(formular_erzeugen(o("ueb").c_str(), o("var").c_str(), o("vorlage").c_str(),
                                    o("aus").c_str(), o("attr").c_str(), ';', 0, 0, meldung),
                  0)
            << meldung;
        EXPECT_EQ(zeilen_von(datei_lesen(o("aus"))).at(0), fall.erwartet);
    }
}

} // namespace
