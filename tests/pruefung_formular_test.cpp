// pruefung_formular_test.cpp - the form command checked byte for byte on
// whole runs: the page loop with its fill lines and form feed lines, the
// room test under the suppress flag, sums in header and footer, MACRO
// definitions taking over records by name, the template sections and their
// error lines, and the fields of the body.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>

#include "datei_hilfen.h"
#include "formular/formular.h"

namespace {

using datei_test::datei_lesen;
using datei_test::datei_schreiben;

const std::string FF = "\f\n";

// The inputs of one run, as texts.
struct eingaben {
    std::string transfer;
    std::string variablen;
    std::string vorlage;
    std::string attribute = "A\nB\n";
    int teile = 100;
    int unterdruecken = 0;
};

// What one run gave.
struct ergebnis {
    int nummer;
    std::string meldung; // the template's path replaced by "@"
    std::string ausgabe;
};

// Writes the inputs into a fresh directory and runs the command on them.
ergebnis ausfuehren(const eingaben &e) {
    const std::string ordner = datei_test::arbeitsordner();
    const std::string ueb = ordner + "/t.ueb", var = ordner + "/v.var",
                      vorlage = ordner + "/f.vorlage", aus = ordner + "/f.txt",
                      attr = ordner + "/a.attr";
    datei_schreiben(ueb, e.transfer);
    datei_schreiben(var, e.variablen);
    datei_schreiben(vorlage, e.vorlage);
    datei_schreiben(attr, e.attribute);
    char meldung[1024];
    int nummer = formular_erzeugen(ueb.c_str(), var.c_str(), vorlage.c_str(), aus.c_str(),
                                   attr.c_str(), ';', e.teile, e.unterdruecken, meldung);
    std::string text = meldung;
    if (std::size_t stelle = text.find(vorlage); stelle != std::string::npos)
        text.replace(stelle, vorlage.size(), "@");
    ergebnis r{nummer, text, datei_lesen(aus)};
    datei_test::ordner_loeschen(ordner);
    return r;
}

// A form template of its sections.
std::string vorlage(const std::string &seitenzeilen, const std::string &definitionen,
                    const std::string &kopf, const std::string &zeile,
                    const std::string &platzhalter, const std::string &fuss) {
    return "STUECKLISTE ANZAHL/SEITE\n" + seitenzeilen + "\nSTUECKLISTE VARIABLEN\n" +
           definitionen + "STUECKLISTE KOPF\n" + kopf + "STUECKLISTE ZEILE\n" + zeile +
           "STUECKLISTE PLATZHALTER\n" + platzhalter + "STUECKLISTE ENDE\n" + fuss;
}

// n parts named a, b, c, ... with quantity 1, position number 1 and the
// attribute line attribute.
std::string teile(int n, const std::string &attribute = ";1;") {
    std::string text;
    for (int i = 0; i < n; ++i)
        text += std::string(1, static_cast<char>('a' + i)) + "\n1\n1\n" + attribute + "\n";
    return text;
}

TEST(PruefungFormular, PageLoopFillLinesAndFormFeeds) {
    // Header and footer show the page number; the body shows the names.
    auto vorlage_mit = [](const std::string &zeilen, const std::string &zeile,
                          const std::string &platzhalter) {
        return vorlage(zeilen, "$1=SEITE,S,1,%.0f\n", "K$1\n", zeile, platzhalter, "F$1\n");
    };
    // Page n with the body lines koerper.
    auto seite = [](int n, const std::string &koerper) {
        return "K" + std::to_string(n) + " \n" + koerper + "F" + std::to_string(n) + " \n";
    };
    const std::string eine_zeile = vorlage_mit("2", "#1\n", "#1=#T,-1\n");
    const std::string zwei_zeilen = vorlage_mit("5", "#1\n-\n", "#1=#T,-1\n");
    const std::string mit_leerfeld = vorlage_mit("4", "#1\n #2\n", "#1=#T,-1\n");
    struct fall {
        const char *name;
        std::string vorlage;
        std::string transfer;
        int teile;
        int unterdruecken;
        std::string soll;
    };
    const fall faelle[] = {
        // The count is looked at only after a page: the first page still
        // takes every part that fits.
        {"count below the first page", eine_zeile, teile(3), 1, 0, seite(1, "a \nb \n")},
        {"count 0", eine_zeile, teile(3), 0, 0, seite(1, "a \nb \n")},
        {"negative count", eine_zeile, teile(3), -5, 0, seite(1, "a \nb \n")},
        {"count 0 and no parts", eine_zeile, "", 0, 0, seite(1, "\n\n")},
        // Two-line parts on five lines: two parts and one fill line per
        // page; the last page is filled up and ends with its footer.
        {"fill lines", zwei_zeilen, teile(3), 3, 0,
         seite(1, "a \n-\nb \n-\n\n") + FF + seite(2, "c \n-\n\n\n\n")},
        // Exactly full pages: no empty page behind the last part.
        {"full pages", eine_zeile, teile(4), 4, 0,
         seite(1, "a \nb \n") + FF + seite(2, "c \nd \n")},
        // An empty line template puts every part on the first page.
        {"empty line template", vorlage_mit("2", "", ""), teile(3), 3, 0, seite(1, "\n\n")},
        // With the suppress flag the room for the next part is the lines
        // written so far plus all lines of the line template: the second
        // line of every part is left out, so three parts fit on four lines.
        {"room test with suppress flag", mit_leerfeld, teile(5), 5, 1,
         seite(1, "a \nb \nc \n\n") + FF + seite(2, "d \ne \n\n\n")},
        {"same without suppress flag", mit_leerfeld, teile(3), 3, 0,
         seite(1, "a \n   \nb \n   \n") + FF + seite(2, "c \n   \n\n\n")},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.name);
        eingaben e;
        e.vorlage = f.vorlage;
        e.transfer = f.transfer;
        e.teile = f.teile;
        e.unterdruecken = f.unterdruecken;
        ergebnis r = ausfuehren(e);
        EXPECT_EQ(r.nummer, 0);
        EXPECT_EQ(r.meldung, "");
        EXPECT_EQ(r.ausgabe, f.soll);
    }
}

