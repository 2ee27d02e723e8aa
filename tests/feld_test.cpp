// feld_test.cpp - tests of the field formatter and of the texts that a
// placeholder definition shows for a part.
#include "stuetze/einfach.h"
#include "vorlage/feld.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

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
    std::strcpy(t.teilename, name);
    std::strcpy(t.anzahl, anzahl);
    std::strcpy(t.posnr, posnr);
    std::strcpy(t.attribute, attribute);
    return t;
}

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
    for (int i = 0; i < 200; ++i)
        quelle[i] = static_cast<char>('A' + i % 26);
    for (int n = 0; n <= 150; ++n) {
        SCOPED_TRACE(n);
        std::string ziel(300, '.');
        kurz_kopieren(&ziel[50], quelle + 3, n);
        EXPECT_EQ(ziel, std::string(50, '.') +
                            std::string(quelle + 3, static_cast<std::size_t>(n)) +
                            std::string(static_cast<std::size_t>(250 - n), '.'));
    }
}

TEST(Feld, ShowsTheSpecialNamesAndAttributeFields) {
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
    EXPECT_EQ(definition_text(&name, &t, ';', attribut), t.teilename);
}

TEST(Feld, AttributeValuesKeepSpacesAndNeedSeparators) {
    char attribut[1024];
    platzhalter_definition erste = definition(1, "Material");
    teil_daten mit_leerzeichen = teil("a", "1", "1", "; GG 25 ;x");
    EXPECT_STREQ(definition_text(&erste, &mit_leerzeichen, ';', attribut), " GG 25 ");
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
    for (const char *posnr : {"-10", "-1 ", " -1", "0"}) {
        teil_daten mit = teil("a", "1", posnr, "");
        EXPECT_STREQ(definition_text(&pos, &mit, ';', attribut), posnr);
    }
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
