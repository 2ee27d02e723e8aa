// SPDX-License-Identifier: MIT
// cli_test.cpp - the stl command's notes, options and output safety run as
// a program: notes on stderr, --strict and --quiet, the cause behind the
// failure line, "stl pruefen", an old output kept by a failed run, "-" for
// standard input and output, and "stl csv" read back by Python's csv module.
#include <gtest/gtest.h>

#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "datei/stueckliste.h"
#include "hilfen.h"

#ifdef STL_BEFEHL

namespace {

using hilfen::ausgabe_von;
using hilfen::datei_lesen;
using hilfen::datei_schreiben;
using hilfen::gibt_es;
using hilfen::wort;

// Runs the stl program as a process of its own on small files in a temporary folder and compares
// its exit status, stderr, stdout and the files it leaves. Most tests walk a table of cases, make
// a lauf (whose constructor writes the fixture), call starten and then look at its fields. The
// expected messages are compared byte for byte and name line numbers of the fixture, so a change
// to the constants here moves the expectations too. Tests that need root, Python or openpyxl are
// skipped without them.
const std::string ATTRIBUTE = "Benennung\nMaterial\nGewicht\n";
const std::string LISTE = "STUECKLISTE KOPF\n"
                          "Nr |Benennung |\n"
                          "STUECKLISTE ZEILE\n"
                          "#1 |#2        |\n"
                          "STUECKLISTE PLATZHALTER\n"
                          "#1=#T,-1\n"
                          "#2=Benennung,-1\n"
                          "STUECKLISTE ENDE\n";
const std::string FORMULAR = "STUECKLISTE ANZAHL/SEITE\n"
                             "2\n"
                             "STUECKLISTE VARIABLEN\n"
                             "$1=MACRO,Projekt,1,%s\n"
                             "STUECKLISTE KOPF\n"
                             "Projekt $1\n"
                             "STUECKLISTE ZEILE\n"
                             "#1 |#2        |\n"
                             "STUECKLISTE PLATZHALTER\n"
                             "#1=#T,-1\n"
                             "#2=Benennung,-1\n"
                             "STUECKLISTE ENDE\n";
// Two parts; the first one's name is too long for its field.
const std::string TEILE = "VR-001\n1\n1\n;Welle;St37;0.5\nA\n2\n-1\n;Ring;;1\n";

// One run of the stl command in a fresh folder holding the fixture
// (t.ueb, t.vorlage, t.form, t.attr, t.var); the command sees that folder
// as its working directory.
struct lauf {
    // The destructor of the folder cleans up, so a test that leaves early through an ASSERT needs
    // no cleanup of its own.
    hilfen::ordner ort; // removed with everything in it at the end
    // Starts as a value the program does not exit with, so a lauf that was never started cannot
    // pass for a successful run.
    int status = -1;
    std::string fehler, ausgabe; // stderr, stdout
    lauf() {
        datei_schreiben(pfad("t.ueb"), TEILE);
        datei_schreiben(pfad("t.vorlage"), LISTE);
        datei_schreiben(pfad("t.form"), FORMULAR);
        datei_schreiben(pfad("t.attr"), ATTRIBUTE);
        datei_schreiben(pfad("t.var"), "Projekt = Halle\n");
    }
    std::string pfad(const std::string &name) const { return ort / name; }
    std::string vorher; // shell words in front of the program, as "cat t.ueb |"
    // Runs "stl ARGUMENTE" (shell words), standard input from eingabe.
    void starten(const std::string &argumente, const std::string &eingabe = "/dev/null") {
        // Once vorher holds words, eingabe is dropped and an empty name is passed: in "cat t.ueb
        // |" the pipe is already the standard input. A test that sets vorher must therefore not
        // count on its eingabe argument.
        hilfen::programm_ergebnis e = hilfen::programm_starten(
            ort.pfad, argumente, "C.UTF-8", vorher, vorher.empty() ? eingabe : "");
        status = e.status;
        fehler = e.fehler;
        ausgabe = e.ausgabe;
    }
    // The names in the folder besides the fixture, sorted (no file left
    // behind by a run).
    std::string weitere() const {
        // directory_iterator gives names that begin with a dot as well, so a hidden temporary file
        // shows up here too.
        std::vector<std::string> namen;
        for (const auto &e : std::filesystem::directory_iterator(ort.pfad)) {
            std::string name = e.path().filename();
            if (name != "t.ueb" && name != "t.vorlage" && name != "t.form" && name != "t.attr" &&
                name != "t.var")
                namen.push_back(name);
        }
        std::sort(namen.begin(), namen.end());
        std::string text;
        for (const std::string &n : namen)
            text += n + " ";
        // Each name is followed by a space, the last one too, and a folder with nothing but the
        // fixture gives the empty text. Expected values have to be written in that form, as
        // "aus.txt ".
        return text;
    }
};

const std::string SCHNITT = "stl: t.ueb:1: warning: Teil 1: Wert \"VR-001\" passt nicht in Feld "
                            "#1 (Vorlage Zeile 4, 3 Zeichen breit), gekuerzt auf \"VR-\"\n";
const std::string SCHNITT_FORMULAR =
    "stl: t.ueb:1: warning: Teil 1: Wert \"VR-001\" passt nicht in Feld #1 (Vorlage Zeile 8, 3 "
    "Zeichen breit), gekuerzt auf \"VR-\"\n";
const std::string TRENNER =
    "stl: t.ueb:4: warning: Teil 1: 2 von 2 Attributzeilen trennen ihre Werte nicht mit dem "
    "Trenner \",\": ist \";\" der Trenner? (die Werte stehen je hinter einem Trenner; ohne ihn "
    "bleiben sie leer)\n";
// The separator was given as the word "semikolon"; the note shows that its first character alone
// is taken.
const std::string TRENNER_WORT =
    "stl: t.ueb:4: warning: Teil 1: 2 von 2 Attributzeilen trennen ihre Werte nicht mit dem "
    "Trenner \"s\": ist \";\" der Trenner? (die Werte stehen je hinter einem Trenner; ohne ihn "
    "bleiben sie leer)\n";
// The first name is cut to 3 characters and the second padded to 3; the attribute values are
// padded to 10.
const std::string LISTE_AUS = "Nr |Benennung |\nVR-|Welle     |\nA  |Ring      |\n";

TEST(Befehl, NotesGoToStderrAndTheOptionsDecideTheExitStatus) {
    struct fall {
        const char *argumente;
        int status;
        std::string fehler;
    };
    // The two options are independent: --strict turns a note into status 1, --quiet only hides its
    // text. Together they give status 1 with an empty stderr, which is why both appear in one
    // case.
    const fall faelle[] = {
        {"datei t.ueb t.vorlage aus.txt t.attr ';'", 0, SCHNITT},
        {"datei --strict t.ueb t.vorlage aus.txt t.attr ';'", 1, SCHNITT},
        {"datei --quiet t.ueb t.vorlage aus.txt t.attr ';'", 0, ""},
        {"datei --strict --quiet t.ueb t.vorlage aus.txt t.attr ';'", 1, ""},
        {"formular --strict t.ueb t.var t.form aus.txt t.attr ';' 2 0", 1, SCHNITT_FORMULAR},
        {"formular --quiet t.ueb t.var t.form aus.txt t.attr ';' 2 0", 0, ""},
        // A wrong separator: the attribute lines begin with another.
        {"datei --strict t.ueb t.vorlage aus.txt t.attr ','", 1, SCHNITT + TRENNER},
        {"formular --strict t.ueb t.var t.form aus.txt t.attr semikolon 2 0", 1,
         SCHNITT_FORMULAR + TRENNER_WORT},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.argumente);
        lauf l;
        l.starten(f.argumente);
        EXPECT_EQ(l.status, f.status);
        EXPECT_EQ(l.fehler, f.fehler);
        // The output is written in every case.
        EXPECT_NE(datei_lesen(l.pfad("aus.txt")).find("VR-"), std::string::npos);
    }
    // The loop only looks for "VR-" in the output, which suits the list and the form alike. This
    // run compares the whole list, to show that --strict changes the status and not the file.
    lauf l;
    l.starten("datei --strict t.ueb t.vorlage aus.txt t.attr ';'");
    EXPECT_EQ(datei_lesen(l.pfad("aus.txt")), LISTE_AUS);
}

