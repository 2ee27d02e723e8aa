// SPDX-License-Identifier: MIT
// befehle.h - the stl command's importers: "stl einlesen csv|kicad",
// "stl gruppieren" and "stl kicad" (befehle.cpp). argc/argv hold the words
// behind the command's name, as for the other commands (befehl.h). Each
// returns the exit code: 0 success, 1 failure (or, with --strict, notes), 2
// usage error.
#ifndef STL_CLI_EINLESEN_BEFEHLE_H
#define STL_CLI_EINLESEN_BEFEHLE_H

int befehl_einlesen(int argc, char **argv);
int befehl_gruppieren(int argc, char **argv);
int befehl_kicad(int argc, char **argv);

#endif
