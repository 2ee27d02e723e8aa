// SPDX-License-Identifier: MIT
// grosse_eingabe_test.cpp - a transfer file of several hundred megabytes
// goes through both commands with constant memory, and every part comes
// out.
//
// The suite GrosseEingabe writes its input to a scratch folder and removes
// it afterwards. Exclude it with `ctest -E GrosseEingabe` or skip it with
// STL_OHNE_GROSS=1; STL_GROSS_MB sets the input size (default 300).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "hilfen.h"

namespace {

using namespace hilfen;

// Size of the transfer file in MiB.
long eingabe_mib() {
    const char *wert = std::getenv("STL_GROSS_MB");
    long mib = wert != nullptr ? std::atol(wert) : 0;
    return mib > 0 ? mib : 300;
}

// A value of /proc/self/status in KiB (VmRSS, VmHWM), -1 when unknown.
long status_kib(const char *feld) {
    std::ifstream status("/proc/self/status");
    std::string zeile;
    std::size_t laenge = std::strlen(feld);
    while (std::getline(status, zeile))
        if (zeile.compare(0, laenge, feld) == 0 && zeile[laenge] == ':')
            return std::atol(zeile.c_str() + laenge + 1);
    return -1;
}

// Resets the peak resident size (VmHWM) to the current one.
bool spitze_zuruecksetzen() {
    std::FILE *datei = std::fopen("/proc/self/clear_refs", "w");
    if (datei == nullptr) return false;
    bool gut = std::fputs("5", datei) >= 0;
    return std::fclose(datei) == 0 && gut;
}

// The four transfer lines of part i (from 0): each part weighs 1.5 and has
// a quantity of 2.
int teil_text(char *puffer, std::size_t groesse, long i) {
    return std::snprintf(puffer, groesse, "Teil%07ld\n2\n%ld\n;St37;Welle %ld;1.5;%s\n", i, i + 1,
                         i,
                         "Auf Mass geschliffen, gehaertet und angelassen, Kanten gebrochen, "
                         "Oberflaeche nach Zeichnung, Pruefung nach Werksnorm, Lieferung "
                         "einzeln verpackt mit Pruefzeugnis 3.1 nach EN 10204");
}

// Writes parts until the file holds about mib MiB; returns the part count.
long uebergabe_schreiben(const std::string &pfad, long mib) {
    std::FILE *datei = std::fopen(pfad.c_str(), "wb");
    if (datei == nullptr) return -1;
    static char puffer[1 << 20];
    std::setvbuf(datei, puffer, _IOFBF, sizeof puffer);
    const long ziel = mib * 1024 * 1024;
    long geschrieben = 0, teile = 0;
    char teil[512];
    while (geschrieben < ziel) {
        int n = teil_text(teil, sizeof teil, teile++);
        std::fwrite(teil, 1, static_cast<std::size_t>(n), datei);
        geschrieben += n;
    }
    return std::fclose(datei) == 0 ? teile : -1;
}

class GrosseEingabe : public ::testing::Test {
  protected:
    void SetUp() override {
        if (std::getenv("STL_OHNE_GROSS") != nullptr) GTEST_SKIP() << "STL_OHNE_GROSS is set";
        if (status_kib("VmHWM") < 0 || !spitze_zuruecksetzen())
            GTEST_SKIP() << "no /proc/self/status or clear_refs to measure memory";
        teile = uebergabe_schreiben(o / "teile.ueb", eingabe_mib());
        ASSERT_GT(teile, 0);
        datei_schreiben(o / "teile.attr", "Material\nBenennung\nGewicht\n");
    }

    // Runs lauf and returns the growth of the peak resident size in KiB.
    template <typename L> long speicherzuwachs(const L &lauf, ergebnis &e) {
        long vorher = status_kib("VmRSS");
        EXPECT_TRUE(spitze_zuruecksetzen());
        e = lauf();
        return status_kib("VmHWM") - vorher;
    }

