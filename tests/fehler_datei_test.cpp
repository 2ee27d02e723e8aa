// fehler_datei_test.cpp - the parts-list file command under faults: every
// allocation failing in turn, an output device that is full, folders and
// unreachable or unreadable paths as files, over-long lines, NUL bytes,
// carriage-return line ends and a transfer file cut short.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "fehler_hilfen.h"

using namespace fehler_test;

namespace {

// A run on the fixtures of tests/daten/fehler, writing into o.
datei_lauf fixture_lauf(const ordner &o) {
    return {fixture("teile.ueb"), fixture("liste.vorlage"), o / "liste.txt", fixture("teile.attr"),
            ';'};
}

TEST(FehlerDatei, JedeAllokationSchlaegtEinmalFehl) {
    // After -8 the header lines stay and no part line is written.
    const std::string kopf = "Stueckliste Pruefstand\n"
                             "| Pos | Anz | Benennung          | Material |\n";
    for (bool dauerhaft : {false, true}) {
        SCOPED_TRACE(dauerhaft ? "every allocation from the k-th on fails" : "the k-th fails");
        ordner o;
        datei_lauf lauf = fixture_lauf(o);
        speicher_bilanz b = jede_allokation(lauf, lauf.ausgabe, dauerhaft, kopf);
        EXPECT_GT(b.versucht, 10) << "the fixture should fill every list";
        std::printf("file command%s: %ld allocation failure points, %ld gave -8, %ld worked "
                    "around\n",
                    dauerhaft ? " (lasting failure)" : "", b.versucht, b.speicherfehler,
                    b.umgangen);
    }
}

TEST(FehlerDatei, VolleAusgabeGibtSchreibfehler) {
    ordner o;
    datei_lauf lauf = fixture_lauf(o);
    lauf.ausgabe = "/dev/full";
    ergebnis e = lauf();
    EXPECT_EQ(e.nummer, -9);
    EXPECT_EQ(e.meldung, "Fehler beim Schreiben in Datei /dev/full");

    // An error found before keeps its number: a template without the
    // placeholder marker still has header lines to write.
    lauf.vorlage = schreiben(o / "ohne.vorlage", "STUECKLISTE KOPF\nKopf\nSTUECKLISTE ZEILE\n#1\n");
    e = lauf();
    EXPECT_EQ(e.nummer, -7);
    EXPECT_EQ(e.meldung, "Kennung fuer Platzhalter in Datei " + lauf.vorlage + " nicht gefunden");
}

TEST(FehlerDatei, SchreibfehlerMittenImLaufGibtSchreibfehler) {
    // The output may grow to 100 KiB only, so writing fails in the middle of
    // the parts: -9, and what was written is the start of the full list.
    ordner o;
    std::string teile;
    for (int i = 0; i < 20000; ++i)
        teile +=
            "Teil " + std::to_string(i) + "\n1\n" + std::to_string(i) + "\n;St37;Welle;1;0.5\n";
    datei_lauf lauf = fixture_lauf(o);
    lauf.uebergabe = schreiben(o / "viele.ueb", teile);
    lauf.ausgabe = o / "voll.txt";
    ASSERT_EQ(lauf().nummer, 0);
    const std::string voll = lesen(lauf.ausgabe);
    ASSERT_GT(voll.size(), 400000u);

    lauf.ausgabe = o / "begrenzt.txt";
    EXPECT_EQ(mit_dateigrenze(100 * 1024, lauf), -9);
    std::string geschrieben = lesen(lauf.ausgabe);
    EXPECT_LE(geschrieben.size(), 100u * 1024);
    EXPECT_EQ(voll.compare(0, geschrieben.size(), geschrieben), 0);
    EXPECT_EQ(lauf().meldung, ""); // without the limit it succeeds again
}

// Which path of the call is replaced, by what, and what must come of it.
enum class pfad_art { ordner, ohne_ordner, lesefehler };
struct pfad_fall {
    int datei; // 0 transfer, 1 template, 2 output, 3 attributes
    pfad_art art;
    int nummer;
    bool ausgabe_leer_da; // the output file exists and is empty afterwards
};

// Runs the command on the fixtures with one path replaced as fall says and
// checks the error number, the message and (except for read errors, after
// which it is not specified) the output file.
void pfad_pruefen(const pfad_fall &fall) {
    ordner o;
    datei_lauf lauf = fixture_lauf(o);
    std::string *pfade[] = {&lauf.uebergabe, &lauf.vorlage, &lauf.ausgabe, &lauf.attribute};
    // A file that opens but cannot be read: /proc/self/clear_refs gives
    // EINVAL to read() (for root too; without root it does not open, which
    // gives the same error number).
    std::string pfad = fall.art == pfad_art::ordner        ? o.pfad
                       : fall.art == pfad_art::ohne_ordner ? o / "fehlt/datei.txt"
                                                           : "/proc/self/clear_refs";
    *pfade[fall.datei] = pfad;
    SCOPED_TRACE("file " + std::to_string(fall.datei) + " = " + pfad);
    ergebnis e = lauf();
    EXPECT_EQ(e.nummer, fall.nummer) << e.meldung;
    EXPECT_EQ(e.meldung, gefuellt(fall.datei == 2 ? SCHREIBEN_MELDUNG : LESEN_MELDUNG, pfad));
    if (fall.art == pfad_art::lesefehler) return;
    bool da = std::filesystem::exists(o / "liste.txt");
    EXPECT_EQ(da, fall.ausgabe_leer_da);
    if (da) {
        EXPECT_EQ(lesen(o / "liste.txt"), "");
    }
}

TEST(FehlerDatei, UnerreichbarePfadeGebenDenOeffnungsfehler) {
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
        pfad_pruefen(fall);
}

TEST(FehlerDatei, LesefehlerGehenFolgefehlernVor) {
    // A template or attribute file that cannot be read looks empty to the
    // readers; the read error, not the missing marker or the syntax error
    // that follows from it, is what the user must see.
    pfad_pruefen({1, pfad_art::lesefehler, -2, false});
    pfad_pruefen({3, pfad_art::lesefehler, -4, false});
}

TEST(FehlerDatei, LangerPfadWirdInDerMeldungGekuerzt) {
    // A path of 2000 characters cannot be opened; its message is cut to the
    // 1023 characters that the message buffer holds.
    ordner o;
    datei_lauf lauf = fixture_lauf(o);
    lauf.uebergabe = o.pfad + "/" + std::string(2000, 'p');
    char meldung[1024];
    std::memset(meldung, 'x', sizeof meldung);
    int nummer = stueckliste_erzeugen(lauf.uebergabe.c_str(), lauf.vorlage.c_str(),
                                      lauf.ausgabe.c_str(), lauf.attribute.c_str(), ';', meldung);
    EXPECT_EQ(nummer, -1);
    ASSERT_NE(std::memchr(meldung, '\0', sizeof meldung), nullptr);
    EXPECT_EQ(std::string(meldung), gefuellt(LESEN_MELDUNG, lauf.uebergabe).substr(0, 1023));
}

TEST(FehlerDatei, UeberlangeZeilenBleibenEineZeile) {
    // Lines over 1023 characters in the template and the transfer file
    // keep their first 1023 characters and stay one line; a name of 300
    // characters in the attribute file stays one name, so Benennung keeps
    // its place (field 3).
    ordner o;
    datei_lauf lauf{
        schreiben(o / "teile.ueb", viele(2000, 'N') + "\n1\n1\n;" + viele(20, 'v') + ";Welle;" +
                                       viele(5000, 'z') + "\nDeckel\n2\n3\n;x;Ring\n"),
        schreiben(o / "liste.vorlage", "STUECKLISTE KOPF\n" + viele(1500, 'H') +
                                           "\nKopf zwei\nSTUECKLISTE ZEILE\n#1 |#2  |" +
                                           viele(1200, 'x') +
                                           "\nSTUECKLISTE PLATZHALTER\n#1=#T,-1\n"
                                           "#2=Benennung,-1\nSTUECKLISTE ENDE\n"),
        o / "liste.txt", schreiben(o / "liste.attr", viele(300, 'L') + "\nBenennung\n"), ';'};
    ergebnis e = lauf();
    EXPECT_EQ(e.nummer, 0) << e.meldung;
    std::string rest = viele(1014, 'x');
    EXPECT_EQ(lesen(lauf.ausgabe),
              viele(1023, 'H') + "\nKopf zwei\nNNN|Well|" + rest + "\nDec|Ring|" + rest + "\n");
}

TEST(FehlerDatei, NulBytesVerschiebenKeineZeile) {
    // A text ends at its NUL byte; the line and the part still end at the
    // line feed, so the second part is read as the second part, and the
    // attribute "Be" (cut at its NUL) keeps Benennung at field 4.
    using namespace std::string_literals;
    ordner o;
    datei_lauf lauf{
        schreiben(o / "teile.ueb", "We\0lle\n1\n1\n;St37;x;Rad\nDeckel\n2\n3\n;G\0G;x;Ring\n"s),
        schreiben(o / "liste.vorlage", "STUECKLISTE KOPF\nKopf\0Rest\nSTUECKLISTE ZEILE\n"
                                       "#1  |#2  |\nSTUECKLISTE PLATZHALTER\n#1=#T,-1\n"
                                       "#2=Benennung,-1\n"s),
        o / "liste.txt", schreiben(o / "liste.attr", "Material\nBe\0x\nBenennung\n"s), ';'};
    ergebnis e = lauf();
    EXPECT_EQ(e.nummer, 0) << e.meldung;
    EXPECT_EQ(lesen(lauf.ausgabe), "Kopf\nWe  |Rad |\nDeck|    |\n");
}

TEST(FehlerDatei, NurWagenruecklaufIstEineUnbeendeteZeile) {
    // A file with carriage returns for line ends is one line without a line
    // feed: a template gives no header marker, a transfer file no part, an
    // attribute file only its first word.
    struct fall {
        int datei; // 0 transfer, 1 template, 3 attributes
        int nummer;
        const char *ausgabe;
    } faelle[] = {
        {0, 0, "Stueckliste Pruefstand\n| Pos | Anz | Benennung          | Material |\n"},
        {1, -5, ""},
        {3, -111, "Stueckliste Pruefstand\n| Pos | Anz | Benennung          | Material |\n"},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE("file " + std::to_string(f.datei));
        ordner o;
        datei_lauf lauf = fixture_lauf(o);
        std::string *pfade[] = {&lauf.uebergabe, &lauf.vorlage, &lauf.ausgabe, &lauf.attribute};
        *pfade[f.datei] = schreiben(o / "cr.txt", nur_cr(lesen(*pfade[f.datei])));
        ergebnis e = lauf();
        EXPECT_EQ(e.nummer, f.nummer) << e.meldung;
        EXPECT_EQ(lesen(lauf.ausgabe), f.ausgabe);
    }
}

TEST(FehlerDatei, UnvollstaendigesLetztesTeil) {
    // A part cut short by the end of the file is written with empty texts
    // for its missing lines, or with the text of an unterminated last line;
    // a part whose name is that unterminated line is not written.
    const std::string a = "A   |1  |2  |x   \n";
    struct fall {
        const char *uebergabe;
        std::string ausgabe;
    } faelle[] = {
        {"A\n1\n2\n;x\nB\n3\n4\n;y\nC\n", a + "B   |3  |4  |y   \nC   |   |   |    \n"},
        {"A\n1\n2\n;x\nB\n3", a + "B   |3  |   |    \n"},
        {"A\n1\n2\n;x\nB\n3\n4\n;y", a + "B   |3  |4  |y   \n"},
        {"A\n1\n2\n;x\nB", a},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.uebergabe);
        ordner o;
        datei_lauf lauf{schreiben(o / "teile.ueb", f.uebergabe),
                        schreiben(o / "liste.vorlage",
                                  "STUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1  |#2 |#3 |#4  \n"
                                  "STUECKLISTE PLATZHALTER\n#1=#T,-1\n#2=#A,-1\n#3=#P,-1\n"
                                  "#4=Benennung,-1\n"),
                        o / "liste.txt", schreiben(o / "liste.attr", "Benennung\n"), ';'};
        ergebnis e = lauf();
        EXPECT_EQ(e.nummer, 0) << e.meldung;
        EXPECT_EQ(lesen(lauf.ausgabe), f.ausgabe);
    }
}

} // namespace
