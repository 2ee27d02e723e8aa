// pruefung_datei_test.cpp - the parts-list file command run by path on small
// templates, attribute and transfer files: the markers and trimming of the
// header, the line counter of syntax errors, the definition syntax and the
// alignment codes, fields that share columns, the in-place shortening of a
// part's texts, line ends and unterminated last lines of every file.
#include "datei/stueckliste.h"
#include "str/str.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <locale.h>
#include <unistd.h>

#ifdef __SANITIZE_ADDRESS__
#include <sanitizer/lsan_interface.h>
#endif
#include <string>

#include "datei_hilfen.h"

namespace {

using datei_test::datei_lesen;
using datei_test::datei_schreiben;

// The result of one run of the file command.
struct ergebnis {
    int nummer;
    std::string meldung;
    std::string ausgabe;
};

// Runs the file command on the three file texts in a fresh directory.
ergebnis lauf(const std::string &vorlage, const std::string &attribute,
              const std::string &uebergabe, char trenner = ';') {
    std::string ordner = datei_test::arbeitsordner();
    std::string v = ordner + "/vorlage.txt", a = ordner + "/attr.txt", u = ordner + "/ueb.txt",
                d = ordner + "/aus.txt";
    datei_schreiben(v, vorlage);
    datei_schreiben(a, attribute);
    datei_schreiben(u, uebergabe);
    char err_msg[1024] = "alt";
    ergebnis e;
    e.nummer = stueckliste_erzeugen(u.c_str(), v.c_str(), d.c_str(), a.c_str(), trenner, err_msg);
    e.meldung = err_msg;
    e.ausgabe = datei_lesen(d);
    // The message names the template as it was given.
    auto pos = e.meldung.find(v);
    if (pos != std::string::npos) e.meldung.replace(pos, v.size(), "VORLAGE");
    datei_test::ordner_loeschen(ordner);
    return e;
}

// A template: header lines, line template lines and definitions.
std::string vorlage(const std::string &kopf, const std::string &zeilen,
                    const std::string &definitionen) {
    return "STUECKLISTE KOPF\n" + kopf + "STUECKLISTE ZEILE\n" + zeilen +
           "STUECKLISTE PLATZHALTER\n" + definitionen + "STUECKLISTE ENDE\n";
}

struct fall {
    const char *name;
    std::string vorlage;
    std::string attribute;
    std::string uebergabe;
    char trenner;
    int nummer;
    std::string ausgabe;
};

void pruefen(const fall &f) {
    ergebnis e = lauf(f.vorlage, f.attribute, f.uebergabe, f.trenner);
    EXPECT_EQ(e.nummer, f.nummer) << f.name;
    EXPECT_EQ(e.ausgabe, f.ausgabe) << f.name;
    if (f.nummer == 0) {
        EXPECT_EQ(e.meldung, "") << f.name;
    }
}

const std::string TEIL = "abc\n1\n2\n;x\n";

TEST(PruefungDateiKopf, MarkersTrimmingAndUnterminatedLines) {
    const std::string rest = "STUECKLISTE ZEILE\nSTUECKLISTE PLATZHALTER\n";
    const fall faelle[] = {
        {"a tab before the header marker is no marker",
         "\tSTUECKLISTE KOPF\nalt\nSTUECKLISTE KOPF\nH\n" + rest, "", "", ';', 0, "H\n"},
        {"a second header marker is a header line",
         "STUECKLISTE KOPF\n  STUECKLISTE KOPF  \n STUECKLISTE ZEILE \nSTUECKLISTE PLATZHALTER\n",
         "", "", ';', 0, "STUECKLISTE KOPF\n"},
        {"text before the marker", "Vorlage STUECKLISTE KOPF\nH\n" + rest, "", "", ';', -5, ""},
        {"a longer marker word opens and closes",
         "  STUECKLISTE KOPFZEILEN\nH\n   STUECKLISTE ZEILEX\nSTUECKLISTE PLATZHALTER\n", "", "",
         ';', 0, "H\n"},
        {"only spaces are trimmed, tabs stay", "STUECKLISTE KOPF\n  \tA \t  \n    \n\n" + rest, "",
         "", ';', 0, "\tA \t\n\n\n"},
        {"CR LF line ends",
         "STUECKLISTE KOPF\r\n  H  \r\nSTUECKLISTE ZEILE\r\n#1|\r\n"
         "STUECKLISTE PLATZHALTER\r\n#1=#T,-1\r\nSTUECKLISTE ENDE\r\n",
         "", "Ab\r\n1\r\n2\r\n;x\r\n", ';', 0, "H\nAb|\n"},
        {"unterminated header marker", "x\nSTUECKLISTE KOPF", "", "", ';', -5, ""},
        {"unterminated line-template marker", "STUECKLISTE KOPF\nA\n  B  \nSTUECKLISTE ZEILE", "",
         "", ';', -6, "A\nB\n"},
        {"line template ending unterminated without its marker",
         "STUECKLISTE KOPF\nH\nSTUECKLISTE ZEILE\n#1\nSTUECKLISTE PLATZ", "", TEIL, ';', -7, "H\n"},
        {"placeholder marker anywhere in an unterminated last line",
         "STUECKLISTE KOPF\nH\nSTUECKLISTE ZEILE\n[#1]\nxx STUECKLISTE PLATZHALTER yy", "", TEIL,
         ';', 0, "H\n[  ]\n"},
        {"an empty line template writes nothing per part", vorlage("H\n", "", ""), "", TEIL, ';', 0,
         "H\n"},
    };
    for (const fall &f : faelle)
        pruefen(f);
}

TEST(PruefungDateiDefinitionen, LineCounterOfSyntaxErrors) {
    // Ignored line, marker, header, marker, two template lines (one empty),
    // marker, a blank and a good definition, then the faulty one: line 10.
    std::string text = "x\nSTUECKLISTE KOPF\nH\nSTUECKLISTE ZEILE\n#1\n\nSTUECKLISTE PLATZHALTER\n"
                       "   \n#1=#T,1\n#1=Nope,1\n";
    ergebnis e = lauf(text, "", TEIL);
    EXPECT_EQ(e.nummer, -110);
    EXPECT_EQ(e.meldung, "Syntaxfehler in Zeile 10 in VORLAGE");
    EXPECT_EQ(e.ausgabe, "H\n");

    // CR LF line ends count like LF ones; the same placeholder in template
    // lines 5 and 7 of the file.
    e = lauf("STUECKLISTE KOPF\r\nH\r\nSTUECKLISTE ZEILE\r\nx\r\n#3\r\n#1 #01\r\n#3\r\n", "", "");
    EXPECT_EQ(e.nummer, -107);
    EXPECT_EQ(e.meldung, "Syntaxfehler in Zeile 7 in VORLAGE");
}

TEST(PruefungDateiDefinitionen, SyntaxAndWhatIsNotRead) {
    const std::string zeile = "[#1 ]\n";
    const std::string attr = "M\na,b\nM\n";
    // The definition is file line 6, behind the placeholder marker in line 5.
    const std::pair<const char *, int> faelle[] = {
        {"#1=#T,1", 0},     {"#1= #T,1", -106}, {"#1=#T ,1", -106}, {"#1 =#T,1", -106},
        {"=#T,1", -106},    {"#1=,1", -106},    {"#1=#T", -106},    {"#1,=#T", -106},
        {"#1=#T,,1", -106}, {"#1=a,b,1", 0},    {"#2=#T,1", -106},  {"; Kommentar", -106},
        {"  #1=M,-1  ", 0}, {"#1=m,1", -106},   {"#1=#t,1", -106},  {"#1=#P,", 0},
    };
    for (const auto &[definition, nummer] : faelle) {
        ergebnis e = lauf(vorlage("H\n", zeile, std::string(definition) + "\n"), attr, "");
        EXPECT_EQ(e.nummer, nummer) << definition;
    }
    // Nothing behind the end marker is read, nor an unterminated last line.
    fall f = {"end marker anywhere in a line",
              vorlage("H\n", zeile, "#1=#T,-1\nfoo STUECKLISTE ENDE bar\n#1=Nope,1\n"),
              "",
              TEIL,
              ';',
              0,
              "H\n[abc]\n"};
    pruefen(f);
    f = {"unterminated last definition line",
         "STUECKLISTE KOPF\nH\nSTUECKLISTE ZEILE\n" + zeile + "STUECKLISTE PLATZHALTER\n#1=#T,1",
         "",
         TEIL,
         ';',
         0,
         "H\n[   ]\n"};
    pruefen(f);
}

TEST(PruefungDateiZeilen, AlignmentCodes) {
    // Field of columns 1 to 8: the spaces around #1.
    const std::string zeile = "[  #1    ]\n";
    const std::pair<const char *, const char *> faelle[] = {
        {"1", "[     abc]"},  {" 1", "[     abc]"}, {"+1", "[     abc]"},  {"1x", "[     abc]"},
        {"01", "[     abc]"}, {"-1", "[abc     ]"}, {" -1", "[abc     ]"}, {"x", "[  abc   ]"},
        {"2", "[  abc   ]"},  {"-2", "[  abc   ]"}, {"0x1", "[  abc   ]"}, {"", "[  abc   ]"},
    };
    for (const auto &[code, zeile_aus] : faelle) {
        ergebnis e = lauf(vorlage("", zeile, std::string("#1=#T,") + code + "\n"), "", TEIL);
        EXPECT_EQ(e.nummer, 0) << code;
        EXPECT_EQ(e.ausgabe, std::string(zeile_aus) + "\n") << code;
    }
}

TEST(PruefungDateiZeilen, PartTextsFieldsAndTransferLines) {
    const fall faelle[] = {
        {"a position number cut to -1 is emptied for a later field",
         vorlage("", "#1|#2   |\n", "#1=#P,1\n#2=#P,1\n#2=#T,-1\n"), "", "Bolt\n1\n-10\n;\n", ';',
         0, "-1|Bolt |\n"},
        {"only the exact text -1 is no position number", vorlage("", "#1  |\n", "#1=#P,1\n"), "",
         "a\n1\n -1\n;\na\n1\n-1 \n;\na\n1\n-1\n;\n", ';', 0, "  -1|\n -1 |\n    |\n"},
        {"a cut part name shows cut also as a fallback",
         vorlage("", "#1|#2      |\n", "#1=#T,-1\n#2=M,-1\n#2=#T,-1\n"), "M\n", "Lager\n1\n2\n;\n",
         ';', 0, "La|La      |\n"},
        {"attribute values are taken afresh", vorlage("", "#1|#2      |\n", "#1=M,-1\n#2=M,-1\n"),
         "M\n", "x\n1\n2\n;Stahlblech\n", ';', 0, "St|Stahlble|\n"},
        {"centring a text longer than the field", vorlage("", "#1  |\n", "#1=#T,0\n"), "",
         "abcdef\n1\n2\n;\n", ';', 0, "abcd|\n"},
        {"a shared space is overwritten by the later field",
         vorlage("", "#1 #2|\n", "#1=#T,-1\n#2=#A,1\n"), "", "A\n1\n2\n;x\nB\n3", ';', 0,
         "A   1|\nB   3|\n"},
        {"an unterminated first line of a part is no part",
         vorlage("", "#1 #2|\n", "#1=#T,-1\n#2=#A,1\n"), "", "A\n1\n2\n;x\nB", ';', 0, "A   1|\n"},
        {"tab separator, first of two equal names, first word of attribute lines",
         vorlage("", "#1   |#2   |#3   |\n", "#1=M,-1\n#2=N,-1\n#3=Q,-1\n"),
         "  M  extra\r\n\tN\r\nM\n\n   \nQ", "x\n1\n2\n\tstahl\tzwei\tdrei\n", '\t', 0,
         "stahl|zwei |     |\n"},
        {"template lines are not trimmed, # without digits is text",
         vorlage("", "\t# 1 ##2 x  \n", "#2=#A,1\n"), "", TEIL, ';', 0, "\t# 1 #  1x  \n"},
        {"a placeholder at the end takes the trailing spaces",
         vorlage("", "a#1    \n", "#1=#T,1\n"), "", TEIL, ';', 0, "a   abc\n"},
    };
    for (const fall &f : faelle)
        pruefen(f);
}

TEST(PruefungDateiGrenzen, LongLinesNamesAndSources) {
    const std::string lang(2000, 'x');
    // A long header line stays one line: the line-template marker behind it
    // is still found, and the header line keeps its first 1023 characters.
    ergebnis e = lauf(vorlage(lang + "\n", "#1|\n", "#1=#T,1\n"), "", TEIL);
    EXPECT_EQ(e.nummer, 0);
    EXPECT_EQ(e.ausgabe, std::string(1023, 'x') + "\nab|\n");

    // A long part name is cut; the next part keeps its four lines.
    e = lauf(vorlage("", "#1  |#2|\n", "#1=#T,-1\n#2=#A,1\n"), "",
             lang + "\n1\n2\n;\nzwei\n7\n2\n;\n");
    EXPECT_EQ(e.nummer, 0);
    EXPECT_EQ(e.ausgabe, "xxxx| 1|\nzwei| 7|\n");

    // A source of 255 characters is taken, one of 256 is a syntax error,
    // even when the attribute file names it.
    for (std::size_t laenge : {std::size_t{255}, std::size_t{256}}) {
        std::string quelle(laenge, 'q');
        e = lauf(vorlage("", "#1|\n", "#1=" + quelle + ",-1\n"), quelle + "\n", "t\n1\n2\n;ab\n");
        EXPECT_EQ(e.nummer, laenge == 255 ? 0 : -105) << laenge;
        EXPECT_EQ(e.ausgabe, laenge == 255 ? "ab|\n" : "") << laenge;
    }
    // A definition name of 80 characters is a syntax error before the
    // placeholders are looked at.
    e = lauf(vorlage("", "#1|\n", std::string(80, '#') + "=#T,1\n"), "", TEIL);
    EXPECT_EQ(e.nummer, -105);
}

TEST(PruefungDateiGrenzen, AZeroSeparatorGivesEmptyAttributeValues) {
    ergebnis e = lauf(vorlage("", "#1  |#2 |\n", "#1=M,1\n#1=#T,-1\n#2=#A,1\n"), "M\n",
                      std::string("Teil\n5\n2\n") + '\0' + "wert\n", '\0');
    EXPECT_EQ(e.nummer, 0);
    EXPECT_EQ(e.ausgabe, "Teil|  5|\n");
}

// The exported number functions read and write "." as the decimal point,
// also on a thread whose locale has a decimal comma.
TEST(PruefungZahlen, DecimalPointInAGermanLocale) {
    std::string ordner = datei_test::arbeitsordner();
    std::string bauen = "localedef -i de_DE -f UTF-8 '" + ordner + "/de_DE.UTF-8' >/dev/null 2>&1";
    const char *alt = std::getenv("LOCPATH");
    std::string alter_pfad = alt != nullptr ? alt : "";
    locale_t de = nullptr;
    if (std::system(bauen.c_str()) == 0) {
        setenv("LOCPATH", ordner.c_str(), 1);
#ifdef __SANITIZE_ADDRESS__
        __lsan_disable(); // the C library keeps the parsed LOCPATH
#endif
        de = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
#ifdef __SANITIZE_ADDRESS__
        __lsan_enable();
#endif
        if (alt != nullptr)
            setenv("LOCPATH", alter_pfad.c_str(), 1);
        else
            unsetenv("LOCPATH");
    }
    if (de == nullptr) {
        datei_test::ordner_loeschen(ordner);
        GTEST_SKIP() << "no German locale";
    }
    locale_t vorher = uselocale(de);
    char vorn[8], hinten[8];
    std::snprintf(vorn, sizeof vorn, "%.1f", 1.5);

    char satz[] = "1.5;2,5;x";
    char t0[30], t1[30], t2[30];
    char *texte[] = {t0, t1, t2};
    double zahlen[] = {-7, -7, -7};
    int felder = satz_analyse(satz, texte, zahlen, ';');
    char ergebnis[64];
    std::string formatiert = wq_double_nullen_abschneiden(2.5, "%lf", ergebnis);
    std::string gerundet = wq_double_nullen_abschneiden(3, "%lf", ergebnis);
    std::snprintf(hinten, sizeof hinten, "%.1f", 1.5); // the thread's locale is back

    uselocale(vorher);
    freelocale(de);
    datei_test::ordner_loeschen(ordner);
    EXPECT_STREQ(vorn, "1,5") << "the test locale has a decimal comma";
    EXPECT_STREQ(hinten, "1,5");
    EXPECT_EQ(felder, 3);
    EXPECT_EQ(zahlen[0], 1.5);
    EXPECT_EQ(zahlen[1], 2.0);
    EXPECT_EQ(zahlen[2], -7);
    EXPECT_EQ(formatiert, "2.5");
    EXPECT_EQ(gerundet, "3");
}

// An output path that names one of the inputs (also by a link) is not
// opened for writing, so that input is not emptied; a device may be both.
TEST(PruefungDateiAusgabe, AnInputIsNeverEmptiedAsTheOutput) {
    std::string ordner = datei_test::arbeitsordner();
    const std::string u = ordner + "/ueb.txt", v = ordner + "/vorlage.txt",
                      a = ordner + "/attr.txt", link = ordner + "/link.txt";
    const std::string vt = vorlage("H\n", "#1|\n", "#1=M,-1\n");
    datei_schreiben(u, TEIL);
    datei_schreiben(v, vt);
    datei_schreiben(a, "M\n");
    ASSERT_EQ(symlink(v.c_str(), link.c_str()), 0);
    for (const std::string &aus : {u, v, a, link, ordner + "/./attr.txt"}) {
        char err_msg[1024];
        EXPECT_EQ(stueckliste_erzeugen(u.c_str(), v.c_str(), aus.c_str(), a.c_str(), ';', err_msg),
                  -3)
            << aus;
        EXPECT_EQ(std::string(err_msg), "Kann Datei " + aus +
                                            " nicht zum Schreiben er\xCE"
                                            "ffnen");
    }
    EXPECT_EQ(datei_lesen(u), TEIL);
    EXPECT_EQ(datei_lesen(v), vt);
    EXPECT_EQ(datei_lesen(a), "M\n");

    char err_msg[1024];
    EXPECT_EQ(stueckliste_erzeugen("/dev/null", v.c_str(), "/dev/null", a.c_str(), ';', err_msg),
              0);
    std::string aus = ordner + "/aus.txt";
    EXPECT_EQ(stueckliste_erzeugen(u.c_str(), v.c_str(), aus.c_str(), a.c_str(), ';', err_msg), 0);
    EXPECT_EQ(datei_lesen(aus), "H\nx |\n");
    datei_test::ordner_loeschen(ordner);
}

} // namespace
