// SPDX-License-Identifier: MIT
// teil_test.cpp - the part reader of the line writers (teil_sicht_lesen)
// against the copying reader (teil_lesen): the same four texts and the
// same separators, whether a part stands in the stream's buffer or runs
// past it, for lines with carriage returns, zero bytes and overlong lines,
// with the pass of this processor and with 16-byte blocks, wherever the
// line ends and separators fall in the blocks; and whether the texts hold
// bytes above 0x7f.
#include "stuetze/teil_block16.h"
#include "vorlage/fueller.h"
#include "vorlage/modell.h"
#include "str/leser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "hilfen.h"

namespace {

using hilfen::lesedatei;

// A random line of a transfer file with the line end, mixing short lines,
// separators, carriage returns, zero bytes, high bytes and lines around
// the 1023-character cut.
std::string zufallszeile(std::mt19937 &zufall) {
    static const char zeichen[] = {'a', 'b', ' ', ';', ';', '|', '\r', '\0', '\xCE', '7', '-', '1'};
    std::uniform_int_distribution<int> art(0, 19);
    std::size_t laenge;
    int wahl = art(zufall);
    if (wahl == 3) // nothing but separators, up to a full buffer line
        return std::string(990 + zufall() % 34, ';') + "\n";
    switch (wahl) {
        case 0:
            laenge = 1020 + zufall() % 8;
            break; // around the cut
        case 1:
            laenge = 0;
            break;
        case 2:
            laenge = 2000 + zufall() % 3000;
            break;
        default:
            laenge = zufall() % 40;
    }
    std::string zeile;
    for (std::size_t i = 0; i < laenge; ++i) {
        int k = static_cast<int>(zufall() % sizeof zeichen);
        // Zero bytes and stray carriage returns stay rare.
        if ((zeichen[k] == '\0' || zeichen[k] == '\r') && zufall() % 8 != 0) k = 0;
        zeile += zeichen[k];
    }
    if (zufall() % 5 == 0) zeile += '\r';
    return zeile + "\n";
}

// The separators of the copied attribute line, as the writers count them.
std::vector<int> trenner_im_text(const char *text, char trenner, int bedarf) {
    std::vector<int> stellen;
    if (trenner == '\0') return stellen;
    for (const char *p = text; *p != '\0' && static_cast<int>(stellen.size()) < bedarf; ++p)
        if (*p == trenner) stellen.push_back(static_cast<int>(p - text));
    return stellen;
}

using leser = bool (*)(std::FILE *, char, int, teil_sicht *);

// Reads inhalt with lesen (over a stream buffer of puffer bytes, 0: the
// default) and with the copying reader, and compares part for part: texts,
// separators and whether they hold a byte above 0x7f. The parts read, and
// of each whether its lines were left in the stream's buffer.
std::vector<bool> vergleichen(const std::string &inhalt, leser lesen, char trenner, int bedarf,
                              std::size_t puffer = 0) {
    auto schnell = lesedatei(inhalt, puffer);
    auto kopiert = lesedatei(inhalt);
    auto sicht = std::make_unique<teil_sicht>();
    teil_daten teil;
    std::vector<bool> an_ort;
    for (;;) {
        const std::size_t nr = an_ort.size();
        bool a = lesen(schnell.get(), trenner, bedarf, sicht.get());
        bool b = teil_lesen(kopiert.get(), &teil);
        EXPECT_EQ(a, b) << "part " << nr;
        if (!a || !b) break;
        const char *texte[4] = {teil.teilename, teil.anzahl, teil.posnr, teil.attribute};
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(std::string(sicht->zeile[k], static_cast<std::size_t>(sicht->laenge[k])),
                      std::string(texte[k]))
                << "part " << nr << ", line " << k;
        std::vector<int> stellen(sicht->trenner_stellen,
                                 sicht->trenner_stellen + sicht->trenner_anzahl);
        EXPECT_EQ(stellen, trenner_im_text(teil.attribute, trenner, bedarf)) << "part " << nr;
        // The reader tells whether the texts hold a byte above 0x7f.
        EXPECT_EQ(sicht->hoch, !teil_ascii_pruefen(sicht.get())) << "part " << nr;
        an_ort.push_back(sicht->zeile[TEIL_NAME] != sicht->kopie.teilename);
        if (::testing::Test::HasFailure()) break;
    }
    return an_ort;
}

TEST(Teil, TheViewGivesTheSameTextsAndSeparatorsAsTheCopyingReader) {
    std::mt19937 zufall(20261222);
    const char trenner_faelle[] = {';', ' ', '\r', '\n', '\0', '|'};
    const int bedarf_faelle[] = {1, 3, TEXT_GROESSE + 5};
    const std::size_t puffer_faelle[] = {0, 64, 1000, 4103, 65536};
    for (int runde = 0; runde < 12; ++runde) {
        std::string inhalt;
        int zeilen = 400 + static_cast<int>(zufall() % 400);
        for (int i = 0; i < zeilen; ++i)
            inhalt += zufallszeile(zufall);
        if (runde % 3 == 0) inhalt += "ohne Zeilenende"; // an unterminated last line
        for (char trenner : trenner_faelle) {
            for (int bedarf : bedarf_faelle) {
                for (int lauf = 0; lauf < 2 * 5; ++lauf) {
                    std::size_t puffer = puffer_faelle[lauf % 5];
                    SCOPED_TRACE("round " + std::to_string(runde) + ", separator " +
                                 std::to_string(trenner) + ", need " + std::to_string(bedarf) +
                                 ", buffer " + std::to_string(puffer) +
                                 (lauf < 5 ? "" : ", 16-byte blocks"));
                    auto teile =
                        vergleichen(inhalt, lauf < 5 ? teil_sicht_lesen : teil_sicht_lesen_block16,
                                    trenner, bedarf, puffer);
                    ASSERT_FALSE(::testing::Test::HasFailure());
                    // An unterminated line never starts a part.
                    EXPECT_EQ(teile.size(), static_cast<std::size_t>((zeilen + 3) / 4));
                }
            }
        }
    }
}

TEST(Teil, ThePassReadsAPartInPlaceWhereverItsLinesEndInTheBlocks) {
    // A part whose name line grows byte by byte, so that each line end and
    // each separator falls on every place of a block (16 and 64 bytes),
    // the block bounds among them; and what the part and the bytes behind
    // it hold. Read whole in the buffer without a zero byte, the part's
    // lines stay where they are.
    struct fall {
        const char *was;
        std::string zeilenende; // of the first three lines (the attribute line's is "\n")
        std::string menge, posnr, attribute, danach;
        bool an_ort;
    };
    const std::string felder = "T1;Welle;;42CrMo4;1.85;;;verzinkt;x;y;z;ende";
    const std::vector<fall> faelle = {
        {"plain", "\n", "1", "-1", felder, "", true},
        {"carriage returns", "\r\n", "1", "2", felder + "\r", "", true},
        {"a carriage return as the last separator", "\n", "1", "2", "a;b;\r", "", true},
        {"empty lines", "\n", "", "", "", "", true},
        {"only separators", "\n", "1", "2", std::string(150, ';'), "", true},
        {"a byte above 0x7f in the part", "\n", "1", "2", "T;\xC3\xA4;x", "", true},
        {"a byte above 0x7f behind the part", "\n", "1", "2", felder, "\xC3\xA4\xC3\xB6", true},
        {"a zero byte behind the part", "\n", "1", "2", felder, std::string("\0\0", 2), true},
        {"a zero byte in the part", "\n", "1", "2", std::string("a;b\0;c", 6), "", false},
        {"long lines in a part longer than a buffer line", "\n", std::string(600, '7'),
         std::string(700, '8'), felder, "", true},
        {"a line longer than a buffer line", "\n", "1", "2", std::string(ZEILE_MAX + 1, 'a'), "",
         false},
        {"a carriage return behind a full buffer line", "\n", "1", "2",
         std::string(ZEILE_MAX, 'a') + "\r", "", false},
    };
    for (const fall &f : faelle) {
        for (int vorne = 0; vorne <= 2 * 64 + 1; ++vorne) {
            const std::string name = std::string(static_cast<std::size_t>(vorne), 'n');
            // A part in front: the first reading fills the stream's buffer.
            std::string inhalt = "vorn\n1\n-1\n;\n";
            for (const std::string *z : {&name, &f.menge, &f.posnr})
                inhalt += *z + f.zeilenende;
            inhalt += f.attribute + "\n";
            // The next part, long enough that the blocks of the first stand in
            // the buffer.
            inhalt += f.danach + std::string(100, 'x') + "\n1\n-1\n;\n";
            for (const char trenner : {';', '\r', '\n'})
                for (const int bedarf : {0, 2, 200}) {
                    for (const leser lesen : {teil_sicht_lesen, teil_sicht_lesen_block16}) {
                        SCOPED_TRACE(std::string(f.was) + ", name of " + std::to_string(vorne) +
                                     ", separator " + std::to_string(trenner) + ", need " +
                                     std::to_string(bedarf) +
                                     (lesen == teil_sicht_lesen ? "" : ", 16-byte blocks"));
                        const std::vector<bool> an_ort =
                            vergleichen(inhalt, lesen, trenner, bedarf);
                        ASSERT_FALSE(::testing::Test::HasFailure());
                        ASSERT_EQ(an_ort.size(), 3u);
#ifdef __GLIBC__
                        EXPECT_EQ(an_ort[1], f.an_ort);
#endif
                    }
                }
        }
    }
}

// A caller may ask for more separators than a part's view has room for (a
// form's sum of attribute 4000): the reader notes at most that room, also
// while it looks at a line too long for a buffer line before it leaves the
// part to the copying reader.
TEST(Teil, AskingForMoreSeparatorsThanThereIsRoomForNotesAtMostTheRoom) {
    const std::string inhalt = "vorn\n1\n-1\n;\nT\n1\n1\n" + std::string(3000, ';') +
                               "\nW\n1\n1\n" + std::string(900, ';') + "\n";
    for (const leser lesen : {teil_sicht_lesen, teil_sicht_lesen_block16}) {
        SCOPED_TRACE(lesen == teil_sicht_lesen ? "this processor's pass" : "16-byte blocks");
        const std::vector<bool> an_ort = vergleichen(inhalt, lesen, ';', 4000);
        ASSERT_EQ(an_ort.size(), 3u);
        auto datei = lesedatei(inhalt);
        auto sicht = std::make_unique<teil_sicht>();
        for (int i = 0; i < 3; ++i) {
            ASSERT_TRUE(lesen(datei.get(), ';', 4000, sicht.get()));
            EXPECT_LE(sicht->trenner_anzahl, TEXT_GROESSE);
        }
    }
}

TEST(Teil, TheViewFindsTheFieldsOfTheAttributeLine) {
    // Field n stands behind separator n - 1; the fields as the field reader
    // gives them, also past the last separator.
    const std::string zeile = "T1;Welle;;42CrMo4;1.85\n";
    auto datei = lesedatei("Welle\n1\n-1\n" + zeile);
    teil_sicht sicht;
    ASSERT_TRUE(teil_sicht_lesen(datei.get(), ';', TEXT_GROESSE, &sicht));
    const std::string attribute(sicht.zeile[TEIL_ATTRIBUTE],
                                static_cast<std::size_t>(sicht.laenge[TEIL_ATTRIBUTE]));
    EXPECT_EQ(attribute + "\n", zeile);
    for (int n = 0; n <= 8; ++n) {
        SCOPED_TRACE(n);
        char soll[TEXT_GROESSE];
        feld_holen(attribute.c_str(), soll, ';', n);
        int laenge = -1;
        const char *text = sicht_feld(&sicht, n, &laenge);
        EXPECT_EQ(std::string(text, static_cast<std::size_t>(laenge)), n >= 2 ? soll : "");
    }
    EXPECT_FALSE(teil_sicht_lesen(datei.get(), ';', TEXT_GROESSE, &sicht));
}

} // namespace
