// fehler_hilfen.h - helpers of the fault tests: a scratch folder per test,
// whole-file reads and writes, and one call of either command with its
// error number and message.
#ifndef STL_TESTS_FEHLER_HILFEN_H
#define STL_TESTS_FEHLER_HILFEN_H

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include <csignal>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "formular/formular.h"
#include "dml/speicher.h"
#include "datei/stueckliste.h"

namespace fehler_test {

// The message of -8, in Roman-8 bytes.
inline const std::string SPEICHER_MELDUNG = "Zu wenig Speicherplatz verf\xCF"
                                            "gbar";

// The messages of the open errors, with "%s" for the path.
inline const std::string LESEN_MELDUNG = "Kann Datei %s nicht zum Lesen er\xCE"
                                         "ffnen";
inline const std::string SCHREIBEN_MELDUNG = "Kann Datei %s nicht zum Schreiben er\xCE"
                                             "ffnen";

// The message pattern with its "%s" filled.
inline std::string gefuellt(const std::string &muster, const std::string &pfad) {
    std::string text = muster;
    return text.replace(text.find("%s"), 2, pfad);
}

// n copies of c.
inline std::string viele(std::size_t n, char c) {
    return std::string(n, c);
}

// text with every line feed turned into a carriage return.
inline std::string nur_cr(std::string text) {
    for (char &c : text)
        if (c == '\n') c = '\r';
    return text;
}

// A fixture of tests/daten/fehler.
inline std::string fixture(const char *name) {
    return std::string(STL_TESTDATEN) + "/fehler/" + name;
}

// A new empty folder under /tmp, removed with everything in it.
struct ordner {
    std::string pfad;
    ordner() {
        std::string muster = "/tmp/stl-fehler-XXXXXX";
        const char *p = mkdtemp(muster.data());
        pfad = p != nullptr ? p : "/tmp";
    }
    ~ordner() {
        std::error_code fehler;
        if (pfad != "/tmp") std::filesystem::remove_all(pfad, fehler);
    }
    ordner(const ordner &) = delete;
    ordner &operator=(const ordner &) = delete;
    std::string operator/(std::string_view name) const { return pfad + "/" + std::string(name); }
};

// The whole file at pfad ("" when it cannot be read).
inline std::string lesen(const std::string &pfad) {
    std::string text;
    std::FILE *datei = std::fopen(pfad.c_str(), "rb");
    if (datei == nullptr) return text;
    char puffer[65536];
    std::size_t n;
    while ((n = std::fread(puffer, 1, sizeof puffer, datei)) > 0)
        text.append(puffer, n);
    std::fclose(datei);
    return text;
}

// Writes text as the whole file at pfad; returns pfad.
inline std::string schreiben(const std::string &pfad, std::string_view text) {
    std::FILE *datei = std::fopen(pfad.c_str(), "wb");
    if (datei != nullptr) {
        std::fwrite(text.data(), 1, text.size(), datei);
        std::fclose(datei);
    }
    return pfad;
}

// Error number and message of one command call.
struct ergebnis {
    int nummer;
    std::string meldung;
};

// The paths of one file-command call.
struct datei_lauf {
    std::string uebergabe, vorlage, ausgabe, attribute;
    char trenner = ';';
    ergebnis operator()() const {
        char meldung[1024];
        int nummer = stueckliste_erzeugen(uebergabe.c_str(), vorlage.c_str(), ausgabe.c_str(),
                                          attribute.c_str(), trenner, meldung);
        return {nummer, meldung};
    }
};

// The paths and values of one form-command call.
struct formular_lauf {
    std::string uebergabe, variablen, vorlage, ausgabe, attribute;
    char trenner = ';';
    int teile = 0;
    int unterdruecken = 0;
    ergebnis operator()() const {
        char meldung[1024];
        int nummer = formular_erzeugen(uebergabe.c_str(), variablen.c_str(), vorlage.c_str(),
                                       ausgabe.c_str(), attribute.c_str(), trenner, teile,
                                       unterdruecken, meldung);
        return {nummer, meldung};
    }
};

// Runs lauf in a child process in which no file may grow beyond grenze
// bytes (writes past it fail with EFBIG); returns the error number of the
// run, or 1 when the child did not end normally.
inline int mit_dateigrenze(rlim_t grenze, const std::function<ergebnis()> &lauf) {
    std::fflush(nullptr);
    pid_t kind = fork();
    if (kind == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit r{grenze, grenze};
        if (setrlimit(RLIMIT_FSIZE, &r) != 0) _exit(1);
        _exit(-lauf().nummer & 0xff);
    }
    int status = 0;
    if (kind < 0 || waitpid(kind, &status, 0) != kind || !WIFEXITED(status)) return 1;
    return -WEXITSTATUS(status);
}

// What the allocation failures of one command did.
struct speicher_bilanz {
    long versucht;       // failure points tried
    long speicherfehler; // runs that ended in -8
    long umgangen;       // runs that worked around the failure
};

// Runs lauf, which writes ausgabe, with its k-th allocation failing (with
// dauerhaft every one from the k-th on), for k = 1, 2, ... until a run
// needs fewer than k allocations. Each run must end in -8 with its message
// and leave nach_fehler in ausgabe, or succeed with the output of a run
// without failure.
inline speicher_bilanz jede_allokation(const std::function<ergebnis()> &lauf,
                                       const std::string &ausgabe, bool dauerhaft,
                                       const std::string &nach_fehler) {
    speicher_bilanz bilanz{};
    speicher_fehler_setzen(LONG_MAX, false);
    ergebnis frei = lauf();
    long allokationen = speicher_zaehler();
    speicher_fehler_setzen(0, false);
    EXPECT_EQ(frei.nummer, 0) << frei.meldung;
    const std::string voll = lesen(ausgabe);
    EXPECT_FALSE(voll.empty());

    for (long k = 1; k <= allokationen + 1; ++k) {
        speicher_fehler_setzen(k, dauerhaft);
        ergebnis e = lauf();
        bool ausgeloest = speicher_fehler_ausgeloest();
        bool verzichtbar = speicher_verzichtbar_ausgeloest();
        speicher_fehler_setzen(0, false);
        std::string text = lesen(ausgabe);
        if (!ausgeloest) {
            EXPECT_EQ(k, allokationen + 1) << "a run made fewer allocations than without failure";
            EXPECT_EQ(e.nummer, 0) << e.meldung;
            EXPECT_EQ(text, voll);
            break;
        }
        ++bilanz.versucht;
        if (e.nummer == -8) {
            ++bilanz.speicherfehler;
            EXPECT_EQ(e.meldung, SPEICHER_MELDUNG) << "k = " << k;
            EXPECT_EQ(text, nach_fehler) << "k = " << k;
        } else {
            ++bilanz.umgangen;
            EXPECT_TRUE(verzichtbar) << "k = " << k
                                     << ": a failure that is not declared "
                                        "tolerated was absorbed";
            EXPECT_EQ(e.nummer, 0) << "k = " << k << ": " << e.meldung;
            EXPECT_EQ(text, voll) << "k = " << k << ": success after a failure must be complete";
        }
    }
    EXPECT_EQ(bilanz.versucht, allokationen);
    return bilanz;
}

} // namespace fehler_test

#endif
