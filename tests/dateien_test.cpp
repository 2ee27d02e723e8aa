// SPDX-License-Identifier: MIT
// dateien_test.cpp - opening, reading and closing the files of a run, for
// both commands: the error number and message of each file that cannot be
// opened or read, the order in which the files are opened and the output
// left behind, that an input is never emptied as the output, a long path in
// the message, and write errors (a full device, a size limit in the middle
// of a run); then the same as the stl program reports it.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include <unistd.h>

#include "datei/stueckliste.h"
#include "formular/formular.h"
#include "lauf/meldungen.h"
#include "formular_hilfen.h"
#include "hilfen.h"

namespace {

using namespace hilfen;
using formular_test::beispiel_lauf;
using formular_test::fehler_fall;
using formular_test::fehler_pruefen;
using formular_test::teile;
using formular_test::vorlage;

// Which path of the call is replaced, by what, and what must come of it.
enum class pfad_art { ordner, ohne_ordner, lesefehler };
struct pfad_fall {
    int datei; // the index of the path (see datei_pfad_pruefen, formular_pfad_pruefen)
    pfad_art art;
    int nummer;
    bool ausgabe_leer_da; // the output file exists and is empty afterwards
};

// The path that replaces one of the call: a folder, a path under a folder
// that does not exist, or a file that opens but cannot be read:
// /proc/self/clear_refs gives EINVAL to read() (for root too; without root
// it does not open, which gives the same error number).
std::string ersatzpfad(const ordner &o, pfad_art art) {
    return art == pfad_art::ordner        ? o.pfad
           : art == pfad_art::ohne_ordner ? o / "fehlt/datei.txt"
                                          : "/proc/self/clear_refs";
}

// Runs lauf, a call of either command on the fixtures that writes o/name,
// with the path *ersetzt of it replaced as fall says (ausgabe: that path is
// the output), and checks the error number, the message and (except for
// read errors, after which it is not specified) the output file.
template <typename Aufruf>
void pfad_pruefen(const ordner &o, const Aufruf &lauf, std::string *ersetzt, bool ausgabe,
                  const char *name, const pfad_fall &fall) {
    std::string pfad = ersatzpfad(o, fall.art);
    *ersetzt = pfad;
    SCOPED_TRACE("file " + std::to_string(fall.datei) + " = " + pfad);
    ergebnis e = lauf();
    EXPECT_EQ(e.nummer, fall.nummer) << e.meldung;
    EXPECT_EQ(e.meldung, gefuellt(ausgabe ? SCHREIBEN_MELDUNG : LESEN_MELDUNG, pfad));
    if (fall.art == pfad_art::lesefehler) return;
    bool da = std::filesystem::exists(o / name);
    EXPECT_EQ(da, fall.ausgabe_leer_da);
    if (da) {
        EXPECT_EQ(datei_lesen(o / name), "");
    }
}

// The file command with path fall.datei (0 transfer, 1 template, 2 output,
// 3 attributes) replaced.
void datei_pfad_pruefen(const pfad_fall &fall) {
    ordner o;
    datei_aufruf lauf = datei_fixture(o);
    std::string *pfade[] = {&lauf.uebergabe, &lauf.vorlage, &lauf.ausgabe, &lauf.attribute};
    pfad_pruefen(o, lauf, pfade[fall.datei], fall.datei == 2, "liste.txt", fall);
}

// The form command with path fall.datei (0 transfer, 1 variables, 2
// template, 3 output, 4 attributes) replaced.
void formular_pfad_pruefen(const pfad_fall &fall) {
    ordner o;
    formular_aufruf lauf = formular_fixture(o);
    std::string *pfade[] = {&lauf.uebergabe, &lauf.variablen, &lauf.vorlage, &lauf.ausgabe,
                            &lauf.attribute};
    pfad_pruefen(o, lauf, pfade[fall.datei], fall.datei == 3, "formular.txt", fall);
}

// --- the file command ---------------------------------------------------------

TEST(Dateien, FileCommandGivesTheOpenErrorOfEachUnreachablePath) {
    // A folder and a path under a folder that does not exist, as each file;
    // the output file is opened before the attribute file.
    const pfad_fall faelle[] = {
        {0, pfad_art::ordner, -1, false},      {1, pfad_art::ordner, -2, false},
        {2, pfad_art::ordner, -3, false},      {3, pfad_art::ordner, -4, true},
        {0, pfad_art::ohne_ordner, -1, false}, {1, pfad_art::ohne_ordner, -2, false},
        {2, pfad_art::ohne_ordner, -3, false}, {3, pfad_art::ohne_ordner, -4, true},
        {0, pfad_art::lesefehler, -1, false},
    };
    for (const pfad_fall &fall : faelle)
        datei_pfad_pruefen(fall);
}

TEST(Dateien, FileCommandReportsAReadErrorBeforeWhatFollowsFromIt) {
    // A template or attribute file that cannot be read looks empty to the
    // readers; the read error, not the missing marker or the syntax error
    // that follows from it, is what the user must see.
    datei_pfad_pruefen({1, pfad_art::lesefehler, -2, false});
    datei_pfad_pruefen({3, pfad_art::lesefehler, -4, false});
}

TEST(Dateien, ALongPathIsCutInTheMessage) {
    // A path of 2000 characters cannot be opened; its message is cut to the
    // 1023 characters that the message buffer holds.
    ordner o;
    datei_aufruf lauf = datei_fixture(o);
    lauf.uebergabe = o.pfad + "/" + std::string(2000, 'p');
    char meldung[1024];
    std::memset(meldung, 'x', sizeof meldung);
    int nummer = stueckliste_erzeugen(lauf.uebergabe.c_str(), lauf.vorlage.c_str(),
                                      lauf.ausgabe.c_str(), lauf.attribute.c_str(), ';', meldung);
    EXPECT_EQ(nummer, -1);
    ASSERT_NE(std::memchr(meldung, '\0', sizeof meldung), nullptr);
    EXPECT_EQ(std::string(meldung), gefuellt(LESEN_MELDUNG, lauf.uebergabe).substr(0, 1023));
}

// An output path that names one of the inputs (also by a link) is not
// opened for writing, so that input is not emptied; a device may be both.
TEST(Dateien, FileCommandNeverEmptiesAnInputAsTheOutput) {
    const hilfen::ordner o;
    const std::string u = o / "ueb.txt", v = o / "vorlage.txt", a = o / "attr.txt",
                      link = o / "link.txt";
    const std::string vt = stueckliste_vorlage("H\n", "#1|\n", "#1=M,-1\n");
    datei_schreiben(u, TEIL_ABC);
    datei_schreiben(v, vt);
    datei_schreiben(a, "M\n");
    ASSERT_EQ(symlink(v.c_str(), link.c_str()), 0);
    for (const std::string &aus : {u, v, a, link, o / "./attr.txt"}) {
        char err_msg[1024];
        EXPECT_EQ(stueckliste_erzeugen(u.c_str(), v.c_str(), aus.c_str(), a.c_str(), ';', err_msg),
                  -3)
            << aus;
        EXPECT_EQ(std::string(err_msg), "Kann Datei " + aus +
                                            " nicht zum Schreiben er\xCE"
                                            "ffnen");
    }
    EXPECT_EQ(datei_lesen(u), TEIL_ABC);
    EXPECT_EQ(datei_lesen(v), vt);
    EXPECT_EQ(datei_lesen(a), "M\n");

    char err_msg[1024];
    EXPECT_EQ(stueckliste_erzeugen("/dev/null", v.c_str(), "/dev/null", a.c_str(), ';', err_msg),
              0);
    std::string aus = o / "aus.txt";
    EXPECT_EQ(stueckliste_erzeugen(u.c_str(), v.c_str(), aus.c_str(), a.c_str(), ';', err_msg), 0);
    EXPECT_EQ(datei_lesen(aus), "H\nx |\n");
}

// An output that names an input not there before the run, directly or by a
// link the user made, is refused; only the file the run made for it goes,
// never the user's link.
TEST(Dateien, FileCommandRemovesOnlyTheOutputFileItMadeForARefusedOutput) {
    const hilfen::ordner o;
    const std::string u = o / "ueb.txt", v = o / "vorlage.txt", a = o / "attr.txt",
                      link = o / "link.txt";
    datei_schreiben(u, TEIL_ABC);
    datei_schreiben(v, stueckliste_vorlage("H\n", "#1|\n", "#1=M,-1\n"));
    ASSERT_EQ(symlink("attr.txt", link.c_str()), 0);
    for (const std::string &aus : {a, link}) {
        SCOPED_TRACE(aus);
        char err_msg[1024];
        EXPECT_EQ(stueckliste_erzeugen(u.c_str(), v.c_str(), aus.c_str(), a.c_str(), ';', err_msg),
                  -3);
        EXPECT_FALSE(gibt_es(a));
        struct stat info;
        ASSERT_EQ(lstat(link.c_str(), &info), 0);
        EXPECT_TRUE(S_ISLNK(info.st_mode));
    }
}

TEST(Dateien, FileCommandReportsAFullDeviceAsAWriteError) {
    ordner o;
    datei_aufruf lauf = datei_fixture(o);
    lauf.ausgabe = "/dev/full";
    ergebnis e = lauf();
    EXPECT_EQ(e.nummer, -9);
    EXPECT_EQ(e.meldung, "Fehler beim Schreiben in Datei /dev/full");

    // An error found before keeps its number: a template without the
    // placeholder marker still has header lines to write.
    lauf.vorlage =
        datei_schreiben(o / "ohne.vorlage", "STUECKLISTE KOPF\nKopf\nSTUECKLISTE ZEILE\n#1\n");
    e = lauf();
    EXPECT_EQ(e.nummer, -7);
    EXPECT_EQ(e.meldung, "Kennung fuer Platzhalter in Datei " + lauf.vorlage + " nicht gefunden");
}

TEST(Dateien, FileCommandReportsAWriteErrorInTheMiddleOfTheRun) {
    // The output may grow to 100 KiB only, so writing fails in the middle of
    // the parts: -9, and what was written is the start of the full list.
    ordner o;
    std::string teile;
    for (int i = 0; i < 20000; ++i)
        teile +=
            "Teil " + std::to_string(i) + "\n1\n" + std::to_string(i) + "\n;St37;Welle;1;0.5\n";
    datei_aufruf lauf = datei_fixture(o);
    lauf.uebergabe = datei_schreiben(o / "viele.ueb", teile);
    lauf.ausgabe = o / "voll.txt";
    ASSERT_EQ(lauf().nummer, 0);
    const std::string voll = datei_lesen(lauf.ausgabe);
    ASSERT_GT(voll.size(), 400000u);

    lauf.ausgabe = o / "begrenzt.txt";
    EXPECT_EQ(mit_dateigrenze(100 * 1024, lauf), -9);
    std::string geschrieben = datei_lesen(lauf.ausgabe);
    EXPECT_LE(geschrieben.size(), 100u * 1024);
    EXPECT_EQ(voll.compare(0, geschrieben.size(), geschrieben), 0);
    EXPECT_EQ(lauf().meldung, ""); // without the limit it succeeds again
}

// --- the form command ---------------------------------------------------------

TEST(Dateien, FormCommandGivesTheOpenErrorOfEachUnreachablePath) {
    // A folder and a path under a missing folder as each file; the output
    // is opened after the template and before the attribute file.
    const pfad_fall faelle[] = {
        {0, pfad_art::ordner, -1, false},       {1, pfad_art::ordner, -10, false},
        {2, pfad_art::ordner, -2, false},       {3, pfad_art::ordner, -3, false},
        {4, pfad_art::ordner, -4, true},        {0, pfad_art::ohne_ordner, -1, false},
        {1, pfad_art::ohne_ordner, -10, false}, {2, pfad_art::ohne_ordner, -2, false},
        {3, pfad_art::ohne_ordner, -3, false},  {4, pfad_art::ohne_ordner, -4, true},
        {0, pfad_art::lesefehler, -1, false},   {1, pfad_art::lesefehler, -10, false},
    };
    for (const pfad_fall &fall : faelle)
        formular_pfad_pruefen(fall);
}

TEST(Dateien, FormCommandReportsAReadErrorBeforeWhatFollowsFromIt) {
    // A template or attribute file that cannot be read looks empty to the
    // readers; the read error must win over the syntax error that follows.
    formular_pfad_pruefen({2, pfad_art::lesefehler, -2, false});
    formular_pfad_pruefen({4, pfad_art::lesefehler, -4, false});
}

TEST(Dateien, FormCommandNamesEachFileThatCannotBeOpenedOrWritten) {
    const fehler_fall faelle[] = {
        {"missing transfer file", 'u', "@/fehlt.ueb", "", -1, LESEN_MELDUNG, nullptr},
        {"missing variables file", 'v', "@/fehlt.var", "", -10, LESEN_MELDUNG, nullptr},
        {"variables file is a directory", 'v', "@", "", -10, LESEN_MELDUNG, nullptr},
        {"missing template", 'k', "@/fehlt.vorlage", "", -2, LESEN_MELDUNG, nullptr},
        {"output in a missing directory", 'd', "@/fehlt/f.txt", "", -3, SCHREIBEN_MELDUNG, nullptr},
        {"missing attribute file", 'a', "@/fehlt.attr", "", -4, LESEN_MELDUNG, ""},
        {"full disk", 'd', "/dev/full", "", -9, "Fehler beim Schreiben in Datei %s", nullptr},
        // A file that opens but cannot be read: its open error, not the
        // missing marker or syntax error that its empty look would give.
        {"template unreadable", 'k', "/proc/self/mem", "", -2, LESEN_MELDUNG, ""},
        {"attribute file unreadable", 'a', "/proc/self/mem", "", -4, LESEN_MELDUNG, ""},
    };
    for (const fehler_fall &f : faelle)
        fehler_pruefen(f);
}

// An output path that names one of the inputs (also by a link or another
// spelling) is not opened for writing, so that input is not emptied; a
// device may be both.
TEST(Dateien, FormCommandNeverEmptiesAnInputAsTheOutput) {
    const hilfen::ordner o;
    const std::string u = o / "t.ueb", v = o / "v.var", k = o / "f.vorlage", a = o / "a.attr",
                      verweis = o / "verweis";
    const std::string form = vorlage("1", "$1=MACRO,P,1,%s\n", "$1\n", "#1\n", "#1=#T,-1\n", "");
    datei_schreiben(u, teile(1));
    datei_schreiben(v, "P=x\n");
    datei_schreiben(k, form);
    datei_schreiben(a, "A\n");
    ASSERT_EQ(symlink(k.c_str(), verweis.c_str()), 0);
    for (const std::string &aus : {u, v, k, a, verweis, o / "./a.attr"}) {
        SCOPED_TRACE(aus);
        char meldung[1024];
        EXPECT_EQ(formular_erzeugen(u.c_str(), v.c_str(), k.c_str(), aus.c_str(), a.c_str(), ';', 1,
                                    0, meldung),
                  -3);
        EXPECT_EQ(std::string(meldung), "Kann Datei " + aus +
                                            " nicht zum Schreiben er\xCE"
                                            "ffnen");
    }
    EXPECT_EQ(datei_lesen(u), teile(1));
    EXPECT_EQ(datei_lesen(v), "P=x\n");
    EXPECT_EQ(datei_lesen(k), form);
    EXPECT_EQ(datei_lesen(a), "A\n");

    char meldung[1024];
    EXPECT_EQ(formular_erzeugen("/dev/null", v.c_str(), k.c_str(), "/dev/null", a.c_str(), ';', 1,
                                0, meldung),
              0);
    const std::string aus = o / "f.txt";
    EXPECT_EQ(formular_erzeugen(u.c_str(), v.c_str(), k.c_str(), aus.c_str(), a.c_str(), ';', 1, 0,
                                meldung),
              0);
    EXPECT_EQ(datei_lesen(aus), "x \na \n");
}

TEST(Dateien, FormCommandReportsAFullDeviceAsAWriteError) {
    ordner o;
    formular_aufruf lauf = formular_fixture(o);
    lauf.ausgabe = "/dev/full";
    ergebnis e = lauf();
    EXPECT_EQ(e.nummer, -9);
    EXPECT_EQ(e.meldung, "Fehler beim Schreiben in Datei /dev/full");
}

TEST(Dateien, FormCommandReportsAWriteErrorInTheMiddleOfTheRun) {
    // The output may grow to 100 KiB only, so writing fails after some
    // pages: -9, and what was written is the start of the full form.
    ordner o;
    std::string teile;
    for (int i = 0; i < 5000; ++i)
        teile +=
            "Teil " + std::to_string(i) + "\n1\n" + std::to_string(i) + "\n;St37;Welle;1;0.5\n";
    formular_aufruf lauf = formular_fixture(o);
    lauf.uebergabe = datei_schreiben(o / "viele.ueb", teile);
    lauf.teile = 5000;
    lauf.ausgabe = o / "voll.txt";
    ASSERT_EQ(lauf().nummer, 0);
    const std::string voll = datei_lesen(lauf.ausgabe);
    ASSERT_GT(voll.size(), 300000u);

    lauf.ausgabe = o / "begrenzt.txt";
    EXPECT_EQ(mit_dateigrenze(100 * 1024, lauf), -9);
    std::string geschrieben = datei_lesen(lauf.ausgabe);
    EXPECT_LE(geschrieben.size(), 100u * 1024);
    EXPECT_EQ(voll.compare(0, geschrieben.size(), geschrieben), 0);
}

// --- as the stl program reports them ---------------------------------------------

#ifdef STL_BEFEHL

TEST(Dateien, TheProgramNamesEachFileThatCannotBeOpened) {
    const std::string lesen = " nicht zum Lesen er" + OE_UTF8 + "ffnen\n";
    const std::string ueb = DATEI_DATEN + "beispiel.ueb";
    const std::string vorlage = DATEI_DATEN + "beispiel.vorlage";
    const std::string attr = DATEI_DATEN + "beispiel.attr";
    struct fall {
        const char *name;
        std::string ueb, vorlage, aus, attr; // "@" stands for the run's directory
        int nummer;
        std::string genannt; // the path in the message
        bool ausgabe_da;     // the output file exists afterwards (empty)
    };
    const fall faelle[] = {
        {"missing transfer file", "@/fehlt.ueb", vorlage, "@/liste.txt", attr, -1, "@/fehlt.ueb",
         false},
        {"transfer file is a directory", "@", vorlage, "@/liste.txt", attr, -1, "@", false},
        {"missing template", ueb, "@/fehlt.vorlage", "@/liste.txt", attr, -2, "@/fehlt.vorlage",
         false},
        {"template is a directory", ueb, "@", "@/liste.txt", attr, -2, "@", false},
        {"output in a missing directory", ueb, vorlage, "@/fehlt/liste.txt", attr, -3,
         "@/fehlt/liste.txt", false},
        {"output is a directory", ueb, vorlage, "@", attr, -3, "@", false},
        {"missing attribute file", ueb, vorlage, "@/liste.txt", "@/fehlt.attr", -4, "@/fehlt.attr",
         false},
        {"attribute file is a directory", ueb, vorlage, "@/liste.txt", "@", -4, "@", false},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.name);
        datei_programm l;
        auto ort = [&](std::string text) {
            if (!text.empty() && text[0] == '@') text.replace(0, 1, l.ort.pfad);
            return text;
        };
        l.datei(ort(f.ueb), ort(f.vorlage), ort(f.aus), ort(f.attr));
        EXPECT_EQ(l.status, 1);
        std::string art = f.nummer == -3 ? " nicht zum Schreiben er" + OE_UTF8 + "ffnen\n" : lesen;
        EXPECT_EQ(l.fehler,
                  "stl: " + std::to_string(f.nummer) + ": Kann Datei " + ort(f.genannt) + art);
        // The program writes beside the output and keeps it only on success,
        // so a failed run leaves none.
        EXPECT_EQ(gibt_es(l.pfad("liste.txt")), f.ausgabe_da);
        if (f.ausgabe_da) {
            EXPECT_EQ(datei_lesen(l.pfad("liste.txt")), "");
        }
    }
}