TEST(Befehl, TheFailureLineNamesTheCause) {
    struct fall {
        const char *name;
        std::string argumente; // behind "stl datei"
        std::string meldung;   // the failure line as it was, without "stl: " and the cause
        std::string ursache;
    };
    // The letter is kept apart from "ffnen" because a hex escape in C++ takes as many hex digits
    // as follow it: the two f would become part of \xB6. The same reason splits other literals in
    // this file behind an escape.
    const std::string OE = "\xC3\xB6";
    lauf l;
    datei_schreiben(l.pfad("farbe.vorlage"), "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1\n"
                                             "STUECKLISTE PLATZHALTER\n#1=Gewichte,1\n");
    datei_schreiben(l.pfad("nur_lesen.txt"), "alt\n");
    // The file belongs to the user of the test, so only its missing write permission stands in the
    // way. The run must respect that, although the folder would let it put a new file in its
    // place.
    chmod(l.pfad("nur_lesen.txt").c_str(), 0444);
    const bool root = geteuid() == 0; // root may write a read-only file
    const fall faelle[] = {
        {"a missing input", "fehlt.ueb t.vorlage aus.txt t.attr ';'",
         "-1: Kann Datei fehlt.ueb nicht zum Lesen er" + OE + "ffnen", "No such file or directory"},
        {"a missing folder", "t.ueb t.vorlage fehlt/aus.txt t.attr ';'",
         "-3: Kann Datei fehlt/aus.txt nicht zum Schreiben er" + OE + "ffnen",
         "No such file or directory"},
        {"a folder as output", "t.ueb t.vorlage . t.attr ';'",
         "-3: Kann Datei . nicht zum Schreiben er" + OE + "ffnen", "Is a directory"},
        {"an output that names an input", "t.ueb t.vorlage ./t.attr t.attr ';'",
         "-3: Kann Datei ./t.attr nicht zum Schreiben er" + OE + "ffnen",
         "die Ausgabe nennt eine der Eingabedateien (t.attr)"},
        {"an unknown attribute", "t.ueb farbe.vorlage aus.txt t.attr ';'",
         "farbe.vorlage:5: error: Syntaxfehler in Zeile 5 in farbe.vorlage (-105)",
         "\"Gewichte\" steht nicht in der Attributdatei und ist keins von #T, #A, #P (meinten Sie "
         "Gewicht?)"},
        {"a full disk", "t.ueb t.vorlage /dev/full t.attr ';'",
         "-9: Fehler beim Schreiben in Datei /dev/full", "No space left on device"},
        {"a read-only file", root ? "" : "t.ueb t.vorlage nur_lesen.txt t.attr ';'",
         "-3: Kann Datei nur_lesen.txt nicht zum Schreiben er" + OE + "ffnen", "Permission denied"},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.name);
        // An empty command line marks the case that cannot fail for root.
        if (f.argumente.empty()) continue;
        l.starten("datei " + f.argumente);
        EXPECT_EQ(l.status, 1);
        // The failure line comes last, behind the notes.
        std::size_t letzte = l.fehler.rfind('\n', l.fehler.size() - 2);
        // The search begins before the final line feed, or it would find that one. For "a\nb\n" it
        // starts at index 2 and finds index 1, so the last line begins at 2; a single line has no
        // other line feed and begins at 0.
        letzte = letzte == std::string::npos ? 0 : letzte + 1;
        EXPECT_EQ(l.fehler.substr(letzte), "stl: " + f.meldung + ": " + f.ursache + "\n");
        // --quiet: the line as it was, and nothing else.
        l.starten("datei --quiet " + f.argumente);
        EXPECT_EQ(l.status, 1);
        EXPECT_EQ(l.fehler, "stl: " + f.meldung + "\n");
    }
    EXPECT_EQ(datei_lesen(l.pfad("nur_lesen.txt")), "alt\n");
    // Neither an aus.txt nor a temporary file may remain of the failed runs; the two names are the
    // files made above.
    EXPECT_EQ(l.weitere(), "farbe.vorlage nur_lesen.txt ");
}

TEST(Befehl, AFailedRunLeavesTheOldOutputAndASuccessKeepsItsMode) {
    lauf l;
    datei_schreiben(l.pfad("liste.txt"), "die alte Liste\n");
    // An unusual mode, so that the check further down cannot pass by way of the default mode of a
    // new file.
    chmod(l.pfad("liste.txt").c_str(), 0640);
    datei_schreiben(l.pfad("kaputt.vorlage"), "STUECKLISTE KOPF\nKopf\n");
    const char *fehlschlaege[] = {
        "datei t.ueb kaputt.vorlage liste.txt t.attr ';'", // after the header was written
        "datei t.ueb t.vorlage liste.txt fehlt.attr ';'",  // opened, then an input fails
        "formular t.ueb t.var kaputt.vorlage liste.txt t.attr ';' 2 0",
        "csv t.ueb fehlt.attr ';' liste.txt",
    };
    for (const char *argumente : fehlschlaege) {
        SCOPED_TRACE(argumente);
        l.starten(argumente);
        EXPECT_EQ(l.status, 1);
        EXPECT_EQ(datei_lesen(l.pfad("liste.txt")), "die alte Liste\n");
        // The listing would also show a new file left unfinished beside the old output.
        EXPECT_EQ(l.weitere(), "kaputt.vorlage liste.txt ");
    }
    // A link to the output: the file it names is replaced, the link stays.
    ASSERT_EQ(symlink("liste.txt", l.pfad("verweis.txt").c_str()), 0);
    l.starten("datei --quiet t.ueb t.vorlage verweis.txt t.attr ';'");
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(datei_lesen(l.pfad("liste.txt")), LISTE_AUS);
    struct stat info;
    // lstat looks at the link itself, where stat would follow it and report the regular file:
    // replacing the link by a file would then go unnoticed.
    ASSERT_EQ(lstat(l.pfad("verweis.txt").c_str(), &info), 0);
    EXPECT_TRUE(S_ISLNK(info.st_mode));
    ASSERT_EQ(stat(l.pfad("liste.txt").c_str(), &info), 0);
    // The mask keeps the permission bits with setuid, setgid and sticky, and drops the file type
    // that st_mode also holds.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    EXPECT_EQ(l.weitere(), "kaputt.vorlage liste.txt verweis.txt ");
    // A link to an input not there yet: refused, and only the file made at
    // its target goes again.
    ASSERT_EQ(symlink("fehlt.attr", l.pfad("haengt.txt").c_str()), 0);
    l.starten("datei --quiet t.ueb t.vorlage haengt.txt fehlt.attr ';'");
    EXPECT_EQ(l.status, 1);
    EXPECT_EQ(l.fehler, "stl: -3: Kann Datei haengt.txt nicht zum Schreiben eröffnen\n");
    // The link is still there and fehlt.attr is not: writing through the link had to create the
    // very file that the run names as its attribute file.
    EXPECT_EQ(l.weitere(), "haengt.txt kaputt.vorlage liste.txt verweis.txt ");
}

// The names in the folder pfad, sorted, one space after each.
std::string namen_in(const std::string &pfad) {
    // With -A the listing holds hidden names too, but not "." and "..", so a leftover .stl-XXXXXX
    // would be seen. An empty folder gives the empty text.
    return ausgabe_von("ls -A " + wort(pfad) + " | sort | tr '\\n' ' '");
}