TEST(PruefungFormular, SumsAreWeightedInTheirOrderAndResetAfterTheHeader) {
    // Each part adds x * faktor * q, multiplied in this order: (0.1 * 0.3)
    // * 7 is 0.20999999999999999 as a double, 0.1 * (0.3 * 7) is not.
    eingaben e;
    e.attribute = "G\n";
    e.vorlage = vorlage("1",
                        "$1=SUMME,G,Anzahl,0.3,%.17g\n"
                        "$2=TEILSUMME,G,Anzahl,1,%g\n"
                        "$3=SUMME,G,1,%g\n",
                        "K $1                  $2    $3    |\n", "#1\n", "#1=#A,-1\n",
                        "F $1                  $2    $3    |\n");
    e.transfer = "a\n7\n1\n;0.1\n"
                 // q is read as strtod reads it: 2,5 gives 2, " 2" gives 2,
                 // -1 subtracts, a text gives 0, .5 is a half.
                 "b\n2,5\n1\n;1\n"
                 "c\n 2\n1\n;1\n"
                 "d\n-1\n1\n;4\n"
                 "e\nviele\n1\n;9\n"
                 "f\n.5\n1\n;4\n";
    ergebnis r = ausfuehren(e);
    EXPECT_EQ(r.nummer, 0);
    const std::string soll = "K 0                   0     0     |\n7 \n"
                             "F 0.20999999999999999 0.7   0.1   |\n" +
                             FF +
                             "K 0.20999999999999999 0.7   0.1   |\n2,\n"
                             "F 0.80999999999999994 2     1.1   |\n" +
                             FF +
                             "K 0.80999999999999994 2     1.1   |\n 2\n"
                             "F 1.4099999999999999  2     2.1   |\n" +
                             FF +
                             "K 1.4099999999999999  2     2.1   |\n-1\n"
                             "F 0.20999999999999996 -4    6.1   |\n" +
                             FF +
                             "K 0.20999999999999996 -4    6.1   |\nvi\n"
                             "F 0.20999999999999996 0     15.1  |\n" +
                             FF +
                             "K 0.20999999999999996 0     15.1  |\n.5\n"
                             "F 0.80999999999999994 2     19.1  |\n";
    EXPECT_EQ(r.ausgabe, soll);
}