TEST(Dateien, TheProgramReportsAReadErrorAsTheOpenError) {
    // Reading /proc/self/mem from its start fails with an I/O error.
    if (!gibt_es("/proc/self/mem")) GTEST_SKIP() << "no /proc";
    datei_programm l;
    l.datei("/proc/self/mem", DATEI_DATEN + "beispiel.vorlage", l.pfad("liste.txt"),
            DATEI_DATEN + "beispiel.attr");
    EXPECT_EQ(l.status, 1);
    EXPECT_EQ(l.fehler,
              "stl: -1: Kann Datei /proc/self/mem nicht zum Lesen er" + OE_UTF8 + "ffnen\n");
    // The template names no attribute, so nothing else fails before.
    datei_programm a;
    datei_schreiben(a.pfad("t.vorlage"),
                    "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1\nSTUECKLISTE PLATZHALTER\n#1=#T,1\n");
    a.datei(DATEI_DATEN + "beispiel.ueb", a.pfad("t.vorlage"), a.pfad("liste.txt"),
            "/proc/self/mem");
    EXPECT_EQ(a.status, 1);
    EXPECT_EQ(a.fehler,
              "stl: -4: Kann Datei /proc/self/mem nicht zum Lesen er" + OE_UTF8 + "ffnen\n");
}