// Who may replace an OUTPUT by a new file and who gets it written in place,
// as root and as the unprivileged user nobody: the new file has the old
// one's owner, group and mode, and nothing is left beside it.
TEST(Befehl, TheNewOutputKeepsOwnerGroupAndModeOrIsWrittenInPlace) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to give files to other users";
    // The runs as nobody need the program and its libraries where nobody
    // can reach them (not so in a build below a folder of mode 0700).
    const std::string ERREICHBAR =
        "setpriv --reuid=65534 --regid=65534 --clear-groups test -x " + hilfen::wort(STL_BEFEHL);
    if (std::system(ERREICHBAR.c_str()) != 0)
        GTEST_SKIP() << "the user nobody cannot reach " << STL_BEFEHL;
    // The numbers must agree with those in the setpriv commands; the kernel compares numbers, so
    // the system needs no such names in its user database.
    const uid_t NOBODY = 65534;
    const gid_t NOGROUP = 65534;
    // Where the entry is missing or holds no number, the protection counts as off and the sticky
    // case below is tried.
    std::FILE *schutz = std::fopen("/proc/sys/fs/protected_regular", "r");
    int geschuetzt = 0;
    if (schutz != nullptr) {
        if (std::fscanf(schutz, "%d", &geschuetzt) != 1) geschuetzt = 0;
        std::fclose(schutz);
    }
    struct fall {
        const char *name;
        bool als_nobody;
        mode_t ordner_modus; // of the folder o, owned by root
        uid_t besitzer;      // of o/liste.txt
        gid_t gruppe;
        mode_t modus;
        bool zweiter_name; // o/liste.txt has a further hard link
        bool ersetzt;      // a new file takes its place (else written in place)
    };
    // A new file can take the old one's place only if the user may create in the folder, may
    // rename over the old name, and may give the new file the same owner and group. Each case in
    // place breaks one of these: a folder closed to others, an owner or group that only root can
    // give, a sticky folder with another user's file. The hard link is the exception: replacing
    // would be allowed, but would part the two names.
    const fall faelle[] = {
        {"root rewrites another user's file", false, 0755, NOBODY, NOGROUP, 0640, false, true},
        {"a user rewrites its own file", true, 0777, NOBODY, NOGROUP, 0640, false, true},
        {"no right to create in the folder", true, 0755, NOBODY, NOGROUP, 0644, false, false},
        {"an owner the user may not give", true, 0777, 0, NOGROUP, 0666, false, false},
        {"a group the user may not give", true, 0777, NOBODY, 0, 0644, false, false},
        {"a sticky folder, the user's own file", true, 01777, NOBODY, NOGROUP, 0600, false, true},
        {"a sticky folder, another user's file", true, 01777, 0, 0, 0666, false, false},
        {"a file with a further hard link", false, 0755, NOBODY, NOGROUP, 0644, true, false},
    };
    // Without its entry in /proc the new file could not be named at the
    // end: it is named .stl-XXXXXX from the start, as on a file system
    // without unnamed files (an empty folder over /proc/PID/fd of the shell
    // that becomes the program).
    const std::string OHNE_PROC =
        "unshare -m sh -c 'mount -t tmpfs none /proc/$$/fd && exec \"$0\" \"$@\"'";
    // A trial with the command "true" shows whether the system allows the mount. sh -c takes the
    // first word behind its script as $0, so exec "$0" "$@" starts the command itself. exec keeps
    // the process number, so the folder covered under $$ is that of the program.
    const bool proc_verdeckbar = std::system((OHNE_PROC + " true 2>/dev/null").c_str()) == 0;
    if (!proc_verdeckbar) std::printf("skipped the runs without /proc: unshare -m is refused\n");
    for (bool ohne_proc : {false, true})
        for (const fall &f : faelle) {
            // Leaves only the inner loop, but the pass without /proc is the last one, so the test
            // ends here.
            if (ohne_proc && !proc_verdeckbar) break;
            SCOPED_TRACE(ohne_proc ? "without /proc/self/fd" : "with /proc/self/fd");
            SCOPED_TRACE(f.name);
            // The bit test binds tighter than the && behind it. Only a write in place into a
            // sticky folder is left out; the sticky case with a new file runs whatever the
            // setting.
            if (f.ordner_modus & S_ISVTX && !f.ersetzt && geschuetzt != 0) {
                std::printf("skipped \"%s\": fs.protected_regular refuses the write\n", f.name);
                continue;
            }
            lauf l;
            // The user nobody has to pass through this folder to reach the fixture and the folder
            // o.
            ASSERT_EQ(chmod(l.ort.pfad.c_str(), 0755), 0);
            const std::string o = l.pfad("o"), liste = o + "/liste.txt";
            // mkdir applies the umask to its mode; chmod sets exactly the bits of the case, among
            // them the sticky bit and write permission for others.
            ASSERT_EQ(mkdir(o.c_str(), 0700), 0);
            ASSERT_EQ(chmod(o.c_str(), f.ordner_modus), 0);
            datei_schreiben(liste, "die alte Liste\n");
            ASSERT_EQ(chown(liste.c_str(), f.besitzer, f.gruppe), 0);
            ASSERT_EQ(chmod(liste.c_str(), f.modus), 0);
            if (f.zweiter_name) {
                ASSERT_EQ(link(liste.c_str(), (o + "/zweit.txt").c_str()), 0);
            }
            struct stat vorher, nachher;
            ASSERT_EQ(stat(liste.c_str(), &vorher), 0);
            // The order matters: unshare and mount need root, so they stand before setpriv gives
            // root away. Words left over from an earlier run cannot add up, since the text is set
            // afresh here.
            l.vorher = ohne_proc ? OHNE_PROC + " " : "";
            if (f.als_nobody) l.vorher += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
            l.vorher += "env";
            l.starten("datei --quiet t.ueb t.vorlage o/liste.txt t.attr ';'");
            EXPECT_EQ(l.status, 0) << l.fehler;
            EXPECT_EQ(datei_lesen(liste), LISTE_AUS);
            ASSERT_EQ(stat(liste.c_str(), &nachher), 0);
            // The inode number tells the two ways apart. A new file is made while the old one
            // still exists, so it cannot have the same number; a write in place keeps it.
            EXPECT_EQ(nachher.st_ino != vorher.st_ino, f.ersetzt);
            EXPECT_EQ(nachher.st_uid, f.besitzer);
            EXPECT_EQ(nachher.st_gid, f.gruppe);
            EXPECT_EQ(nachher.st_mode & 07777, f.modus);
            EXPECT_EQ(namen_in(o), f.zweiter_name ? "liste.txt zweit.txt " : "liste.txt ");
            // The second run finds the list of the first as its old output, which is why LISTE_AUS
            // is expected again.
            if (f.ersetzt) { // a failed run leaves it as it was
                l.starten("datei --quiet t.ueb t.vorlage o/liste.txt fehlt.attr ';'");
                EXPECT_EQ(l.status, 1);
                EXPECT_EQ(datei_lesen(liste), LISTE_AUS);
                EXPECT_EQ(namen_in(o), "liste.txt ");
            }
        }
}

// A run killed while it waits for the rest of its input leaves no file of
// its own: neither beside an old OUTPUT nor in place of a new one.
TEST(Befehl, AKilledRunLeavesNoFileBehind) {
    for (bool alt : {true, false}) {
        SCOPED_TRACE(alt ? "an old output" : "a new output");
        lauf l;
        if (alt) datei_schreiben(l.pfad("liste.txt"), "die alte Liste\n");
        // A FIFO gives no end of file while a writer holds it open. The sleeping writer thus keeps
        // the program waiting in the middle of a part until the kill arrives half a second later.
        ASSERT_EQ(mkfifo(l.pfad("teile.fifo").c_str(), 0600), 0);
        // The writer sends half a part and keeps the FIFO open.
        std::string befehl = "cd " + wort(l.ort.pfad) +
                             " && { (printf 'A\\n1\\n'; sleep 5) >teile.fifo & " + "s=$!; " +
                             wort(STL_BEFEHL) +
                             " datei teile.fifo t.vorlage liste.txt t.attr ';' 2>/dev/null & " +
                             "p=$!; sleep 0.5; kill -KILL $p; wait $p; kill $s; } 2>/dev/null";
        int roh = std::system(befehl.c_str());
        (void)roh;
        // SIGKILL cannot be caught, so the program has no chance to tidy up: a file with a name in
        // the folder at that moment would stay and be listed here.
        EXPECT_EQ(l.weitere(), alt ? "liste.txt teile.fifo " : "teile.fifo ");
        if (alt) {
            EXPECT_EQ(datei_lesen(l.pfad("liste.txt")), "die alte Liste\n");
        }
    }
}

// A parts list of a few MiB, written in blocks of 1 MiB by the program's
// writer thread: the same bytes as the library's direct write; a write that
// fails at, just before or just after a block's end (the file-size limit
// at those bytes, a full tmpfs of that size) gives -9 with its cause, and
// the old output stays as it was with nothing left beside it.
TEST(Befehl, TheWriterGivesTheDirectBytesAndReportsAFailedWriteAtEveryBlockEnd) {
    lauf l;
    std::string teile;
    // Each part gives a line of 16 bytes (3 + 10 characters, two bars, a line feed), so with the
    // header the list has 200001 * 16 = 3200016 bytes. That is just above the largest limit below,
    // 3 MiB + 8192 = 3153920; fewer parts would let some of the runs succeed.
    for (int i = 0; i < 200000; ++i)
        teile += "T" + std::to_string(i) + "\n1\n" + std::to_string(i) + "\n;Welle " +
                 std::to_string(i % 977) + ";St37;0.5\n";
    datei_schreiben(l.pfad("t.ueb"), teile);
    l.starten("datei --quiet t.ueb t.vorlage liste.txt t.attr ';'");
    ASSERT_EQ(l.status, 0);
    char meldung[1024];
    ASSERT_EQ(stueckliste_erzeugen(l.pfad("t.ueb").c_str(), l.pfad("t.vorlage").c_str(),
                                   l.pfad("direkt.txt").c_str(), l.pfad("t.attr").c_str(), ';',
                                   meldung),
              0);
    const std::string liste = datei_lesen(l.pfad("liste.txt"));
    ASSERT_GT(liste.size(), 3u * 1024 * 1024);
    // Compared with == inside EXPECT_TRUE, so a difference does not print two texts of 3 MB.
    EXPECT_TRUE(liste == datei_lesen(l.pfad("direkt.txt")));
    std::remove(l.pfad("direkt.txt").c_str());

    const long MIB = 1024 * 1024;
    // Multiples of 512, because ulimit -f of a POSIX sh counts in blocks of that size: MIB - 512
    // becomes 2047 and MIB becomes 2048. The limits lie just before, at and just behind the end of
    // a block.
    const long grenzen[] = {MIB - 512, MIB, MIB + 512, 2 * MIB, 3 * MIB + 512};
    datei_schreiben(l.pfad("liste.txt"), "die alte Liste\n");
    for (long grenze : grenzen) {
        SCOPED_TRACE("file-size limit " + std::to_string(grenze));
        std::string befehl = "cd " + wort(l.ort.pfad) + " && ulimit -f " +
                             std::to_string(grenze / 512) + " && LC_ALL=C.UTF-8 " +
                             wort(STL_BEFEHL) + " datei t.ueb t.vorlage liste.txt t.attr ';' 2>" +
                             wort(l.pfad(".err"));
        int roh = std::system(befehl.c_str());
        // A write past the limit raises SIGXFSZ, which by default ends a process. The program has
        // to outlive it, report the failed write and exit with 1 by itself.
        EXPECT_EQ(WIFEXITED(roh) ? WEXITSTATUS(roh) : -1, 1);
        std::string fehler = datei_lesen(l.pfad(".err"));
        // The file for stderr lies in the same folder, so it must go before weitere lists what the
        // run left.
        std::remove(l.pfad(".err").c_str());
        EXPECT_EQ(fehler.substr(fehler.rfind('\n', fehler.size() - 2) + 1),
                  "stl: -9: Fehler beim Schreiben in Datei liste.txt: File too large\n");
        EXPECT_EQ(datei_lesen(l.pfad("liste.txt")), "die alte Liste\n");
        EXPECT_EQ(l.weitere(), "liste.txt ");
    }

    // The checks with ulimit have run by now; without root only the part with the tmpfs is left
    // out, although the whole test is then reported as skipped.
    if (geteuid() != 0) GTEST_SKIP() << "a tmpfs of a given size needs root";
    const std::string platte = l.pfad("platte");
    ASSERT_EQ(mkdir(platte.c_str(), 0755), 0);
    // The old list takes up room on the same tmpfs, so the new one hits the limit somewhat before
    // the named size. The additions are multiples of 4096 because a tmpfs hands out whole pages.
    for (long groesse : {MIB, MIB + 4096, 2 * MIB, 3 * MIB + 8192}) {
        SCOPED_TRACE("tmpfs of " + std::to_string(groesse));
        if (mount("tmpfs", platte.c_str(), "tmpfs", 0,
                  ("size=" + std::to_string(groesse)).c_str()) != 0)
            GTEST_SKIP() << "cannot mount a tmpfs: " << std::strerror(errno);
        datei_schreiben(platte + "/liste.txt", "die alte Liste\n");
        l.starten("datei t.ueb t.vorlage platte/liste.txt t.attr ';'");
        EXPECT_EQ(l.status, 1);
        // Without --quiet the notes come first, so only the last line is compared.
        EXPECT_EQ(l.fehler.substr(l.fehler.rfind('\n', l.fehler.size() - 2) + 1),
                  "stl: -9: Fehler beim Schreiben in Datei platte/liste.txt: No space "
                  "left on device\n");
        EXPECT_EQ(datei_lesen(platte + "/liste.txt"), "die alte Liste\n");
        EXPECT_EQ(namen_in(platte), "liste.txt ");
        // The next pass mounts on the same folder, and the temporary folder cannot be removed
        // while something is mounted in it. The checks before are EXPECTs, so a failed one still
        // comes by here.
        EXPECT_EQ(umount(platte.c_str()), 0);
    }
}

