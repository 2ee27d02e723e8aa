// SPDX-License-Identifier: MIT
// hinweise.h - the notes of a run: what a command changed in the data or
// could not use although the run succeeded (a value cut to its field, a
// sum over a name the attribute file does not hold, a part cut short by the
// end of the transfer file ...), collected for the caller (internal).
//
// The library prints nothing: a caller that wants the notes hands a
// hinweis_sammler to the run (vorlage_lauf::hinweise), and reads it
// afterwards. Without one (NULL) nothing is noted. The collector keeps the
// first HINWEISE_JE_ART notes of each kind in full and counts the rest, so
// that a million cut values take no more memory than five.
//
// Each note names the file it concerns and a line of it, or a part of the
// transfer file (whose lines are then known too: teil_zeile, lauf/teil.h).
// Texts are German, ASCII; quoted values are the bytes of the data with
// control characters shown as "?".
#ifndef STL_LAUF_HINWEISE_H
#define STL_LAUF_HINWEISE_H

#include <cstddef>
#include <cstdint>

#include "dml/dml.h"

// The kinds of notes.
enum hinweis_art : int {
    HINWEIS_GEKUERZT,            // a value cut to its field's width
    HINWEIS_KEINE_ZAHL,          // a summed value that does not read as a number, or only partly
    HINWEIS_DEZIMALKOMMA,        // a summed value written with a decimal comma
    HINWEIS_UNBEKANNTER_NAME,    // a sum over a name the attribute file does not hold
    HINWEIS_MACRO_FEHLT,         // a MACRO variable the variables file does not give
    HINWEIS_VERWEIS_OHNE_WERT,   // a "$n" reference without a variable
    HINWEIS_OHNE_DEFINITION,     // a placeholder without a definition
    HINWEIS_AUSRICHTUNG,         // an alignment that is not a number
    HINWEIS_TEILE_UEBRIG,        // parts left in the transfer file at the part count
    HINWEIS_TEIL_UNVOLLSTAENDIG, // the transfer file ends inside a part
    HINWEIS_VERSCHOBEN,          // a quantity or position line that does not look like one
    HINWEIS_ZEILE_ZU_LANG,       // an input line cut at the line limit
    HINWEIS_FALSCHE_VORLAGE,     // a template of the other command
    HINWEIS_FELD_SCHMAL,         // a last field narrower than its column heading
    HINWEIS_KENNUNG,             // a template line that nearly is a marker
    HINWEIS_FELDER_TEILEN,       // two fields of the line template that share columns
    HINWEIS_VERWEIS_BREIT,       // a header or footer value wider than the text before the next
    HINWEIS_ZEICHENSATZ,         // text that the column mode does not count as it is meant
    HINWEIS_TRENNER,             // attribute lines that mostly show a wrong separator
    HINWEIS_NULLBYTE,            // a transfer line ended early by a zero byte
    HINWEIS_MENGE,               // a quantity that weights a sum and reads only partly
    HINWEIS_TABELLE,             // table texts a spreadsheet takes for numbers, and the like
    HINWEIS_ZAHLFORMAT,          // a field's number format that is none, or a value no number
    HINWEIS_SEITEN_UNBEKANNT,    // the number of pages cannot be counted (transfer not seekable)
    HINWEIS_ARTEN
};

// The files a note can concern.
enum hinweis_datei : int {
    HDATEI_KEINE,
    HDATEI_UEBERGABE,
    HDATEI_VORLAGE,
    HDATEI_ATTRIBUTE,
    HDATEI_VARIABLEN,
    HDATEI_ARTEN
};

constexpr int HINWEISE_JE_ART = 5;
// The room of a note's text: the longest the library writes (four names of
// placeholders, 79 bytes each, in the note on fields that share columns:
// 561 bytes) with room to spare. tests/aufbau/hinweis_laenge_pruefen.py
// bounds every note's text from its format and arguments and fails when one
// does not fit. A collector (HINWEISE_JE_ART notes of each kind) takes
// about 80 KB: the plug-in and the stl program keep theirs in static
// storage.
constexpr int HINWEIS_TEXT_GROESSE = 640;
constexpr int URSACHE_GROESSE = 512;

