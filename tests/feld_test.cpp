// SPDX-License-Identifier: MIT
// feld_test.cpp - tests of the field formatter and of the texts that a
// placeholder definition shows for a part.
#include "stuetze/einfach.h"
#include "vorlage/feld.h"
#include "vorlage/fueller.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "formular_hilfen.h"
#include "hilfen.h"
#include "datei/stueckliste.h"
#include "formular/formular.h"
#include "lauf/hinweise.h"
#include "str/zahltext.h"

namespace {

struct format_fall {
    const char *quelle;
    int breite;
    int ausrichtung; // the code as a definition writes it
    const char *ziel;
    const char *quelle_danach; // the source after the call (shortened in place)
};

TEST(Feld, AlignsCutsAndPadsToExactlyTheWidth) {
    const format_fall faelle[] = {
        {"12", 4, 1, "  12", "12"},
        {"12", 4, -1, "12  ", "12"},
        {"abc", 8, 0, "  abc   ", "abc"},
        {"ab", 5, 0, " ab  ", "ab"},
        {"ab", 5, 7, " ab  ", "ab"}, // every other code centres
        {"ab", 5, -2, " ab  ", "ab"},
        {"abcd", 6, 0, " abcd ", "abcd"},
        {"abc", 3, 1, "abc", "abc"},
        {"abcdefghij", 5, 1, "abcde", "abcde"},
        {"abcdefghij", 5, -1, "abcde", "abcde"},
        {"abcdefghij", 5, 0, "abcde", "abcde"},
        {"abcdef", 5, 0, "abcde", "abcde"}, // one too long: no space anywhere
        {"", 4, 1, "    ", ""},
        {"", 4, -1, "    ", ""},
        {"", 3, 0, "   ", ""},
        {"x", 1, 0, "x", "x"},
        {" a ", 5, 1, "   a ", " a "}, // spaces of the text are kept
    };
    for (const format_fall &fall : faelle) {
        SCOPED_TRACE(std::string(fall.quelle) + " in " + std::to_string(fall.breite) + ", " +
                     std::to_string(fall.ausrichtung));
        char quelle[64];
        std::strcpy(quelle, fall.quelle);
        char ziel[64];
        std::memset(ziel, '*', sizeof ziel);
        feld_formatieren(ziel, quelle, fall.breite, ausrichtung_von(fall.ausrichtung));
        EXPECT_STREQ(ziel, fall.ziel);
        EXPECT_STREQ(quelle, fall.quelle_danach);
    }
}

TEST(Feld, FillsAWholeLineWidth) {
    std::string lang(1500, 'x');
    char ziel[1024];
    feld_formatieren(ziel, lang.data(), 1023, AUSRICHTUNG_MITTE);
    EXPECT_EQ(std::strlen(ziel), 1023u);
    EXPECT_EQ(std::strlen(lang.c_str()), 1023u);
}

// A part from its four transfer lines.
teil_daten teil(const char *name, const char *anzahl, const char *posnr, const char *attribute) {
    teil_daten t;
    // strcpy checks no length, so each text must fit its field in the part.
    std::strcpy(t.teilename, name);
    std::strcpy(t.anzahl, anzahl);
    std::strcpy(t.posnr, posnr);
    std::strcpy(t.attribute, attribute);
    return t;
}

// A number other than 0 selects an attribute, and quelle is then only its name. With 0 the name
// decides, and whatever is neither "#T" nor "#A" counts as the position number. The pointer is
// stored, not the text, so quelle must outlive the definition.
platzhalter_definition definition(int attribut_nr, const char *quelle) {
    platzhalter_definition d{};
    d.attribut_nr = attribut_nr;
    d.attribut_name = quelle;
    d.art = attribut_nr != 0                 ? QUELLE_ATTRIBUT
            : std::strcmp(quelle, "#T") == 0 ? QUELLE_NAME
            : std::strcmp(quelle, "#A") == 0 ? QUELLE_ANZAHL
                                             : QUELLE_POSNR;
    return d;
}

TEST(Feld, ShortCopiesWriteExactlyTheirCharacters) {
    // Every length of every size class of the copy, into the middle of a
    // marked buffer: the n characters arrive, nothing around them changes.
    char quelle[200];
    // Neighbouring characters differ, so a copy shifted by one place is noticed.
    for (int i = 0; i < 200; ++i)
        quelle[i] = static_cast<char>('A' + i % 26);
    for (int n = 0; n <= 150; ++n) {
        SCOPED_TRACE(n);
        std::string ziel(300, '.');
        kurz_kopieren(&ziel[50], quelle + 3, n);
        // The expected text is 50 dots, n characters and 250 - n dots, always 300 in all, so one
        // comparison covers the copy and both margins.
        EXPECT_EQ(ziel, std::string(50, '.') +
                            std::string(quelle + 3, static_cast<std::size_t>(n)) +
                            std::string(static_cast<std::size_t>(250 - n), '.'));
    }
}

TEST(Feld, AFittingTextSetIntoItsBlankFieldStandsWhereTheFormatterPutsIt) {
    // The plain filler's copy (text_einsetzen, without a branch for the
    // alignment) against the field formatter, for every width up to 70 and
    // every length that fits, into the middle of a marked buffer.
    char quelle[80];
    for (int i = 0; i < 80; ++i)
        quelle[i] = static_cast<char>('A' + i % 26);
    for (ausrichtung_art ausrichtung : {AUSRICHTUNG_LINKS, AUSRICHTUNG_MITTE, AUSRICHTUNG_RECHTS})
        for (int breite = 0; breite <= 70; ++breite)
            for (int n = 0; n <= breite; ++n) {
                std::string erwartet(100, '.');
                feld_setzen(&erwartet[10], quelle, n, breite, ausrichtung);
                std::string ist(100, '.');
                std::memset(&ist[10], ' ', static_cast<std::size_t>(breite));
                text_einsetzen(ist.data(), 10, quelle, n, breite, ausrichtung);
                ASSERT_EQ(ist, erwartet) << n << " in " << breite << ", " << ausrichtung;
            }
}

TEST(Feld, ThePlainFillerTakesTheAttributeFieldThatThePartsViewGives) {
    // attribut_lesen (one comparison) against sicht_feld, for field numbers
    // below 2, within the line, behind its last separator and far beyond.
    for (const char *attribute : {"", "St37", ";", ";a", ";a;", ";;", "x;a;bb;;ccc", ";a;b;c;d"}) {
        SCOPED_TRACE(attribute);
        auto u = hilfen::lesedatei(std::string("T\n1\n1\n") + attribute + "\n");
        teil_sicht sicht;
        ASSERT_TRUE(teil_sicht_lesen(u.get(), ';', TEXT_GROESSE, &sicht));
        for (int n : {-3, 0, 1, 2, 3, 4, 5, 6, 7, 8, TEXT_GROESSE, LAYOUT_FELD_JENSEITS}) {
            int laenge = -1;
            int erwartet = -1;
            const char *text = attribut_lesen(&sicht, n, &laenge);
            const char *feld = sicht_feld(&sicht, n, &erwartet);
            EXPECT_EQ(laenge, erwartet) << n;
            if (erwartet > 0) {
                EXPECT_EQ(text, feld) << n;
            }
        }
    }
}

TEST(Feld, ShowsTheSpecialNamesAndAttributeFields) {
    // The attribute line begins with a separator, so attribute n is the text after the n-th one:
    // number 2 gives "Antriebswelle", while number 4 finds only three separators and gives "".
    teil_daten t = teil("Welle", "2", "7", ";St37;Antriebswelle;1.5");
    char attribut[1024];
    const std::pair<platzhalter_definition, const char *> faelle[] = {
        {definition(0, "#T"), "Welle"},
        {definition(0, "#A"), "2"},
        {definition(0, "#P"), "7"},
        {definition(1, "Material"), "St37"},
        {definition(2, "Benennung"), "Antriebswelle"},
        {definition(3, "Gewicht"), "1.5"},
        {definition(4, "Preis"), ""}, // fewer separators than needed
    };
    for (const auto &[d, erwartet] : faelle) {
        SCOPED_TRACE(d.attribut_name);
        EXPECT_STREQ(definition_text(&d, &t, ';', attribut), erwartet);
    }
    // The text of #T is the part's own buffer, so a cut by the formatter stays.
    platzhalter_definition name = definition(0, "#T");
    // EXPECT_EQ on char pointers compares addresses, not characters, which is what proves that no
    // copy was made.
    EXPECT_EQ(definition_text(&name, &t, ';', attribut), t.teilename);
}

TEST(Feld, AttributeValuesKeepSpacesAndNeedSeparators) {
    char attribut[1024];
    platzhalter_definition erste = definition(1, "Material");
    teil_daten mit_leerzeichen = teil("a", "1", "1", "; GG 25 ;x");
    EXPECT_STREQ(definition_text(&erste, &mit_leerzeichen, ';', attribut), " GG 25 ");
    // Without a leading separator even the first attribute is empty, although the line holds text.
    teil_daten ohne_trenner = teil("a", "1", "1", "St37");
    EXPECT_STREQ(definition_text(&erste, &ohne_trenner, ';', attribut), "");
    teil_daten anderer_trenner = teil("a", "1", "1", "|St37|x");
    EXPECT_STREQ(definition_text(&erste, &anderer_trenner, '|', attribut), "St37");
}

TEST(Feld, APositionNumberOfMinusOneIsEmptiedInThePart) {
    platzhalter_definition pos = definition(0, "#P");
    char attribut[1024];
    teil_daten ohne = teil("a", "1", "-1", "");
    EXPECT_STREQ(definition_text(&pos, &ohne, ';', attribut), "");
    EXPECT_STREQ(ohne.posnr, "");
    // Only the exact text "-1" means no position number; a longer number or an added space keeps
    // the text as it is.
    for (const char *posnr : {"-10", "-1 ", " -1", "0"}) {
        teil_daten mit = teil("a", "1", posnr, "");
        EXPECT_STREQ(definition_text(&pos, &mit, ';', attribut), posnr);
    }
}

// The parts of the number formats' runs: weights as a German spreadsheet
// and CAD data write them, one that is no number, an umlaut in the name.
const std::string GEWICHTE = "R\xC3\xB6hre\n1\n1\n;6.40\nDeckel\n2\n2\n;0.090\n"
                             "Welle\n1\n3\n;1,79\nRing\n1\n4\n;ca. 2\n";

// One run of either command over GEWICHTE whose line shows #T and the
// weight A through format (behind the alignment 1), with the template lines
// vorspann in front; gives the body lines and the notes.
struct format_lauf {
    std::string zeilen;
    std::vector<std::string> hinweise;
};

format_lauf mit_format(bool formular, const std::string &vorspann, const std::string &format) {
    hilfen::ordner o;
    const std::string zeile = "#1    |#2        |\n";
    const std::string platzhalter = "#1=#T,-1\n#2=A,1 " + format + "\n";
    const std::string vorlage =
        vorspann + (formular ? formular_test::vorlage("9", "", "", zeile, platzhalter, "")
                             : "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n" + zeile +
                                   "STUECKLISTE PLATZHALTER\n" + platzhalter);
    static hinweis_sammler hinweise;
    hinweise_leeren(&hinweise);
    lauf_zusatz zusatz{&hinweise, nullptr, ZEICHENSATZ_VORLAGE, nullptr};
    const std::string ueb = hilfen::datei_schreiben(o / "t.ueb", GEWICHTE);
    const std::string attr = hilfen::datei_schreiben(o / "t.attr", "A\n");
    const std::string v = hilfen::datei_schreiben(o / "t.vorlage", vorlage);
    const std::string var = hilfen::datei_schreiben(o / "t.var", "");
    const std::string aus = o / "aus.txt";
    char meldung[1024];
    int nummer = formular ? formular_erzeugen_mit(ueb.c_str(), var.c_str(), v.c_str(), aus.c_str(),
                                                  attr.c_str(), ';', 10, 0, meldung, &zusatz)
                          : stueckliste_erzeugen_mit(ueb.c_str(), v.c_str(), aus.c_str(),
                                                     attr.c_str(), ';', meldung, &zusatz);
    EXPECT_EQ(nummer, 0) << meldung;
    format_lauf r;
    r.zeilen = hilfen::datei_lesen(aus);
    if (formular) r.zeilen = r.zeilen.substr(0, r.zeilen.find("\n\n") + 1); // the body
    hinweise_zeilen(
        &hinweise, "",
        [](void *k, const char *z) {
            std::string t = z;
            static_cast<std::vector<std::string> *>(k)->push_back(t.substr(t.find(' ') + 1));
        },
        &r.hinweise);
    return r;
}

TEST(Feld, ANumberFormatWritesTheValuesThatAreNumbersInBothCommandsAndModesInWholeRuns) {
    const std::string UTF8 = "STUECKLISTE ZEICHENSATZ UTF-8\n";
    const std::string KOMMA = "STUECKLISTE DEZIMALKOMMA\n";
    const std::string KEINE_ZAHL =
        "Teil 3: Wert \"1,79\" in Feld #2 ist keine Zahl: er steht ohne das Zahlformat \"%.3f\" da";
    struct fall {
        const char *name;
        std::string vorspann, format;
        std::string zeilen;
        std::vector<std::string> hinweise;
    };
    const fall faelle[] = {
        {"three decimals",
         "",
         "%.3f",
         "R\xC3\xB6hre|     6.400|\nDeckel|     0.090|\nWelle |      1,79|\nRing  |     ca. 2|\n",
         {KEINE_ZAHL, "Teil 4: Wert \"ca. 2\" in Feld #2 ist keine Zahl: er steht ohne das "
                      "Zahlformat \"%.3f\" da"}},
        {"three decimals in the character mode",
         UTF8,
         "%.3f",
         "R\xC3\xB6hre |     6.400|\nDeckel|     0.090|\nWelle |      1,79|\nRing  |     ca. 2|\n",
         {KEINE_ZAHL, "Teil 4: Wert \"ca. 2\" in Feld #2 ist keine Zahl: er steht ohne das "
                      "Zahlformat \"%.3f\" da"}},
        {"with a decimal comma",
         KOMMA,
         "%.3fkg",
         "R\xC3\xB6hre|   6,400kg|\nDeckel|   0,090kg|\nWelle |   1,790kg|\nRing  |     ca. 2|\n",
         {"Teil 4: Wert \"ca. 2\" in Feld #2 ist keine Zahl: er steht ohne das Zahlformat "
          "\"%.3fkg\" da"}},
        {"with a decimal comma in the character mode",
         UTF8 + KOMMA,
         "%8.2e",
         "R\xC3\xB6hre |  6,40e+00|\nDeckel|  9,00e-02|\nWelle |  1,79e+00|\nRing  |     ca. 2|\n",
         {"Teil 4: Wert \"ca. 2\" in Feld #2 ist keine Zahl: er steht ohne das Zahlformat "
          "\"%8.2e\" da"}},
        // Text behind the alignment that is no format stays as unheeded as
        // before; a "%" text that is no format a field may carry is noted.
        {"other text",
         "",
         "rechts",
         "R\xC3\xB6hre|      6.40|\nDeckel|     0.090|\nWelle |      1,79|\nRing  |     ca. 2|\n",
         {}},
        {"a format of a pointer",
         "",
         "%n",
         "R\xC3\xB6hre|      6.40|\nDeckel|     0.090|\nWelle |      1,79|\nRing  |     ca. 2|\n",
         {"das Zahlformat \"%n\" des Feldes #2 ist keins, das ein Feld tragen kann (eine "
          "Umwandlung %f, %e oder %g wie \"%.3f\", ohne \"*\"): das Feld zeigt seine Werte, wie "
          "sie dastehen"}},
    };
    for (const fall &f : faelle) {
        for (bool formular : {false, true}) {
            SCOPED_TRACE(std::string(f.name) + (formular ? " (form)" : " (parts list)"));
            format_lauf r = mit_format(formular, f.vorspann, f.format);
            EXPECT_EQ(r.zeilen, f.zeilen);
            // The byte mode's note on the UTF-8 name "Röhre" is the
            // encoding check's (hinweise_test.cpp), not this one's.
            std::erase_if(r.hinweise, [](const std::string &h) {
                return h.find("haelt UTF-8-Text") != std::string::npos;
            });
            EXPECT_EQ(r.hinweise, f.hinweise);
        }
    }
}

TEST(Feld, ZahlformatGueltigTakesOneSafeConversion) {
    for (const char *ja : {"%.3f", "%8.2e", "%G", "%-+ #010.2f", "%.1f%%", "Gewicht %.3fkg"})
        EXPECT_TRUE(zahlformat_gueltig(ja, std::strlen(ja))) << ja;
    for (const char *nein : {"%n", "%*.3f", "%.*f", "%s", "%d", "%.3f%.3f", "%%", "%123f", "%.100f",
                             "%", "%lf", "abcdefghijklmnopqrstuvwxyz12 %.3f"})
        EXPECT_FALSE(zahlformat_gueltig(nein, std::strlen(nein))) << nein;
}

} // namespace