TEST(Dateien, TheProgramReportsAFullDiskAsAWriteError) {
    if (!gibt_es("/dev/full")) GTEST_SKIP() << "no /dev/full";
    datei_programm l;
    l.datei(DATEI_DATEN + "beispiel.ueb", DATEI_DATEN + "beispiel.vorlage", "/dev/full",
            DATEI_DATEN + "beispiel.attr");
    EXPECT_EQ(l.status, 1);
    EXPECT_EQ(l.fehler, "stl: -9: Fehler beim Schreiben in Datei /dev/full\n");
    // An earlier error keeps its number.
    datei_programm k;
    datei_schreiben(k.pfad("t.vorlage"), "STUECKLISTE KOPF\nKopf\n");
    k.datei(DATEI_DATEN + "beispiel.ueb", k.pfad("t.vorlage"), "/dev/full",
            DATEI_DATEN + "beispiel.attr");
    EXPECT_EQ(k.fehler,
              "stl: -6: Kennung fuer Zeile in Datei " + k.pfad("t.vorlage") + " nicht gefunden\n");
}

// A file-size limit of the process (4 KiB here, for about 20 KB of output)
// must not end the program: the commands report it as a write error.
TEST(Dateien, TheProgramReportsAFileSizeLimitAsAWriteError) {
    const std::string zeile = "#1|" + std::string(990, '.') + "\n";
    {
        datei_programm l;
        std::string teile;
        for (int i = 0; i < 20; ++i)
            teile += "Welle\n1\n" + std::to_string(i) + "\n;St37;Antrieb\n";
        datei_schreiben(l.pfad("teile.ueb"), teile);
        datei_schreiben(l.pfad("t.vorlage"), "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n" + zeile +
                                                 "STUECKLISTE PLATZHALTER\n#1=#T,1\n");
        l.vorher = "ulimit -f 8 &&";
        l.datei(l.pfad("teile.ueb"), l.pfad("t.vorlage"), l.pfad("liste.txt"),
                DATEI_DATEN + "beispiel.attr");
        EXPECT_EQ(l.status, 1);
        EXPECT_EQ(l.fehler,
                  "stl: -9: Fehler beim Schreiben in Datei " + l.pfad("liste.txt") + "\n");
        EXPECT_LE(datei_lesen(l.pfad("liste.txt")).size(), 4096u);
    }
    {
        datei_programm l;
        std::string teile;
        for (int i = 0; i < 20; ++i)
            teile += "a\n1\n" + std::to_string(i) + "\n;Welle;1\n";
        datei_schreiben(l.pfad("teile.ueb"), teile);
        datei_schreiben(l.pfad("f.var"), "");
        datei_schreiben(l.pfad("f.vorlage"), "STUECKLISTE ANZAHL/SEITE\n2\nSTUECKLISTE VARIABLEN\n"
                                             "STUECKLISTE KOPF\nKopf\nSTUECKLISTE ZEILE\n" +
                                                 zeile +
                                                 "STUECKLISTE PLATZHALTER\n#1=#A,1\n"
                                                 "STUECKLISTE ENDE\nFuss\n");
        l.vorher = "ulimit -f 8 &&";
        l.starten("formular --quiet " + wort(l.pfad("teile.ueb")) + " " + wort(l.pfad("f.var")) +
                  " " + wort(l.pfad("f.vorlage")) + " " + wort(l.pfad("form.txt")) + " " +
                  wort(DATEI_DATEN + "beispiel.attr") + " ';' 20 0");
        EXPECT_EQ(l.status, 1);
        EXPECT_EQ(l.fehler, "stl: -9: Fehler beim Schreiben in Datei " + l.pfad("form.txt") + "\n");
        EXPECT_LE(datei_lesen(l.pfad("form.txt")).size(), 4096u);
    }
}

