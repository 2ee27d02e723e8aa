// SPDX-License-Identifier: MIT
// lauf_test.cpp - runs of both commands in several threads at once: each
// run keeps its state in its own run record, so every output equals the
// output of the same run alone.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "datei/stueckliste.h"
#include "formular/formular.h"
#include "hilfen.h"
#include "lauf/meldungen.h"

namespace {

using hilfen::datei_lesen;
using hilfen::datei_schreiben;

const std::string BEISPIELE = std::string(STL_BEISPIELE) + "/";

// The example gear unit's parts, repeated so that the transfer file fills
// several of the input stream's buffers.
std::string viele_teile(int mal) {
    std::string teile = datei_lesen(BEISPIELE + "getriebe.ueb");
    std::string text;
    for (int i = 0; i < mal; ++i)
        text += teile;
    return text;
}

// One run of either command on the example files, into ausgabe.
struct auftrag {
    bool formular;
    std::string uebergabe;
    int nummer = 0;
    char err_msg[MELDUNG_GROESSE] = {};

    void laufen(const std::string &ausgabe) {
        if (formular)
            nummer =
                formular_erzeugen(uebergabe.c_str(), (BEISPIELE + "getriebe.var").c_str(),
                                  (BEISPIELE + "formular.vorlage").c_str(), ausgabe.c_str(),
                                  (BEISPIELE + "getriebe.attr").c_str(), ';', 1000000, 1, err_msg);
        else
            nummer = stueckliste_erzeugen(
                uebergabe.c_str(), (BEISPIELE + "stueckliste.vorlage").c_str(), ausgabe.c_str(),
                (BEISPIELE + "getriebe.attr").c_str(), ';', err_msg);
    }
};

TEST(Lauf, ThreadsRunningBothCommandsAtOnceWriteWhatASingleRunWrites) {
    const hilfen::ordner o;
    const std::string klein = BEISPIELE + "getriebe.ueb";
    const std::string gross = o / "gross.ueb";
    datei_schreiben(gross, viele_teile(400)); // about 400 KB
    const std::vector<auftrag> auftraege = {
        {false, klein}, {true, klein}, {false, gross}, {true, gross}};

    // Each kind of run alone first.
    std::vector<std::string> erwartet;
    for (std::size_t i = 0; i < auftraege.size(); ++i) {
        auftrag a = auftraege[i];
        std::string aus = o / ("allein" + std::to_string(i));
        a.laufen(aus);
        ASSERT_EQ(a.nummer, 0) << a.err_msg;
        erwartet.push_back(datei_lesen(aus));
        ASSERT_FALSE(erwartet.back().empty());
    }

    constexpr int FAEDEN = 6;
    constexpr int RUNDEN = 8;
    std::vector<std::string> fehler(FAEDEN);
    std::vector<std::thread> faeden;
    for (int f = 0; f < FAEDEN; ++f)
        faeden.emplace_back([&, f] {
            for (int r = 0; r < RUNDEN; ++r) {
                std::size_t art = static_cast<std::size_t>(f + r) % auftraege.size();
                auftrag a = auftraege[art];
                std::string aus = o / ("faden" + std::to_string(f));
                a.laufen(aus);
                if (a.nummer != 0 || datei_lesen(aus) != erwartet[art])
                    fehler[static_cast<std::size_t>(f)] +=
                        "round " + std::to_string(r) + ", run " + std::to_string(art) +
                        ": result " + std::to_string(a.nummer) + " " + a.err_msg + "\n";
            }
        });
    for (std::thread &t : faeden)
        t.join();
    for (int f = 0; f < FAEDEN; ++f)
        EXPECT_EQ(fehler[static_cast<std::size_t>(f)], "") << "thread " << f;
}

} // namespace