TEST(Befehl, DashReadsStandardInputAndWritesStandardOutput) {
    lauf l;
    l.starten("datei - t.vorlage - t.attr ';'", l.pfad("t.ueb"));
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.ausgabe, LISTE_AUS);
    // Notes name standard input as such.
    EXPECT_EQ(l.fehler, "stl: <stdin>" + SCHNITT.substr(std::string("stl: t.ueb").size()));
    l.starten("formular --quiet - t.var t.form - t.attr ';' 2 0", l.pfad("t.ueb"));
    EXPECT_EQ(l.status, 0);
    EXPECT_EQ(l.ausgabe, "Projekt Halle\nVR-|Welle     |\nA  |Ring      |\n");
    l.starten("csv - t.attr ';' -", l.pfad("t.ueb"));
    EXPECT_EQ(l.status, 0);
    // The columns come in another order than the lines of the transfer file, which holds name,
    // quantity, position. The position -1 gives an empty field, the missing material as well.
    // VR-001 stands in full, since a CSV column has no width.
    EXPECT_EQ(l.ausgabe, "Position,Menge,Teil,Benennung,Material,Gewicht\r\n"
                         "1,1,VR-001,Welle,St37,0.5\r\n"
                         ",2,A,Ring,,1\r\n");
    EXPECT_EQ(l.weitere(), "");
}

TEST(Befehl, TheTemplateCheckReadsOnlyTheTemplates) {
    struct fall {
        const char *name;
        std::string argumente;
        std::string vorlage; // written to p.vorlage when not empty
        int status;
        std::string fehler; // "": nothing on stderr
    };
    const fall faelle[] = {
        {"a good parts-list template", "pruefen datei t.vorlage t.attr", "", 0, ""},
        {"a good form template", "pruefen formular t.form t.attr t.var", "", 0, ""},
        {"a placeholder without definition", "pruefen datei p.vorlage t.attr",
         "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1|#2\nSTUECKLISTE PLATZHALTER\n#1=#T,1\n", 1,
         "stl: p.vorlage:3: warning: der Platzhalter #2 hat keine Definition: sein Feld bleibt "
         "leer\n"},
        {"a syntax error", "pruefen datei p.vorlage t.attr",
         "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1\nSTUECKLISTE PLATZHALTER\n#1=Farbe,1\n", 1,
         "stl: p.vorlage:5: error: Syntaxfehler in Zeile 5 in p.vorlage (-105): \"Farbe\" steht "
         "nicht in der "
         "Attributdatei und ist keins von #T, #A, #P (die Attributdatei nennt Benennung, "
         "Material, Gewicht)\n"},
        {"a parts-list template as a form", "pruefen formular t.vorlage t.attr t.var", "", 1,
         "stl: t.vorlage:9: error: Syntaxfehler in Zeile 9 in t.vorlage (-109): keine Zeile "
         "\"STUECKLISTE "
         "ANZAHL/SEITE\": ist das eine Vorlage fuer \"stl datei\"?\n"},
        {"a form template as a parts list", "pruefen datei t.form t.attr", "", 1,
         "stl: t.form:1: warning: \"STUECKLISTE ANZAHL/SEITE\" gehoert zu einer Formularvorlage: "
         "die Stueckliste liest keine Variablen und schreibt ihre Verweise ($1 ...) wie sie "
         "dastehen\n"
         "stl: t.form:3: warning: \"STUECKLISTE VARIABLEN\" gehoert zu einer Formularvorlage: die "
         "Stueckliste liest keine Variablen und schreibt ihre Verweise ($1 ...) wie sie "
         "dastehen\n"},
        {"a form with a reference without variable", "pruefen formular p.vorlage t.attr t.var",
         "STUECKLISTE ANZAHL/SEITE\n2\nSTUECKLISTE VARIABLEN\nSTUECKLISTE KOPF\nS $2\n"
         "STUECKLISTE ZEILE\n#1\nSTUECKLISTE PLATZHALTER\n#1=#T,1\n",
         1,
         "stl: p.vorlage:5: warning: der Verweis \"$2\" im Kopf hat keine Variable und bleibt "
         "stehen, wie er ist\n"},
        {"a missing variables file", "pruefen formular t.form t.attr fehlt.var", "", 1,
         "stl: -10: Kann Datei fehlt.var nicht zum Lesen er\xC3\xB6"
         "ffnen: No such file or directory\n"},
        {"no kind", "pruefen t.vorlage t.attr", "", 2, "stl: pruefen: datei or formular?\n"},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.name);
        lauf l;
        if (!f.vorlage.empty()) datei_schreiben(l.pfad("p.vorlage"), f.vorlage);
        l.starten(f.argumente);
        EXPECT_EQ(l.status, f.status);
        // With status 2 a usage text follows the message, so only the beginning is compared.
        if (f.status == 2)
            EXPECT_EQ(l.fehler.substr(0, f.fehler.size()), f.fehler);
        else
            EXPECT_EQ(l.fehler, f.fehler);
        EXPECT_EQ(l.ausgabe, "");
        EXPECT_EQ(l.weitere(), f.vorlage.empty() ? "" : "p.vorlage ");
    }
}

// Reads the CSV file pfad with Python's csv module (delimiter trenner) and
// gives its rows as Python prints a list of lists.
std::string python_liest(const lauf &l, const std::string &pfad, char trenner) {
    // newline='' keeps Python from changing line ends, so a carriage return inside a value
    // survives. strict=True makes malformed quoting an error instead of a guess.
    std::string skript = "import csv,sys\n"
                         "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                         "    print(list(csv.reader(f, delimiter=sys.argv[2], strict=True)))\n";
    datei_schreiben(l.pfad("lesen.py"), skript);
    std::string befehl = "python3 " + wort(l.pfad("lesen.py")) + " " + wort(pfad) + " " +
                         wort(std::string(1, trenner)) + " 2>&1";
    // stderr is part of the text, so a Python error appears in the failed comparison and not as an
    // unexplained empty result.
    std::string text = ausgabe_von(befehl);
    // Removed at once, so that the script is no extra file in the folder.
    std::remove(l.pfad("lesen.py").c_str());
    return text;
}

