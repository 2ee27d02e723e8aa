// SPDX-License-Identifier: MIT
// hilfen.h - the helpers every test file shares: anonymous temporary
// streams, a scratch folder per test, whole-file reads and writes, the
// messages of the error numbers, one call of either command by path, the
// every-allocation-failure loop, a file size limit, and a run of the stl
// program.
#ifndef STL_TESTS_HILFEN_H
#define STL_TESTS_HILFEN_H

#include <gtest/gtest.h>

#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "datei/stueckliste.h"
#include "stuetze/speicher_fehler.h"
#include "formular/formular.h"
#include "basis/zeilen.h"

namespace hilfen {

// The lines of a line store, as texts.
inline std::vector<std::string> zeilen_von(const zeilen_speicher &zeilen) {
    std::vector<std::string> alle;
    for (int j = 0; j < zeilen.anzahl; ++j)
        alle.emplace_back(zeile_text(&zeilen, j),
                          static_cast<std::size_t>(zeile_laenge(&zeilen, j)));
    return alle;
}

// --- streams and files ----------------------------------------------------

struct datei_zu {
    void operator()(std::FILE *datei) const {
        if (datei != nullptr) std::fclose(datei);
    }
};
using datei_ptr = std::unique_ptr<std::FILE, datei_zu>;

// An anonymous temporary file holding text, standing at its start. With
// puffer_groesse > 0 the stream gets a buffer of that size, so that lines
// run over several refills of it.
inline datei_ptr lesedatei(std::string_view text, std::size_t puffer_groesse = 0) {
    std::FILE *datei = std::tmpfile();
    if (datei == nullptr) {
        ADD_FAILURE() << "no temporary file";
        return nullptr;
    }
    if (puffer_groesse > 0) std::setvbuf(datei, nullptr, _IOFBF, puffer_groesse);
    std::fwrite(text.data(), 1, text.size(), datei);
    std::rewind(datei);
    return datei_ptr(datei);
}

// An empty anonymous temporary file for writing.
inline datei_ptr schreibdatei() {
    std::FILE *datei = std::tmpfile();
    if (datei == nullptr) ADD_FAILURE() << "no temporary file";
    return datei_ptr(datei);
}

// Everything written to the stream datei so far.
inline std::string inhalt(std::FILE *datei) {
    std::fflush(datei);
    std::rewind(datei);
    std::string text;
    char puffer[4096];
    std::size_t n;
    while ((n = std::fread(puffer, 1, sizeof puffer, datei)) > 0)
        text.append(puffer, n);
    return text;
}

// The whole file at pfad ("" when it cannot be read).
inline std::string datei_lesen(const std::string &pfad) {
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
inline std::string datei_schreiben(const std::string &pfad, std::string_view text) {
    std::FILE *datei = std::fopen(pfad.c_str(), "wb");
    if (datei == nullptr) {
        ADD_FAILURE() << "cannot write " << pfad;
        return pfad;
    }
    std::fwrite(text.data(), 1, text.size(), datei);
    std::fclose(datei);
    return pfad;
}

// True when something (a file, a folder) exists at pfad.
inline bool gibt_es(const std::string &pfad) {
    std::error_code fehler;
    return std::filesystem::exists(pfad, fehler);
}

// A new empty folder under $TMPDIR (or /tmp), removed with everything in it
// when the object goes.
struct ordner {
    std::string pfad;
    ordner() {
        const char *tmp = std::getenv("TMPDIR");
        std::string muster =
            std::string(tmp != nullptr && *tmp != '\0' ? tmp : "/tmp") + "/stl-test-XXXXXX";
        if (mkdtemp(muster.data()) != nullptr)
            pfad = muster;
        else
            ADD_FAILURE() << "cannot create a scratch folder";
    }
    ~ordner() {
        std::error_code fehler;
        if (!pfad.empty()) std::filesystem::remove_all(pfad, fehler);
    }
    ordner(const ordner &) = delete;
    ordner &operator=(const ordner &) = delete;
    // The path of name inside the folder.
    std::string operator/(std::string_view name) const { return pfad + "/" + std::string(name); }
};

// Every kind of output buffering, for writers that fill lines straight into
// a stream's buffer where it has room: each must give the same bytes.
struct pufferung {
    const char *name;
    int modus;
    std::size_t groesse;
};
inline const pufferung PUFFERUNGEN[] = {{"unbuffered", _IONBF, 0},
                                        {"line buffered", _IOLBF, 4096},
                                        {"full, 1500 bytes", _IOFBF, 1500},
                                        {"full, 64 KiB", _IOFBF, 65536}};

// The folder of the example fixtures, tests/daten/datei/.
inline const std::string DATEI_DATEN = std::string(STL_TESTDATEN) + "/datei/";

// o-umlaut and u-umlaut in UTF-8, as the program shows them.
inline const std::string OE_UTF8 = "\xC3\xB6";
inline const std::string UE_UTF8 = "\xC3\xBC";

// A fixture of tests/daten/fehler.
inline std::string fixture(const char *name) {
    return std::string(STL_TESTDATEN) + "/fehler/" + name;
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

// --- messages ---------------------------------------------------------------

// The message of -8, in Roman-8 bytes.
inline const std::string SPEICHER_MELDUNG = "Zu wenig Speicherplatz verf\xCF"
                                            "gbar";

// The messages of the open errors, with "%s" for the path.
inline const std::string LESEN_MELDUNG = "Kann Datei %s nicht zum Lesen er\xCE"
                                         "ffnen";
inline const std::string SCHREIBEN_MELDUNG = "Kann Datei %s nicht zum Schreiben er\xCE"
                                             "ffnen";

// The message pattern with its "%s" (if any) filled with pfad.
inline std::string gefuellt(std::string muster, const std::string &pfad) {
    std::size_t stelle = muster.find("%s");
    if (stelle != std::string::npos) muster.replace(stelle, 2, pfad);
    return muster;
}

// --- calls of the commands ----------------------------------------------------

// Error number and message of one command call.
struct ergebnis {
    int nummer;
    std::string meldung;
};

// The paths of one call of the file command.
struct datei_aufruf {
    std::string uebergabe, vorlage, ausgabe, attribute;
    char trenner = ';';
    ergebnis operator()() const {
        char meldung[1024];
        int nummer = stueckliste_erzeugen(uebergabe.c_str(), vorlage.c_str(), ausgabe.c_str(),
                                          attribute.c_str(), trenner, meldung);
        return {nummer, meldung};
    }
};

// The paths and values of one call of the form command.
struct formular_aufruf {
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

// What one run of the file command on texts gave.
struct text_ergebnis {
    int nummer;
    std::string meldung; // the template's path replaced by a word (see the call)
    std::string ausgabe;
};

// Runs the file command on the three file texts in a fresh folder; in the
// message the template's path is replaced by "VORLAGE".
inline text_ergebnis stueckliste_aus_texten(const std::string &vorlage,
                                            const std::string &attribute,
                                            const std::string &uebergabe, char trenner = ';') {
    ordner o;
    datei_aufruf aufruf{datei_schreiben(o / "ueb.txt", uebergabe),
                        datei_schreiben(o / "vorlage.txt", vorlage), o / "aus.txt",
                        datei_schreiben(o / "attr.txt", attribute), trenner};
    char err_msg[1024] = "alt";
    text_ergebnis e;
    e.nummer =
        stueckliste_erzeugen(aufruf.uebergabe.c_str(), aufruf.vorlage.c_str(),
                             aufruf.ausgabe.c_str(), aufruf.attribute.c_str(), trenner, err_msg);
    e.meldung = err_msg;
    e.ausgabe = datei_lesen(aufruf.ausgabe);
    // The message names the template as it was given.
    auto pos = e.meldung.find(aufruf.vorlage);
    if (pos != std::string::npos) e.meldung.replace(pos, aufruf.vorlage.size(), "VORLAGE");
    return e;
}

// A template of the file command: header lines, line template lines and
// definitions.
inline std::string stueckliste_vorlage(const std::string &kopf, const std::string &zeilen,
                                       const std::string &definitionen) {
    return "STUECKLISTE KOPF\n" + kopf + "STUECKLISTE ZEILE\n" + zeilen +
           "STUECKLISTE PLATZHALTER\n" + definitionen + "STUECKLISTE ENDE\n";
}

// A case of the file command on texts: the texts, the separator, and the
// error number and output it must give.
struct stueckliste_fall {
    const char *name;
    std::string vorlage;
    std::string attribute;
    std::string uebergabe;
    char trenner;
    int nummer;
    std::string ausgabe;
};

// Runs the case and checks number, output and (after success) the empty
// message.
inline void stueckliste_pruefen(const stueckliste_fall &f) {
    text_ergebnis e = stueckliste_aus_texten(f.vorlage, f.attribute, f.uebergabe, f.trenner);
    EXPECT_EQ(e.nummer, f.nummer) << f.name;
    EXPECT_EQ(e.ausgabe, f.ausgabe) << f.name;
    if (f.nummer == 0) {
        EXPECT_EQ(e.meldung, "") << f.name;
    }
}

// One part "abc" of quantity 1 and position number 2 in a transfer file.
inline const std::string TEIL_ABC = "abc\n1\n2\n;x\n";

// A run of the file command on the fixtures of tests/daten/fehler, writing
// into o.
inline datei_aufruf datei_fixture(const ordner &o) {
    return {fixture("teile.ueb"), fixture("liste.vorlage"), o / "liste.txt", fixture("teile.attr"),
            ';'};
}

// A run of the form command on the fixtures of tests/daten/fehler (four
// parts, two per page), writing into o.
inline formular_aufruf formular_fixture(const ordner &o) {
    return {fixture("teile.ueb"),
            fixture("formular.var"),
            fixture("formular.vorlage"),
            o / "formular.txt",
            fixture("teile.attr"),
            ';',
            4,
            0};
}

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
// without failure, and only where the failed allocation is declared
// tolerated.
inline speicher_bilanz jede_allokation(const std::function<ergebnis()> &lauf,
                                       const std::string &ausgabe, bool dauerhaft,
                                       const std::string &nach_fehler) {
    speicher_bilanz bilanz{};
    speicher_fehler_setzen(LONG_MAX, false);
    ergebnis frei = lauf();
    long allokationen = speicher_zaehler();
    speicher_fehler_setzen(0, false);
    EXPECT_EQ(frei.nummer, 0) << frei.meldung;
    const std::string voll = datei_lesen(ausgabe);
    EXPECT_FALSE(voll.empty());

    for (long k = 1; k <= allokationen + 1; ++k) {
        speicher_fehler_setzen(k, dauerhaft);
        ergebnis e = lauf();
        bool ausgeloest = speicher_fehler_ausgeloest();
        bool verzichtbar = speicher_verzichtbar_ausgeloest();
        speicher_fehler_setzen(0, false);
        std::string text = datei_lesen(ausgabe);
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

// --- the stl program ----------------------------------------------------------

// A shell word for text.
inline std::string wort(const std::string &text) {
    std::string ergebnis = "'";
    for (char z : text)
        ergebnis += z == '\'' ? std::string("'\\''") : std::string(1, z);
    return ergebnis + "'";
}

// What the shell command befehl writes on its standard output (empty when
// it cannot be started).
inline std::string ausgabe_von(const std::string &befehl) {
    std::string text;
    std::FILE *rohr = popen(befehl.c_str(), "r");
    if (rohr == nullptr) return text;
    char puffer[4096];
    std::size_t n;
    while ((n = std::fread(puffer, 1, sizeof puffer, rohr)) > 0)
        text.append(puffer, n);
    pclose(rohr);
    return text;
}

#ifdef STL_BEFEHL

// Exit status, stdout and stderr of one run of the stl program.
struct programm_ergebnis {
    int status = -1;
    std::string ausgabe, fehler;
};

// Runs "stl ARGUMENTE" (shell words) in the folder ort, in locale gebiet;
// stdout and stderr go to ort/.out and ort/.err, which are removed again.
// vorher: shell words run before the program, as "ulimit -f 8 &&";
// eingabe: the file read as standard input ("": the test's own).
inline programm_ergebnis programm_starten(const std::string &ort, const std::string &argumente,
                                          const std::string &gebiet = "C.UTF-8",
                                          const std::string &vorher = "",
                                          const std::string &eingabe = "") {
    const std::string aus = ort + "/.out", err = ort + "/.err";
    std::string befehl = "cd " + wort(ort) + " && " + vorher +
                         " LOCPATH=" + wort(STL_GEBIETSSCHEMATA) + " LC_ALL=" + gebiet + " " +
                         wort(STL_BEFEHL) + " " + argumente + " >" + wort(aus) + " 2>" + wort(err);
    if (!eingabe.empty()) befehl += " <" + wort(eingabe);
    int roh = std::system(befehl.c_str());
    programm_ergebnis e{WIFEXITED(roh) ? WEXITSTATUS(roh) : -1, datei_lesen(aus), datei_lesen(err)};
    std::remove(aus.c_str());
    std::remove(err.c_str());
    return e;
}

// One run of "stl datei" in a scratch folder of its own.
struct datei_programm {
    ordner ort;
    int status = -1;
    std::string fehler;  // stderr
    std::string ausgabe; // stdout
    std::string vorher;  // shell words run before the program, as "ulimit -f 8 &&"

    std::string pfad(const std::string &name) const { return ort / name; }

    // Runs "stl ARGUMENTE" (shell words) in locale gebiet.
    void starten(const std::string &argumente, const std::string &gebiet = "C.UTF-8") {
        programm_ergebnis e = programm_starten(ort.pfad, argumente, gebiet, vorher);
        status = e.status;
        fehler = e.fehler;
        ausgabe = e.ausgabe;
    }
    // Runs "stl datei --quiet" (no notes, the failure line without its
    // cause) with the five arguments.
    void datei(const std::string &ueb, const std::string &vorlage, const std::string &aus,
               const std::string &attr, const std::string &trenner = ";") {
        starten("datei --quiet " + wort(ueb) + " " + wort(vorlage) + " " + wort(aus) + " " +
                wort(attr) + " " + wort(trenner));
    }
};

#endif

} // namespace hilfen

#endif
