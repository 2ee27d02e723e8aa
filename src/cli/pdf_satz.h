// SPDX-License-Identifier: MIT
// pdf_satz.h - sets the text that "stl datei" and "stl formular" write on
// paper: one PDF page (and, on request, one PNG image) per form page, in a
// monospace font through cairo and pango.
//
// A page ends at a line that holds only a form feed; with zeilen > 0 a page
// also ends after that many lines. A text without form feeds and without
// zeilen fills each sheet with as many lines as fit. The font size is the
// largest at which the widest line and the longest page fit inside the
// margin (at most GROESSTE_SCHRIFT points). Every character stands in its
// display column, so that the columns of the text stay aligned: a character
// the monospace font lacks comes from another font (fontconfig's fallback)
// and is fitted into its cells.
//
// The input is read twice (measured, then set) one page at a time, so a
// file of a thousand pages takes no more memory than one: it has to be a
// stream that can be read again from its start (a file, not a pipe).
#ifndef STL_CLI_PDF_SATZ_H
#define STL_CLI_PDF_SATZ_H

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

enum class papier_art { A4, A3, LETTER };
enum class seiten_lage { AUTOMATISCH, HOCH, QUER };
// UTF8: UTF-8, a byte that is not part of a UTF-8 sequence read as
// Windows-1252 (with a note); LATIN1, WINDOWS1252: every byte one character
// of Latin-1 or Windows-1252.
enum class text_kodierung { UTF8, LATIN1, WINDOWS1252 };

constexpr double GROESSTE_SCHRIFT = 12.0;   // pt, for text in pages
constexpr double FLIESSTEXT_SCHRIFT = 10.0; // pt at most for text without pages
constexpr double LESBARE_SCHRIFT = 6.0;     // pt: below it a note

struct pdf_optionen {
    papier_art papier = papier_art::A4;
    seiten_lage lage = seiten_lage::AUTOMATISCH;
    int zeilen = 0;      // lines per page at most; 0: form feeds decide (or what fits)
    double rand_mm = 10; // margin on every side
    bool linien = false; // draw the frame characters as ruled lines
    text_kodierung kodierung = text_kodierung::UTF8;
    std::string titel; // document title; empty: the input's file name
    std::string png;   // prefix of the page images; empty: none
    int dpi = 150;     // resolution of the page images
};

struct pdf_hinweis {
    std::int64_t zeile; // line of the input, from 1; 0: none
    std::string text;   // German
};

struct pdf_bericht {
    int seiten = 0;
    double schrift = 0; // font size in pt
    bool quer = false;  // landscape
    std::vector<pdf_hinweis> hinweise;
    // What failed: with nummer 0 the whole cause (English, for the error
    // line); otherwise nummer is the error number of lauf/meldungen.h
    // (FEHLER_UEBERGABE, FEHLER_SCHREIBEN) of the file pfad ("" for the PDF)
    // and fehler its cause. Empty on success.
    std::string fehler;
    int nummer = 0;
    std::string pfad;
    bool abgebrochen = false;
};

// Sets the text in eingabe (a stream at its start that can be rewound;
// name names it in notes and messages; the caller closes it) as a PDF
// written to ziel (NULL: none) and, with optionen.png, as PNG images
// "PREFIX-N.png". Returns true on success; otherwise bericht->fehler says
// why (a PDF or image may then be incomplete: the caller removes it).
// abbruch, when given, is looked at once per page: a raised flag ends the
// run with bericht->abgebrochen.
bool pdf_setzen(std::FILE *eingabe, const char *name, std::FILE *ziel, const pdf_optionen &optionen,
                const std::atomic<int> *abbruch, pdf_bericht *bericht);

// --- the parts that tests check on their own --------------------------------

// The frame of one page (--linien): which cells of its lines are drawn as
// lines instead of text. raster holds the page's lines, one char per display
// column (a frame candidate "+-=|" as itself, any other character as a
// letter, wide characters as two). The rule:
//   - a run of three or more of "-", "=" and "+" on one line is a rule
//     ("=" drawn double);
//   - a "|" with a "|" or a rule's "+" in the same column on the line above
//     or below belongs to a vertical line, which runs over all the bars and
//     crossings stacked in that column;
//   - everything else stays text: a "-" in "M8-25", "--", a lone "|", "1+1".
struct rahmen_strich {
    bool waagrecht;
    int zeile, spalte; // start cell
    int ende;          // last cell: a column (waagrecht) or a line
    bool doppelt;      // "="
    bool anfang_mitte; // starts at the middle of its first cell
    bool ende_mitte;   // ends at the middle of its last cell
};
struct rahmen {
    std::vector<std::vector<bool>> strich; // per line and column: drawn as a line
    std::vector<rahmen_strich> striche;
};
rahmen rahmen_finden(const std::vector<std::string> &raster);

// Decodes one line (without its line feed) into characters: UTF-8, other
// bytes as Windows-1252 (the number of such bytes in *fremd), or each byte
// as Latin-1.
std::u32string zeile_dekodieren(const std::string &zeile, text_kodierung kodierung,
                                std::int64_t *fremd);

#endif
