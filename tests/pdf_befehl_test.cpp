// SPDX-License-Identifier: MIT
// pdf_befehl_test.cpp - "stl pdf" and "--pdf=FILE" of datei and formular
// run as a program, their PDFs read as a reader sees them, with poppler's
// tools (pdfinfo, pdftotext, pdffonts, pdftoppm, pdftocairo).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <sys/stat.h>
#include <sstream>
#include <string>
#include <vector>

#include "formular_hilfen.h"
#include "hilfen.h"

#if defined(STL_BEFEHL) && defined(STL_POPPLER)

namespace {

using namespace hilfen;
using namespace formular_test;

// A value of pdfinfo's output ("Pages", "Page size", "Title" ...).
std::string info(const std::string &pdf, const std::string &feld) {
    // The error output of pdfinfo is dropped, so a file it cannot read gives no lines and the
    // caller sees an empty value, which then fails the comparison it is used in.
    std::istringstream zeilen(ausgabe_von("pdfinfo " + wort(pdf) + " 2>/dev/null"));
    std::string zeile;
    // The colon belongs to the comparison, so a field matches only as a whole: "Pages" looks for
    // "Pages:" and passes over "Page size:". A line shorter than the field simply compares
    // unequal.
    while (std::getline(zeilen, zeile))
        if (zeile.compare(0, feld.size() + 1, feld + ":") == 0) {
            // Skips the padding between the colon and the value. A field that has only blanks
            // behind its colon gives the same empty string as a field that is not there at all.
            std::size_t anfang = zeile.find_first_not_of(' ', feld.size() + 1);
            return anfang == std::string::npos ? "" : zeile.substr(anfang);
        }
    return "";
}

// Keeps empty pieces, so n separators give n + 1 pieces: "a\n" gives "a" and "", and the empty
// text gives one empty piece. The result therefore has at least one element, and callers drop the
// empty piece behind a closing separator themselves.
std::vector<std::string> teilen(const std::string &text, char trenner) {
    std::vector<std::string> teile;
    std::string teil;
    for (char z : text) {
        if (z == trenner) {
            teile.push_back(teil);
            teil.clear();
        } else {
            teil += z;
        }
    }
    teile.push_back(teil);
    return teile;
}

// Works on its own copy and removes blanks only; a tab or a form feed at the end stays.
std::string rechts_gekuerzt(std::string zeile) {
    while (!zeile.empty() && zeile.back() == ' ')
        zeile.pop_back();
    return zeile;
}

// The pages of a text (split at the form feed lines), each its lines with
// trailing blanks and trailing empty lines dropped.
std::vector<std::vector<std::string>> text_seiten(const std::string &text) {
    // Starting with one page makes an empty text count as one page, which is also what the program
    // is expected to write for it.
    std::vector<std::vector<std::string>> seiten(1);
    for (const std::string &zeile : teilen(text, '\n')) {
        // Only a line that is nothing but a form feed splits. "a\n\f\n\f\nb\n" gives the lines a,
        // FF, FF, b and "", hence the three pages {a}, {} and {b}.
        if (zeile == "\f") {
            seiten.emplace_back();
            continue;
        }
        seiten.back().push_back(rechts_gekuerzt(zeile));
    }
    // This has to come before the empty pages are dropped: the newline behind a last form feed
    // leaves a page holding one empty line, which becomes an empty page only here.
    for (auto &seite : seiten)
        while (!seite.empty() && seite.back().empty())
            seite.pop_back();
    // A form feed at the very end opens no page of its own, while empty pages in the middle stay.
    // The first page is kept even when it is empty.
    while (seiten.size() > 1 && seiten.back().empty())
        seiten.pop_back();
    return seiten;
}

// The pages pdftotext gives (a form feed behind each page).
std::vector<std::vector<std::string>> pdf_seiten(const std::string &text) {
    // One closing empty piece is taken off and no more, so that empty pages still count:
    // "a\f\fb\f" splits into a, "", b and "", which leaves three pages. Output with no text at all
    // leaves no page, and the page count in text_pruefen then fails.
    std::vector<std::string> roh = teilen(text, '\f');
    if (!roh.empty() && roh.back().empty()) roh.pop_back();
    std::vector<std::vector<std::string>> seiten;
    for (const std::string &seite : roh) {
        seiten.emplace_back();
        for (const std::string &zeile : teilen(seite, '\n'))
            seiten.back().push_back(rechts_gekuerzt(zeile));
        // Only the lines of the page are trimmed. The page itself stays in the list even with no
        // line left, because its number must match that of the expected page.
        while (!seiten.back().empty() && seiten.back().back().empty())
            seiten.back().pop_back();
    }
    return seiten;
}

// The words of a line.
std::vector<std::string> woerter(const std::string &zeile) {
    std::vector<std::string> ergebnis;
    std::istringstream strom(zeile);
    std::string w;
    while (strom >> w)
        ergebnis.push_back(w);
    return ergebnis;
}

// The width of a column in the PDF, measured: the first word of pdftotext's
// boxes of an ASCII text, its width over its letters.
double spaltenbreite(const std::string &pdf) {
    std::string boxen = ausgabe_von("pdftotext -bbox " + wort(pdf) + " - 2>/dev/null");
    std::size_t wort_anfang = boxen.find("<word xMin=\"");
    // Zero stands for "nothing to measure"; text_pruefen stops on it before it passes the width on
    // to pdftotext.
    if (wort_anfang == std::string::npos) return 0;
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // The empty start value covers a scan that stops before the text: it then counts no letters
    // and the function returns 0 instead of dividing by zero. The 255 in the format leaves room
    // for the closing null byte.
    char text[256] = "";
    std::sscanf(boxen.c_str() + wort_anfang,
                "<word xMin=\"%lf\" yMin=\"%lf\" xMax=\"%lf\" yMax=\"%lf\">%255[^<]", &x0, &y0, &x1,
                &y1, text);
    // Counts bytes, which are columns only for ASCII; the first word of a text checked this way
    // must therefore be ASCII. A word of five letters reaching from x = 50 to x = 80 gives a
    // column of 6 points.
    std::size_t buchstaben = std::string(text).size();
    return buchstaben > 0 ? (x1 - x0) / static_cast<double>(buchstaben) : 0;
}

// The lines of a page that hold text (pdftotext does not give back every
// empty line of a run of them).
std::vector<std::string> volle_zeilen(const std::vector<std::string> &seite, std::size_t rand) {
    // The cut is limited to the length of the line because substr throws when it starts behind the
    // end. Empty lines are left out on both sides of a comparison, so a differing number of blank
    // lines between two texts is not noticed.
    std::vector<std::string> ergebnis;
    for (const std::string &zeile : seite)
        if (!zeile.empty()) ergebnis.push_back(zeile.substr(std::min(rand, zeile.size())));
    return ergebnis;
}

// Checks that pdf holds the pages of text as a reader gets them back: as
// many pages; with "pdftotext -layout" every line that holds text, in
// order, with its words; with the columns fixed to the PDF's own column
// width, every such line as it stands (the margin's columns in front
// taken off).
void text_pruefen(const std::string &text, const std::string &pdf) {
    // The expected text goes through the same trimming as the text read back, so trailing blanks
    // and closing form feeds make no difference. The assertions here leave only this function when
    // they fail; the calling test carries on.
    auto erwartet = text_seiten(text);
    EXPECT_EQ(info(pdf, "Pages"), std::to_string(erwartet.size()));
    auto gelesen = pdf_seiten(ausgabe_von("pdftotext -layout " + wort(pdf) + " - 2>/dev/null"));
    ASSERT_EQ(gelesen.size(), erwartet.size());
    for (std::size_t s = 0; s < erwartet.size(); ++s) {
        // The first pass compares words, since -layout chooses the number of blanks between them
        // on its own. The line counts must agree before the loop, which indexes both lists with
        // the same number.
        auto soll = volle_zeilen(erwartet[s], 0), ist = volle_zeilen(gelesen[s], 0);
        ASSERT_EQ(ist.size(), soll.size()) << "page " << s + 1;
        for (std::size_t z = 0; z < ist.size(); ++z)
            EXPECT_EQ(woerter(ist[z]), woerter(soll[z])) << "page " << s + 1 << " line " << z + 1;
    }
    double breite = spaltenbreite(pdf);
    ASSERT_GT(breite, 0);
    char fest[64];
    // The measured width becomes the fixed character pitch for the second pass, so that one column
    // of the text comes out as one character and the lines can be compared with their blanks.
    std::snprintf(fest, sizeof fest, "%.4f", breite);
    auto spalten = pdf_seiten(
        ausgabe_von("pdftotext -layout -fixed " + std::string(fest) + " " + wort(pdf) + " -"));
    ASSERT_EQ(spalten.size(), erwartet.size());
    for (std::size_t s = 0; s < erwartet.size(); ++s) {
        // The smallest indent of the page is taken as its margin: lines indented by 5 and 7 blanks
        // give 5 and keep 0 and 2. The expected lines are not shifted, so a page passes only if at
        // least one of its lines starts in the first column. If the page has no text, the value
        // stays npos and is not used, as there is no line to cut.
        std::size_t rand = std::string::npos;
        for (const std::string &zeile : spalten[s])
            if (!zeile.empty()) rand = std::min(rand, zeile.find_first_not_of(' '));
        EXPECT_EQ(volle_zeilen(spalten[s], rand), volle_zeilen(erwartet[s], 0)) << "page " << s + 1;
    }
}

// The example gear unit's form in UTF-8 (three pages), written by the program.
std::string utf8_formular(const ordner &o) {
    std::string beispiele = STL_BEISPIELE;
    programm_ergebnis p =
        programm_starten(o.pfad, "formular --quiet " + wort(beispiele + "/getriebe-utf8.ueb") +
                                     " " + wort(beispiele + "/getriebe-utf8.var") + " " +
                                     wort(beispiele + "/formular-utf8.vorlage") + " form.txt " +
                                     wort(beispiele + "/getriebe.attr") + " ';' 27 0");
    // EXPECT is used because a fatal assertion needs a function that returns nothing. After a
    // failed run the caller goes on, and this message carries the program's own error text.
    EXPECT_EQ(p.status, 0) << p.fehler;
    return datei_lesen(o / "form.txt");
}

TEST(PdfBefehl, TheExampleFormGivesItsPagesAndTextBackWithEmbeddedFonts) {
    ordner o;
    std::string text = utf8_formular(o);
    programm_ergebnis p = programm_starten(o.pfad, "pdf form.txt form.pdf");
    ASSERT_EQ(p.status, 0) << p.fehler;
    EXPECT_EQ(p.fehler, "");
    text_pruefen(text, o / "form.pdf");
    // Every page has its font embedded (a subset).
    for (int seite = 1; seite <= 3; ++seite) {
        // Limits pdffonts to a single page by giving the same number as first and last page, so
        // that a font is checked on the page that uses it and not just somewhere in the document.
        std::string schriften = ausgabe_von("pdffonts -f " + std::to_string(seite) + " -l " +
                                            std::to_string(seite) + " " + wort(o / "form.pdf"));
        std::vector<std::string> zeilen = teilen(schriften, '\n');
        ASSERT_GE(zeilen.size(), 3u) << schriften;
        // The first two lines are the heading and the rule below it. The last piece is the empty
        // one behind the final newline and is passed over.
        for (std::size_t z = 2; z < zeilen.size(); ++z) {
            if (zeilen[z].empty()) continue;
            std::vector<std::string> spalten = woerter(zeilen[z]);
            // A font subset carries a tag of six letters and a plus sign in front of its name. The
            // three "yes" checked next are the columns for embedded, subset and a map to Unicode;
            // the last of them is what lets a reader copy the text out.
            EXPECT_NE(zeilen[z].find('+'), std::string::npos) << "a subset: " << zeilen[z];
            EXPECT_NE(zeilen[z].find(" yes yes yes "), std::string::npos) << zeilen[z];
        }
    }
    EXPECT_EQ(info(o / "form.pdf", "Title"), "form.txt");
    // Only the first four characters are compared, so whatever follows the program's name may
    // change without breaking the test.
    EXPECT_EQ(info(o / "form.pdf", "Creator").compare(0, 4, "stl "), 0);
}

TEST(PdfBefehl, SplitsPagesAtFormFeedsAndAfterTheLinesPerPage) {
    ordner o;
    std::string lang;
    for (int i = 1; i <= 25; ++i)
        lang += "Zeile " + std::to_string(i) + "\n";
    datei_schreiben(o / "lang.txt", lang);
    struct fall {
        const char *name, *text, *optionen;
        int seiten;
    };
    std::string zwoelf;
    for (int i = 1; i <= 12; ++i)
        zwoelf += "z" + std::to_string(i) + "\n";
    // Twelve lines, a form feed, one more line and a closing form feed: two pages by the form
    // feeds alone, as the last one adds no page.
    datei_schreiben(o / "zwoelf.txt", zwoelf + "\f\nletzte\n\f\n");
    datei_schreiben(o / "leer.txt", "");
    datei_schreiben(o / "vorschub.txt", "a\n\f\n\f\nb\n");
    // With 10 lines per page the 25 lines give 10 + 10 + 5, three pages, and zwoelf.txt gives 10 +
    // 2 and then its last line, again three. With 12 lines per page the first page is exactly
    // full, and the form feed right behind it must not add an empty page, so two remain.
    const fall faelle[] = {
        {"without form feeds, what fits", "lang.txt", "", 1},
        {"without form feeds, 10 lines each", "lang.txt", "--zeilen=10", 3},
        {"form feeds", "zwoelf.txt", "", 2},
        {"a page longer than the lines per page", "zwoelf.txt", "--zeilen=10", 3},
        {"a page exactly as long, its form feed behind", "zwoelf.txt", "--zeilen=12", 2},
        {"an empty text", "leer.txt", "", 1},
        {"an empty page between form feeds", "vorschub.txt", "", 3},
    };
    for (const fall &f : faelle) {
        programm_ergebnis p =
            programm_starten(o.pfad, std::string("pdf ") + f.optionen + " " + f.text + " aus.pdf");
        ASSERT_EQ(p.status, 0) << f.name << ": " << p.fehler;
        EXPECT_EQ(info(o / "aus.pdf", "Pages"), std::to_string(f.seiten)) << f.name;
    }
    programm_starten(o.pfad, "pdf --zeilen=10 lang.txt aus.pdf");
    auto gelesen = pdf_seiten(ausgabe_von("pdftotext -layout " + wort(o / "aus.pdf") + " -"));
    ASSERT_EQ(gelesen.size(), 3u);
    EXPECT_EQ(gelesen[1].front(), "Zeile 11");
    EXPECT_EQ(gelesen[2].back(), "Zeile 25");
}

TEST(PdfBefehl, DrawsEveryCharacterWithARealGlyph) {
    ordner o;
    // Each character alone, rendered, against the rendering of one that no
    // font has (the box that stands in for a missing glyph) and of a blank.
    auto bild = [&](const std::string &zeichen, std::string *fehler) {
        // The character stands between two x so that even a blank is not at the end of the line.
        // All pictures share this frame and the resolution, so two files that differ show a
        // difference in how the middle character is drawn.
        datei_schreiben(o / "z.txt", "x" + zeichen + "x\n");
        programm_ergebnis p = programm_starten(o.pfad, "pdf z.txt z.pdf");
        *fehler = p.fehler;
        // With -singlefile the picture is named z.pgm without a page number. Each call writes the
        // same files again, so the result is returned as a string that outlives the next call.
        ausgabe_von("pdftoppm -r 40 -gray -singlefile " + wort(o / "z.pdf") + " " + wort(o / "z"));
        return datei_lesen(o / "z.pgm");
    };
    std::string fehler;
    const std::string kasten = bild("\xF3\xBF\xBF\xBD", &fehler); // U+FFFFD, private use
    EXPECT_NE(fehler.find("U+FFFFD"), std::string::npos) << fehler;
    // The two reference pictures have to exist before the loop. This call also replaces the note
    // of the call before it, which is why the note is checked first.
    const std::string leer = bild(" ", &fehler);
    const char *zeichen[] = {"\xC3\xA4",     "\xC3\xB6",     "\xC3\xBC",     "\xC3\x84",
                             "\xC3\x9F",     "\xC3\x98",     "\xC3\x97",     "\xE2\x80\x93",
                             "\xE2\x80\x9E", "\xE2\x80\x9C", "\xE2\x82\xAC", "\xE2\x8C\x80",
                             "\xE9\xBD\xBF", "\xE8\xBD\xAE"};
    for (const char *z : zeichen) {
        std::string gerendert = bild(z, &fehler);
        // No note means the program itself found a glyph; the two comparisons below check the same
        // thing from the drawn picture, without relying on its word.
        EXPECT_EQ(fehler, "") << z;
        EXPECT_NE(gerendert, kasten) << z << " is drawn as the missing-glyph box";
        EXPECT_NE(gerendert, leer) << z << " is not drawn";
    }
    // And the text gives them back.
    std::string text = "Gr\xC3\xB6\xC3\x9F"
                       "e \xC3\x98"
                       "30\xC3\x97"
                       "245 \xE2\x80\x93 "
                       "\xE2\x80\x9EZitat\xE2\x80\x9C 5 \xE2\x82\xAC \xE9\xBD\xBF\xE8\xBD\xAE"
                       "\xE7\xAE\xB1 Getriebe\n";
    datei_schreiben(o / "t.txt", text);
    ASSERT_EQ(programm_starten(o.pfad, "pdf t.txt t.pdf").status, 0);
    // Taking the first piece is valid even for empty output, since teilen returns at least one.
    // The closing newline is cut from the expected text because the split has removed it from the
    // other side.
    EXPECT_EQ(rechts_gekuerzt(
                  teilen(ausgabe_von("pdftotext -layout " + wort(o / "t.pdf") + " -"), '\n')[0]),
              rechts_gekuerzt(text.substr(0, text.size() - 1)));
}

// The number of stroked paths of a PDF's pages (their SVG rendering).
int striche(const std::string &pdf) {
    // The drawing is written beside the PDF under its name with .svg added. Filled shapes such as
    // letters do not count, only elements that name a stroke colour.
    ausgabe_von("pdftocairo -svg " + wort(pdf) + " " + wort(pdf + ".svg"));
    std::string svg = datei_lesen(pdf + ".svg");
    int anzahl = 0;
    // The search goes on one character behind the last hit; without that step it would find the
    // same place again and not end.
    for (std::size_t stelle = 0; (stelle = svg.find("stroke:rgb(", stelle)) != std::string::npos;
         ++stelle)
        ++anzahl;
    return anzahl;
}

TEST(PdfBefehl, LinienDrawsTheFrameAsPathsAndKeepsTheTextBetween) {
    ordner o;
    // The last two lines test what must stay text: "a|b" and "1+1 --" contain frame characters
    // without being a frame. The loose line has just two hyphens, so it cannot trip the search for
    // "---" below.
    datei_schreiben(o / "rahmen.txt", "+----+-----+\n"
                                      "|Pos |Menge|\n"
                                      "+====+=====+\n"
                                      "|M8-25| a|b |\n"
                                      "+----+-----+\n"
                                      "1+1 --\n");
    ASSERT_EQ(programm_starten(o.pfad, "pdf rahmen.txt ohne.pdf").status, 0);
    ASSERT_EQ(programm_starten(o.pfad, "pdf --linien rahmen.txt mit.pdf").status, 0);
    // The run without the option is the control: it shows that ordinary text gives no strokes, so
    // the ones counted with --linien come from the frame.
    EXPECT_EQ(striche(o / "ohne.pdf"), 0);
    EXPECT_GT(striche(o / "mit.pdf"), 0);
    std::string text = ausgabe_von("pdftotext -layout " + wort(o / "mit.pdf") + " -");
    // These three must be gone from the text; otherwise the frame would be both drawn as lines and
    // set as characters.
    EXPECT_EQ(text.find("---"), std::string::npos) << text;
    EXPECT_EQ(text.find("==="), std::string::npos) << text;
    EXPECT_EQ(text.find("|Pos"), std::string::npos) << text;
    for (const char *bleibt : {"Pos", "Menge", "M8-25", "a|b", "1+1 --"})
        EXPECT_NE(text.find(bleibt), std::string::npos) << bleibt << " in " << text;
}

TEST(PdfBefehl, ChoosesTheOrientationAndThePaper) {
    ordner o;
    std::string schmal, breit;
    // 60 lines of 42 columns fit portrait best; 30 of 107 landscape.
    for (int i = 0; i < 60; ++i)
        schmal += "|" + std::string(40, 'x') + "|\n";
    for (int i = 0; i < 30; ++i)
        breit += "|" + std::string(105, 'x') + "|\n";
    // The closing form feed ends the page and adds none, as in the test of the page split, so each
    // file describes one page whose shape decides the orientation.
    datei_schreiben(o / "schmal.txt", schmal + "\f\n");
    datei_schreiben(o / "breit.txt", breit + "\f\n");
    struct fall {
        const char *optionen, *text, *groesse;
    };
    // Sizes are in points of 1/72 inch: 210 mm / 25.4 * 72 = 595.276, and letter is 8.5 by 11
    // inches, 612 by 792. The cases without an option show the program's own choice, and --quer
    // and --hoch overrule it in both directions.
    const fall faelle[] = {
        {"", "schmal.txt", "595.276 x 841.89 pts (A4)"},
        {"--quer", "schmal.txt", "841.89 x 595.276 pts (A4)"},
        {"", "breit.txt", "841.89 x 595.276 pts (A4)"},
        {"--hoch", "breit.txt", "595.276 x 841.89 pts (A4)"},
        {"--papier=A3", "schmal.txt", "841.89 x 1190.55 pts (A3)"},
        {"--papier=letter --quer", "schmal.txt", "792 x 612 pts (letter)"},
    };
    // The cases share one output file, so the status is asserted first; a failed run could
    // otherwise be judged by the PDF of the case before it.
    for (const fall &f : faelle) {
        programm_ergebnis p =
            programm_starten(o.pfad, std::string("pdf ") + f.optionen + " " + f.text + " a.pdf");
        ASSERT_EQ(p.status, 0) << p.fehler;
        EXPECT_EQ(info(o / "a.pdf", "Page size"), f.groesse) << f.optionen << " " << f.text;
    }
    // A 105-column form on portrait A4 is still readable, so no note; 400
    // columns are not.
    programm_ergebnis hoch = programm_starten(o.pfad, "pdf --hoch breit.txt a.pdf");
    EXPECT_EQ(hoch.fehler, "");
    datei_schreiben(o / "riesig.txt", std::string(400, 'x') + "\n");
    programm_ergebnis riesig = programm_starten(o.pfad, "pdf riesig.txt a.pdf");
    EXPECT_EQ(riesig.status, 0);
    EXPECT_NE(riesig.fehler.find("riesig.txt:1: warning: die Schrift wird "), std::string::npos)
        << riesig.fehler;
    // The same warning decides the exit status: it leaves 0 by default, gives 1 with --strict, and
    // is not printed at all with --quiet.
    EXPECT_EQ(programm_starten(o.pfad, "pdf --strict riesig.txt a.pdf").status, 1);
    EXPECT_EQ(programm_starten(o.pfad, "pdf --quiet riesig.txt a.pdf").fehler, "");
}

TEST(PdfBefehl, ReadsBytesThatAreNotUtf8AsWindows1252WithANoteOrAsLatin1) {
    ordner o;
    datei_schreiben(o / "alt.txt", "Geh\xE4use\nrein\nMa\xDF \x80\n");
    programm_ergebnis p = programm_starten(o.pfad, "pdf alt.txt a.pdf");
    EXPECT_EQ(p.status, 0);
    EXPECT_NE(p.fehler.find("stl: alt.txt:1: warning: Bytes, die kein UTF-8 sind, als "
                            "Windows-1252 gelesen (in 2 Zeilen"),
              std::string::npos)
        << p.fehler;
    // The byte 0x80 is the euro sign in Windows-1252, so it is expected back as U+20AC. Only the
    // start of the output is compared, which ignores the form feed pdftotext puts behind the page.
    std::string erwartet = "Geh\xC3\xA4use\nrein\nMa\xC3\x9F \xE2\x82\xAC\n";
    EXPECT_EQ(ausgabe_von("pdftotext " + wort(o / "a.pdf") + " -").substr(0, erwartet.size()),
              erwartet);
    p = programm_starten(o.pfad, "pdf --kodierung=latin-1 alt.txt a.pdf");
    // 0x80 is a control character in Latin-1: drawn as the replacement.
    EXPECT_EQ(p.fehler, "stl: alt.txt:3: warning: Steuerzeichen (zuerst U+0080) als U+FFFD "
                        "gezeigt, jedes in seiner Spalte (in 1 Zeile)\n");
    erwartet = "Geh\xC3\xA4use\nrein\nMa\xC3\x9F \xEF\xBF\xBD\n";
    EXPECT_EQ(ausgabe_von("pdftotext " + wort(o / "a.pdf") + " -").substr(0, erwartet.size()),
              erwartet);
}

TEST(PdfBefehl, ControlCharactersKeepTheirColumnAsAReplacementWithOneNote) {
    ordner o;
    const std::string text = std::string("plain|\n"
                                         "abc\0def|\n",
                                         16) +
                             "x\x01y\x1Bz\x7F|\n"
                             "abcxdef|\n"
                             "\x1B\n";
    datei_schreiben(o / "t.txt", text);
    std::string erwartet;
    for (char z : text) {
        // The cast matters where char is signed: bytes from 0x80 on would be negative there and
        // count as control characters.
        auto b = static_cast<unsigned char>(z);
        if ((b < 0x20 && z != '\n') || b == 0x7F)
            erwartet += "\xEF\xBF\xBD";
        else
            erwartet += z;
    }
    const std::string hinweis = "warning: Steuerzeichen (zuerst U+0000) als U+FFFD gezeigt, "
                                "jedes in seiner Spalte (in 3 Zeilen)\n";
    // By path and from standard input alike: every "|" stays in its column.
    programm_ergebnis p = programm_starten(o.pfad, "pdf t.txt a.pdf");
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.fehler, "stl: t.txt:2: " + hinweis);
    text_pruefen(erwartet, o / "a.pdf");
    // Standard input has no file name, so the note calls it <stdin>; apart from that, the note and
    // the pages must be the same as for the path.
    p = programm_starten(o.pfad, "pdf - b.pdf < t.txt");
    EXPECT_EQ(p.fehler, "stl: <stdin>:2: " + hinweis);
    text_pruefen(erwartet, o / "b.pdf");
    EXPECT_EQ(programm_starten(o.pfad, "pdf --strict t.txt a.pdf").status, 1);
}