TEST(PruefungFormular, MacroDefinitionsTakeOverTheFirstRecordOfTheName) {
    eingaben e;
    e.attribute = "Masse\n";
    e.variablen = "Projekt = Halle 3\n"
                  "\n"
                  "=5\n"
                  "Projekt = zweites\n"
                  "Gewicht =  12.5 kg \r\n"
                  "ohne Zeilenende=x";
    e.vorlage =
        vorlage("1",
                // A MACRO takes over the sum defined before it: $1
                // is gone, and nothing is summed any more.
                "$1=SUMME,Masse,1,%g\n"
                "$2=MACRO,Masse,1,%s>\n"
                // The empty name: the record of the blank line.
                "$3=MACRO,,1,%s]\n"
                // The same name again: the same record, now $5.
                "$4=MACRO,Projekt,1,%s\n"
                "$5=MACRO,Projekt,1,%-9s|\n"
                "$6=MACRO,Gewicht,1,%d\n"
                "$7=MACRO,Gewicht,1,%.2f\n"
                // The unterminated last line was never read.
                "$8=MACRO,ohne Zeilenende,1,%s)\n",
                "$1|\n$2|\n$3|\n$4|\n$5|\n$6|\n$7|\n$8|\n$0|\n", "#1\n", "#1=Masse,1\n", "");
    e.transfer = "a\n1\n1\n;3\n";
    ergebnis r = ausfuehren(e);
    EXPECT_EQ(r.nummer, 0);
    // $6 and $7 name the same record: $7 answers, and $6 stays unchanged.
    // $0 is the "=5" line, which nothing took over: its digit.
    EXPECT_EQ(r.ausgabe, "$1|\n> |\n] |\n$4|\nHalle 3  |\n$6|\n12.50\n) |\n0 |\n 3\n");
}

TEST(PruefungFormular, TemplateSectionsAndTheirErrors) {
    const std::string kopf_zeile = "STUECKLISTE ANZAHL/SEITE\n2\nSTUECKLISTE VARIABLEN\n"
                                   "STUECKLISTE KOPF\nK\nSTUECKLISTE ZEILE\n#1\n"
                                   "STUECKLISTE PLATZHALTER\n#1=#T,-1\n";
    struct fall {
        const char *name;
        std::string vorlage;
        int nummer;
        std::string ausgabe;
    };
    const fall faelle[] = {
        // Carriage returns before the line feeds are dropped; a second one
        // stays in a header line, which is stored unchanged.
        {"CR LF line ends",
         "STUECKLISTE ANZAHL/SEITE\r\n2\r\nSTUECKLISTE VARIABLEN\r\n$1=SEITE,S,1,%.0f\r\n"
         "STUECKLISTE KOPF\r\n\tK $1 \r\r\nSTUECKLISTE ZEILE\r\n#1|\r\nSTUECKLISTE "
         "PLATZHALTER\r\n#1=#T,1\r\nSTUECKLISTE ENDE\r\n F $1\r\nnicht gelesen",
         0, "\tK 1  \r\n a|\n b|\n F 1 \n"},
        // The footer runs to the end of the file, whatever markers it holds.
        {"markers in the footer",
         kopf_zeile + "STUECKLISTE ENDE\nSTUECKLISTE ENDE\n  STUECKLISTE KOPF  \n\n", 0,
         "K\na \nb \nSTUECKLISTE ENDE\n  STUECKLISTE KOPF  \n\n"},
        // Without "STUECKLISTE ENDE" the definitions run to the end: blank
        // lines are skipped, other lines are definitions.
        {"no end marker, blank lines", kopf_zeile + "\n   \n", 0, "K\na \nb \n"},
        {"no end marker, footer text", kopf_zeile + "\nFuss\n", -111, ""},
        // A missing section marker lets the section before it take in the
        // rest of the file.
        {"no variables marker",
         "STUECKLISTE ANZAHL/SEITE\n2\nSTUECKLISTE KOPF\nSTUECKLISTE ZEILE\n#1\n"
         "STUECKLISTE PLATZHALTER\n",
         -6, ""},
        {"no line template marker",
         "STUECKLISTE ANZAHL/SEITE\n2\nSTUECKLISTE VARIABLEN\nSTUECKLISTE KOPF\nK\n#1\n"
         "STUECKLISTE PLATZHALTER\n",
         -6, ""},
        // No lines-per-page marker: the line after the last one read; an
        // unterminated last line is not read and not counted.
        {"no lines-per-page marker", "eins\nzwei\nSTUECKLISTE ANZAHL/SEITE", -103, ""},
        {"lines-per-page line unterminated", "eins\nSTUECKLISTE ANZAHL/SEITE\n2", -103, ""},
        // The value line is trimmed and read as atoi reads it.
        {"lines per page with tab and sign",
         "STUECKLISTE ANZAHL/SEITE\n \t+2 Zeilen \n"
         "STUECKLISTE VARIABLEN\nSTUECKLISTE KOPF\n"
         "STUECKLISTE ZEILE\n#1\nSTUECKLISTE PLATZHALTER\n"
         "#1=#T,-1\n",
         0, "a \nb \n"},
        {"lines per page -0", "x\nSTUECKLISTE ANZAHL/SEITE\n-0\n", -103, ""},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.name);
        eingaben e;
        e.vorlage = f.vorlage;
        e.transfer = teile(2);
        ergebnis r = ausfuehren(e);
        EXPECT_EQ(r.nummer, f.nummer);
        EXPECT_EQ(r.ausgabe, f.ausgabe);
        if (f.nummer == -6) {
            EXPECT_EQ(r.meldung, "Kennung fuer Zeile in Datei @ nicht gefunden");
        } else if (f.nummer < -100) {
            EXPECT_EQ(r.meldung,
                      "Syntaxfehler in Zeile " + std::to_string(-f.nummer - 100) + " in @");
        }
    }
}

