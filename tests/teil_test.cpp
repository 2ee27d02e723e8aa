// SPDX-License-Identifier: MIT
// teil_test.cpp - the part reader of the line writers (teil_sicht_lesen)
// against the copying reader (teil_lesen): the same four texts and the
// same separators, whether a part stands in the stream's buffer or runs
// past it, for lines with carriage returns, zero bytes and overlong lines,
// with the pass of this processor and with 16-byte blocks; and whether the
// texts hold bytes above 0x7f.
#include "stuetze/teil_block16.h"
#include "vorlage/fueller.h"
#include "vorlage/modell.h"
#include "str/leser.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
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
                    auto lesen = lauf < 5 ? teil_sicht_lesen : teil_sicht_lesen_block16;
                    SCOPED_TRACE("round " + std::to_string(runde) + ", separator " +
                                 std::to_string(trenner) + ", need " + std::to_string(bedarf) +
                                 ", buffer " + std::to_string(puffer) +
                                 (lauf < 5 ? "" : ", 16-byte blocks"));
                    auto schnell = lesedatei(inhalt, puffer);
                    auto kopiert = lesedatei(inhalt);
                    teil_sicht sicht;
                    teil_daten teil;
                    int teile = 0;
                    for (;;) {
                        bool a = lesen(schnell.get(), trenner, bedarf, &sicht);
                        bool b = teil_lesen(kopiert.get(), &teil);
                        ASSERT_EQ(a, b) << "part " << teile;
                        if (!a) break;
                        const char *texte[4] = {teil.teilename, teil.anzahl, teil.posnr,
                                                teil.attribute};
                        for (int k = 0; k < 4; ++k)
                            ASSERT_EQ(std::string(sicht.zeile[k],
                                                  static_cast<std::size_t>(sicht.laenge[k])),
                                      std::string(texte[k]))
                                << "part " << teile << ", line " << k;
                        std::vector<int> stellen(sicht.trenner_stellen,
                                                 sicht.trenner_stellen + sicht.trenner_anzahl);
                        ASSERT_EQ(stellen, trenner_im_text(teil.attribute, trenner, bedarf))
                            << "part " << teile;
                        // The reader tells whether the texts hold a byte above 0x7f.
                        ASSERT_EQ(sicht.hoch, !teil_ascii_pruefen(&sicht)) << "part " << teile;
                        ++teile;
                    }
                    // An unterminated line never starts a part.
                    EXPECT_EQ(teile, (zeilen + 3) / 4);
                }
            }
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
