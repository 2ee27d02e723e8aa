// SPDX-License-Identifier: MIT
// layout.h - the line layout that both commands fill for every part
// (internal): its records, built and released once per run. The filler
// that writes a part's lines through it is vorlage/fueller.h.
//
// Built once per run from the template (vorlage/modell.h): for each line of
// the line template its text and the fields that stand in it,
// each with its columns cut to the line and the sources of its definitions
// resolved. A line whose fields do not overlap starts from its text with
// every field already blank, so that a field only needs its text; where
// fields overlap every field is blanked in turn, and the later one wins.
//
// The two commands decide a field differently, and the layout holds the
// rule of its command (layout_regeln): in the parts list the first
// definition whose text is not empty decides; in the form the last
// definition decides, a "#P" among the field's definitions empties the
// position number "-1", and a field that its line leaves no column still
// counts when empty lines are left out.
#ifndef STL_VORLAGE_LAYOUT_H
#define STL_VORLAGE_LAYOUT_H

#include <cstdint>

#include "basis/grenzen.h"
#include "vorlage/ausrichtung.h"

struct vorlage_lauf;
struct platzhalter_feld;
struct hinweis_sammler;

// Where a definition's text comes from, decided when the definition is
// read.
enum quelle_art : int {
    QUELLE_ATTRIBUT, // an attribute value (by its name)
    QUELLE_NAME,     // "#T": the part's name
    QUELLE_ANZAHL,   // "#A": its quantity
    QUELLE_POSNR,    // "#P": its position number
    QUELLE_KEINE,    // nothing (a field without a definition)
    // "FORTSETZUNG #3": what the value of a field on an earlier line leaves
    // over (its placeholder's only definition).
    QUELLE_FORTSETZUNG,
};

// One definition as the filler uses it.
struct layout_quelle {
    // QUELLE_ATTRIBUT: its field of the attribute line (from 2); a field
    // beyond every line's separators is LAYOUT_FELD_JENSEITS.
    // QUELLE_FORTSETZUNG: the field it continues, fortgesetzte[feld_nr].
    std::int32_t feld_nr;
    quelle_art art;
    ausrichtung_art ausrichtung;
};

// A field of the attribute line that no line of TEXT_GROESSE bytes holds.
constexpr std::int32_t LAYOUT_FELD_JENSEITS = TEXT_GROESSE + 2;

// One field of a template line: its columns, cut to the line, and its
// definitions quellen[von] .. quellen[bis - 1] in the order that decides.
struct layout_feld {
    layout_quelle quelle; // its first definition (QUELLE_KEINE: none), the one when einzeln
    int erste;            // first column; in the character mode the field's first byte
    int breite;           // 0: the line leaves the field no column
    int von;
    int bis;
    int herkunft;      // its placeholder, platzhalter[herkunft] (for the notes)
    int stelle;        // its first column's byte in the part's image (zeilen_layout::bild)
    bool einzeln;      // exactly one definition, quelle
    bool posnr_leeren; // empty "-1" before the field is filled
    // Character mode: bytes in front of erste that belong to the field's
    // first column and are replaced with it: zero-width marks at the line's
    // start in front of a field in column 0, or the start of the grapheme
    // that the field's first byte continues (a prepended character).
    std::int16_t vorne;
};
// A template of many fields holds one of these per field (and a
// layout_quelle per definition): kept small.
static_assert(sizeof(layout_quelle) == 12 && sizeof(layout_feld) == 40);

// How a command decides its fields.
struct layout_regeln {
    // true: the last definition decides, and a "#P" among them empties the
    // position number; false: the first with a text that is not empty.
    bool letzte_entscheidet;
    // true: fields that the line leaves no column are kept (they fill
    // nothing but count as filled when their text is not empty).
    bool felder_ohne_spalten;
};
constexpr layout_regeln REGELN_STUECKLISTE{false, false};
constexpr layout_regeln REGELN_FORMULAR{true, true};

// One line of the layout as the plain filler reads it (teil_schlicht_schreiben
// in vorlage/fueller.h): everything it needs of the line in one place.
struct layout_zeile {
    const char *text;          // layout_text of the line
    const layout_feld *erstes; // its fields, erstes .. ende - 1
    const layout_feld *ende;
    int laenge;       // layout_laenge of the line
    int stelle;       // its first byte in the part's image (zeilen_layout::bild)
    bool mit_feldern; // it has fields (a line without is never left out)
};