TEST(Befehl, CsvReadsBackWithPythonsCsvModule) {
    if (std::system("python3 -c 'import csv' >/dev/null 2>&1") != 0) GTEST_SKIP() << "no python3";
    lauf l;
    // Quotes, both separators, a carriage return inside a value, UTF-8, a
    // value longer than any field, and "-1" as no position number.
    datei_schreiben(l.pfad("t.ueb"), "Zahnrad \"Z1\", gerade\n2\n7\n;Alu; gedreht;1,5;x\rz\n"
                                     "Stra\xC3\x9F"
                                     "e\n1\n-1\n;" +
                                         std::string(300, 'w') + ";\xE2\x82\xAC;0.5\n");
    struct fall {
        const char *optionen;
        char trenner;
        std::string zeilen;
    };
    const std::string lang(300, 'w');
    // The first part's name holds quotes and a comma, so it must be quoted for "," but only
    // because of its quotes for ";". In the last case the columns follow the order of the option,
    // and #T appears under its heading "Teil".
    const fall faelle[] = {
        {"", ',',
         "[['Position', 'Menge', 'Teil', 'Benennung', 'Material', 'Gewicht'], "
         "['7', '2', 'Zahnrad \"Z1\", gerade', 'Alu', ' gedreht', '1,5'], "
         "['', '1', 'Stra\xC3\x9F"
         "e', '" +
             lang + "', '\xE2\x82\xAC', '0.5']]\n"},
        {"--trenner=';' ", ';',
         "[['Position', 'Menge', 'Teil', 'Benennung', 'Material', 'Gewicht'], "
         "['7', '2', 'Zahnrad \"Z1\", gerade', 'Alu', ' gedreht', '1,5'], "
         "['', '1', 'Stra\xC3\x9F"
         "e', '" +
             lang + "', '\xE2\x82\xAC', '0.5']]\n"},
        {"--spalten=Gewicht,#T,Menge ", ',',
         "[['Gewicht', 'Teil', 'Menge'], ['1,5', 'Zahnrad \"Z1\", gerade', '2'], "
         "['0.5', 'Stra\xC3\x9F"
         "e', '1']]\n"},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.optionen);
        l.starten(std::string("csv ") + f.optionen + "t.ueb t.attr ';' aus.csv");
        EXPECT_EQ(l.status, 0) << l.fehler;
        EXPECT_EQ(python_liest(l, l.pfad("aus.csv"), f.trenner), f.zeilen);
    }
    // A field behind the attributes is not read; a carriage return inside a
    // value is quoted: the fourth attribute would be "x\rz".
    datei_schreiben(l.pfad("vier.attr"), ATTRIBUTE + "Rest\n");
    l.starten("csv --spalten=Rest t.ueb vier.attr ';' aus.csv");
    // The second part has only three values, so its fourth is empty.
    EXPECT_EQ(python_liest(l, l.pfad("aus.csv"), ','), "[['Rest'], ['x\\rz'], ['']]\n");
    // The empty value of a row with one column is written as "": an empty line would read back as
    // a row without fields. The value with the carriage return is quoted for a similar reason, as
    // it could pass for a line end.
    EXPECT_EQ(datei_lesen(l.pfad("aus.csv")), "Rest\r\n\"x\rz\"\r\n\"\"\r\n");
    // An unknown column is an error of its own number that names the
    // nearest names.
    l.starten("csv --spalten=Gewichte t.ueb t.attr ';' aus.csv");
    EXPECT_EQ(l.status, 1);
    EXPECT_EQ(l.fehler, "stl: -12: Unbekannte Spalte: weder in Datei t.attr noch Position, Menge, "
                        "Teil: \"Gewichte\" (meinten Sie Gewicht?)\n");
    EXPECT_EQ(datei_lesen(l.pfad("aus.csv")), "Rest\r\n\"x\rz\"\r\n\"\"\r\n"); // left as it was
}

TEST(Befehl, CsvNotesAPartCutShort) {
    lauf l;
    datei_schreiben(l.pfad("t.ueb"), TEILE + "B\n3\n");
    l.starten("csv --strict t.ueb t.attr ';' aus.csv");
    EXPECT_EQ(l.status, 1);
    EXPECT_EQ(l.fehler, "stl: t.ueb:9: warning: Teil 3: die Datei endet mitten im Teil; seine "
                        "fehlenden Zeilen gelten als leer\n");
    // Finds the last row that begins with an empty position; the closing line end has no comma
    // behind it and does not match. What is left shows the missing position and the three
    // attributes as empty fields.
    EXPECT_EQ(datei_lesen(l.pfad("aus.csv")).substr(datei_lesen(l.pfad("aus.csv")).rfind("\r\n,")),
              "\r\n,3,B,,,\r\n");
}

// A transfer file of the German road: weights from a German spreadsheet,
// a material that looks like a number, a hose sold by the litre, umlauts.
const std::string DEUTSCH = "F\xC3\xBChrungss\xC3\xA4ule\n2\n1\n;Rohr;04;18.870\n"
                            "Schlauch\n0,8 l\n2\n;Schlauch;St37;0,016\n"
                            "Welle\n4\n-1\n;\xC3\x9C"
                            "berwurf;1-2;1.234,5\n";

// Runs the Python program skript (the file's path in sys.argv[1]) with
// /usr/bin/python3 (Debian's, with openpyxl) and gives what it printed.
std::string python(const lauf &l, const std::string &skript, const std::string &pfad) {
    // The script stays in the folder, unlike in python_liest, so a check with weitere() after this
    // call would have to expect lesen.py.
    datei_schreiben(l.pfad("lesen.py"), skript);
    return ausgabe_von("/usr/bin/python3 " + wort(l.pfad("lesen.py")) + " " + wort(pfad) + " 2>&1");
}

