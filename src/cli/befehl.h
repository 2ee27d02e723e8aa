// SPDX-License-Identifier: MIT
// befehl.h - the subcommands of the stl command and what they share: the
// reading of a command line (one option table per command, through
// getopt_long), the run of a file command with its report, and the lines
// the program prints.
#ifndef STL_CLI_BEFEHL_H
#define STL_CLI_BEFEHL_H

#include <atomic>
#include <cstdio>
#include <functional>
#include <getopt.h>

#include "lauf/hinweise.h"
#include "lauf/zusatz.h"
#include "vorlage/modell.h"

// "stl datei ...", "stl formular ...", "stl pruefen ...", "stl csv ..." and
// "stl pdf ...":
// argc/argv hold the arguments behind the subcommand's name. Each returns
// the exit code: 0 success, 1 the command failed (or, with --strict, left
// notes), 2 usage error.
int befehl_datei(int argc, char **argv);
int befehl_formular(int argc, char **argv);
// What a command that runs another on files of its own does to that run's
// notes before they are printed: it names the user's files instead.
using hinweise_umschreiben_fn = std::function<void(hinweis_sammler *hinweise)>;
// befehl_formular whose notes umschreiben rewrites first.
int befehl_formular_mit(int argc, char **argv, const hinweise_umschreiben_fn &umschreiben);
int befehl_pruefen(int argc, char **argv);
int befehl_csv(int argc, char **argv);
int befehl_xlsx(int argc, char **argv);
int befehl_pdf(int argc, char **argv);

// --- the command line -------------------------------------------------------
//
// Each command describes its command line in a befehl_syntax and reads it
// with befehl_lesen, which runs getopt_long over the shared options the
// command takes and its own table: options may stand before, between and
// after the arguments, "--" ends them, --help (-h) prints the help
// everywhere, and a word that begins with "-" and a digit ("-1") is an
// argument. The pattern of a command:
//
//     enum : int { OPTION_SPALTEN = BEFEHL_EIGENE_OPTION, ... };
//     const option EIGENE[] = {{"spalten", required_argument, nullptr, OPTION_SPALTEN},
//                              {nullptr, 0, nullptr, 0}};
//     const char *const HILFE_TEILE[] = {HILFE, OPTIONEN_HILFE, HILFE_ENDE, nullptr};
//     const befehl_syntax SYNTAX = {"csv", VERWENDUNG, HILFE_TEILE,
//                                   OPTION_STRENG | OPTION_STILL, EIGENE, 4, 4, 0b0011};
//
//     // Takes one of the command's own options; NULL, or the usage error.
//     const char *eigene_option(void *kontext, int kennung, const char *wert) { ... }
//
//     befehl_aufruf a;
//     if (int status = befehl_lesen(argc, argv, SYNTAX, &a, eigene_option, &l); status >= 0)
//         return status; // --help (0) or a usage error (2), printed already
//     // A command that writes a file runs and reports through lauf_ausfuehren:
//     const lauf_pfade pfade{a.argumente[0], nullptr, a.argumente[3]};
//     return lauf_ausfuehren(a.optionen, pfade, [&](const lauf_zusatz *z, char *err_msg) {
//         return ..._erzeugen_mit(..., err_msg, z);
//     });

// The shared options a command may take (befehl_syntax::gemeinsam, bits).
enum : unsigned {
    OPTION_STRENG = 1u,       // --strict
    OPTION_STILL = 2u,        // --quiet
    OPTION_ZEICHENSATZ = 4u,  // --zeichensatz=utf-8|bytes|auto
    OPTION_DEZIMALKOMMA = 8u, // --dezimalkomma
};

struct pdf_begleitung;

// The first code a command's own options may use in option::val (the
// shared options and 'h' lie below it).
constexpr int BEFEHL_EIGENE_OPTION = 0x200;

// The most arguments a command line can hold.
constexpr int BEFEHL_ARGUMENTE_MAX = 16;

struct befehl_syntax {
    const char *name;           // "datei": usage errors begin "datei: "
    const char *verwendung;     // the usage line, behind "usage: "
    const char *const *hilfe;   // the help's parts for --help, ending in NULL
    unsigned gemeinsam;         // OPTION_* bits
    const option *eigene;       // getopt_long's table of its own options, or NULL
    int mindestens, hoechstens; // the number of arguments
    unsigned eingaben;          // bit i: argument i is an input ("-" once at most)
};

// What the shared options set.
struct befehl_optionen {
    bool streng = false;                    // --strict: a run with notes exits with 1
    bool still = false;                     // --quiet: no notes, the failure line without its cause
    zeichensatz wahl = ZEICHENSATZ_VORLAGE; // --zeichensatz: how columns count
    bool dezimalkomma = false;              // --dezimalkomma: numbers with a decimal comma
};