TEST(PdfBefehl, TheMissingGlyphNoteNamesOnlyTheCharactersWithoutAGlyph) {
    ordner o;
    // U+06E1, a combining mark, behind "e" (a cluster set as one); where
    // some font has the mark there is nothing to note.
    if (!ausgabe_von("fc-list ':charset=6e1'").empty()) GTEST_SKIP() << "a font has U+06E1";
    // The text mixes characters that fonts have (e, x, a umlaut) with two that are missing. The
    // whole error output is compared, so a note for the "e" under the mark would fail the test,
    // and each missing character gets one line, in the order of the text.
    datei_schreiben(o / "t.txt", "e\xDB\xA1x \xC3\xA4\xF3\xBF\xBF\xBD\n");
    programm_ergebnis p = programm_starten(o.pfad, "pdf t.txt a.pdf");
    EXPECT_EQ(p.status, 0);
    EXPECT_EQ(p.fehler,
              "stl: t.txt: warning: keine Schrift hat ein Zeichen fuer U+06E1: es steht als "
              "Kasten da\n"
              "stl: t.txt: warning: keine Schrift hat ein Zeichen fuer U+FFFFD: es steht als "
              "Kasten da\n");
}

// The failure lines of stl pdf read as those of the other commands: the
// message of the error number, the path as the locale can show it, the
// cause.
TEST(PdfBefehl, FailuresGiveTheMessagesOfTheOtherCommandsInEveryLocale) {
    ordner o;
    datei_schreiben(o / "t.txt", "x\n");
    const std::string beispiele = STL_BEISPIELE;
    const std::string liste =
        wort(beispiele + "/getriebe.ueb") + " " + wort(beispiele + "/stueckliste.vorlage") + " ";
    // The operands behind the output are shared by the datei runs, which serve as the reference:
    // their messages are compared with those of pdf instead of being written out for each locale.
    const std::string hinten = " " + wort(beispiele + "/getriebe.attr") + " ';'";
    for (const char *gebiet : {"C", "C.UTF-8"}) {
        SCOPED_TRACE(gebiet);
        // An output in a folder that is not there, as stl datei says it.
        programm_ergebnis datei = programm_starten(o.pfad,
                                                   "datei " + liste +
                                                       "n\xC3\xB6"
                                                       "dir/x.txt" +
                                                       hinten,
                                                   gebiet);
        // The literal is broken behind \xB6 because a hexadecimal escape takes in all hexadecimal
        // digits that follow; the "d" of "dir" would become part of it.
        programm_ergebnis pdf = programm_starten(o.pfad,
                                                 "pdf t.txt n\xC3\xB6"
                                                 "dir/x.txt",
                                                 gebiet);
        EXPECT_EQ(pdf.status, 1);
        // Searching backwards from position 0 can only match at the start, so this is a test for a
        // prefix. It makes sure that the reference failed with the intended error number before
        // the two messages are compared.
        ASSERT_EQ(datei.fehler.rfind("stl: -3: ", 0), 0u) << datei.fehler;
        EXPECT_EQ(pdf.fehler, datei.fehler);
        // An input that is not there.
        datei = programm_starten(o.pfad,
                                 "datei n\xC3\xB6.ueb " + wort(beispiele + "/stueckliste.vorlage") +
                                     " x.txt" + hinten,
                                 gebiet);
        pdf = programm_starten(o.pfad, "pdf n\xC3\xB6.ueb x.pdf", gebiet);
        ASSERT_EQ(datei.fehler.rfind("stl: -1: ", 0), 0u) << datei.fehler;
        EXPECT_EQ(pdf.fehler, datei.fehler);
        // --quiet: without the cause.
        pdf = programm_starten(o.pfad, "pdf --quiet n\xC3\xB6.ueb x.pdf", gebiet);
        // Cuts the message at its last ": ", where the system's cause begins. The newline goes
        // with it and is put back. This holds as long as the cause itself contains no ": ".
        EXPECT_EQ(pdf.fehler, datei.fehler.substr(0, datei.fehler.rfind(": ")) + "\n");
    }
    // An image that cannot be written: the write error naming it.
    programm_ergebnis p = programm_starten(o.pfad,
                                           "pdf --png=n\xC3\xB6"
                                           "dir/s t.txt",
                                           "C");
    EXPECT_EQ(p.status, 1);
    // In the C locale the umlaut of the path is shown as "oe". The number of the page is part of
    // the name, so the message points to the first image.
    EXPECT_EQ(p.fehler.rfind("stl: -9: Fehler beim Schreiben in Datei noedir/s-1.png: ", 0), 0u)
        << p.fehler;
    EXPECT_FALSE(gibt_es(o / "x.txt"));
    EXPECT_FALSE(gibt_es(o / "x.pdf"));
}

