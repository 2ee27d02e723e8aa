// SPDX-License-Identifier: MIT
// abbruch_test.cpp - a run that its caller asks to stop: endless inputs, a
// huge page and a wait for input end within a fraction of a second with
// the error number of a stop, never an open or read error, and the flag
// says that the run stopped.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <csignal>
#include <future>
#include <pthread.h>
#include <string>
#include <sys/stat.h>
#include <thread>

#include "datei/stueckliste.h"
#include "formular/formular.h"
#include "hilfen.h"
#include "basis/abbruch.h"
#include "lauf/meldungen.h"

namespace {

using hilfen::datei_schreiben;
using hilfen::ordner;

const std::string BEISPIELE = std::string(STL_BEISPIELE) + "/";
const std::string ABBRUCH_MELDUNG = "Abbruch durch den Benutzer";

struct ergebnis {
    int nummer;
    std::string meldung;
};

// The files of one run; an empty name stands for the example's file.
struct dateien {
    std::string uebergabe = BEISPIELE + "getriebe.ueb";
    std::string variablen = BEISPIELE + "getriebe.var";
    std::string vorlage;
    std::string ausgabe = "/dev/null";
    std::string attribute = BEISPIELE + "getriebe.attr";
};

ergebnis datei_lauf(const dateien &d, std::atomic<int> *abbruch) {
    lauf_zusatz zusatz{};
    zusatz.abbruch = abbruch;
    char meldung[MELDUNG_GROESSE];
    std::string vorlage = d.vorlage.empty() ? BEISPIELE + "stueckliste.vorlage" : d.vorlage;
    int nummer = stueckliste_erzeugen_mit(d.uebergabe.c_str(), vorlage.c_str(), d.ausgabe.c_str(),
                                          d.attribute.c_str(), ';', meldung, &zusatz);
    return {nummer, meldung};
}

ergebnis formular_lauf(const dateien &d, std::atomic<int> *abbruch) {
    lauf_zusatz zusatz{};
    zusatz.abbruch = abbruch;
    char meldung[MELDUNG_GROESSE];
    std::string vorlage = d.vorlage.empty() ? BEISPIELE + "formular.vorlage" : d.vorlage;
    int nummer = formular_erzeugen_mit(d.uebergabe.c_str(), d.variablen.c_str(), vorlage.c_str(),
                                       d.ausgabe.c_str(), d.attribute.c_str(), ';', 1000000000, 0,
                                       meldung, &zusatz);
    return {nummer, meldung};
}

// Runs lauf in a thread of its own, asks it to stop after nach and checks
// that it ends soon as a stopped run.
void stoppen_pruefen(const std::function<ergebnis(std::atomic<int> *)> &lauf,
                     std::chrono::milliseconds nach) {
    std::atomic<int> abbruch{LAUF_WEITER};
    auto fertig = std::async(std::launch::async, [&] { return lauf(&abbruch); });
    EXPECT_EQ(fertig.wait_for(nach), std::future_status::timeout)
        << "the run ended before it was asked to stop";
    auto bitte = std::chrono::steady_clock::now();
    abbruch = LAUF_ABBRECHEN;
    ASSERT_EQ(fertig.wait_for(std::chrono::seconds(2)), std::future_status::ready)
        << "the run did not stop";
    ergebnis e = fertig.get();
    auto dauer = std::chrono::steady_clock::now() - bitte;
    EXPECT_LT(dauer, std::chrono::milliseconds(500));
    EXPECT_EQ(e.nummer, FEHLER_ABBRUCH);
    EXPECT_EQ(e.meldung, ABBRUCH_MELDUNG);
    EXPECT_EQ(abbruch.load(), LAUF_ABGEBROCHEN);
}

TEST(Abbruch, EndlessInputsAndAHugePageStopWhenAsked) {
    ordner o;
    // A form of 2^31 - 1 lines per page: its fill lines never end.
    const std::string riesig = o / "riesig.vorlage";
    datei_schreiben(riesig, "STUECKLISTE ANZAHL/SEITE\n2147483647\nSTUECKLISTE VARIABLEN\n"
                            "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1\nSTUECKLISTE PLATZHALTER\n"
                            "#1=#T,1\nSTUECKLISTE ENDE\n");
    struct fall {
        const char *name;
        bool formular;
        dateien d;
        int nach_ms = 100; // when the stop is asked for
    };
    std::vector<fall> faelle;
    for (bool formular : {false, true}) {
        fall transfer{"a transfer file of zeros", formular, {}};
        transfer.d.uebergabe = "/dev/zero";
        fall vorlage{"a template of zeros", formular, {}};
        vorlage.d.vorlage = "/dev/zero";
        fall attribute{"an attribute file of zeros", formular, {}};
        attribute.d.attribute = "/dev/zero";
        faelle.insert(faelle.end(), {transfer, vorlage, attribute});
    }
    fall variablen{"a variables file of zeros", true, {}};
    variablen.d.variablen = "/dev/zero";
    // Its 2 GB of line feeds would take seconds: stopped early, the output
    // stays small.
    fall seite{"a page of 2^31 - 1 lines", true, {}, 20};
    seite.d.vorlage = riesig;
    seite.d.ausgabe = o / "seite.txt";
    faelle.insert(faelle.end(), {variablen, seite});
    for (const fall &f : faelle) {
        SCOPED_TRACE(std::string(f.formular ? "form: " : "parts list: ") + f.name);
        stoppen_pruefen(
            [&](std::atomic<int> *abbruch) {
                return f.formular ? formular_lauf(f.d, abbruch) : datei_lauf(f.d, abbruch);
            },
            std::chrono::milliseconds(f.nach_ms));
        if (f.d.ausgabe != "/dev/null") {
            struct stat info {};
            ASSERT_EQ(stat(f.d.ausgabe.c_str(), &info), 0);
            EXPECT_LT(info.st_size, 256L << 20) << "the fill lines went on after the stop";
        }
    }
}

// The wake-up of the host: a signal whose handler does nothing, without
// SA_RESTART, ends the thread's wait.
void nichts(int) {}

TEST(Abbruch, AWaitForInputThatTheStopEndsIsNoOpenError) {
    struct sigaction aktion = {}, vorher = {};
    aktion.sa_handler = nichts;
    sigemptyset(&aktion.sa_mask);
    ASSERT_EQ(sigaction(SIGURG, &aktion, &vorher), 0);
    ordner o;
    const std::string fifo = o / "vorlage.fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    for (bool formular : {false, true}) {
        SCOPED_TRACE(formular ? "form" : "parts list");
        dateien d;
        d.vorlage = fifo; // opening it waits for a writer that never comes
        std::atomic<int> abbruch{LAUF_WEITER};
        std::promise<pthread_t> faden;
        auto fertig = std::async(std::launch::async, [&] {
            faden.set_value(pthread_self());
            return formular ? formular_lauf(d, &abbruch) : datei_lauf(d, &abbruch);
        });
        pthread_t wer = faden.get_future().get();
        EXPECT_EQ(fertig.wait_for(std::chrono::milliseconds(100)), std::future_status::timeout);
        abbruch = LAUF_ABBRECHEN;
        // The signal may come before the wait begins: it is sent until the
        // run has ended.
        while (fertig.wait_for(std::chrono::milliseconds(20)) != std::future_status::ready)
            pthread_kill(wer, SIGURG);
        ergebnis e = fertig.get();
        EXPECT_EQ(e.nummer, FEHLER_ABBRUCH) << e.meldung;
        EXPECT_EQ(e.meldung, ABBRUCH_MELDUNG);
    }
    sigaction(SIGURG, &vorher, nullptr);
}

