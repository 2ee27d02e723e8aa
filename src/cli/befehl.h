// befehl.h - the subcommands of the stl command and what they share.
#ifndef STL_CLI_BEFEHL_H
#define STL_CLI_BEFEHL_H

#include "vorlage/modell.h"

// "stl datei ..." and "stl formular ...": argc/argv hold the arguments
// behind the subcommand's name. Each returns the exit code: 0 success,
// 1 the command failed, 2 usage error.
int befehl_datei(int argc, char **argv);
int befehl_formular(int argc, char **argv);

// Prints "stl: <nummer>: <meldung>" as one line on stderr, the message
// decoded for the terminal; returns 1.
int fehler_melden(int nummer, const char *meldung);
// Prints "stl: <text>" and the usage line of the subcommand; returns 2.
int verwendung_melden(const char *text, const char *verwendung);
// True when the argument fits a 1024-byte text buffer (at most 1023 bytes).
bool argument_passt(const char *argument);

// Reads the options --zeichensatz=utf-8 and --zeichensatz=bytes at the
// front of argv into *wahl (the last one counts) and moves argc/argv
// behind them. -1 for another value; 0 otherwise.
int zeichensatz_optionen(int *argc, char ***argv, zeichensatz *wahl);

#endif