TEST(Befehl, CsvForExcelHoldsNumbersWithADecimalCommaAndNamesTheTextsASpreadsheetMisreads) {
    if (std::system("/usr/bin/python3 -c 'import csv' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no /usr/bin/python3";
    lauf l;
    datei_schreiben(l.pfad("t.ueb"), DEUTSCH);
    l.starten("csv --excel --dezimalkomma --menge-teilen t.ueb t.attr ';' aus.csv");
    EXPECT_EQ(l.status, 0) << l.fehler;
    // The byte order mark of UTF-8; the script below decodes with utf-8-sig, which takes it off
    // again, or it would stick to the first heading.
    EXPECT_EQ(datei_lesen(l.pfad("aus.csv")).substr(0, 3), "\xEF\xBB\xBF");
    // Every number reads back as the number it is, every text as itself.
    const std::string skript =
        "import csv,sys\n"
        "rows = list(csv.reader(open(sys.argv[1], newline='', encoding='utf-8-sig'),"
        " delimiter=';', strict=True))\n"
        "print(rows[0])\n"
        "for r in rows[1:]:\n"
        "    print([float(v.replace(',', '.')) if i in (0, 1, 6) and v else v"
        " for i, v in enumerate(r)])\n";
    // Columns 0, 1 and 6 are position, quantity and weight. The script only turns the comma into a
    // point, so float() would fail on a thousands point left in the file: 1.234,5 must have been
    // written as 1234,5. The quantity "0,8 l" is split into 0.8 and its unit, which adds the
    // column "Einheit".
    EXPECT_EQ(python(l, skript, l.pfad("aus.csv")),
              "['Position', 'Menge', 'Einheit', 'Teil', 'Benennung', 'Material', 'Gewicht']\n"
              "[1.0, 2.0, '', 'F\xC3\xBChrungss\xC3\xA4ule', 'Rohr', '04', 18.87]\n"
              "[2.0, 0.8, 'l', 'Schlauch', 'Schlauch', 'St37', 0.016]\n"
              "['', 4.0, '', 'Welle', '\xC3\x9C"
              "berwurf', '1-2', 1234.5]\n");
    EXPECT_NE(datei_lesen(l.pfad("aus.csv")).find(";0,8;l;"), std::string::npos);
    // One note for the material column, none for the number columns.
    EXPECT_EQ(l.fehler, "stl: t.ueb:4: warning: Teil 1: die Spalte \"Material\" hat Texte wie "
                        "\"04\", die eine Tabellenkalkulation als Zahl oder Datum liest: CSV kann "
                        "sie nicht als Text auszeichnen (eine XLSX-Datei, \"stl xlsx\", behaelt "
                        "sie als Text)\n");
    // Without the decimal-comma mode "0,016" is no number, so the weights
    // stay text, and the note says so; --zahlen makes a column numbers.
    l.starten("csv --excel --zahlen=Position t.ueb t.attr ';' aus.csv");
    EXPECT_EQ(l.status, 0);
    EXPECT_NE(l.fehler.find("die Spalte \"Gewicht\" hat Texte wie \"18.870\""), std::string::npos);
    // As text the weight keeps its final zero, where the run above gave a number equal to 18.87.
    EXPECT_NE(datei_lesen(l.pfad("aus.csv")).find(";18.870\r\n"), std::string::npos);
}

TEST(Befehl, CsvInWindows1252FailsOnACharacterItLacksAndLeavesTheOldOutput) {
    lauf l;
    datei_schreiben(l.pfad("t.ueb"), DEUTSCH);
    l.starten("csv --kodierung=windows-1252 t.ueb t.attr ';' aus.csv");
    EXPECT_EQ(l.status, 0) << l.fehler;
    const std::string alt = datei_lesen(l.pfad("aus.csv"));
    // The header takes 48 bytes with its line end and the first row 34, together 82. Each umlaut
    // counts as one byte here; in UTF-8 the row would be two bytes longer.
    EXPECT_EQ(alt.substr(0, 82), "Position,Menge,Teil,Benennung,Material,Gewicht\r\n"
                                 "1,2,F\xFChrungss\xE4ule,Rohr,04,18.870\r\n");
    datei_schreiben(l.pfad("t.ueb"), DEUTSCH + "Ring\n1\n5\n;\xE2\x88\x85 12;St;1\n");
    l.starten("csv --kodierung=windows-1252 t.ueb t.attr ';' aus.csv");
    EXPECT_EQ(l.status, 1);
    EXPECT_EQ(l.fehler, "stl: -13: Ein Zeichen fehlt in der Kodierung der Datei aus.csv: Teil 4, "
                        "Spalte \"Benennung\": \"\xE2\x88\x85 12\" hat ein Zeichen, das "
                        "WINDOWS-1252 nicht kennt (oder ist kein UTF-8)\n");
    // The failure comes only with the fourth part, when the earlier rows have been converted. The
    // old file must still be the complete one of the run before.
    EXPECT_EQ(datei_lesen(l.pfad("aus.csv")), alt);
}

TEST(Befehl, XlsxReadsBackWithOpenpyxlNumbersAsNumbersAndTextsAsText) {
    if (std::system("/usr/bin/python3 -c 'import openpyxl' >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "no python3-openpyxl";
    lauf l;
    datei_schreiben(l.pfad("t.ueb"), DEUTSCH);
    l.starten("xlsx --dezimalkomma --menge-teilen --blatt=Teile --titel=Getriebe t.ueb t.attr "
              "';' aus.xlsx");
    EXPECT_EQ(l.status, 0) << l.fehler;
    EXPECT_EQ(l.fehler, "");
    const std::string skript =
        "import openpyxl,sys\n"
        "wb = openpyxl.load_workbook(sys.argv[1])\n"
        "ws = wb.active\n"
        "print(ws.title, wb.properties.title, ws.freeze_panes, ws.auto_filter.ref,"
        " ws['A1'].font.b, ws['A2'].font.b)\n"
        "for r in ws.iter_rows(values_only=True): print(r)\n"
        "print(ws.column_dimensions['D'].width > ws.column_dimensions['C'].width)\n";
    // The filter A1:G4 spans the seven columns and the header with three parts; the frozen pane at
    // A2 keeps the header in view. Openpyxl gives None for an empty cell. The last line checks
    // that widths follow the content: the part names in D need more room than the units in C.
    EXPECT_EQ(python(l, skript, l.pfad("aus.xlsx")),
              "Teile Getriebe A2 A1:G4 True False\n"
              "('Position', 'Menge', 'Einheit', 'Teil', 'Benennung', 'Material', 'Gewicht')\n"
              "(1, 2, None, 'F\xC3\xBChrungss\xC3\xA4ule', 'Rohr', '04', 18.87)\n"
              "(2, 0.8, 'l', 'Schlauch', 'Schlauch', 'St37', 0.016)\n"
              "(None, 4, None, 'Welle', '\xC3\x9C"
              "berwurf', '1-2', 1234.5)\n"
              "True\n");
    // Each cell is a number where its value is one, whatever the others of
    // its column hold: without the modes "0,8 l" and "0,016" are texts.
    l.starten("xlsx --spalten=Menge,Gewicht t.ueb t.attr ';' aus.xlsx");
    EXPECT_EQ(l.status, 0) << l.fehler;
    // The point is a decimal mark without any mode, so 18.870 is a number, while the values with a
    // comma stay texts exactly as they were written.
    EXPECT_EQ(
        python(l,
               "import openpyxl,sys\n"
               "for r in openpyxl.load_workbook(sys.argv[1]).active.iter_rows(values_only=True):"
               " print(r)\n",
               l.pfad("aus.xlsx")),
        "('Menge', 'Gewicht')\n(2, 18.87)\n('0,8 l', '0,016')\n(4, '1.234,5')\n");
    // A failed run leaves no file behind.
    l.starten("xlsx --spalten=Gewichte t.ueb t.attr ';' neu.xlsx");
    EXPECT_EQ(l.status, 1);
    EXPECT_FALSE(gibt_es(l.pfad("neu.xlsx")));
}

TEST(Befehl, CsvAndXlsxNoteOncePerColumnAValueThatIsNoNumberAsMeant) {
    // Material named as numbers holds "S235"; the weights mix marks.
    const std::string teile = "A\n1\n1\n;Rohr;S235;1,234.5\nB\n2\n2\n;Ring;4;2,5\n"
                              "C\n1\n3\n;Welle;S355;1,2,3\n";
    const std::string material = "stl: t.ueb:4: warning: Teil 1: die Spalte \"Material\" ist als "
                                 "Zahlen genannt, hat aber Werte wie \"S235\", die keine Zahl "
                                 "sind: sie stehen als Text in der Tabelle\n";
    const std::string gewicht = "stl: t.ueb:4: warning: Teil 1: die Spalte \"Gewicht\" hat Werte "
                                "wie \"1,234.5\", die mit Dezimalkomma nur zum Teil eine Zahl "
                                "sind: sie stehen als Text in der Tabelle\n";
    // Expected only for CSV, and there only with --excel or --dezimalkomma. An XLSX cell can be
    // marked as text, so the xlsx runs never have it.
    const std::string tabelle = "stl: t.ueb:4: warning: Teil 1: die Spalte \"Gewicht\" hat Texte "
                                "wie \"1,234.5\", die eine Tabellenkalkulation als Zahl oder "
                                "Datum liest: CSV kann sie nicht als Text auszeichnen (eine "
                                "XLSX-Datei, \"stl xlsx\", behaelt sie als Text)\n";
    struct fall {
        std::string optionen;
        std::string fehler; // stderr
    } faelle[] = {
        {"csv --excel --zahlen=Material", material + tabelle},
        {"csv --zahlen=Material", material},
        {"xlsx --zahlen=Material", material},
        {"csv --excel --dezimalkomma", gewicht + tabelle},
        {"csv --dezimalkomma", gewicht + tabelle},
        {"xlsx --dezimalkomma", gewicht},
        {"xlsx --dezimalkomma --zahlen=Material,Gewicht", material + gewicht},
        {"csv --excel", tabelle},
        {"xlsx", ""},
    };
    // The notes are compared as one text, so their order counts as well: material before weight,
    // and the spreadsheet note last.
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.optionen);
        lauf l;
        datei_schreiben(l.pfad("t.ueb"), teile);
        l.starten(f.optionen + " t.ueb t.attr ';' aus");
        EXPECT_EQ(l.status, 0);
        EXPECT_EQ(l.fehler, f.fehler);
        // --strict fails every run with a note.
        l.starten(f.optionen + " --strict t.ueb t.attr ';' aus");
        // The status follows from the expected notes, so the one case without a note also shows
        // that --strict alone does no harm.
        EXPECT_EQ(l.status, f.fehler.empty() ? 0 : 1);
    }
}

TEST(Befehl, XlsxWithoutItsModuleSaysWhichFileAndWhyAndTouchesNoOutput) {
    // The program in a bin/ of its own, with lib/stl/stl-xlsx.so missing,
    // not a shared object, or a module of another kind.
    const std::filesystem::path bau = std::filesystem::path(STL_BEFEHL).parent_path().parent_path();
    struct fall {
        const char *modul; // what lib/stl/stl-xlsx.so is ("": none)
        const char *grund; // in the message after the module's path
    };
    const fall faelle[] = {
        {"", ": cannot open shared object file: No such file or directory)\n"},
        {"kein Modul\n", ": file too short)\n"},
        {"stl-pdf.so", ": not the XLSX module of this program)\n"},
    };
    for (const fall &f : faelle) {
        hilfen::ordner o;
        std::filesystem::create_directories(o / "bin");
        std::filesystem::create_directories(o / "lib/stl");
        // A copy and not a link: the program is to look for its module beside the place it runs
        // from, in the lib/stl made here, as the path in the message confirms.
        std::filesystem::copy_file(STL_BEFEHL, o / "bin/stl");
        const std::string modul = o / "lib/stl/stl-xlsx.so";
        if (std::string(f.modul) == "stl-pdf.so")
            std::filesystem::copy_file(bau / "lib/stl/stl-pdf.so", modul);
        else if (f.modul[0] != '\0')
            datei_schreiben(modul, f.modul);
        datei_schreiben(o / "t.ueb", TEILE);
        datei_schreiben(o / "t.attr", ATTRIBUTE);
        datei_schreiben(o / "alt.xlsx", "alt\n");
        const std::string stl = wort(o / "bin/stl");
        // The echo comes last, so the shell itself succeeds whatever the program returned, and the
        // program's status is read from the file as text, as "1\n". In a lambda that returns a
        // value only EXPECT can be used, since ASSERT leaves with a plain return.
        auto laufen = [&](const std::string &argumente) {
            std::string befehl = "cd " + wort(o.pfad) + " && " + stl + " " + argumente +
                                 " >out 2>err; echo $? >status";
            EXPECT_EQ(std::system(befehl.c_str()), 0);
            return datei_lesen(o / "status");
        };
        EXPECT_EQ(laufen("xlsx t.ueb t.attr ';' alt.xlsx"), "1\n") << f.modul;
        const std::string fehler = datei_lesen(o / "err");
        // rfind with position 0 can match only at the very start, so this tests a prefix.
        EXPECT_EQ(fehler.rfind("stl: xlsx: cannot load the XLSX module (" + modul, 0), 0u)
            << fehler;
        // The middle of the message may hold further text of the loader, so only its beginning
        // with the path and its end with the reason are compared.
        EXPECT_EQ(fehler.substr(fehler.size() - std::strlen(f.grund)), f.grund) << fehler;
        EXPECT_EQ(datei_lesen(o / "alt.xlsx"), "alt\n");
        EXPECT_EQ(laufen("xlsx t.ueb t.attr ';' neu.xlsx"), "1\n");
        EXPECT_FALSE(gibt_es(o / "neu.xlsx"));
        // Help, usage errors and the other commands need no module.
        EXPECT_EQ(laufen("xlsx --help"), "0\n");
        // The empty separator is a usage error with status 2, not 1: the arguments are checked
        // before the module is loaded.
        EXPECT_EQ(laufen("xlsx t.ueb t.attr '' neu.xlsx"), "2\n");
        EXPECT_EQ(laufen("csv t.ueb t.attr ';' neu.csv"), "0\n");
        EXPECT_TRUE(gibt_es(o / "neu.csv"));
    }
}

// The lines of text.
std::vector<std::string> zeilen(const std::string &text) {
    std::vector<std::string> ergebnis;
    std::istringstream strom(text);
    // getline gives no empty line behind a final line feed: "a\nb\n" makes two lines. The tests
    // that count lines of stderr rely on this.
    for (std::string zeile; std::getline(strom, zeile);)
        ergebnis.push_back(zeile);
    return ergebnis;
}

TEST(Befehl, OptionsStandBeforeBetweenOrAfterTheArgumentsAndGiveTheSameRun) {
    struct fall {
        std::string bezug;                  // the command line as it worked before
        std::vector<std::string> varianten; // the same run, written otherwise
        std::string ausgabe;                // the file the run writes ("": none)
    };
    // Besides the place of the options the variants cover a value in a word of its own, names cut
    // short as --str, the last of two --zeichensatz winning, and "--" in the middle of the
    // arguments. The forms with -1 show that a negative number is not taken for an option.
    const fall faelle[] = {
        {"datei --strict --zeichensatz=bytes t.ueb t.vorlage aus.txt t.attr ';'",
         {"datei t.ueb t.vorlage aus.txt t.attr ';' --strict --zeichensatz=bytes",
          "datei t.ueb --zeichensatz bytes t.vorlage --strict aus.txt t.attr ';'",
          "datei --str --zeichen=bytes -- t.ueb t.vorlage aus.txt t.attr ';'",
          "datei --zeichensatz=utf-8 --strict t.ueb t.vorlage aus.txt t.attr ';' "
          "--zeichensatz=bytes"},
         "aus.txt"},
        {"datei --quiet t.ueb t.vorlage aus.txt t.attr ';'",
         {"datei t.ueb t.vorlage aus.txt t.attr ';' --quiet"},
         "aus.txt"},
        {"formular --strict t.ueb t.var t.form aus.txt t.attr ';' 2 0",
         {"formular t.ueb t.var t.form aus.txt t.attr ';' 2 0 --strict",
          "formular t.ueb t.var t.form --strict aus.txt t.attr -- ';' 2 0"},
         "aus.txt"},
        {"formular --quiet t.ueb t.var t.form aus.txt t.attr ';' 1 -1",
         {"formular t.ueb t.var t.form aus.txt t.attr ';' 1 -1 --quiet"},
         "aus.txt"},
        {"csv --strict --spalten=Teil,Menge --trenner=';' t.ueb t.attr ';' aus.csv",
         {"csv t.ueb t.attr ';' aus.csv --trenner ';' --spalten Teil,Menge --strict",
          "csv t.ueb --spalten=Teil,Menge t.attr --trenner=';' ';' aus.csv --strict"},
         "aus.csv"},
        {"pruefen datei t.vorlage t.attr", {"pruefen datei -- t.vorlage t.attr"}, ""},
        {"pruefen formular t.form t.attr t.var", {"pruefen -- formular t.form t.attr t.var"}, ""},
    };
    for (const fall &f : faelle) {
        lauf bezug;
        bezug.starten(f.bezug);
        const std::string geschrieben = f.ausgabe.empty() ? "" : datei_lesen(bezug.pfad(f.ausgabe));
        if (!f.ausgabe.empty()) {
            // Without this check a missing file would read as empty in both runs, and the
            // comparison below would hold although nothing was written.
            EXPECT_NE(geschrieben, "") << f.bezug;
        }
        for (const std::string &v : f.varianten) {
            SCOPED_TRACE(v);
            lauf l;
            // Each variant runs in a fresh folder under the same file names, so even the messages
            // have to be equal byte for byte.
            l.starten(v);
            EXPECT_EQ(l.status, bezug.status);
            EXPECT_EQ(l.fehler, bezug.fehler);
            EXPECT_EQ(l.ausgabe, bezug.ausgabe);
            if (!f.ausgabe.empty()) {
                EXPECT_EQ(datei_lesen(l.pfad(f.ausgabe)), geschrieben);
            }
        }
    }
}

TEST(Befehl, AWordBeginningWithADashIsAnArgumentAsANumberAsADashOrBehindTwoDashes) {
    lauf l;
    datei_schreiben(l.pfad("-x.ueb"), TEILE);
    // Its attribute line is separated by "-", for the case in which "-" is an input, the output
    // and the separator at once.
    datei_schreiben(l.pfad("strich.ueb"), "Welle\n1\n1\n-Rad-St37\n");
    struct fall {
        const char *argumente;
        int status;
        std::string ausgabe; // the start of stdout
    };
    const fall faelle[] = {
        // An option's place: no file "-x.ueb" is read.
        {"datei --quiet -x.ueb t.vorlage - t.attr ';'", 2, ""},
        {"datei --quiet -- -x.ueb t.vorlage - t.attr ';'", 0, LISTE_AUS},
        // "-" is standard input here and the separator there.
        {"datei --quiet - t.vorlage - t.attr -", 0, "Nr |Benennung |\nWel|Rad       |\n"},
        // Negative numbers: SUPPRESS -1 leaves out empty lines as 1 does.
        {"formular --quiet t.ueb t.var t.form - t.attr ';' 2 -1", 0, "Projekt Halle\nVR-"},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.argumente);
        // The file is the standard input of every case, but only the one with "-" as its transfer
        // file reads it; "Wel" in its expected output is the cut name of that file.
        l.starten(f.argumente, l.pfad("strich.ueb"));
        EXPECT_EQ(l.status, f.status) << l.fehler;
        // Only the beginning is compared, and an empty expectation fits any output: for the first
        // case the status alone decides.
        EXPECT_EQ(l.ausgabe.substr(0, f.ausgabe.size()), f.ausgabe);
    }
}

TEST(Befehl, UsageErrorsNameTheCauseAndCreateNothing) {
    struct fall {
        std::string argumente;
        std::string zeile; // the first line on stderr
    };
    const std::string HINTER = " (an argument that begins with \"-\" goes behind \"--\")";
    // A negative number counts as an argument and not as an option, so -1 as PART_COUNT reaches
    // the check of its range and gets a message of its own. The abbreviation --s fits two options
    // of csv and is refused, where the longer --str is accepted above.
    const fall faelle[] = {
        {"datei --foo t.ueb t.vorlage aus.txt t.attr ';'",
         "stl: datei: unknown option --foo" + HINTER},
        {"datei t.ueb t.vorlage aus.txt t.attr ';' -x", "stl: datei: unknown option -x" + HINTER},
        {"datei --strict=ja t.ueb t.vorlage aus.txt t.attr ';'",
         "stl: datei: option --strict takes no value"},
        {"datei t.ueb t.vorlage aus.txt t.attr ';' --zeichensatz",
         "stl: datei: option --zeichensatz needs a value"},
        {"datei --zeichensatz=latin1 t.ueb t.vorlage aus.txt t.attr ';'",
         "stl: datei: --zeichensatz takes utf-8, bytes or auto"},
        {"csv --s t.ueb t.attr ';' aus.txt",
         "stl: csv: option --s is ambiguous: --strict, --spalten"},
        {"csv --spalten= t.ueb t.attr ';' aus.txt", "stl: csv: --spalten needs column names"},
        {"csv --zeichensatz=bytes t.ueb t.attr ';' aus.txt",
         "stl: csv: unknown option --zeichensatz" + HINTER},
        {"pruefen --strict datei t.vorlage t.attr",
         "stl: pruefen: unknown option --strict" + HINTER},
        // "-" names standard input once at most.
        {"datei - - aus.txt t.attr ';'",
         "stl: datei: \"-\" (standard input) names more than one input"},
        {"formular t.ueb - t.form aus.txt - ';' 2 0",
         "stl: formular: \"-\" (standard input) names more than one input"},
        {"csv - - ';' aus.txt", "stl: csv: \"-\" (standard input) names more than one input"},
        {"pruefen formular t.form - -",
         "stl: pruefen: \"-\" (standard input) names more than one input"},
        {"formular t.ueb t.var t.form aus.txt t.attr ';' -1 0",
         "stl: formular: PART_COUNT must not be negative (0 gives one page, \"alle\" all parts)"},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.argumente);
        lauf l;
        l.starten(f.argumente, l.pfad("t.ueb"));
        EXPECT_EQ(l.status, 2);
        std::vector<std::string> z = zeilen(l.fehler);
        // Exactly the cause and the usage line; a note or a second message would already fail
        // here.
        ASSERT_EQ(z.size(), 2u) << l.fehler;
        EXPECT_EQ(z[0], f.zeile);
        EXPECT_EQ(z[1].rfind("usage: stl ", 0), 0u) << z[1];
        EXPECT_EQ(l.ausgabe, "");
        // The arguments must be checked before the output is opened, or an empty aus.txt would be
        // left.
        EXPECT_EQ(l.weitere(), "");
    }
}

