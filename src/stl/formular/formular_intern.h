// SPDX-License-Identifier: MIT
// formular_intern.h - the run state and the stages of the form generator
// (internal).
//
// A run reads the variables file, the attribute file and the form template
// into its run record (formular_lauf), then writes the pages: header, body,
// fill lines, footer, separated by a form feed line.
#ifndef STL_FORMULAR_FORMULAR_INTERN_H
#define STL_FORMULAR_FORMULAR_INTERN_H

#include <cstdint>
#include <cstdio>
#include <string_view>

#include "dml/dml.h"
#include "basis/grenzen.h"
#include "basis/suchbaum.h"
#include "basis/textlager.h"
#include "vorlage/modell.h"
#include "lauf/teil.h"
#include "str/zahltext.h"

// Kinds of form variables.
enum : std::int32_t {
    VARIABLE_MACRO = 1,     // a value of the variables file
    VARIABLE_SEITE = 2,     // the page number
    VARIABLE_SUMME = 3,     // a sum over all pages so far
    VARIABLE_TEILSUMME = 4, // a sum over the current page
    VARIABLE_SEITEN = 5,    // the number of pages of the whole form (in summe)
};

// Longest name, value and format of a variable, without the zero, and of
// the format as printed (its length modifier replaced by "ll").
constexpr int VARIABLE_NAME_MAX = 99;
constexpr int VARIABLE_WERT_MAX = 255;
constexpr int VARIABLE_FORMAT_MAX = 49;
constexpr int VARIABLE_DRUCKFORMAT_MAX = VARIABLE_FORMAT_MAX + 2;

// One form variable: a definition of the template, or a variables-file
// entry that a MACRO definition took over. The texts lie in the run's
// store (formular_lauf::lager) or are the program's empty text; umwandlung,
// druckformat and the fixed-point fields are worked out from format when
// the definition is read. What a part adds to a sum is read from the first
// fields.
struct formular_variable {
    std::int32_t typ;        // VARIABLE_MACRO .. VARIABLE_SEITEN
    std::int32_t nr;         // number of the definition
    double faktor;           // each added value is multiplied by it
    double summe;            // running sum (SUMME); the number of pages (SEITEN)
    double teilsumme;        // page sum (TEILSUMME)
    std::int32_t mit_anzahl; // 1: weighted by the part's quantity
    bool aus_datei;          // the record is that of a variables-file entry
    char umwandlung;         // the conversion letter of format; 0 for none
    // A format that is only "%[width][.precision][l]f" (no flags, no other
    // text, precision up to 9) is written by the fixed-point writer.
    bool festkomma;
    std::int32_t fest_breite;
    std::int32_t fest_stellen;
    const char *name;        // entry name, or the attribute summed (up to VARIABLE_NAME_MAX)
    const char *wert;        // value text of a variables-file entry (up to VARIABLE_WERT_MAX)
    const char *format;      // the printf format as written ("" for none)
    const char *druckformat; // format with the length modifier the value needs
    std::int64_t zeile;      // the template line of its definition; 0 for none
    // The next SUMME or TEILSUMME record of the same name, in list order
    // (while the sums plan is built).
    formular_variable *naechste_gleichnamige;
    formular_variable *naechste; // the next definition's record, in template order
};

// One line of the variables file that is kept: its name (before the first
// "=") and value, trimmed and cut to their limits. A MACRO definition of
// its name takes it over and gives it a record; an entry without one
// answers to the number 0 with no format (formular_lauf::ohne_definition).
// Of all the lines whose name an earlier line has, only the first is kept:
// no definition takes any of them over, and the number 0 finds the first
// (every line is kept while the index of the names is given up).
struct datei_eintrag {
    const char *name;
    const char *wert;
    formular_variable *variable; // the record of the definition that took it over; NULL
    datei_eintrag *naechster;    // the next entry, in file order
};

// The text of a value last printed, so that a value shown in a footer and
// again in the next header is formatted once. A variable has the place of
// its number modulo GEMERKT_PLAETZE; another variable there takes it over.
struct gemerkter_wert {
    const formular_variable *variable; // NULL for an empty place
    double wert;                       // the value the text was formatted from
    int laenge;
    char text[64];
};
constexpr int GEMERKT_PLAETZE = 16;

