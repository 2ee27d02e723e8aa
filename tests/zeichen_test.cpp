// SPDX-License-Identifier: MIT
// zeichen_test.cpp - Roman-8 decoding of the library's texts for display.
#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <cwchar>
#include <string>

#include "umschrift.h"
#include "str/zeichen.h"
#include "lauf/meldungen.h"

namespace {

// Switches LC_ALL (or LC_CTYPE) to a locale for one scope and back.
struct locale_wechsel {
    std::string alt;
    bool ok;
    explicit locale_wechsel(const char *name) : alt(std::setlocale(LC_ALL, nullptr)) {
        ok = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~locale_wechsel() { std::setlocale(LC_ALL, alt.c_str()); }
};

TEST(Zeichen, DecodesEveryRoman8Character) {
    struct fall {
        unsigned char byte;
        wchar_t zeichen;
    } faelle[] = {
        {0x00, 0x0000}, {'A', L'A'},    {0x7F, 0x007F}, {0x80, 0x0080}, {0x9F, 0x009F},
        {0xA0, 0x00A0}, {0xA1, 0x00C0}, {0xA9, 0x02CB}, {0xAF, 0x20A4}, {0xBE, 0x0192},
        {0xC0, 0x00E2}, {0xCC, 0x00E4}, {0xCE, 0x00F6}, {0xCF, 0x00FC}, {0xD8, 0x00C4},
        {0xDA, 0x00D6}, {0xDB, 0x00DC}, {0xDE, 0x00DF}, {0xEB, 0x0160}, {0xEE, 0x0178},
        {0xF6, 0x2014}, {0xFC, 0x25A0}, {0xFE, 0x00B1}, {0xFF, 0xFFFD},
    };
    for (const auto &f : faelle)
        EXPECT_EQ(roman8_zeichen(f.byte), f.zeichen) << std::hex << int(f.byte);
    // The upper half maps to 96 distinct characters.
    std::wstring alle;
    for (int b = 0xA0; b <= 0xFF; ++b)
        alle += roman8_zeichen(static_cast<unsigned char>(b));
    for (std::size_t i = 0; i < alle.size(); ++i)
        EXPECT_EQ(alle.find(alle[i]), i) << std::hex << (0xA0 + i);
}

const char MELDUNG[] = "Kann Datei /tmp/\xC3\xA4.txt nicht zum Lesen er\xCE"
                       "ffnen";

std::wstring dekodiert(const char *text, std::size_t groesse = 256) {
    wchar_t ziel[256];
    std::size_t n = text_zu_wide(text, ziel, groesse);
    EXPECT_EQ(n, std::wcslen(ziel));
    return ziel;
}

TEST(Zeichen, UnderUtf8ValidCharactersStayAndOthersAreRoman8) {
    locale_wechsel l("C.UTF-8");
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(dekodiert(MELDUNG), L"Kann Datei /tmp/\u00E4.txt nicht zum Lesen er\u00F6ffnen");
    struct fall {
        const char *text;
        const wchar_t *zeichen;
    } faelle[] = {
        {"", L""},
        {"Zu wenig Speicherplatz verf\xCFgbar", L"Zu wenig Speicherplatz verf\u00FCgbar"},
        {"\xE2\x82\xAC", L"\u20AC"},         // a three-byte character
        {"\xE2\x82", L"\u00E3\x82"},         // incomplete at the end
        {"\xE2\x82x", L"\u00E3\x82x"},       // broken off inside
        {"\xC3\xA4\xCE", L"\u00E4\u00F6"},   // valid, then a stray byte
        {"\xF0\x9F\x94\xA9", L"\U0001F529"}, // four bytes
    };
    for (const auto &f : faelle)
        EXPECT_EQ(dekodiert(f.text), f.zeichen) << f.text;
}

// In glibc's "C" locale mbrtowc rejects every byte from 0x80 on (EILSEQ),
// so all such bytes are read as Roman-8, the UTF-8 path's bytes as well.
TEST(Zeichen, UnderTheCLocaleEveryHighByteIsRoman8) {
    locale_wechsel l("C");
    ASSERT_TRUE(l.ok);
    EXPECT_EQ(dekodiert(MELDUNG),
              L"Kann Datei /tmp/\u00FB\u00CA.txt nicht zum Lesen er\u00F6ffnen");
}

TEST(Zeichen, TheWideOutputIsBounded) {
    locale_wechsel l("C.UTF-8");
    wchar_t ziel[5] = {L'x', L'x', L'x', L'x', L'Z'};
    EXPECT_EQ(text_zu_wide("abcdef", ziel, 4), 3u);
    EXPECT_EQ(std::wstring(ziel), L"abc");
    EXPECT_EQ(ziel[4], L'Z');
    EXPECT_EQ(text_zu_wide("\xC3\xA4\xCE", ziel, 2), 1u);
    EXPECT_EQ(std::wstring(ziel), L"\u00E4");
    EXPECT_EQ(text_zu_wide("abc", ziel, 1), 0u);
    EXPECT_EQ(ziel[0], L'\0');
    ziel[0] = L'Q';
    EXPECT_EQ(text_zu_wide("abc", ziel, 0), 0u);
    EXPECT_EQ(ziel[0], L'Q');
}

// A file name's bytes: the locale's where it holds the name, UTF-8 where
// it does not; never the empty path. Decoding gives the name back.
TEST(Dateiname, LocaleBytesOrUtf8AndBack) {
    struct fall {
        const char *gebiet;
        const wchar_t *name;
        const char *bytes;
    } faelle[] = {
        {"C.UTF-8", L"d\u00F6se.ueb", "d\xC3\xB6se.ueb"},
        {"C", L"d\u00F6se.ueb", "d\xC3\xB6se.ueb"},
        {"C", L"plain.ueb", "plain.ueb"},
        {"C", L"\u20AC", "\xE2\x82\xAC"},
    };
    for (const auto &f : faelle) {
        locale_wechsel l(f.gebiet);
        ASSERT_TRUE(l.ok) << f.gebiet;
        char bytes[64];
        EXPECT_EQ(dateiname_kodieren(f.name, std::wcslen(f.name), bytes, sizeof bytes, false),
                  kodierung::ganz);
        EXPECT_STREQ(bytes, f.bytes) << f.gebiet;
        wchar_t zurueck[64];
        dateiname_dekodieren(bytes, std::strlen(bytes), zurueck, 64);
        EXPECT_EQ(std::wstring(zurueck), f.name) << f.gebiet;
    }
    locale_wechsel l("C");
    char klein[4];
    // Too long: refused (empty), or cut at a whole character.
    EXPECT_EQ(dateiname_kodieren(L"\u00F6\u00F6", 2, klein, sizeof klein, false),
              kodierung::zu_lang);
    EXPECT_STREQ(klein, "");
    EXPECT_EQ(dateiname_kodieren(L"\u00F6\u00F6", 2, klein, sizeof klein, true),
              kodierung::zu_lang);
    EXPECT_STREQ(klein, "\xC3\xB6");
}

// A message's words are Roman-8 and its path a file name, in every form of
// message: a path, a syntax error's line, a cut message, none at all.
TEST(MeldungDekodieren, WordsAsRoman8AndThePathAsAFileName) {
    locale_wechsel l("C");
    struct fall {
        const char *meldung;
        const wchar_t *text;
    } faelle[] = {
        {"Kann Datei /t/St\xC3\xBC"
         "ck nicht zum Lesen er\xCE"
         "ffnen",
         L"Kann Datei /t/St\u00FCck nicht zum Lesen er\u00F6ffnen"},
        // Its words begin as the reading message's do: the path is still
        // only the path.
        {"Kann Datei /t/St\xC3\xBC"
         "ck nicht zum Schreiben er\xCE"
         "ffnen",
         L"Kann Datei /t/St\u00FCck nicht zum Schreiben er\u00F6ffnen"},
        {"Syntaxfehler in Zeile 12 in /t/\xC3\xA4.txt",
         L"Syntaxfehler in Zeile 12 in /t/\u00E4.txt"},
        {"Kann Datei /t/\xC3\xA4 nicht zum Les", L"Kann Datei /t/\u00E4 nicht zum Les"},
        {"Zu wenig Speicherplatz verf\xCF"
         "gbar",
         L"Zu wenig Speicherplatz verf\u00FCgbar"},
        {"", L""},
    };
    for (const auto &f : faelle) {
        wchar_t ziel[256];
        meldung_dekodieren(f.meldung, ziel, 256);
        EXPECT_EQ(std::wstring(ziel), f.text) << f.meldung;
    }
    // Every message the library makes comes back whole.
    char meldung[MELDUNG_GROESSE];
    for (int nummer : {-1, -2, -3, -4, -5, -6, -7, -8, -9, -10, -112}) {
        meldung_setzen(meldung, nummer, "/t/x");
        wchar_t ziel[256];
        meldung_dekodieren(meldung, ziel, 256);
        std::wstring text(ziel);
        if (nummer != -8) {
            EXPECT_NE(text.find(L"/t/x"), std::wstring::npos) << nummer;
        }
        EXPECT_EQ(text.find(L'\u00CE'), std::wstring::npos) << nummer;
    }
}

// Display: the locale's bytes, transliterated where the locale lacks a
// letter, bounded.
TEST(AnzeigeKodieren, TransliteratesWhereTheLocaleLacksALetter) {
    char aus[64];
    {
        locale_wechsel l("C");
        anzeige_kodieren(L"er\u00F6ffnen \u00C4\u00DF \u20AC", aus, sizeof aus);
        EXPECT_STREQ(aus, "eroeffnen Aess EUR");
        EXPECT_EQ(anzeige_kodieren(L"\u00F6\u00F6\u00F6", aus, 6), 4u); // whole letters only
        EXPECT_STREQ(aus, "oeoe");
    }
    locale_wechsel l("C.UTF-8");
    anzeige_kodieren(L"er\u00F6ffnen", aus, sizeof aus);
    EXPECT_STREQ(aus, "er\xC3\xB6"
                      "ffnen");
}

} // namespace