TEST(Befehl, TheHelpIsThereEverywhereInLinesOf79ColumnsAndTheShortUsageNamesEveryCommand) {
    lauf l;
    // Help wins wherever it stands, even where arguments are missing or name files that do not
    // exist, and with other options before it.
    const char *aufrufe[] = {"--help",
                             "-h",
                             "datei --help",
                             "datei t.ueb t.vorlage -h",
                             "formular --help",
                             "formular t.ueb --strict --help",
                             "pruefen --help",
                             "pruefen datei --help",
                             "csv --help",
                             "csv t.ueb t.attr --help",
                             "einlesen --help",
                             "einlesen csv a.csv --help",
                             "einlesen kicad -h",
                             "gruppieren --help",
                             "kicad n.xml --help",
                             "xlsx --help",
                             "xlsx t.ueb --quiet -h",
                             "pdf --help",
                             "pdf t.txt --linien --help"};
    for (const char *a : aufrufe) {
        SCOPED_TRACE(a);
        l.starten(a);
        EXPECT_EQ(l.status, 0);
        EXPECT_EQ(l.fehler, "");
        EXPECT_EQ(l.ausgabe.rfind("usage: stl", 0), 0u);
        for (const std::string &z : zeilen(l.ausgabe))
            EXPECT_LE(z.size(), 79u) << z;
    }
    // Every command of the help's list is in the short usage.
    l.starten("--help");
    // Commands are read from the help itself: from the line "Commands:" to the next empty line, a
    // line indented by exactly two spaces begins a command, and deeper ones continue its
    // description. In "  csv  text" the next space is at 5, so 5 - 2 = 3 characters give "csv".
    std::vector<std::string> befehle;
    bool liste = false;
    for (const std::string &z : zeilen(l.ausgabe)) {
        if (z == "Commands:")
            liste = true;
        else if (z.empty())
            liste = false;
        else if (liste && z.rfind("  ", 0) == 0 && z[2] != ' ')
            befehle.push_back(z.substr(2, z.find(' ', 2) - 2));
    }
    // Guards the reading above: if the layout of the help changed and nothing were found, the loop
    // below would check nothing and pass. A new command needs this number raised.
    EXPECT_EQ(befehle.size(), 9u);
    for (const char *a : {"", "liste a b"}) {
        l.starten(a);
        EXPECT_EQ(l.status, 2);
        // An unknown command may have a message before it, so the short usage is taken from the
        // last line.
        std::string kurz = zeilen(l.fehler).back();
        for (const std::string &b : befehle)
            EXPECT_NE(kurz.find(b), std::string::npos) << b << " missing in " << kurz;
    }
}