// A reference "$n" of a header or footer line that a variable carries,
// found once per template: its line, its place and its variable.
struct verweis_stelle {
    std::int32_t zeile;   // the line of its section
    std::uint16_t anfang; // the "$"
    std::uint16_t ende;   // behind its digits
    const formular_variable *variable;
};

// The references of a header or footer section, in the order of their
// lines and places. Without them (gueltig false: the memory could not be
// had) the lines are searched for their references on every page.
struct verweis_plan {
    verweis_stelle *stellen;
    std::int64_t anzahl;
    bool gueltig;
    bool ascii; // the lines hold no byte above 0x7f
};

// What a part adds to one sum variable: the value of attribute field feld
// times faktor (and times the part's quantity with mit_anzahl) goes to
// *ziel, the variable's running sum (SUMME) or page sum (TEILSUMME).
struct summen_eintrag {
    double *ziel;
    double faktor;
    int feld; // from 2
    bool mit_anzahl;
    const formular_variable *variable;
};

// The sum variables of the body, by the attribute field they add, worked
// out once per run.
struct summen_plan {
    int anzahl;                // entries
    summen_eintrag *eintraege; // by field, those of one field side by side
    bool gewichtet;            // one of them is weighted by the quantity
};

// Everything one form run reads and writes.
struct formular_lauf {
    vorlage_lauf vorlage;       // files, line counter, line template, layout
    std::FILE *variablen_datei; // the variables file
    zeilen_speicher kopfzeilen; // header lines
    zeilen_speicher fusszeilen; // footer lines
    textlager lager;            // the texts, entries and records of the variables
    datei_eintrag *eintraege;   // the variables file's entries, in file order
    datei_eintrag *letzter_eintrag;
    bool doppelter_eintrag;       // an entry of a name that an earlier one has is kept
    formular_variable *variablen; // the definitions' records, in template order
    formular_variable *letzte_variable;
    formular_variable ohne_definition; // what an entry that no definition took over is
    std::int32_t zeilen_pro_seite;     // body lines per page
    std::int32_t zeilen_auf_seite;     // body lines written on this page
    bool leere_zeilen_unterdruecken;   // drop lines that came out empty
    double seitennummer;               // current page, from 1.0
    summen_plan summen;                // built once the template is read
    int groesstes_feld;                // highest attribute field that is read
    suchbaum eintrag_index;            // the entries by name, the first of a name
    suchbaum namen_index;              // the definitions' records by name, the first of a name
    suchbaum nummern_index;            // all records by number, the first of a number
    gemerkter_wert gemerkt[GEMERKT_PLAETZE]; // the values last printed
    verweis_plan kopf_verweise;              // the references of the header lines
    verweis_plan fuss_verweise;              // the references of the footer lines
    teil_sicht teil;                         // the part being written
    bool teil_vorgelesen;                    // teil already holds the next part
    // The rounding mode is to nearest, as the fixed-point writer needs it
    // (looked at once per run, before the pages; false: by each value).
    bool zum_naechsten;
    std::int64_t kopf_beginn;        // the template line in front of the first header line
    std::int64_t fuss_beginn;        // the template line in front of the first footer line
    char zeilenpuffer[TEXT_GROESSE]; // line buffer of the readers
};

// Sets up the indexes and the variables of f and its template's lists
// (everything else as it is); false when memory ran out.
// formular_lauf_freigeben releases what was made.
bool formular_lauf_anlegen(formular_lauf *f);
// Releases the lines, the store with the variables, the layout and the
// sums plan.
void formular_lauf_freigeben(formular_lauf *f);

// A copy of the laenge bytes of text in f's store (the program's empty
// text for laenge 0); NULL when memory ran out.
const char *formular_text_ablegen(formular_lauf *f, const char *text, std::size_t laenge);

// A new record in f's store, in no list: all zero, its texts empty. NULL
// when memory ran out.
formular_variable *formular_variable_neu(formular_lauf *f);

// Reads the variables file into f's entries, one per line (of the lines
// whose name an earlier line has, only the first). VORLAGE_GUT at the end,
// VORLAGE_SPEICHER when memory ran out.
vorlage_ergebnis variablen_lesen(formular_lauf *f);

