// befehl.h - the subcommands of the stl command and what they share.
#ifndef STL_CLI_BEFEHL_H
#define STL_CLI_BEFEHL_H

#include <atomic>

#include "lauf/hinweise.h"
#include "vorlage/modell.h"

// "stl datei ...", "stl formular ...", "stl pruefen ...", "stl csv ..." and
// "stl pdf ...":
// argc/argv hold the arguments behind the subcommand's name. Each returns
// the exit code: 0 success, 1 the command failed (or, with --strict, left
// notes), 2 usage error.
int befehl_datei(int argc, char **argv);
int befehl_formular(int argc, char **argv);
int befehl_pruefen(int argc, char **argv);
int befehl_csv(int argc, char **argv);
int befehl_pdf(int argc, char **argv);

// The options that stand in front of a command's arguments.
struct befehl_optionen {
    bool streng; // --strict: a run with notes exits with 1
    bool still;  // --quiet: no notes, and the failure line without its cause
};

// The stop flag of this program's run (basis/abbruch.h): from the first call
// on, SIGINT (Ctrl-C) and SIGTERM ask the run to stop instead of ending the
// program, so that it closes its files and leaves no output behind; a wait
// for input ends then too (the handler is installed without SA_RESTART).
std::atomic<int> *abbruch_flag();
// The exit status of a stopped run: 128 and the signal's number.
int abbruch_status();

// Takes the leading options --strict and --quiet off argc/argv into o.
// Anything else (also an unknown "--word") stays an argument.
void optionen_lesen(int *argc, char ***argv, befehl_optionen *o);

// The end of a run: prints its notes ("stl: FILE:LINE: warning: text",
// unless still) and, for a failure, the failure line with the cause
// behind the message (unless still). Returns the exit code: 1 for a
// failure, and with streng for a run with notes; else 0.
int lauf_melden(int nummer, const char *err_msg, const hinweis_sammler *hinweise,
                const befehl_optionen &o);

// The help lines shared by the commands that take the options.
extern const char *const OPTIONEN_HILFE;

// Prints "stl: <nummer>: <meldung>" as one line on stderr, the message
// decoded for the terminal, and ": <ursache>" behind it when a cause is
// given and not empty; returns 1.
int fehler_melden(int nummer, const char *meldung, const char *ursache = nullptr);
// Prints "stl: <text>" and the usage line of the subcommand; returns 2.
int verwendung_melden(const char *text, const char *verwendung);
// True when the argument fits a 1024-byte text buffer (at most 1023 bytes).
bool argument_passt(const char *argument);

// A form template (path vorlage) that counts its pages (SEITEN) has its
// transfer file read twice: a TRANSFER "-" that is a pipe is copied to a
// file of ours first, which then stands in as standard input. Returns 0,
// or the errno of what failed.
int eingabe_fuer_seiten(const char *uebergabe, const char *vorlage);

// Reads the options --zeichensatz=utf-8 and --zeichensatz=bytes at the
// front of argv into *wahl (the last one counts) and moves argc/argv
// behind them. -1 for another value; 0 otherwise.
int zeichensatz_optionen(int *argc, char ***argv, zeichensatz *wahl);

#endif