// One note.
struct hinweis {
    hinweis_art art;
    hinweis_datei datei;
    std::int64_t zeile; // line of the file, from 1; 0: none
    std::int64_t teil;  // part of the transfer file, from 1; 0: none
    char text[HINWEIS_TEXT_GROESSE];
};

// The notes of one run, and the cause of its failure where the library
// knows more than the error number says.
struct hinweis_sammler {
    int anzahl;                                         // notes kept in eintraege
    hinweis eintraege[HINWEISE_JE_ART * HINWEIS_ARTEN]; // in the order noted
    std::int64_t je_art[HINWEIS_ARTEN];                 // notes of each kind, kept or not
    const char *pfade[HDATEI_ARTEN];                    // the run's paths, for the texts
    // The attribute lines with text looked at for the separator, those that
    // show a wrong one, the first of them (its part) and the character that
    // separates its values instead ('\0': none seen), and the separator:
    // noted at the end of the parts when they are most.
    std::int64_t trenner_geprueft;
    std::int64_t trenner_fremd;
    std::int64_t trenner_fremd_teil;
    char trenner_fremd_zeichen;
    char trenner;
    char ursache[URSACHE_GROESSE]; // "" when there is none
};

// Empties the collector (paths included).
void hinweise_leeren(hinweis_sammler *sammler);

// Notes one note of art about line zeile (0: none) of datei, or about part
// teil (0: none), its text formatted like printf and cut to fit. Does
// nothing without a collector.
[[gnu::cold]] [[gnu::format(printf, 6, 7)]] void
hinweis_notieren(hinweis_sammler *sammler, hinweis_art art, hinweis_datei datei, std::int64_t zeile,
                 std::int64_t teil, const char *format, ...);

// True, with the note counted, when no further note of art is kept: the
// caller then need not prepare its text. False without a collector.
inline bool hinweis_nur_zaehlen(hinweis_sammler *sammler, hinweis_art art) {
    if (sammler == nullptr || sammler->je_art[art] < HINWEISE_JE_ART) return false;
    ++sammler->je_art[art];
    return true;
}

// Sets the cause of the run's failure (the first one set stays), formatted
// like printf. Does nothing without a collector.
[[gnu::format(printf, 2, 3)]] void ursache_setzen(hinweis_sammler *sammler, const char *format,
                                                  ...);

// The number of notes of the run, kept or only counted.
std::int64_t hinweise_gesamt(const hinweis_sammler *sammler);

// The text lines of the notes, one per kept note and one per kind with more
// notes than were kept: "PATH:LINE: " (or "PATH: "), vorsatz, then the text
// ("Teil n: ..." where a part is meant). Calls zeile for each line; the line
// is valid only during the call.
void hinweise_zeilen(const hinweis_sammler *sammler, const char *vorsatz,
                     void (*zeile)(void *kontext, const char *text), void *kontext);

// The bytes of a value that a note quotes: a longer one is cut, with "...".
constexpr std::size_t ZITAT_HOECHSTENS = 60;
// The room of a quoted value: two quotes, the bytes, "..." and the zero.
constexpr std::size_t ZITAT_GROESSE = ZITAT_HOECHSTENS + 6;
// Four quotes (the most a note holds) and the text around them fit.
static_assert(HINWEIS_TEXT_GROESSE >= 4 * static_cast<int>(ZITAT_GROESSE) + 256,
              "a note's room holds its quotes and its text");

// Writes text (laenge bytes) quoted into ziel (groesse bytes; ZITAT_GROESSE
// holds every quote): at most ZITAT_HOECHSTENS bytes of it, "..." behind a
// longer one, control characters as "?".
void wert_zitieren(char *ziel, std::size_t groesse, const char *text, std::size_t laenge);

// The number of single-byte edits (ASCII letters compared without case)
// that turn a (laenge_a bytes) into b (laenge_b); more than 64 for texts
// longer than that.
std::size_t schreibabstand(const char *a, std::size_t laenge_a, const char *b,
                           std::size_t laenge_b);

// The names of namen (a list of texts) nearest to wort in spelling (fewest
// edits, at most half of the longer text), up to three joined by ", ", into
// ziel (groesse bytes); empty when none is near.
void naechste_namen(const dml_list *namen, const char *wort, char *ziel, std::size_t groesse);

#endif