// A run killed (SIGKILL) while it keeps standard input or its text in a
// temporary file leaves nothing in TMPDIR: the program waits on a pipe
// with a megabyte read, the copy well under way.
TEST(PdfBefehl, AKilledRunLeavesNoTemporaryFileBehind) {
    const std::string beispiele = STL_BEISPIELE + std::string("/");
    const std::string attr = wort(beispiele + "getriebe.attr");
    const struct {
        const char *name;
        std::string argumente;
    } faelle[] = {
        {"stl pdf of standard input", "pdf - aus.pdf"},
        {"stl pdf --png of standard input", "pdf --png=s -"},
        {"the text of datei --pdf with OUTPUT -", "datei --pdf=aus.pdf - " +
                                                      wort(beispiele + "stueckliste.vorlage") +
                                                      " - " + attr + " ';'"},
        {"formular counting all parts of standard input",
         "formular - " + wort(beispiele + "getriebe.var") + " " +
             wort(beispiele + "formular.vorlage") + " aus.txt " + attr + " ';' alle 0"},
    };
    std::string vorrat;
    // The record is repeated until at least 1 MiB is reached, far more than a pipe usually
    // buffers, so the program must have read most of it before the writer can finish.
    while (vorrat.size() < (1u << 20))
        vorrat += "welle\n1\n1\n;Antriebswelle;d30x245;;42CrMo4;1.320;SG100-003\n";
    for (const auto &f : faelle) {
        SCOPED_TRACE(f.name);
        // Every case gets a folder of its own, and with it an empty TMPDIR; whatever is found
        // there afterwards was left by this one run.
        ordner o;
        std::filesystem::create_directory(o / "tmp");
        ASSERT_EQ(mkfifo((o / "ein").c_str(), 0600), 0);
        datei_schreiben(o / "vorrat", vorrat);
        // The program runs in the background and reads the named pipe. Descriptor 3 keeps the
        // writing end open after cat has finished, so the program sees no end of input and goes on
        // waiting until it is killed. Closing the descriptor before the kill would let it finish
        // normally.
        const std::string befehl =
            "cd " + wort(o.pfad) + " && { TMPDIR=" + wort(o / "tmp") + " LC_ALL=C.UTF-8 " +
            wort(STL_BEFEHL) + " " + f.argumente +
            " <ein >/dev/null 2>err & p=$!; exec 3>ein; cat vorrat >&3; sleep 0.2; "
            "kill -KILL $p; wait $p; echo $? >status; exec 3>&-; } 2>/dev/null";
        ASSERT_EQ(std::system(befehl.c_str()), 0);
        // 137 is 128 + 9, the shell's status for a process ended by SIGKILL. It proves that the
        // program was still running at that moment; one that had finished or failed earlier would
        // give its own status, and the empty folder would prove nothing.
        EXPECT_EQ(datei_lesen(o / "status"), "137\n") << datei_lesen(o / "err");
        std::vector<std::string> geblieben;
        for (const auto &e : std::filesystem::directory_iterator(o / "tmp"))
            geblieben.push_back(e.path().filename().string());
        EXPECT_EQ(geblieben, std::vector<std::string>{});
    }
}

