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

#include "dml/dml.h"
#include "str/grenzen.h"
#include "str/suchbaum.h"
#include "vorlage/modell.h"
#include "vorlage/teil.h"

// Kinds of form variables.
enum : std::int32_t {
    VARIABLE_MACRO = 1,     // a value of the variables file
    VARIABLE_SEITE = 2,     // the page number
    VARIABLE_SUMME = 3,     // a sum over all pages so far
    VARIABLE_TEILSUMME = 4, // a sum over the current page
};

// Longest name, value and format of a variable, without the zero.
constexpr int VARIABLE_NAME_MAX = 99;
constexpr int VARIABLE_WERT_MAX = 255;
constexpr int VARIABLE_FORMAT_MAX = 49;

// One form variable: a variables-file entry or a definition of the
// template. The fields behind teilsumme are worked out from format when
// the definition is read.
struct formular_variable {
    std::int32_t typ;        // VARIABLE_MACRO .. VARIABLE_TEILSUMME
    std::int32_t nr;         // number of the definition; 0 for an entry not taken over
    char name[100];          // entry name, or the attribute summed
    char wert[256];          // value text of a variables-file entry
    bool aus_datei;          // the record came from the variables file
    std::int64_t zeile;      // the template line of its definition; 0 for none
    double faktor;           // each added value is multiplied by it
    std::int32_t mit_anzahl; // 1: weighted by the part's quantity
    char format[50];         // the printf format as written ("" for none)
    double summe;            // running sum (SUMME)
    double teilsumme;        // page sum (TEILSUMME)
    char umwandlung;         // the conversion letter of format; 0 for none
    char druckformat[64];    // format with the length modifier the value needs
    // A format that is only "%[width][.precision][l]f" (no flags, no other
    // text, precision up to 9) is written by the fixed-point writer.
    bool festkomma;
    std::int32_t fest_breite;
    std::int32_t fest_stellen;
    // The last value printed and its text, so that a value shown in a footer
    // and again in the next header is formatted once.
    bool gemerkt;
    double gemerkt_wert;
    int gemerkt_laenge;
    char gemerkt_text[64];
    // The next SUMME or TEILSUMME record of the same name, in list order
    // (while the sums plan is built).
    formular_variable *naechste_gleichnamige;
};

// The sum variables of the body, by the attribute field they add, worked
// out once per run.
struct summen_plan {
    int anzahl;                   // entries of feld and variable
    int *feld;                    // attribute field (from 2) that variable[i] adds
    formular_variable **variable; // SUMME and TEILSUMME records, by field
};

// Everything one form run reads and writes.
struct formular_lauf {
    vorlage_lauf vorlage;            // files, line counter, line template, layout
    std::FILE *variablen_datei;      // the variables file
    zeilen_speicher kopfzeilen;      // header lines
    dml_list *variablen;             // formular_variable records
    zeilen_speicher fusszeilen;      // footer lines
    std::int32_t zeilen_pro_seite;   // body lines per page
    std::int32_t zeilen_auf_seite;   // body lines written on this page
    bool leere_zeilen_unterdruecken; // drop lines that came out empty
    double seitennummer;             // current page, from 1.0
    summen_plan summen;              // built once the template is read
    int groesstes_feld;              // highest attribute field that is read
    suchbaum namen_index;            // the records by name, the first of a name
    suchbaum nummern_index;          // the records by number, the first of a number
    teil_sicht teil;                 // the part being written
    bool teil_vorgelesen;            // teil already holds the next part
    std::int64_t kopf_beginn;        // the template line in front of the first header line
    std::int64_t fuss_beginn;        // the template line in front of the first footer line
    char zeilenpuffer[TEXT_GROESSE]; // line buffer of the readers
};

// Sets up the lists of f (everything else as it is); false when memory ran
// out. formular_lauf_freigeben releases what was made.
bool formular_lauf_anlegen(formular_lauf *f);
// Releases the lists with their items, the layout and the sums plan.
void formular_lauf_freigeben(formular_lauf *f);

// Reads the variables file into f's variables, one record per line.
// VORLAGE_GUT at the end, VORLAGE_SPEICHER when memory ran out.
vorlage_ergebnis variablen_lesen(formular_lauf *f);

// Reads lines into zeilen up to the end of the file or a line holding ende
// (consumed, not stored).
vorlage_ergebnis abschnitt_lesen(formular_lauf *f, zeilen_speicher *zeilen, const char *ende);

// Reads the variable definition satz (trimmed) into f's variables; a
// syntax error concerns the template line last read.
vorlage_ergebnis variable_definieren(formular_lauf *f, const char *satz);

// Reads the whole form template into f.
vorlage_ergebnis formular_vorlage_lesen(formular_lauf *f);

// The first variable of f whose number is nr; NULL when none carries it.
formular_variable *variable_finden(const formular_lauf *f, long long nr);

// Builds the layout and the sums plan of f. False when memory ran out.
bool formular_planen(formular_lauf *f);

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
// value cut to ZEILE_MAX bytes ends at a grapheme's end.
int variable_formatieren(const formular_variable *variable, double seitennummer, char *text,
                         bool utf8 = false);

// Writes the lines of zeilen with their variable references replaced.
void kopf_fuss_schreiben(formular_lauf *f, const zeilen_speicher *zeilen);

// Writes the body of one page; returns the number of parts read and leaves
// the lines written in zeilen_auf_seite.
int seite_schreiben(formular_lauf *f);

// True when the transfer file holds a further part (read ahead into f's
// teil).
bool weiterer_teil(formular_lauf *f);

// The number at the start of the first laenge characters of text, read as
// strtod reads it (0 when there is none).
double zahl_lesen(const char *text, std::size_t laenge);
// The number and how many characters of text it took.
struct zahl_gelesen {
    double wert;
    std::size_t gelesen;
};
// zahl_lesen that also tells how many characters the number took.
zahl_gelesen zahl_lesen_genau(const char *text, std::size_t laenge);

// Writes wert as snprintf writes it with "%<breite>.<stellen>f" (breite up
// to 100, stellen up to 9) into text (TEXT_GROESSE bytes), exactly, with
// integer arithmetic: the length, or KEIN_TEXT where snprintf must do it (not a
// finite number, a magnitude of 10^15 or more, a rounding mode other than
// to nearest).
int festkomma_schreiben(double wert, int breite, int stellen, char *text);

// One run on the open files of f (its suppress flag set): reads the
// variables, the attribute names and the template, then writes the pages,
// up to teileanzahl parts. Releases what it read.
vorlage_ergebnis formular_schreiben(formular_lauf *f, int teileanzahl);

// The command's error number for the result of a run.
int formular_fehlernummer(vorlage_ergebnis ergebnis, const formular_lauf *f);

#endif
