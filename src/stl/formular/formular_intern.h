// formular_intern.h - the run state and the stages of the form generator
// (internal).
//
// A run reads the variables file, the attribute file and the form template
// into the module-level run state formular_zustand, then writes the pages:
// header, body, fill lines, footer, separated by a form feed line.
#ifndef STL_FORMULAR_FORMULAR_INTERN_H
#define STL_FORMULAR_FORMULAR_INTERN_H

#include <cstdint>
#include <cstdio>

#include "datei/vorlage.h"
#include "dml.h"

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
};

// One placeholder of the body as the page writer fills it, worked out from
// its deciding definition.
struct formular_feld {
    std::int32_t erste;       // first column in its line
    std::int32_t breite;      // width there; 0: the line leaves it no column
    std::int32_t teilzeile;   // the part line shown (TEIL_NAME ..), or -1
    std::int32_t ausrichtung; // of the deciding definition; 0 without one
    long feld_nr;             // the attribute field shown (from 2), or 0
    bool posnr_leeren;        // one of its definitions is #P
};

// The precomputed layout of the body: per template line its text, length
// and placeholders; per placeholder how it is filled (from the definition
// that decides); per attribute field the variables that sum it.
struct seiten_plan {
    int zeilen_anzahl;          // lines of the line template
    char **texte;               // the template lines, with the fields blank
                                // where no two of a line overlap
    bool *ueberlappend;         // per line: two of its fields overlap
    int *laengen;               // their lengths
    int *beginn;                // fields of line j: beginn[j] .. beginn[j + 1] - 1
    platzhalter_feld **felder;  // the placeholders sorted by line
    formular_feld *feld;        // per placeholder how it is filled
    int summen_anzahl;          // entries of summen_feld and summen
    int *summen_feld;           // attribute field (from 2) that summen[i] adds
    formular_variable **summen; // SUMME and TEILSUMME records, by field
    int groesstes_feld;         // highest attribute field that is read
};

// The run state of one form command run.
struct formular_laufzustand {
    dml_list *kopfzeilen;                    // header lines (1024-byte buffers)
    dml_list *variablen;                     // formular_variable records
    dml_list *platzhalter;                   // platzhalter_feld records
    dml_list *attributnamen;                 // attribute names
    dml_list *vorlagezeilen;                 // lines of the line template
    dml_list *fusszeilen;                    // footer lines
    std::int32_t zeilen_pro_seite;           // body lines per page
    std::int32_t zeilen_auf_seite;           // body lines written on this page
    std::int32_t leere_zeilen_unterdruecken; // nonzero: drop lines that came out empty
    double seitennummer;                     // current page, from 1.0
    char zeilenpuffer[1024];                 // line buffer of the readers
    seiten_plan plan;                        // body layout, built once the template is read
    teil_sicht teil;                         // the part being written
    bool teil_vorgelesen;                    // teil already holds the next part
};

extern formular_laufzustand formular_zustand;

// Sets the run state to its start: six new empty lists (false when memory
// ran out), the counters 0, the suppress flag.
bool zustand_anlegen(int unterdruecken);
// Releases the lists with their items and the plan; the state is zero.
void zustand_freigeben();

// Reads the variables file into liste, one record per line. 0 at the end,
// -1 when memory ran out.
int variablen_lesen(std::FILE *variablen, dml_list *liste);

// Reads lines into liste, each in a zero-filled 1024-byte buffer, up to the
// end of the file or a line holding ende (consumed, not stored). 0, -3.
int abschnitt_lesen(dml_list *liste, std::FILE *vorlage, const char *ende);

// Reads the variable definition satz (trimmed) into variablen. 0, -3 when
// memory ran out, or a syntax error of the line last read.
int variable_definieren(dml_list *variablen, const char *satz);

// Reads the whole form template into the run state. 0, -1 no
// "STUECKLISTE PLATZHALTER" line, -3 memory, -(100 + n) syntax error.
int formular_vorlage_lesen(std::FILE *vorlage);

// Builds plan from the run state. False when memory ran out.
bool plan_erstellen(seiten_plan *plan);
// Releases the arrays of plan.
void plan_freigeben(seiten_plan *plan);

// Formats the value of variable into text (1024 bytes); returns its length
// (at most 1023). -1 when the variable has no format.
int variable_formatieren(const formular_variable *variable, char *text);

// Writes the lines of liste with their variable references replaced.
int kopf_fuss_schreiben(std::FILE *ausgabe, dml_list *liste);

// Writes the body of one page; returns the number of parts read and leaves
// the lines written in zeilen_auf_seite.
int seite_schreiben(std::FILE *uebergabe, std::FILE *ausgabe, char trenner);

// True when the transfer file holds a further part (read ahead into the
// run state's teil).
bool weiterer_teil(std::FILE *uebergabe, char trenner);

// The number at the start of the first laenge characters of text, read as
// strtod reads it (0 when there is none).
double zahl_lesen(const char *text, std::size_t laenge);

// Writes wert as snprintf writes it with "%<breite>.<stellen>f" (breite up
// to 100, stellen up to 9) into text (TEXT_GROESSE bytes), exactly, with
// integer arithmetic: the length, or -1 where snprintf must do it (not a
// finite number, a magnitude of 10^15 or more, a rounding mode other than
// to nearest).
int festkomma_schreiben(double wert, int breite, int stellen, char *text);

// One run on open files. 0, -1 memory, -2 a section marker missing,
// -(100 + n) syntax error in template line n.
int formular_schreiben(std::FILE *variablen, std::FILE *attribute, std::FILE *ausgabe,
                       std::FILE *uebergabe, std::FILE *vorlage, int teileanzahl, char trenner,
                       int unterdruecken);

#endif