// The filler that a layout's parts take (in the character mode the parts
// of ASCII lines), chosen once per run. A layout that is all zero (none
// built) takes the general one.
enum fuellweg : unsigned char {
    // The general filler (zeile_fuellen): lines whose fields overlap,
    // number formats or continuations.
    FUELLWEG_BESONDERS,
    // The plain filler (vorlage/fueller.h) for the rest, each field of one
    // definition (or none) ...
    FUELLWEG_SCHLICHT,
    // ... or some of several, the first with a text deciding.
    FUELLWEG_MEHRFACH,
};

struct zeilen_layout {
    int zeilen_anzahl;
    // The lines one behind the other as the template's store holds them
    // (basis/zeilen.h), but each ended by a line feed in the place of its
    // zero, with the fields blank where they do not overlap, and 2 *
    // KOPIER_BLOCK zero bytes behind the last, so that vorlagezeile_kopieren
    // may read two blocks and whole blocks beyond of every line. Line j
    // begins at text + versatz[j]; versatz is the template store's array of
    // starts. Where no fields overlap, the lines from versatz[0] on are the
    // image of a part's output (bild_laenge bytes) into which the plain
    // filler sets the fields' texts.
    char *text;
    const std::uint32_t *versatz;
    bool *ueberlappend;     // the line has fields that overlap
    int *beginn;            // fields of line j: felder[beginn[j]] .. felder[beginn[j + 1] - 1]
    layout_feld *felder;    // by line, in the order of the placeholders within a line
    layout_quelle *quellen; // the definitions of every field
    // Beside quellen, each definition's number format (NULL: none); NULL
    // when no definition has one. A value that reads as a number (with a
    // decimal comma where dezimalkomma) is written by it.
    const char **zahlformate;
    bool dezimalkomma;
    int trenner_bedarf; // highest attribute field shown: separators to look for
    // Character mode: a field's first or last column holds more than its own
    // bytes (a digit that carries a combining mark; marks at the start of
    // the line in front of a field in column 0; a character prepended to
    // its first byte). Such lines are marked
    // ueberlappend, and parts of ASCII lines take the character mode's way
    // too.
    bool graphem_am_feldrand;
    // Values continued on a later line ("FORTSETZUNG #3"); both NULL when
    // the template has none. fortgesetzt: by placeholder, a later field
    // takes what its value leaves over, so that a value too long for it is
    // cut at a word boundary instead. fortgesetzte: for each continuation,
    // a copy of the field it continues (its definitions and columns; one of
    // no columns and no definition where the line leaves it none).
    bool *fortgesetzt;
    layout_feld *fortgesetzte;
    // For the notes: the template line in front of the line template's
    // first line, the run's placeholders, and where the notes go (NULL:
    // nowhere).
    std::int64_t zeilenvorlage_beginn;
    const platzhalter_feld *platzhalter;
    hinweis_sammler *hinweise;
    bool utf8; // the character mode: a cut value is quoted as far as its columns fit
    // The plain filler's view, chosen once per run: its lines (zeilen_anzahl
    // of them; NULL for a layout of so many lines that it takes the general
    // filler); the way the parts take (fuellweg); posnr_gebraucht when a
    // field shows or empties the position number, which it then empties
    // once per part; teil_bedarf the room in the output buffer beyond which
    // all of a part's lines are filled straight into it as its image (with
    // less, they are written one by one).
    layout_zeile *zeilen;
    fuellweg weg;
    bool posnr_gebraucht;
    long teil_bedarf;
    const char *bild;  // the image (see text)
    long bild_laenge;  // its bytes
    int felder_anzahl; // the fields of all lines
};

// Line j of the layout and its length.
inline const char *layout_text(const zeilen_layout *layout, int j) {
    return layout->text + layout->versatz[j];
}
inline int layout_laenge(const zeilen_layout *layout, int j) {
    return static_cast<int>(layout->versatz[j + 1] - layout->versatz[j] - 1);
}

// Builds the layout of lauf from its template with the rules of its
// command. False when memory ran out (the layout is then released).
bool layout_erstellen(vorlage_lauf *lauf, layout_regeln regeln);
// Releases the arrays of the layout; it is zero then.
void layout_freigeben(zeilen_layout *layout);

#endif