// Reads lines into zeilen up to the end of the file or a line holding ende
// (consumed, not stored).
vorlage_ergebnis abschnitt_lesen(formular_lauf *f, zeilen_speicher *zeilen, std::string_view ende);

// Reads the variable definition satz (trimmed) into f's variables; a
// syntax error concerns the template line last read.
vorlage_ergebnis variable_definieren(formular_lauf *f, const char *satz);

// Reads the whole form template into f.
vorlage_ergebnis formular_vorlage_lesen(formular_lauf *f);

// The first variable of f whose number is nr, the entries of the variables
// file (in file order) before the definitions; NULL when none carries it.
const formular_variable *variable_finden(const formular_lauf *f, long long nr);

// Builds the layout, the sums plan and the reference plans of the header
// and footer of f. False when memory ran out.
bool formular_planen(formular_lauf *f);

// Finds the references of the lines of zeilen that a variable of f
// carries, once, into plan (a plan given before is released first). When
// the memory cannot be had, plan stays without them (gueltig false), and
// the lines are searched on every page, which gives the same output.
void verweise_planen(const formular_lauf *f, const zeilen_speicher *zeilen, verweis_plan *plan);

// Releases what verweise_planen took; plan is empty then.
void verweise_freigeben(verweis_plan *plan);

// The length that the value writers give when they write nothing: the
// fixed-point writer leaves the number to snprintf, a variable without a
// format leaves its reference as it stands.
constexpr int KEIN_TEXT = -1;

// Notes what the form template read into f names but cannot show: MACRO
// variables the variables file does not give, sums over names the
// attribute file does not hold, "$n" references without a variable.
void formular_vorlage_pruefen(formular_lauf *f);

// With teile_ende set (f's transfer file is at the part count): notes the
// parts left in the transfer file, counting them.
void uebrige_teile_notieren(formular_lauf *f, long long teileanzahl);

// Formats the value of variable into text (TEXT_GROESSE bytes) for page
// seitennummer; returns its length (at most ZEILE_MAX). KEIN_TEXT when the
// variable has no format. In the character mode (utf8) a width or
// precision of "%s" counts the display columns of a MACRO value, and a
// value cut to ZEILE_MAX bytes ends at a grapheme's end. With komma the
// number of a page number or sum has a decimal comma ("%.3f" writes
// "150,979"), as printf writes it in a German locale, whatever the
// process's locale.
int variable_formatieren(const formular_variable *variable, double seitennummer, char *text,
                         bool utf8 = false, bool komma = false);

// Writes the lines of zeilen with their variable references replaced: those
// of plan (verweise_planen on zeilen) where it holds them, else those found
// in each line.
void kopf_fuss_schreiben(formular_lauf *f, const zeilen_speicher *zeilen,
                         const verweis_plan *plan = nullptr);

// Writes the body of one page; returns the number of parts read and leaves
// the lines written in zeilen_auf_seite.
int seite_schreiben(formular_lauf *f);

// True when the transfer file holds a further part (read ahead into f's
// teil).
bool weiterer_teil(formular_lauf *f);

// Writes wert as snprintf writes it with "%<breite>.<stellen>f" (breite up
// to 100, stellen up to 9) into text (TEXT_GROESSE bytes), exactly, with
// integer arithmetic, marke for its decimal point: the length, or KEIN_TEXT
// where snprintf must do it (not a finite number, a magnitude of 10^15 or
// more, a rounding mode other than to nearest). The bytes of text behind
// the zero may change too.
int festkomma_schreiben(double wert, int breite, int stellen, char *text, char marke = '.');
// festkomma_schreiben for a caller that has found the rounding mode to be
// to nearest (formular_lauf::zum_naechsten, looked at once per run).
int festkomma_zum_naechsten(double wert, int breite, int stellen, char *text, char marke = '.');

// One run on the open files of f (its suppress flag set): reads the
// variables, the attribute names and the template, then writes the pages,
// up to teileanzahl parts. Releases what it read.
vorlage_ergebnis formular_schreiben(formular_lauf *f, int teileanzahl);

// The command's error number for the result of a run.
int formular_fehlernummer(vorlage_ergebnis ergebnis, const formular_lauf *f);

#endif