    ordner o;
    long teile = 0;
};

// Peak memory may grow by the stream buffers and little else.
constexpr long HOECHSTER_ZUWACHS_KIB = 8 * 1024;

TEST_F(GrosseEingabe, TheFileCommandStreamsEveryPart) {
    datei_aufruf lauf{
        o / "teile.ueb",
        datei_schreiben(o / "liste.vorlage",
                        "STUECKLISTE KOPF\nStueckliste\nSTUECKLISTE ZEILE\n"
                        "#1         |#2 |#3      |#4        \nSTUECKLISTE PLATZHALTER\n#1=#T,-1\n"
                        "#2=#A,1\n#3=#P,1\n#4=Benennung,-1\n"),
        o / "liste.txt", o / "teile.attr", ';'};
    ergebnis e;
    long zuwachs = speicherzuwachs(lauf, e);
    ASSERT_EQ(e.nummer, 0) << e.meldung;
    EXPECT_LT(zuwachs, HOECHSTER_ZUWACHS_KIB) << "peak memory grew by " << zuwachs << " KiB";
    std::printf("file command: %ld parts, peak memory grew by %ld KiB\n", teile, zuwachs);

    // Every part, in order, with its own values.
    std::FILE *ausgabe = std::fopen(lauf.ausgabe.c_str(), "rb");
    ASSERT_NE(ausgabe, nullptr);
    char zeile[256], erwartet[256];
    ASSERT_NE(std::fgets(zeile, sizeof zeile, ausgabe), nullptr);
    EXPECT_STREQ(zeile, "Stueckliste\n");
    long i = 0;
    for (; std::fgets(zeile, sizeof zeile, ausgabe) != nullptr; ++i) {
        std::string benennung = "Welle " + std::to_string(i);
        std::snprintf(erwartet, sizeof erwartet, "Teil%07ld|  2|%8ld|%-10.10s\n", i, i + 1,
                      benennung.c_str());
        if (std::strcmp(zeile, erwartet) != 0) {
            ADD_FAILURE() << "part " << i << ": " << zeile << " instead of " << erwartet;
            break;
        }
    }
    std::fclose(ausgabe);
    EXPECT_EQ(i, teile);
}

TEST_F(GrosseEingabe, TheFormCommandStreamsEveryPartAndSums) {
    // Sixty body lines per page; the running weight sum in each footer is
    // 3.0 (1.5 times quantity 2) per part so far.
    const long pro_seite = 60;
    formular_aufruf lauf{o / "teile.ueb",
                         datei_schreiben(o / "formular.var", "Projekt=Halle 3\n"),
                         datei_schreiben(o / "formular.vorlage",
                                         "STUECKLISTE ANZAHL/SEITE\n60\nSTUECKLISTE VARIABLEN\n"
                                         "$1=SEITE,Seite,1,%.0f\n$2=SUMME,Gewicht,Anzahl,1,%.1f\n"
                                         "STUECKLISTE KOPF\nSeite $1\nSTUECKLISTE ZEILE\n"
                                         "#1         |#2 |#3      |#4        \n"
                                         "STUECKLISTE PLATZHALTER\n#1=#T,-1\n#2=#A,1\n#3=#P,1\n"
                                         "#4=Benennung,-1\nSTUECKLISTE ENDE\nSumme $2\n"),
                         o / "formular.txt",
                         o / "teile.attr",
                         ';',
                         static_cast<int>(teile),
                         0};
    ergebnis e;
    long zuwachs = speicherzuwachs(lauf, e);
    ASSERT_EQ(e.nummer, 0) << e.meldung;
    EXPECT_LT(zuwachs, HOECHSTER_ZUWACHS_KIB) << "peak memory grew by " << zuwachs << " KiB";
    std::printf("form command: %ld parts, peak memory grew by %ld KiB\n", teile, zuwachs);

    std::FILE *ausgabe = std::fopen(lauf.ausgabe.c_str(), "rb");
    ASSERT_NE(ausgabe, nullptr);
    char zeile[256], erwartet[256];
    long i = 0, seite = 0;
    bool gut = true;
    auto naechste = [&](const char *soll) {
        if (!gut) return;
        if (std::fgets(zeile, sizeof zeile, ausgabe) == nullptr || std::strcmp(zeile, soll) != 0) {
            ADD_FAILURE() << "page " << seite << ", part " << i << ": '" << zeile
                          << "' instead of '" << soll << "'";
            gut = false;
        }
    };
    while (gut && i < teile) {
        if (seite > 0) naechste("\f\n");
        ++seite;
        // A one-digit page number leaves one space of the reference's two
        // columns; a longer one covers the end of the line.
        std::snprintf(erwartet, sizeof erwartet, seite < 10 ? "Seite %ld \n" : "Seite %ld\n",
                      seite);
        naechste(erwartet);
        long auf_seite = 0;
        for (; auf_seite < pro_seite && i < teile; ++auf_seite, ++i) {
            std::string benennung = "Welle " + std::to_string(i);
            std::snprintf(erwartet, sizeof erwartet, "Teil%07ld|  2|%8ld|%-10.10s\n", i, i + 1,
                          benennung.c_str());
            naechste(erwartet);
        }
        for (; auf_seite < pro_seite; ++auf_seite)
            naechste("\n");
        std::snprintf(erwartet, sizeof erwartet, "Summe %.1f\n", 3.0 * static_cast<double>(i));
        naechste(erwartet);
    }
    EXPECT_EQ(std::fgets(zeile, sizeof zeile, ausgabe), nullptr) << "more output behind the form";
    std::fclose(ausgabe);
    EXPECT_EQ(i, teile);
}

} // namespace
