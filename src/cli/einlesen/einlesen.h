// SPDX-License-Identifier: MIT
// einlesen.h - parts from other sources than the CAD's Lisp code: a
// spreadsheet's table (CSV) and KiCad's intermediate netlist XML become a
// transfer file and an attribute file that "stl datei", "stl formular" and
// "stl csv" read. On the way, parts equal in chosen fields are grouped into
// one with their quantities summed, parts are sorted in natural order
// ("R2" before "R10") and their position numbers renumbered.
//
// This is the stl program's code, not the library's: it holds its parts in
// standard containers, reads XML with expat and prints nothing itself; the
// commands (befehle.cpp) print the notes and errors it collects.
#ifndef STL_CLI_EINLESEN_H
#define STL_CLI_EINLESEN_H

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace einlesen {

// ---- notes -----------------------------------------------------------------

// The kinds of notes; the first NOTIZEN_JE_ART of each kind are kept in
// full, the rest counted, so that a million broken rows take no more memory
// than five.
enum notiz_art : int {
    NOTIZ_ZEILENUMBRUCH, // a line break in a value became a space
    NOTIZ_ZELLEN,        // a row with too few or too many cells
    NOTIZ_KODIERUNG,     // bytes that the input's encoding does not know
    NOTIZ_OHNE_WERT,     // a component without a value
    NOTIZ_MENGE,         // a quantity that keeps a part apart from its group
    NOTIZ_ZUSAMMEN,      // a field whose values differ within a group
    NOTIZ_AUSGELASSEN,   // a component left out (dnp, exclude_from_bom) or kept marked
    NOTIZ_REFERENZ,      // a reference named twice, or not annotated
    NOTIZ_TRENNER,       // the transfer file's separator is not the usual one
    NOTIZ_ZU_LANG,       // a transfer line longer than the commands read
    NOTIZ_SPALTE,        // a column heading changed to serve as an attribute name
    NOTIZ_NULLBYTE,      // a zero byte taken out of a value
    NOTIZ_SONST,         // anything else (quotes left open, an unknown version)
    NOTIZ_ARTEN
};

constexpr int NOTIZEN_JE_ART = 5;

struct notizen {
    std::string pfad; // the input's path, in front of every text
    std::vector<std::string> texte;
    std::int64_t je_art[NOTIZ_ARTEN] = {};

    // Notes text about line zeile (0: none) of the input.
    void notieren(notiz_art art, std::int64_t zeile, const std::string &text);
    std::int64_t gesamt() const;
    // The lines to print: "PATH:LINE: warning: text", and one line per kind
    // with more notes than were kept.
    void zeilen(const std::function<void(const std::string &)> &aus) const;
};

// A value quoted for a note: at most 60 bytes, control characters as "?".
std::string zitat(std::string_view wert);

// ---- the parts -------------------------------------------------------------

struct teil {
    std::string name;  // the transfer file's first line
    std::string menge; // the quantity, as text
    std::string pos;   // the position number, "-1" for none
    std::string feld1; // the attribute line's text before its first separator (not shown)
    std::vector<std::string> werte;      // per attribute; shorter: empty behind
    std::vector<std::string> referenzen; // KiCad's references of the part
    std::int64_t zeile = 0;              // the input line it began at
};

// Where a field of a part comes from.
enum feld_art { FELD_NAME, FELD_MENGE, FELD_POS, FELD_SPALTE };

struct teileliste {
    std::vector<std::string> spalten; // the attribute names, in order
    std::vector<teil> teile;
    // The input's own headings of the name, quantity and position (a CSV
    // table's "Benennung", "Qty" ...), which name those fields too.
    std::string titel[3];
    int referenzen_spalte = -1; // the column filled from teil::referenzen
    // The parts are numbered anew after grouping: their own positions
    // neither differ nor count within a group.
    bool positionen_neu = false;
    std::unordered_map<std::string, int> spalten_index;
    // Per heading named more than once: the k of the next "NAME_k" to try.
    std::unordered_map<std::string, int> naechste_nummer;

    // Appends a column (its name made fit for an attribute file first) and
    // returns its number.
    int spalte_anlegen(const std::string &name, notizen *n);
    // The column named name (also by the input's name of a column whose
    // name was changed), -1 when there is none.
    int spalte(const std::string &name) const;
};

// A field named by an option: an attribute name, Teil, Menge, Position
// (also #T, #A, #P) or the input's heading of one of those.
struct feld {
    feld_art art;
    int spalte;       // FELD_SPALTE
    std::string name; // as the option gave it
};

// Resolves a comma-separated list of names; false with fehler set for an
// unknown one. With spaeter, names not yet among the columns become columns
// of their own (KiCad's fields appear with the components).
bool felder_lesen(teileliste *l, const std::string &liste, std::vector<feld> *felder,
                  std::string *fehler, bool spaeter = false);

// The value of f in t.
std::string_view feldwert(const teil &t, const feld &f);

// ---- natural order ---------------------------------------------------------

// Compares a and b in natural order: runs of digits by their number ("R2"
// before "R10", "M8" before "M10"), letters without regard to ASCII case;
// equal texts apart from that in byte order. <0, 0, >0.
int natuerlich_vergleichen(std::string_view a, std::string_view b);

// References in natural order, runs of three or more consecutive numbers of
// one prefix as a range: "C1–C3, C10" (an en dash).
std::string referenzen_kuerzen(std::vector<std::string> referenzen);

// ---- grouping, sorting, numbering -------------------------------------------

struct ordnung {
    std::vector<feld> nach;      // group parts equal in these; empty: no grouping
    std::vector<feld> sortieren; // then sort by these
    bool neu_nummerieren = false;
};

// Groups the parts as they come in: a part equal to an earlier one in the
// fields of nach joins it (its quantity added); otherwise it is a new part.
// Memory holds the groups only.
class gruppierer {
  public:
    gruppierer(teileliste *liste, const std::vector<feld> *nach, notizen *n);
    void hinzu(teil &&t);
    // Joins the fields that differ within a group, sets the references'
    // column. Called once, after the last part.
    void abschliessen();

  private:
    // The values of one field that differ within a group: the first few
    // distinct ones (as many as the joined text can show), and the members
    // with yet other values only counted, so that a group of a million
    // members with a million values keeps no more than a line's worth.
    struct abweichung {
        std::vector<std::string> werte; // distinct, in order of appearance; empty: all agree
        std::size_t laenge = 0;         // their bytes with the ", " between them
        std::int64_t weitere = 0;       // members whose value is not among werte
        bool voll = false;              // werte takes no further value
    };
    struct stand {
        std::vector<abweichung> abweichend; // per field (name, position, attributes)
        std::int64_t mantisse = 0;
        int stellen = 0;
        bool zahl = false;
        std::size_t anzahl = 1;
        char komma = '.';     // the decimal mark the quantities use
        std::string nachsatz; // the unit behind the first quantity, as written
    };
    teileliste *liste_;
    const std::vector<feld> *nach_;
    notizen *notizen_;
    std::unordered_map<std::string, std::size_t> index_;
    std::unordered_map<std::string, std::string> einheiten_; // key without unit -> first unit
    std::vector<stand> staende_;
};

// Sorts (stable) and renumbers as o says.
void ordnen(teileliste *l, const ordnung &o);

// ---- the transfer file -------------------------------------------------------

// The separator for the transfer file: fest when not 0 (a value holding it
// is an error naming the part), else vorgabe unless a value holds it, then
// the first of ';', '|' and tab that none holds (noted). 0 with fehler set when
// there is none.
char trenner_waehlen(const teileliste &l, char fest, char vorgabe, notizen *n, std::string *fehler);

// Writes the parts (four lines each) into uebergabe and their attribute
// names into attribute (may be NULL). Lines longer than the commands read
// are noted. False on a write error.
bool uebergabe_schreiben(const teileliste &l, char trenner, std::FILE *uebergabe,
                         std::FILE *attribute, notizen *n);

// A value made fit for one line of the transfer file: line breaks (CR LF,
// LF, CR) become a space, noted for line zeile as wer says.
void zeile_bereinigen(std::string *wert, notizen *n, std::int64_t zeile, const char *wer);

// ---- the readers ---------------------------------------------------------------

struct csv_wahl {
    char trenner = ',';
    std::string kodierung = "utf-8"; // utf-8, windows-1252, latin-1
    std::string name, menge, pos;    // column headings; empty: the usual ones
    std::string spalten;             // the attribute columns; empty: all others
};

// Reads a CSV table (its first row the headings) into groups. False with
// fehler set when the table cannot be used.
bool csv_lesen(std::FILE *ein, const csv_wahl &w, const std::string &gruppieren, teileliste *l,
               notizen *n, std::string *fehler);

struct kicad_wahl {
    std::string name;     // the field that names a part; empty: the value
    bool mit_dnp = false; // keep dnp and exclude_from_bom parts, marked
};

// Reads KiCad's intermediate netlist XML into groups. False with fehler set
// ("LINE:COLUMN: text" for the XML's own errors).
bool kicad_lesen(std::FILE *ein, const kicad_wahl &w, const std::string &gruppieren, teileliste *l,
                 notizen *n, std::string *fehler);

// Reads a transfer file and its attribute names (the first word of each
// line that is not blank) into groups.
bool uebergabe_lesen(std::FILE *uebergabe, std::FILE *attribute, char trenner,
                     const std::string &gruppieren, teileliste *l, notizen *n, std::string *fehler);

} // namespace einlesen

#endif
