// SPDX-License-Identifier: MIT
// pruefung.h - what the fuzz targets share: the layout of a fuzz input, the
// per-process scratch folder and the checks that turn a wrong result into
// a crash that libFuzzer reports.
//
// A command input is a few control bytes followed by the files of one run,
// separated by TRENNFOLGE:
//
//   file command:  trenner steuer k | template RS transfer RS attributes
//   form command:  trenner steuer k teile unterdruecken
//                  | template RS transfer RS attributes RS variables
//
// trenner is the separator character of the run; steuer selects faults
// (see steuer_*); k, when steuer asks for it, is the allocation that fails.
#ifndef STL_FUZZ_PRUEFUNG_H
#define STL_FUZZ_PRUEFUNG_H

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "lauf/hinweise.h"

// The byte sequence that separates the files inside one fuzz input.
inline constexpr std::string_view TRENNFOLGE = "\x1e\x1e";

// Aborts with a message when bedingung does not hold: libFuzzer then keeps
// the input as a crash.
#define PRUEFEN(bedingung, ...)                                                                    \
    do {                                                                                           \
        if (!(bedingung)) pruefung_fehlgeschlagen(__FILE__, __LINE__, #bedingung, __VA_ARGS__);    \
    } while (0)

[[noreturn]] void pruefung_fehlgeschlagen(const char *datei, int zeile, const char *bedingung,
                                          const char *format, ...);

// Splits text at TRENNFOLGE into exactly anzahl pieces; missing pieces are
// empty, and the last piece keeps any further separators.
std::vector<std::string_view> teile_trennen(std::string_view text, std::size_t anzahl);

// The scratch folder of this process (created on first use under /dev/shm,
// removed at exit), and a path inside it.
const std::string &arbeitsordner();
std::string arbeitspfad(const char *name);

// Writes inhalt to pfad (created or emptied); aborts when that fails.
void datei_schreiben(const std::string &pfad, std::string_view inhalt);
// The whole content of pfad; empty when it cannot be read.
std::string datei_inhalt(const std::string &pfad);

// Bits of the steuer byte.
enum : std::uint8_t {
    steuer_pfad_maske = 0x07,  // 1..n: file n is given as a folder;
                               // steuer_gleich: the output names an input
    steuer_voll = 0x08,        // also write the output to /dev/full
    steuer_wiederholen = 0x10, // run twice: the output must come out the same
    steuer_dauerhaft = 0x20,   // every allocation from the k-th on fails
    steuer_speicher = 0x40,    // the k-th allocation fails
};

// The value of steuer_pfad_maske that gives the output the name of input
// k % n (for odd k by a symbolic link).
inline constexpr int steuer_gleich = 7;

// For steuer_gleich: a path that names the same file as eingabe, a
// symbolic link to it when verweis is set, else eingabe itself.
std::string gleiche_datei(const std::string &eingabe, bool verweis);

// Checks the result of a command run: the error number is one of erlaubt,
// or a syntax error (below -100); the message is empty exactly on success
// and terminated inside its 1024 bytes.
void ergebnis_pruefen(int nummer, const char *err_msg, std::initializer_list<int> erlaubt);

// The lines of a file as the line reader delivers them to C-string users:
// every line ended by a line feed, without it and one carriage return
// before it, cut to 1023 characters, the text ending at a NUL byte. An
// unterminated last line is not among them.
std::vector<std::string> gelesene_zeilen(std::string_view text);

// Checks the notes of a run: at most HINWEISE_JE_ART kept per kind, every
// kept text terminated, the counts at least the kept notes, and every line
// of hinweise_zeilen naming a file.
void hinweise_begrenzt(const hinweis_sammler &hinweise);

// text without the spaces at both ends.
std::string ohne_leerzeichen(std::string_view text);

// The lines-per-page value of a form template, read as the form command
// reads it (0 when the template holds none): the targets skip forms whose
// pages would be millions of fill lines long.
long zeilen_pro_seite_vorab(std::string_view vorlage);

// The character mode's properties, checked by both command targets: on
// pure ASCII input the character mode writes exactly what the byte mode
// writes; from valid UTF-8 input whose lines fit every text buffer (none
// is cut), split at an ASCII separator, it never writes invalid UTF-8
// (utf8_erhaltend; the separator is one byte, and one above 0x7f splits
// every UTF-8 sequence that holds it).
bool nur_ascii_text(std::string_view text);
bool gueltiges_utf8(std::string_view text);
// True when no line of text is longer than laenge bytes.
bool kurze_zeilen(std::string_view text, std::size_t laenge);
// True when the character mode must write valid UTF-8 for the input text
// split at trenner: text is valid UTF-8, no line longer than 200 bytes,
// and trenner an ASCII byte.
bool utf8_erhaltend(std::string_view text, char trenner);
// What a run gave: its error number and the output it wrote.
struct lauf_ausgabe {
    int nummer;
    std::string ausgabe;
};
// Checks the character mode's properties for the run erster of the input
// text split at trenner, made in the template's mode (utf8 when the
// template chose the character mode). anders runs the same input once more
// in the other mode, without fault injection, when a property needs it.
void zeichensatz_pruefen(std::string_view text, char trenner, bool utf8, const lauf_ausgabe &erster,
                         const std::function<lauf_ausgabe()> &anders);
// True when a line "STUECKLISTE ZEICHENSATZ UTF-8" stands in the template
// before its first line for which ist_marke holds.
bool vorlage_utf8(std::string_view vorlage, bool (*ist_marke)(const std::string &zeile));

#endif