// A command line as read: the shared options and the arguments in their
// order, the options taken out.
struct befehl_aufruf {
    befehl_optionen optionen;
    int anzahl = 0;
    char *argumente[BEFEHL_ARGUMENTE_MAX] = {};
};

// Takes the command's own option kennung (option::val) with its value
// (NULL for an option without one); returns NULL, or the text of the usage
// error (behind "NAME: ").
using eigene_option_fn = const char *(*)(void *kontext, int kennung, const char *wert);

// Reads argc/argv (the words behind the command's name) by syntax into
// aufruf: the options, then the arguments' number and length (at most 1023
// bytes each) and "-" for more than one input. Returns -1 when the command
// is to run; 0 after printing the help for --help; 2 after printing a usage
// error.
int befehl_lesen(int argc, char **argv, const befehl_syntax &syntax, befehl_aufruf *aufruf,
                 eigene_option_fn eigene = nullptr, void *kontext = nullptr);

// The help lines of the shared options --strict and --quiet.
extern const char *const OPTIONEN_HILFE;
// The help lines of --zeichensatz, behind OPTIONEN_HILFE.
extern const char *const ZEICHENSATZ_HILFE;
// The help lines of --dezimalkomma of "stl datei" and "stl formular".
extern const char *const DEZIMALKOMMA_HILFE;

// --- a run and its report ---------------------------------------------------

// The stop flag of this program's run (basis/abbruch.h): from the first call
// on, SIGINT (Ctrl-C) and SIGTERM ask the run to stop instead of ending the
// program, so that it closes its files and leaves no output behind; a wait
// for input ends then too (the handler is installed without SA_RESTART).
std::atomic<int> *abbruch_flag();
// The exit status of a stopped run: 128 and the signal's number.
int abbruch_status();

// A failure of the command's own that has no error number of the library
// (a run's result): err_msg then holds the whole failure line, behind "stl: ".
constexpr int BEFEHL_EIGENER_FEHLER = 1;

// The files of a file command's run that its report names.
struct lauf_pfade {
    const char *uebergabe; // TRANSFER ("-": standard input)
    const char *vorlage;   // the template: the file of a syntax error's line
    const char *ausgabe;   // OUTPUT
    // The command reads TRANSFER twice: one that cannot be read again
    // (standard input, a pipe) is first kept in a temporary file.
    bool uebergabe_zweimal = false;
    // --pdf=FILE: the PDF of OUTPUT beside it (pdf_befehl.h); NULL: none.
    pdf_begleitung *pdf = nullptr;
    // Rewrites the notes before they are printed; empty: none.
    hinweise_umschreiben_fn umschreiben = {};
};

// True when the form template at pfad defines a SEITEN variable (a line
// with "=SEITEN,", as the template reader finds the kind): the form command
// then reads TRANSFER twice. False also when it cannot be read.
bool vorlage_zaehlt_seiten(const char *pfad);

// The run of a command (zusatz: the notes, the opener of the files, the
// column mode and the stop flag; err_msg: MELDUNG_GROESSE bytes): returns
// the error number with its message in err_msg, or BEFEHL_EIGENER_FEHLER.
using lauf_fn = std::function<int(const lauf_zusatz *zusatz, char *err_msg)>;

// Runs a file command: sets up the notes and the output written beside the
// old one, calls lauf, puts the output in place or removes it, and reports
// (lauf_melden). Returns the exit code.
int lauf_ausfuehren(const befehl_optionen &optionen, const lauf_pfade &pfade, const lauf_fn &lauf);

// The end of a run: prints its notes ("stl: FILE:LINE: warning: text",
// unless still) and, for a failure, the failure line (fehler_melden) with
// the cause behind the message (unless still). vorlage: the template's path
// for the line of a syntax error (NULL: none). Returns the exit code: 1 for
// a failure, 128 + the signal for a stop, and with streng 1 for a run with
// notes; else 0.
int lauf_melden(int nummer, const char *err_msg, const hinweis_sammler *hinweise,
                const befehl_optionen &o, const char *vorlage);

// Prints the failure line of error number nummer on stderr, the message
// decoded for the terminal, ": <ursache>" behind it when a cause is given
// and not empty: for a syntax error in a template line (with the
// template's path vorlage) "stl: VORLAGE:LINE: error: <meldung> (<nummer>)",
// else "stl: <nummer>: <meldung>". Returns 1.
int fehler_melden(int nummer, const char *meldung, const char *ursache = nullptr,
                  const char *vorlage = nullptr);
// Prints "stl: <text>" and the usage line of the subcommand; returns 2.
int verwendung_melden(const char *text, const char *verwendung);

// How a path names itself in notes and failure lines: "<stdin>" for "-".
const char *pfad_anzeige(const char *pfad);

#endif
