// SPDX-License-Identifier: MIT
// modell.h - the template that both commands read: the line template, its
// placeholders and their definitions, and the run record that a command's
// run passes down (internal).
//
// A template file holds a line template, lines in which "#" and digits mark
// placeholder fields, and placeholder definitions that say what each field
// shows ("#1=Benennung,-1": the attribute Benennung, left-aligned). The
// parts-list template puts a header section in front of it, the form
// template the lines per page, the variables and the page header; the form
// template's footer follows it.
#ifndef STL_VORLAGE_MODELL_H
#define STL_VORLAGE_MODELL_H

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "dml/dml.h"
#include "basis/namenindex.h"
#include "basis/suchbaum.h"
#include "basis/textlager.h"
#include "basis/zeilen.h"
#include "vorlage/layout.h"

struct hinweis_sammler;

// Results of the template readers.
enum vorlage_ergebnis : int {
    VORLAGE_GUT = 0,
    VORLAGE_OHNE_KOPF,        // no header marker
    VORLAGE_OHNE_ZEILE,       // no line-template marker
    VORLAGE_OHNE_PLATZHALTER, // no "STUECKLISTE PLATZHALTER" line
    VORLAGE_SPEICHER,         // memory ran out
    VORLAGE_SYNTAXFEHLER,     // a line that does not read; the run's fehlerzeile
};

// One definition of a placeholder: what it shows and how it is aligned.
// The definitions of a placeholder are chained in the order read.
struct platzhalter_definition {
    // The source as written: the attribute's name in the run's attribute
    // names, or "#T", "#A", "#P", "FORTSETZUNG" (static texts).
    const char *attribut_name;
    quelle_art art; // where its text comes from
    ausrichtung_art ausrichtung;
    // QUELLE_ATTRIBUT: position (from 1) in attributnamen; QUELLE_FORTSETZUNG:
    // the placeholder it continues, platzhalter[attribut_nr]; else 0.
    std::int32_t attribut_nr;
    std::int32_t naechste; // the placeholder's next definition in the run's; -1: none
    // The number format behind the alignment ("%.3f", in the run's store), or
    // NULL: a value that reads as a number is written by it.
    const char *zahlformat;
};

// One placeholder of the line template with its field columns (display
// columns in the character mode, where a field's bytes are all ASCII).
struct platzhalter_feld {
    std::int32_t zeilennummer;      // line of the line template, from 1
    std::int32_t erste_spalte;      // first column, from 0
    std::int32_t letzte_spalte;     // last column, inclusive
    std::int32_t erstes_byte;       // the byte of its line at which the field begins
    const char *name;               // "#" and digits, in the run's texts
    std::int32_t erste_definition;  // its first definition in the run's; -1: none
    std::int32_t letzte_definition; // its last one; -1: none
    std::int32_t fortsetzung;       // the placeholder that continues its value; -1: none
};

// An attribute name and its position (from 1) in the attribute file, as
// the attribute index holds it.
struct attribut_eintrag {
    const char *name;
    std::int32_t nr;
};

// How a run counts columns: as the template says (a line "STUECKLISTE
// ZEICHENSATZ UTF-8" before its first marker asks for the character mode),
// every byte one column, or the display columns of UTF-8 text
// (vorlage/spalten.h).
enum zeichensatz : int {
    ZEICHENSATZ_VORLAGE = 0,
    ZEICHENSATZ_BYTES,
    ZEICHENSATZ_UTF8,
    // The character mode when the template holds UTF-8 text with
    // characters of several bytes and no byte that is not UTF-8 (a template
    // that cannot be read twice, a pipe, is left to its line); a line
    // "STUECKLISTE ZEICHENSATZ ..." still decides.
    ZEICHENSATZ_AUTO,
};

// The section markers of the templates ("STUECKLISTE KOPF" ...), for the
// template check's look at lines that nearly are one (vorlage/marken.cpp).
enum marken_art : int {
    MARKENART_KOPF,
    MARKENART_ZEILE,
    MARKENART_PLATZHALTER,
    MARKENART_ENDE,
    MARKENART_ZEICHENSATZ,
    MARKENART_ANZAHL,
    MARKENART_VARIABLEN,
    MARKENARTEN
};

// A template line that nearly is a marker: its line (0: none) and its text
// quoted.
struct beinahe_kennung {
    std::int64_t zeile;
    char text[80];
};

// What a run of either command reads and writes: its files, the template
// line counter and the template as read. Each command's own run record
// holds one; nothing of a run lives outside it.
struct vorlage_lauf {
    std::FILE *uebergabe;    // the transfer file
    std::FILE *vorlagedatei; // the template
    std::FILE *ausgabe;      // the output
    std::FILE *attribute;    // the attribute names
    char trenner;            // the separator of the attribute values
    // The caller's choice of how columns count; ZEICHENSATZ_VORLAGE leaves
    // it to the template.
    zeichensatz vorgabe;
    // The character mode is in effect: columns are display columns.
    bool utf8;
    // The decimal-comma mode: numbers of the data are read, and the form's
    // numbers written, with "," as the decimal mark.
    bool dezimalkomma;
    // The caller's stop flag (basis/abbruch.h); NULL: the run is never
    // asked to stop.
    std::atomic<int> *abbruch;

