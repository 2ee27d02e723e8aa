// fehler_formular_test.cpp - the parts-list form command under faults:
// every allocation failing in turn (the variables file included), an
// output device that is full, folders and unreachable or unreadable paths
// as files, over-long lines, carriage-return line ends, and transfer files
// that run out before the part count.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "fehler_hilfen.h"

using namespace fehler_test;

namespace {

// A run on the fixtures of tests/daten/fehler (four parts, two per page),
// writing into o.
formular_lauf fixture_lauf(const ordner &o) {
    return {fixture("teile.ueb"),
            fixture("formular.var"),
            fixture("formular.vorlage"),
            o / "formular.txt",
            fixture("teile.attr"),
            ';',
            4,
            0};
}

TEST(FehlerFormular, JedeAllokationSchlaegtEinmalFehl) {
    // Nothing is written before the template is in memory, so a memory
    // failure leaves an empty output; one while the variables file is read
    // ends the run as well.
    for (bool dauerhaft : {false, true}) {
        SCOPED_TRACE(dauerhaft ? "every allocation from the k-th on fails" : "the k-th fails");
        ordner o;
        formular_lauf lauf = fixture_lauf(o);
        speicher_bilanz b = jede_allokation(lauf, lauf.ausgabe, dauerhaft, "");
        EXPECT_GT(b.versucht, 10) << "the fixture should fill every list";
        std::printf("form command%s: %ld allocation failure points, %ld gave -8, %ld worked "
                    "around\n",
                    dauerhaft ? " (lasting failure)" : "", b.versucht, b.speicherfehler,
                    b.umgangen);
    }
}

TEST(FehlerFormular, VolleAusgabeGibtSchreibfehler) {
    ordner o;
    formular_lauf lauf = fixture_lauf(o);
    lauf.ausgabe = "/dev/full";
    ergebnis e = lauf();
    EXPECT_EQ(e.nummer, -9);
    EXPECT_EQ(e.meldung, "Fehler beim Schreiben in Datei /dev/full");
}

TEST(FehlerFormular, SchreibfehlerMittenImLaufGibtSchreibfehler) {
    // The output may grow to 100 KiB only, so writing fails after some
    // pages: -9, and what was written is the start of the full form.
    ordner o;
    std::string teile;
    for (int i = 0; i < 5000; ++i)
        teile +=
            "Teil " + std::to_string(i) + "\n1\n" + std::to_string(i) + "\n;St37;Welle;1;0.5\n";
    formular_lauf lauf = fixture_lauf(o);
    lauf.uebergabe = schreiben(o / "viele.ueb", teile);
    lauf.teile = 5000;
    lauf.ausgabe = o / "voll.txt";
    ASSERT_EQ(lauf().nummer, 0);
    const std::string voll = lesen(lauf.ausgabe);
    ASSERT_GT(voll.size(), 300000u);

    lauf.ausgabe = o / "begrenzt.txt";
    EXPECT_EQ(mit_dateigrenze(100 * 1024, lauf), -9);
    std::string geschrieben = lesen(lauf.ausgabe);
    EXPECT_LE(geschrieben.size(), 100u * 1024);
    EXPECT_EQ(voll.compare(0, geschrieben.size(), geschrieben), 0);
}

enum class pfad_art { ordner, ohne_ordner, lesefehler };
struct pfad_fall {
    int datei; // 0 transfer, 1 variables, 2 template, 3 output, 4 attributes
    pfad_art art;
    int nummer;
    bool ausgabe_leer_da; // the output file exists and is empty afterwards
};

// Runs the command on the fixtures with one path replaced as fall says and
// checks the error number, the message and (except for read errors) the
// output file.
void pfad_pruefen(const pfad_fall &fall) {
    ordner o;
    formular_lauf lauf = fixture_lauf(o);
    std::string *pfade[] = {&lauf.uebergabe, &lauf.variablen, &lauf.vorlage, &lauf.ausgabe,
                            &lauf.attribute};
    // /proc/self/clear_refs opens but gives EINVAL to read() (for root too;
    // without root it does not open, which gives the same error number).
    std::string pfad = fall.art == pfad_art::ordner        ? o.pfad
                       : fall.art == pfad_art::ohne_ordner ? o / "fehlt/datei.txt"
                                                           : "/proc/self/clear_refs";
    *pfade[fall.datei] = pfad;
    SCOPED_TRACE("file " + std::to_string(fall.datei) + " = " + pfad);
    ergebnis e = lauf();
    EXPECT_EQ(e.nummer, fall.nummer) << e.meldung;
    EXPECT_EQ(e.meldung, gefuellt(fall.datei == 3 ? SCHREIBEN_MELDUNG : LESEN_MELDUNG, pfad));
    if (fall.art == pfad_art::lesefehler) return;
    bool da = std::filesystem::exists(o / "formular.txt");
    EXPECT_EQ(da, fall.ausgabe_leer_da);
    if (da) {
        EXPECT_EQ(lesen(o / "formular.txt"), "");
    }
}

TEST(FehlerFormular, UnerreichbarePfadeGebenDenOeffnungsfehler) {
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
        pfad_pruefen(fall);
}

TEST(FehlerFormular, LesefehlerGehenFolgefehlernVor) {
    // A template or attribute file that cannot be read looks empty to the
    // readers; the read error must win over the syntax error that follows.
    pfad_pruefen({2, pfad_art::lesefehler, -2, false});
    pfad_pruefen({4, pfad_art::lesefehler, -4, false});
}

TEST(FehlerFormular, UeberlangeZeilenBleibenEineZeile) {
    // Template, transfer and variables lines over 1023 characters keep
    // their first 1023 and stay one line; a variables value is cut to 255
    // characters; an attribute name of 300 characters stays one name.
    ordner o;
    formular_lauf lauf{
        schreiben(o / "teile.ueb", viele(2000, 'N') + "\n1\n1\n;" + viele(20, 'v') + ";Welle;" +
                                       viele(5000, 'z') + "\nDeckel\n2\n3\n;x;Ring\n"),
        schreiben(o / "formular.var", "Projekt=" + viele(2000, 'P') + "\nZeichnung=4711\n"),
        schreiben(o / "formular.vorlage",
                  "STUECKLISTE ANZAHL/SEITE\n2\nSTUECKLISTE VARIABLEN\n$1=MACRO,Projekt,1,%s\n"
                  "$2=MACRO,Zeichnung,1,%s\nSTUECKLISTE KOPF\n" +
                      viele(1500, 'K') +
                      "\n$1\nNr $2    |\nSTUECKLISTE ZEILE\n#1  |#2  |\n"
                      "STUECKLISTE PLATZHALTER\n#1=#T,-1\n#2=Benennung,-1\nSTUECKLISTE ENDE\n" +
                      viele(1100, 'F') + "\n"),
        o / "formular.txt",
        schreiben(o / "formular.attr", viele(300, 'L') + "\nBenennung\n"),
        ';',
        2,
        0};
    ergebnis e = lauf();
    EXPECT_EQ(e.nummer, 0) << e.meldung;
    EXPECT_EQ(lesen(lauf.ausgabe), viele(1023, 'K') + "\n" + viele(255, 'P') +
                                       "\nNr 4711  |\nNNNN|Well|\nDeck|Ring|\n" + viele(1023, 'F') +
                                       "\n");
}

TEST(FehlerFormular, NurWagenruecklaufIstEineUnbeendeteZeile) {
    // Such a file is one line without a line feed: a transfer file holds no
    // part and a variables file no entry (the same forms as from empty
    // files); an attribute file gives only its first word, so the
    // definition of Benennung (line 20) is a syntax error; a template holds
    // no line at all.
    struct fall {
        int datei; // 0 transfer, 1 variables, 2 template, 4 attributes
        int nummer;
    } faelle[] = {{0, 0}, {1, 0}, {2, -101}, {4, -120}};
    for (const fall &f : faelle) {
        SCOPED_TRACE("file " + std::to_string(f.datei));
        ordner o;
        formular_lauf lauf = fixture_lauf(o);
        std::string *pfade[] = {&lauf.uebergabe, &lauf.variablen, &lauf.vorlage, &lauf.ausgabe,
                                &lauf.attribute};
        std::string original = *pfade[f.datei];
        *pfade[f.datei] = schreiben(o / "cr.txt", nur_cr(lesen(original)));
        ergebnis e = lauf();
        EXPECT_EQ(e.nummer, f.nummer) << e.meldung;
        std::string ausgabe = lesen(lauf.ausgabe);
        if (f.nummer != 0) {
            EXPECT_EQ(ausgabe, "");
            continue;
        }
        *pfade[f.datei] = schreiben(o / "leer.txt", "");
        lauf.ausgabe = o / "leer.ausgabe";
        ASSERT_EQ(lauf().nummer, 0);
        EXPECT_EQ(ausgabe, lesen(lauf.ausgabe));
    }
}

TEST(FehlerFormular, TeileGehenVorDerTeileanzahlAus) {
    // Part count 10, four parts per page: the form ends after the page on
    // which the parts run out, with no form feed and no empty page behind
    // it. A part cut short by the end of the file shows empty texts (or the
    // unterminated last line) for its missing lines.
    auto teil = [](const char *t, const char *a, const char *p, const char *b) {
        return std::string(t) + "   |" + a + "  |" + p + "  |" + b + "   \n";
    };
    const std::string A = teil("A", "1", "2", "x"), B = teil("B", "3", "4", "y");
    const std::string C = teil("C", "5", "6", "z"), D = teil("D", "7", "8", "w");
    const std::string E = teil("E", "9", "9", "v");
    struct fall {
        const char *uebergabe;
        std::string ausgabe;
    } faelle[] = {
        {"A\n1\n2\n;x\nB\n3\n4\n;y\nC\n", "Kopf 1  \n" + A + B + "C   |   |   |    \n\nFuss\n"},
        {"A\n1\n2\n;x\nB\n3", "Kopf 1  \n" + A + "B   |3  |   |    \n\n\nFuss\n"},
        {"A\n1\n2\n;x\nB\n3\n4\n;y\nC\n5\n6\n;z\nD\n7\n8\n;w\n",
         "Kopf 1  \n" + A + B + C + D + "Fuss\n"},
        {"A\n1\n2\n;x\nB\n3\n4\n;y\nC\n5\n6\n;z\nD\n7\n8\n;w\nE\n9\n9\n;v\n",
         "Kopf 1  \n" + A + B + C + D + "Fuss\n\f\nKopf 2  \n" + E + "\n\n\nFuss\n"},
        {"", "Kopf 1  \n\n\n\n\nFuss\n"},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.uebergabe);
        ordner o;
        formular_lauf lauf{schreiben(o / "teile.ueb", f.uebergabe),
                           schreiben(o / "formular.var", ""),
                           schreiben(o / "formular.vorlage",
                                     "STUECKLISTE ANZAHL/SEITE\n4\nSTUECKLISTE VARIABLEN\n"
                                     "$1=SEITE,Seite,1,%1.0f\nSTUECKLISTE KOPF\nKopf $1 \n"
                                     "STUECKLISTE ZEILE\n#1  |#2 |#3 |#4  \n"
                                     "STUECKLISTE PLATZHALTER\n#1=#T,-1\n#2=#A,-1\n#3=#P,-1\n"
                                     "#4=Benennung,-1\nSTUECKLISTE ENDE\nFuss\n"),
                           o / "formular.txt",
                           schreiben(o / "formular.attr", "Benennung\n"),
                           ';',
                           10,
                           0};
        ergebnis e = lauf();
        EXPECT_EQ(e.nummer, 0) << e.meldung;
        EXPECT_EQ(lesen(lauf.ausgabe), f.ausgabe);
    }
}

} // namespace
