// SPDX-License-Identifier: MIT
// pruefen_befehl.cpp - "stl pruefen": checks a template without parts data
// and writes nothing.
#include "befehl.h"

#include <cstdio>
#include <cstring>

#include "datei/stueckliste.h"
#include "formular/formular.h"
#include "lauf/meldungen.h"

namespace {

// Checks a template against its attribute file, and for a form its variables file, and turns the
// outcome into an exit status. befehl_pruefen has befehl_lesen take the arguments by SYNTAX, then
// tests the kind and the count itself, as the two kinds need different numbers of files. The check
// fills err_msg and the note collector, and lauf_melden reports both.
constexpr const char *VERWENDUNG = "stl pruefen datei TEMPLATE ATTRIBUTES | "
                                   "stl pruefen formular TEMPLATE ATTRIBUTES VARIABLES";

constexpr const char *HILFE = R"(usage: stl pruefen [--help] datei TEMPLATE ATTRIBUTES
       stl pruefen [--help] formular TEMPLATE ATTRIBUTES VARIABLES

Checks a template of "stl datei" or of "stl formular" with its attribute file
(and, for a form, its variables file) without parts data: reads only these
files, writes nothing, and prints every problem it can find on stderr, as a
run prints them: the first error that stops a run with its cause, e.g.
    stl: liste.vorlage:12: error: Syntaxfehler in Zeile 12 in liste.vorlage
      (-112): "Farbe" steht nicht in der Attributdatei und ist keins von #T,
      #A, #P (meinten Sie Farben?)
and the notes a run would give without parts: placeholders without a
definition, alignments that are not a number, a template of the other
command, sums over names the attribute file does not hold, MACRO variables
the variables file does not give, "$n" references without a variable, lines
cut at 1023 characters, and a last field of a line that is narrower than its
column heading (its values are cut), e.g.
    stl: liste.vorlage:6: warning: das letzte Feld #3 der Zeile ist 4 Zeichen
      breit, seine Ueberschrift "Benennung" 9: laengere Werte werden gekuerzt
      (Leerzeichen hinter dem Platzhalter verbreitern das Feld)

Exit status: 0 the template is clean, 1 it has an error or a note, 2 wrong
arguments.
)";

const char *const HILFE_TEILE[] = {HILFE, nullptr};

// datei TEMPLATE ATTRIBUTES, or formular TEMPLATE ATTRIBUTES VARIABLES:
// every argument behind the kind an input.
const befehl_syntax SYNTAX = {"pruefen", VERWENDUNG, HILFE_TEILE,          0,
                              nullptr,   0,          BEFEHL_ARGUMENTE_MAX, ~1u};

} // namespace

int befehl_pruefen(int argc, char **argv) {
    befehl_aufruf a;
    // A negative status means the command goes on; zero or more is already the exit status.
    if (int status = befehl_lesen(argc, argv, SYNTAX, &a); status >= 0) return status;
    char **argument = a.argumente;
    bool formular = a.anzahl > 0 && std::strcmp(argument[0], "formular") == 0;
    // The count is tested before argument[0] is read, so a call without arguments ends in the
    // usage error.
    if (!formular && (a.anzahl == 0 || std::strcmp(argument[0], "datei") != 0))
        return verwendung_melden("pruefen: datei or formular?", VERWENDUNG);
    // The kind word counts too: "formular" and its three files make 4, "datei" and its two make 3.
    int erwartet = formular ? 4 : 3;
    if (a.anzahl < erwartet) return verwendung_melden("pruefen: too few arguments", VERWENDUNG);
    if (a.anzahl > erwartet) return verwendung_melden("pruefen: too many arguments", VERWENDUNG);

    char err_msg[MELDUNG_GROESSE];
    // Static storage keeps its contents between calls, so the collector must be emptied before
    // each check.
    static hinweis_sammler hinweise;
    hinweise_leeren(&hinweise);
    // The form check takes VARIABLES first, although it comes last on the command line.
    int nummer = formular
                     ? formular_pruefen(argument[3], argument[1], argument[2], &hinweise, err_msg)
                     : stueckliste_pruefen(argument[1], argument[2], &hinweise, err_msg);
    for (const char *&pfad : hinweise.pfade)
        pfad = pfad_anzeige(pfad);
    befehl_optionen optionen;
    // Strict reporting lets a note alone give exit status 1, as the help text promises.
    optionen.streng = true;
    return lauf_melden(nummer, err_msg, &hinweise, optionen, argument[1]);
}