TEST(PruefungFormular, BodyFieldsLastDefinitionAndShortenedTexts) {
    struct fall {
        const char *name;
        std::string zeile;
        std::string platzhalter;
        std::string transfer;
        int unterdruecken;
        std::string koerper;
    };
    const fall faelle[] = {
        // The last definition decides even when its text is empty: the line
        // then counts as empty and is left out under the suppress flag.
        {"last definition empty", "#1|\n", "#1=#T,-1\n#1=B,-1\n", "a\n1\n1\n;x;\n", 1, "\n\n"},
        {"last definition empty, shown", "#1|\n", "#1=#T,-1\n#1=B,-1\n", "a\n1\n1\n;x;\n", 0,
         "  |\n\n"},
        // One filled field keeps the line.
        {"one field of two filled", "#1|#2|\n", "#1=B,1\n#2=A,1\n", "a\n1\n1\n;x;\n", 1,
         "  | x|\n\n"},
        // A text of spaces is not empty.
        {"blank text is a text", "#1|\n", "#1=A,1\n", "a\n1\n1\n; ;\n", 1, "  |\n\n"},
        // A position number cut to two columns reads -1 and is emptied for
        // the later #P field; a name cut to two columns stays cut.
        {"shortened texts", "#1|#2   |#3|#4   |\n", "#1=#P,-1\n#2=#P,-1\n#3=#T,-1\n#4=#T,-1\n",
         "Welle\n1\n-123\n;\n", 0, "-1|     |We|We   |\n\n"},
        // An attribute value is taken afresh for every field.
        {"attribute not shortened", "#1|#2    |\n", "#1=A,-1\n#2=A,-1\n", "a\n1\n1\n;Wellen\n", 0,
         "We|Wellen|\n\n"},
    };
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.name);
        eingaben e;
        e.vorlage = vorlage("2", "", "", f.zeile, f.platzhalter, "");
        e.transfer = f.transfer;
        e.unterdruecken = f.unterdruecken;
        ergebnis r = ausfuehren(e);
        EXPECT_EQ(r.nummer, 0);
        EXPECT_EQ(r.ausgabe, f.koerper);
    }
}

// An output path that names one of the inputs (also by a link or another
// spelling) is not opened for writing, so that input is not emptied; a
// device may be both.
TEST(PruefungFormular, AnInputIsNeverEmptiedAsTheOutput) {
    const std::string ordner = datei_test::arbeitsordner();
    const std::string u = ordner + "/t.ueb", v = ordner + "/v.var", k = ordner + "/f.vorlage",
                      a = ordner + "/a.attr", verweis = ordner + "/verweis";
    const std::string form = vorlage("1", "$1=MACRO,P,1,%s\n", "$1\n", "#1\n", "#1=#T,-1\n", "");
    datei_schreiben(u, teile(1));
    datei_schreiben(v, "P=x\n");
    datei_schreiben(k, form);
    datei_schreiben(a, "A\n");
    ASSERT_EQ(symlink(k.c_str(), verweis.c_str()), 0);
    for (const std::string &aus : {u, v, k, a, verweis, ordner + "/./a.attr"}) {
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
    const std::string aus = ordner + "/f.txt";
    EXPECT_EQ(formular_erzeugen(u.c_str(), v.c_str(), k.c_str(), aus.c_str(), a.c_str(), ';', 1, 0,
                                meldung),
              0);
    EXPECT_EQ(datei_lesen(aus), "x \na \n");
    datei_test::ordner_loeschen(ordner);
}

} // namespace