    // Number, from 1, of the template line last read; it never wraps.
    std::int64_t zeilenzaehler;
    // The line that a VORLAGE_SYNTAXFEHLER result concerns.
    std::int64_t fehlerzeile;
    // The template line of the line-template marker ("STUECKLISTE ZEILE").
    std::int64_t zeilenvorlage_beginn;
    // Where the run's notes go; NULL: nowhere.
    hinweis_sammler *hinweise;
    // The first line that nearly is each marker, and the markers seen (a
    // line holding one), for the causes of a missing one.
    beinahe_kennung beinahe[MARKENARTEN];
    bool kennung_gesehen[MARKENARTEN];
    // The encodings seen (vorlage/kodierung.cpp): in the byte mode the one
    // note on UTF-8 text is given; in the character mode the note on bytes
    // that are not UTF-8 is given for a file; the parts need no further look.
    bool utf8_bemerkt;
    unsigned ungueltig_bemerkt; // bit 1 << datei (hinweis_datei)
    bool teile_entschieden;

    dml_list *attributnamen;       // the attribute names (texts)
    zeilen_speicher vorlagezeilen; // the lines of the line template
    // The placeholders of the line template in the order of the lines (left
    // to right within a line), and the definitions of them all in the order
    // read: arrays of anzahl records with room for platz.
    platzhalter_feld *platzhalter;
    std::int32_t platzhalter_anzahl;
    std::int32_t platzhalter_platz;
    platzhalter_definition *definitionen;
    std::int32_t definitionen_anzahl;
    std::int32_t definitionen_platz;
    textlager lager;      // the run's short texts: the placeholders' names
    zeilen_layout layout; // built from the lines and placeholders once the template is read

    // Lookups by name go through indexes built once per run, so that
    // reading a template takes time in proportion to its size. With
    // ohne_index (set before lauf_anlegen) every lookup walks its list or
    // array, the simple way that the indexes are tested against.
    bool ohne_index;
    namenindex platzhalter_index;         // the placeholders by name, while the template is read
    suchbaum attribut_index;              // attribut_eintraege by name, the first of a name
    attribut_eintrag *attribut_eintraege; // one per attribute name
};

// Sets up the lists of lauf (everything else zero). False when memory ran
// out; lauf_freigeben releases what was made.
bool lauf_anlegen(vorlage_lauf *lauf);
// Releases the lists with their items, the placeholders with their
// definitions and names, and the layout; NULL lists are skipped.
void lauf_freigeben(vorlage_lauf *lauf);

// VORLAGE_SYNTAXFEHLER for the template line last read.
inline vorlage_ergebnis syntaxfehler(vorlage_lauf *lauf) {
    lauf->fehlerzeile = lauf->zeilenzaehler;
    return VORLAGE_SYNTAXFEHLER;
}

// Notes the character set that the template line satz names when it is a
// line "STUECKLISTE ZEICHENSATZ UTF-8" (or "... BYTES"), unless the caller
// chose one (lauf->vorgabe), and the decimal-comma mode for a line
// "STUECKLISTE DEZIMALKOMMA". For the lines before a template's first
// marker.
void zeichensatz_zeile(vorlage_lauf *lauf, const char *satz);

// With the caller's choice ZEICHENSATZ_AUTO: reads the open template of
// lauf to its end, sets the character mode when it holds UTF-8 text of
// several bytes and no byte that is not UTF-8, and rewinds it; the
// template's own line decides after that. Nothing for a template that
// cannot be rewound.
void zeichensatz_raten(vorlage_lauf *lauf);

// Reads the next template line into satz (TEXT_GROESSE bytes) and counts
// it. False when the file has ended (satz holds the text read before) or
// the run is asked to stop.
bool vorlagezeile_lesen(vorlage_lauf *lauf, char *satz);

// The source that quelle names when it is no attribute name: one of the
// part's own lines by its name "#T", "#A", "#P" (with mit_titel also by its
// column title, Teil, Menge, Position), its name's static text in *name;
// QUELLE_KEINE for any other text. The only place those names are known.
quelle_art sonderquelle(const char *quelle, const char **name, bool mit_titel);
// The column title of a part's own line (QUELLE_NAME ...): "Teil", "Menge",
// "Position"; NULL for an attribute or nothing.
const char *quelle_titel(quelle_art art);

// Reads the line template behind its marker line, up to the line holding
// "STUECKLISTE PLATZHALTER", and the placeholder definitions behind it, up
// to a line holding "STUECKLISTE ENDE" or the end of the file, into
// lauf. The attribute names must be read before.
vorlage_ergebnis zeilenvorlage_lesen(vorlage_lauf *lauf);

// Appends a heap copy of text to liste.
vorlage_ergebnis text_anhaengen(dml_list *liste, const char *text);

// Notes the fields of the line template that share columns (their values
// overwrite each other), and, with kopf, the last field of each line that
// ends its line and is narrower than the column heading above it, the
// heading taken from the lines of kopf: its values are cut at the field's
// width. Once per run, after the line template is read.
void felder_pruefen(vorlage_lauf *lauf, const zeilen_speicher *kopf);

// The text of a marker ("STUECKLISTE KOPF").
const char *kennung_text(marken_art kennung);

// Looks at the template line satz, last read: a line that begins with
// "STUECKLISTE" (or "STÜCKLISTE") and a word near a marker's but none is
// noted with the nearest marker and remembered for marke_fehlt; a line
// holding a marker marks it seen.
void kennung_pruefen(vorlage_lauf *lauf, const char *satz);

// Sets the cause of a failure for want of the marker kennung: that the
// file lacks it, and the line that nearly is it, where there is one.
void kennung_fehlt(vorlage_lauf *lauf, marken_art kennung);

// The line nearly the marker kennung as " (Zeile N \"...\" ist keine
// Kennung)" into ziel (groesse bytes); empty when there is none.
void beinahe_beschreiben(const vorlage_lauf *lauf, marken_art kennung, char *ziel,
                         std::size_t groesse);

// Release callback of a plain item.
void eintrag_freigeben(void *eintrag);

#endif