TEST(PdfBefehl, SourceDateEpochMakesTheSameBytesAndTheDate) {
    ordner o;
    datei_schreiben(o / "t.txt", "Blatt 1\n\f\nBlatt 2\n");
    std::string vorher = "SOURCE_DATE_EPOCH=1700000000";
    programm_starten(o.pfad, "pdf t.txt a.pdf", "C.UTF-8", vorher);
    programm_starten(o.pfad, "pdf --titel='SG 100' t.txt b.pdf", "C.UTF-8", "sleep 1; " + vorher);
    // The pause lets the clock move on by a second, so equal bytes show that the time comes from
    // the variable. Both runs read the same t.txt because the input's name becomes the title; the
    // name of the output does not enter.
    programm_starten(o.pfad, "pdf t.txt c.pdf", "C.UTF-8", "sleep 1; " + vorher);
    EXPECT_EQ(datei_lesen(o / "a.pdf"), datei_lesen(o / "c.pdf"));
    // 1700000000 seconds after the start of 1970 in UTC.
    EXPECT_EQ(info(o / "a.pdf", "CreationDate"), "Tue Nov 14 22:13:20 2023 UTC");
    EXPECT_EQ(info(o / "b.pdf", "Title"), "SG 100");
}

TEST(PdfBefehl, AFailedRunKeepsAnOldPdfAndUsageErrorsSaySo) {
    ordner o;
    datei_schreiben(o / "alt.pdf", "old");
    // The input is missing but the output exists already: the run must fail without emptying or
    // replacing the old file.
    programm_ergebnis p = programm_starten(o.pfad, "pdf fehlt.txt alt.pdf");
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(p.fehler, "stl: -1: Kann Datei fehlt.txt nicht zum Lesen er\xC3\xB6"
                        "ffnen: No such file or directory\n");
    EXPECT_EQ(datei_lesen(o / "alt.pdf"), "old");
    datei_schreiben(o / "t.txt", "x\n");
    // Each call breaks a different rule, among them an output that is also the input and a wrong
    // number of operands. They end with status 2 and the usage text, whereas a run that fails on a
    // file ends with 1.
    const char *falsch[] = {"pdf --papier=A5 t.txt a.pdf",
                            "pdf --zeilen=0 t.txt a.pdf",
                            "pdf --rand=x t.txt a.pdf",
                            "pdf --kodierung=ebcdic t.txt a.pdf",
                            "pdf --bunt t.txt a.pdf",
                            "pdf t.txt",
                            "pdf t.txt t.txt",
                            "pdf a b c"};
    for (const char *argumente : falsch) {
        programm_ergebnis u = programm_starten(o.pfad, argumente);
        EXPECT_EQ(u.status, 2) << argumente;
        EXPECT_NE(u.fehler.find("usage: stl pdf"), std::string::npos) << argumente;
    }
    // The call naming t.txt twice would have replaced its own input, so the content is checked
    // again after the loop.
    EXPECT_EQ(datei_lesen(o / "t.txt"), "x\n");
    EXPECT_FALSE(gibt_es(o / "a.pdf"));
    // Standard input in, standard output out.
    programm_ergebnis s = programm_starten(o.pfad, "pdf - - < t.txt");
    EXPECT_EQ(s.status, 0);
    EXPECT_EQ(s.ausgabe.compare(0, 5, "%PDF-"), 0);
}