#endif

// The example gear unit's files.
const std::string BEISPIELE_ORDNER = std::string(STL_BEISPIELE) + "/";

TEST(Dateien, AnOutputThatNamesAnInputNotYetThereIsRefusedAndRemoved) {
    ordner o;
    const std::string neu = o / "neu.txt"; // no such file before each run
    // For each input in turn the output is that input's (missing) path:
    // an input opened before the output fails on its own; the attribute
    // file, opened after the output, would read the new empty output.
    struct fall {
        const char *eingabe;
        int datei_nummer;    // parts-list command
        int formular_nummer; // form command
    };
    const fall faelle[] = {{"transfer", FEHLER_UEBERGABE, FEHLER_UEBERGABE},
                           {"template", FEHLER_VORLAGE, FEHLER_VORLAGE},
                           {"variables", 0, FEHLER_VARIABLEN},
                           {"attributes", FEHLER_AUSGABE, FEHLER_AUSGABE}};
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.eingabe);
        const std::string e = f.eingabe;
        auto pfad = [&](const std::string &name, const std::string &datei) {
            return e == name ? neu : BEISPIELE_ORDNER + datei;
        };
        char err_msg[MELDUNG_GROESSE];
        if (e != "variables") {
            int nummer =
                stueckliste_erzeugen(pfad("transfer", "getriebe.ueb").c_str(),
                                     pfad("template", "stueckliste.vorlage").c_str(), neu.c_str(),
                                     pfad("attributes", "getriebe.attr").c_str(), ';', err_msg);
            EXPECT_EQ(nummer, f.datei_nummer) << err_msg;
            EXPECT_FALSE(gibt_es(neu)) << "parts-list command";
        }
        int nummer = formular_erzeugen(
            pfad("transfer", "getriebe.ueb").c_str(), pfad("variables", "getriebe.var").c_str(),
            pfad("template", "formular.vorlage").c_str(), neu.c_str(),
            pfad("attributes", "getriebe.attr").c_str(), ';', 27, 0, err_msg);
        EXPECT_EQ(nummer, f.formular_nummer) << err_msg;
        EXPECT_FALSE(gibt_es(neu)) << "form command";
    }
    // An existing output file that is refused stays as it was.
    datei_schreiben(neu, "alt\n");
    char err_msg[MELDUNG_GROESSE];
    EXPECT_EQ(stueckliste_erzeugen((BEISPIELE_ORDNER + "getriebe.ueb").c_str(),
                                   (BEISPIELE_ORDNER + "stueckliste.vorlage").c_str(), neu.c_str(),
                                   neu.c_str(), ';', err_msg),
              FEHLER_AUSGABE);
    EXPECT_EQ(datei_lesen(neu), "alt\n");
}

} // namespace