TEST(Abbruch, WithoutARequestARunGoesOnAndARequestBeforeItStopsIt) {
    dateien d;
    std::atomic<int> abbruch{LAUF_WEITER};
    EXPECT_EQ(datei_lauf(d, &abbruch).nummer, 0);
    EXPECT_EQ(formular_lauf(d, &abbruch).nummer, 0);
    EXPECT_EQ(abbruch.load(), LAUF_WEITER);
    abbruch = LAUF_ABBRECHEN;
    ergebnis e = datei_lauf(d, &abbruch);
    EXPECT_EQ(e.nummer, FEHLER_ABBRUCH);
    EXPECT_EQ(e.meldung, ABBRUCH_MELDUNG);
}

#ifdef STL_BEFEHL
// The stl program stops its run on SIGINT (Ctrl-C) or SIGTERM: exit status
// 128 + the signal, the message of a stop, and no output left behind.
// The program waits for its template (before the output is made) or for
// the rest of its transfer file (the output's writer thread running).
TEST(Abbruch, TheProgramStopsOnCtrlCAndLeavesNoOutput) {
    for (bool vorlage_wartet : {true, false})
        for (const char *signal : {"INT", "TERM"}) {
            SCOPED_TRACE(signal);
            SCOPED_TRACE(vorlage_wartet ? "waiting for the template" : "waiting for the transfer");
            ordner o;
            const std::string fifo = o / "vorlage.fifo";
            ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
            // A writer that sends half a part and keeps the FIFO open.
            const std::string halb = "(printf 'Welle\\n2\\n'; sleep 3) >vorlage.fifo & s=$!; ";
            // (--quiet: the notes of the part the stop cut short are left out.)
            const std::string argumente =
                vorlage_wartet
                    ? hilfen::wort(BEISPIELE + "getriebe.ueb") + " vorlage.fifo"
                    : "--quiet vorlage.fifo " + hilfen::wort(BEISPIELE + "stueckliste.vorlage");
            const std::string befehl =
                // A background job of a shell starts with SIGINT ignored; the
                // program keeps an ignored signal ignored, so it gets SIGINT back.
                "cd " + hilfen::wort(o.pfad) + " && { " + (vorlage_wartet ? "" : halb) +
                "LC_ALL=C.UTF-8 env --default-signal=INT " + hilfen::wort(STL_BEFEHL) + " datei " +
                argumente + " liste.txt " + hilfen::wort(BEISPIELE + "getriebe.attr") +
                " ';' 2>err & p=$!; sleep 0.3; kill -" + signal +
                " $p; wait $p; echo $? >status; " + (vorlage_wartet ? "" : "kill $s; ") + "}";
            ASSERT_EQ(std::system(befehl.c_str()), 0);
            std::string status = hilfen::datei_lesen(o / "status");
            EXPECT_EQ(status, std::string(signal) == "INT" ? "130\n" : "143\n");
            EXPECT_EQ(hilfen::datei_lesen(o / "err"), "stl: -11: " + ABBRUCH_MELDUNG + "\n");
            EXPECT_FALSE(hilfen::gibt_es(o / "liste.txt"));
            // Nothing but the folder's own files: no output written beside.
            int dateien = 0;
            for (const auto &e : std::filesystem::directory_iterator(o.pfad)) {
                (void)e;
                ++dateien;
            }
            EXPECT_EQ(dateien, 3); // vorlage.fifo, err, status
        }
}
// A stop while the program waits on standard input in the middle of a part
// ends the reading as the end of the file would; no note may say that the
// file ended there (inside part 2, or with a name line of part 3 without a
// line end).
TEST(Abbruch, AStopWhileWaitingOnStandardInputIsNoEndOfTheFileInTheNotes) {
    const std::string DATEN = BEISPIELE + "getriebe.";
    const struct {
        const char *befehl;
        std::string argumente;
    } faelle[] = {
        {"datei", "- " + hilfen::wort(BEISPIELE + "stueckliste.vorlage") + " liste.txt " +
                      hilfen::wort(DATEN + "attr") + " ';'"},
        {"formular", "- " + hilfen::wort(DATEN + "var") + " " +
                         hilfen::wort(BEISPIELE + "formular.vorlage") + " liste.txt " +
                         hilfen::wort(DATEN + "attr") + " ';' 100 0"},
        {"csv", "- " + hilfen::wort(DATEN + "attr") + " ';' liste.txt"},
        // Standard input kept in a temporary file to count its parts.
        {"formular", "- " + hilfen::wort(DATEN + "var") + " " +
                         hilfen::wort(BEISPIELE + "formular.vorlage") + " liste.txt " +
                         hilfen::wort(DATEN + "attr") + " ';' alle 0"},
    };
    for (const char *vorrat : {"Welle\n1\n1\n;Welle\nDeckel\n2\n", "Welle\n1\n1\n;Welle\nDeck"}) {
        for (const auto &f : faelle) {
            SCOPED_TRACE(std::string(f.befehl) + ", " + vorrat);
            ordner o;
            ASSERT_EQ(mkfifo((o / "ein").c_str(), 0600), 0);
            datei_schreiben(o / "vorrat", vorrat);
            const std::string befehl =
                "cd " + hilfen::wort(o.pfad) + " && { LC_ALL=C.UTF-8 env --default-signal=INT " +
                hilfen::wort(STL_BEFEHL) + " " + f.befehl + " " + f.argumente +
                " <ein 2>err & p=$!; exec 3>ein; cat vorrat >&3; sleep 0.3; kill -INT $p; "
                "wait $p; echo $? >status; exec 3>&-; }";
            ASSERT_EQ(std::system(befehl.c_str()), 0);
            EXPECT_EQ(hilfen::datei_lesen(o / "status"), "130\n");
            EXPECT_EQ(hilfen::datei_lesen(o / "err"), "stl: -11: " + ABBRUCH_MELDUNG + "\n");
            EXPECT_FALSE(hilfen::gibt_es(o / "liste.txt"));
        }
    }
}
#endif

} // namespace