TEST(PdfBefehl, AProgramWithoutItsPdfModuleSaysWhyAndWritesNoPdf) {
    // The program alone in a bin/ of its own, without lib/stl/stl-pdf.so.
    ordner o;
    std::filesystem::create_directories(o / "bin");
    // Copying the program away from its installation is what takes the module from it; the test
    // changes nothing in the build itself.
    std::filesystem::copy_file(STL_BEFEHL, o / "bin/stl");
    datei_schreiben(o / "t.txt", "x\n");
    std::string stl = wort(o / "bin/stl");
    // The shell ends with the status of echo, so 0 here only says that the commands were run. The
    // status of the program is read from the file it was written to.
    int status = std::system(
        ("cd " + wort(o.pfad) + " && " + stl + " pdf t.txt t.pdf 2>err; echo $? >status").c_str());
    ASSERT_EQ(status, 0);
    EXPECT_EQ(datei_lesen(o / "status"), "1\n");
    EXPECT_EQ(datei_lesen(o / "err").rfind("stl: pdf: cannot load the PDF module (", 0), 0u)
        << datei_lesen(o / "err");
    EXPECT_FALSE(gibt_es(o / "t.pdf"));
}

TEST(PdfBefehl, PngWritesAnImageOfEveryPageAtTheResolution) {
    ordner o;
    datei_schreiben(o / "t.txt", "a\n\f\nb\n\f\nc\n");
    programm_ergebnis p = programm_starten(o.pfad, "pdf --png=seite --dpi=72 t.txt");
    ASSERT_EQ(p.status, 0) << p.fehler;
    for (const char *name : {"seite-1.png", "seite-2.png", "seite-3.png"}) {
        std::string bild = datei_lesen(o / name);
        // The checks below read up to byte 23, so a shorter file has to stop the test first.
        ASSERT_GT(bild.size(), 24u) << name;
        EXPECT_EQ(bild.substr(1, 3), "PNG");
        // The IHDR's width and height: A4 portrait at 72 dpi.
        auto zahl = [&](std::size_t stelle) {
            // A PNG stores its numbers with the highest byte first, the width at byte 16 and the
            // height at byte 20. The bytes are made unsigned so that one from 0x80 on does not
            // spill into the higher ones: 00 00 02 53 gives 2 * 256 + 83 = 595.
            return (static_cast<unsigned char>(bild[stelle]) << 24) |
                   (static_cast<unsigned char>(bild[stelle + 1]) << 16) |
                   (static_cast<unsigned char>(bild[stelle + 2]) << 8) |
                   static_cast<unsigned char>(bild[stelle + 3]);
        };
        // The paper is 595.276 by 841.89 points, and at 72 dpi a point is a pixel; rounded to
        // whole pixels that is 595 by 842.
        EXPECT_EQ(zahl(16), 595);
        EXPECT_EQ(zahl(20), 842);
    }
    EXPECT_FALSE(gibt_es(o / "seite-4.png"));
}