TEST(Feld, AContinuedValueIsCutAtItsLastWordBoundaryInTheField) {
    // What the field of width 8 shows, and the rest for the continuation.
    const struct {
        const char *text;
        bool utf8;
        const char *zeigt;
        const char *rest;
    } faelle[] = {
        {"Welle", false, "Welle", ""},
        {"Lager", false, "Lager", ""},
        {"Ring mit Nut", false, "Ring mit", "Nut"},    // a space right behind the field
        {"Ring mitNut", false, "Ring", "mitNut"},      // the last space in the field
        {"Ring   mitNut", false, "Ring", "mitNut"},    // no spaces on either side of the cut
        {"Kugel-Lager", false, "Kugel-", "Lager"},     // behind a hyphen
        {"Kugelst-Lager", false, "Kugelst-", "Lager"}, // a hyphen in the last column
        {"Kugellag-er", false, "Kugellag", "-er"},     // a hyphen behind the field is no boundary
        {"-Relais-X", false, "-Relais-", "X"},         // a hyphen at the start is none either
        {"Lager -Ring", false, "Lager", "-Ring"},      // nor one behind a space
        {"   Lagerring", false, "   Lager", "ring"},   // only spaces in front: cut hard
        {"Donaudampfer", false, "Donaudam", "pfer"},   // no boundary: cut hard
        {"Gehäuse-Teil", false, "Gehäuse", "-Teil"},   // "ä" is two bytes
        {"Gehäuse-Teil", true, "Gehäuse-", "Teil"},    // and one column
        {"中文字中 文", true, "中文字中", "文"},       // a space behind wide characters
        {"中文字 中文", true, "中文字", "中文"},       // a wide one that would cross the end
        {"abcdefg \xCC\x88z", true, "abcdefg \xCC\x88", "z"}, // a space with a mark is none
        {"Öl- und Fett", true, "Öl- und", "Fett"},
    };
    for (const auto &fall : faelle) {
        SCOPED_TRACE(std::string(fall.text) + (fall.utf8 ? ", utf-8" : ", bytes"));
        long laenge = static_cast<long>(std::strlen(fall.text));
        long weiter = -1;
        long n = wort_schnitt(fall.text, laenge, 8, fall.utf8, &weiter);
        EXPECT_EQ(std::string(fall.text, static_cast<std::size_t>(n)), fall.zeigt);
        EXPECT_EQ(std::string(fall.text + weiter), fall.rest);
    }
}