TEST(Befehl, AnErrorInATemplateLineReadsAsTheLocationOfAnEditor) {
    // What an editor or CI annotator reads behind the program's name.
    const std::regex ORT(R"(^([^:]+):(\d+): error: (.*) \((-\d+)\)(: (.*))?$)");
    const std::string FALSCH = "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1\n"
                               "STUECKLISTE PLATZHALTER\n#1=Farbe,1\n";
    const std::string URSACHE = "\"Farbe\" steht nicht in der Attributdatei und ist keins von #T, "
                                "#A, #P (die Attributdatei nennt Benennung, Material, Gewicht)";
    const std::string FORM_FALSCH = "STUECKLISTE ANZAHL/SEITE\n2\nSTUECKLISTE VARIABLEN\n"
                                    "$1=MAKRO,Projekt,1,%s\n";
    struct fall {
        const char *argumente;
        const char *eingabe; // standard input ("": none)
        std::string datei;   // the file the line names
        int zeile;
        bool mit_ursache;
    };
    const fall faelle[] = {
        {"datei t.ueb ordner/f.vorlage aus.txt t.attr ';'", "", "ordner/f.vorlage", 5, true},
        {"datei --quiet t.ueb ordner/f.vorlage aus.txt t.attr ';'", "", "ordner/f.vorlage", 5,
         false},
        {"datei t.ueb - aus.txt t.attr ';'", "ordner/f.vorlage", "<stdin>", 5, true},
        {"pruefen datei ordner/f.vorlage t.attr", "", "ordner/f.vorlage", 5, true},
        {"formular t.ueb t.var ordner/f.form aus.txt t.attr ';' 2 0", "", "ordner/f.form", 4, true},
        {"pruefen formular ordner/f.form t.attr t.var", "", "ordner/f.form", 4, true},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.argumente);
        lauf l;
        std::filesystem::create_directory(l.pfad("ordner"));
        datei_schreiben(l.pfad("ordner/f.vorlage"), FALSCH);
        datei_schreiben(l.pfad("ordner/f.form"), FORM_FALSCH);
        l.starten(f.argumente, f.eingabe[0] != '\0' ? l.pfad(f.eingabe) : "/dev/null");
        EXPECT_EQ(l.status, 1);
        std::vector<std::string> z = zeilen(l.fehler);
        ASSERT_FALSE(z.empty());
        // Notes may come before the error, so the line to check is the last one.
        const std::string zeile = z.back();
        ASSERT_EQ(zeile.rfind("stl: ", 0), 0u) << zeile;
        std::smatch m;
        const std::string ort = zeile.substr(5);
        // The expression's groups are 1 the file, 2 the line, 3 the message, 4 the number, 5 the
        // cause with its colon and 6 the cause alone. Group 1 excludes colons, so the file name
        // ends at the first one.
        ASSERT_TRUE(std::regex_match(ort, m, ORT)) << zeile;
        EXPECT_EQ(m[1], f.datei);
        EXPECT_EQ(m[2], std::to_string(f.zeile));
        // The number and the message as they were, the cause behind them.
        EXPECT_EQ(m[4], std::to_string(-100 - f.zeile));
        EXPECT_EQ(m[3].str().rfind("Syntaxfehler in Zeile " + std::to_string(f.zeile) + " in ", 0),
                  0u);
        // Group 5 is optional and matches only where a cause is given; under --quiet the line has
        // to end behind the number.
        EXPECT_EQ(m[5].matched, f.mit_ursache);
        // The exact cause is compared only for the parts-list template under its own name; for
        // standard input and the form it is enough that there is one.
        if (f.mit_ursache && f.datei.find("vorlage") != std::string::npos) {
            EXPECT_EQ(m[6], URSACHE);
        }
        if (!f.mit_ursache) {
            EXPECT_EQ(z.size(), 1u);
        }
    }
    // A failure that names no template line keeps its form.
    lauf l;
    l.starten("datei fehlt.ueb t.vorlage aus.txt t.attr ';'");
    EXPECT_EQ(l.fehler, "stl: -1: Kann Datei fehlt.ueb nicht zum Lesen er\xC3\xB6"
                        "ffnen: No such file or directory\n");
}

TEST(Befehl, FormularTakesAlleAsThePartCountFromAFileOrAPipe) {
    struct fall {
        const char *name;
        std::string teile;
        int anzahl; // the parts the form reads
    };
    std::string sieben;
    for (int i = 0; i < 7; ++i)
        sieben += "T" + std::to_string(i) + "\n1\n" + std::to_string(i + 1) + "\n;R;;1\n";
    // The counts show what makes a part: one cut short behind its quantity still counts, so there
    // are 3, but a last name without a line end does not, so there are 2. The line of 3000
    // characters must count as one line, or the parts behind it would shift. Seven parts at two
    // per page need a fourth page that is half full.
    const fall faelle[] = {
        {"two parts", TEILE, 2},
        {"no part", "", 0},
        {"seven parts on four pages", sieben, 7},
        {"a last part cut short", TEILE + "B\n3\n", 3},
        {"a last name without a line end", TEILE + "C", 2},
        {"a long line", TEILE + std::string(3000, 'n') + "\n1\n1\n;x\n", 3},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.name);
        lauf l;
        datei_schreiben(l.pfad("t.ueb"), f.teile);
        const std::string REST = "t.var t.form aus.txt t.attr ';' ";
        l.starten("formular t.ueb " + REST + std::to_string(f.anzahl) + " 0");
        // Status 2 would be a usage error, and the runs below would then be compared with a run
        // that wrote nothing.
        ASSERT_LE(l.status, 1);
        const int status = l.status;
        const std::string fehler = l.fehler, form = datei_lesen(l.pfad("aus.txt"));
        // A count that did not fit the file would draw a note on it; its absence confirms the
        // number in the table before "alle" is measured by it.
        EXPECT_EQ(fehler.find("Teileanzahl"), std::string::npos) << fehler;
        for (bool rohr : {false, true}) {
            SCOPED_TRACE(rohr ? "a pipe" : "a file");
            // Otherwise the form of the run before would still be there and would pass for the
            // result of this one.
            std::remove(l.pfad("aus.txt").c_str());
            // Set in both passes, because the lauf is used again and its words in front would
            // stay. With the pipe the program cannot go back to the start after counting the
            // parts, which a file allows.
            l.vorher = rohr ? "cat t.ueb |" : "";
            l.starten(std::string("formular ") + (rohr ? "-" : "t.ueb") + " " + REST + "alle 0");
            EXPECT_EQ(l.status, status);
            EXPECT_EQ(datei_lesen(l.pfad("aus.txt")), form);
            std::string erwartet = fehler;
            if (rohr) // the notes name standard input as such
                erwartet = std::regex_replace(fehler, std::regex("stl: t\\.ueb:"), "stl: <stdin>:");
            EXPECT_EQ(l.fehler, erwartet);
            EXPECT_EQ(l.weitere(), "aus.txt ");
        }
    }
}

} // namespace

#endif