TEST(PdfBefehl, DateiAndFormularWriteThePdfBesideTheTextOutput) {
    beispiel_lauf l;
    std::string rest = wort(l.ueb) + " " + wort(l.var) + " " + wort(l.vorlage) + " ";
    std::string hinten = " " + wort(l.attr) + " ';' 5 0";
    programm_ergebnis p = programm_starten(l.ort.pfad, "formular --pdf=form.pdf --linien " + rest +
                                                           "form.txt" + hinten);
    ASSERT_EQ(p.status, 0) << p.fehler;
    EXPECT_EQ(datei_lesen(l.pfad("form.txt")), SEITE1 + FF + SEITE2 + FF + SEITE3);
    EXPECT_EQ(info(l.pfad("form.pdf"), "Pages"), "3");
    EXPECT_EQ(info(l.pfad("form.pdf"), "Title"), "form.txt");
    // The same as "stl pdf" of the text gives.
    programm_starten(l.ort.pfad, "pdf --linien form.txt einzeln.pdf", "C.UTF-8",
                     "SOURCE_DATE_EPOCH=1 ");
    // Repeats the first run with a fixed date. Without the same SOURCE_DATE_EPOCH in both runs the
    // creation dates could differ, and the files could not be compared byte by byte.
    programm_starten(l.ort.pfad, "formular --pdf=form.pdf --linien " + rest + "form.txt" + hinten,
                     "C.UTF-8", "SOURCE_DATE_EPOCH=1 ");
    EXPECT_EQ(datei_lesen(l.pfad("form.pdf")), datei_lesen(l.pfad("einzeln.pdf")));

    // OUTPUT "-": the PDF only.
    p = programm_starten(l.ort.pfad, "formular --pdf=nur.pdf " + rest + "-" + hinten);
    EXPECT_EQ(p.status, 0) << p.fehler;
    EXPECT_EQ(p.ausgabe, "");
    text_pruefen(SEITE1 + FF + SEITE2 + FF + SEITE3, l.pfad("nur.pdf"));

    // A failed run keeps the old PDF and the old text.
    datei_schreiben(l.pfad("alt.pdf"), "old pdf");
    datei_schreiben(l.pfad("alt.txt"), "old text");
    // The missing variables file makes the run fail while both outputs exist already, so neither
    // may be touched before the input has been read.
    p = programm_starten(l.ort.pfad, "formular --pdf=alt.pdf " + wort(l.ueb) + " fehlt.var " +
                                         wort(l.vorlage) + " alt.txt" + hinten);
    EXPECT_EQ(p.status, 1);
    EXPECT_EQ(datei_lesen(l.pfad("alt.pdf")), "old pdf");
    EXPECT_EQ(datei_lesen(l.pfad("alt.txt")), "old text");
    // A PDF that cannot be written fails the run, and the text stays old.
    p = programm_starten(l.ort.pfad, "formular --pdf=kein/ordner.pdf " + rest + "alt.txt" + hinten);
    EXPECT_EQ(p.status, 1);
    EXPECT_NE(p.fehler.find("kein/ordner.pdf"), std::string::npos) << p.fehler;
    // The text may take its place only once the PDF has been written; otherwise a run that reports
    // failure would leave a new text without its PDF.
    EXPECT_EQ(datei_lesen(l.pfad("alt.txt")), "old text");

    // The parts list too; PDF options need --pdf.
    datei_schreiben(l.pfad("liste.vorlage"),
                    "STUECKLISTE KOPF\nListe\nSTUECKLISTE ZEILE\n#1\n"
                    "STUECKLISTE PLATZHALTER\n#1=#T,-1\nSTUECKLISTE ENDE\n");
    p = programm_starten(l.ort.pfad, "datei --pdf=liste.pdf --papier=A3 " + wort(l.ueb) +
                                         " liste.vorlage liste.txt " + wort(l.attr) + " ';'");
    EXPECT_EQ(p.status, 0) << p.fehler;
    EXPECT_EQ(info(l.pfad("liste.pdf"), "Page size"), "841.89 x 1190.55 pts (A3)");
    text_pruefen(datei_lesen(l.pfad("liste.txt")), l.pfad("liste.pdf"));
    // The call is the one above without --pdf. The paper size would have no effect then, so it is
    // refused as a usage error with status 2 instead of being ignored.
    p = programm_starten(l.ort.pfad, "datei --papier=A3 " + wort(l.ueb) +
                                         " liste.vorlage liste.txt " + wort(l.attr) + " ';'");
    EXPECT_EQ(p.status, 2);
    EXPECT_NE(p.fehler.find("go with --pdf=FILE"), std::string::npos) << p.fehler;
}

} // namespace

#endif
