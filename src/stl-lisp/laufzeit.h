// SPDX-License-Identifier: MIT
// laufzeit.h - shared pieces of the host runtime over Embeddable Common-Lisp
// (internal to libstlhost and stl-lisp).
#ifndef STL_LISP_LAUFZEIT_H
#define STL_LISP_LAUFZEIT_H

#include <csignal>
#include <cstddef>
#include <ecl/ecl.h>
// ECL's legacy name for nil gives way to the interface's own Cnil.
#undef Cnil

#include "lisp_schnittstelle.h"

// Boots ECL when nobody has, takes the calling thread into Lisp when it is
// unknown, and sets up the runtime's Lisp helpers once.
void laufzeit_sichern();

// Boots ECL for a program that hosts the runtime: SIGINT (Ctrl-C) reaches
// no thread but one of the runtime's own, which interrupts the calling
// thread with it, as Lisp does.
void lisp_booten_mit_sigint(int argc, char **argv);

// Takes a Ctrl-C that reached the calling thread during a command (after
// the command, with Lisp interrupts allowed again).
void sigint_nachholen();
// Notes a Ctrl-C that a command did not take, for sigint_nachholen.
void sigint_verschieben();
// Defines the Lisp side of Ctrl-C in the package STL-LISP: the catch tag
// %STRG-C that an interrupt outside a command throws to, and
// %STRG-C-NACHHOLEN, %STRG-C-MELDEN and %STRG-C-OFFEN (see %ABGESICHERT).
void sigint_lisp_einrichten();

// Whether a command is running.
bool befehl_laeuft();

// From a signal handler in any thread: asks the command that runs, if one
// does, to stop (lisp_abbruch) and wakes the thread that runs it from a
// wait for input. False when no command runs. Async-signal-safe.
bool abbruch_anfragen();

// The signal that wakes a command from a wait (a handler that does nothing,
// without SA_RESTART, so that the wait ends with EINTR).
constexpr int SIGNAL_WECKEN = SIGURG;

// The ECL object behind a LAOBJ pointer, and back.
inline cl_object lisp_objekt(LAOBJ *o) {
    return reinterpret_cast<cl_object>(o);
}
inline LAOBJ *laobj(cl_object o) {
    return reinterpret_cast<LAOBJ *>(o);
}

// Registers the value stack's slots with the collector (at boot).
void schnittstelle_wurzeln_anmelden();

// A Lisp function object of the helpers that the runtime defines in the
// package STL-LISP (by its name there), or nil before the runtime is set up.
cl_object laufzeit_funktion(const char *name);

// Converts the Lisp string s into the locale's multibyte text in ziel
// (groesse bytes). A character that the locale cannot represent becomes
// ersatz; with ersatz 0 the text is taken as a file name instead: the
// locale's bytes where it can hold every character, else UTF-8, and a text
// that does not fit fails. With ersatz, kuerzen cuts a text that does not
// fit at a whole character, else the conversion fails. Returns true when
// ziel holds the text.
bool lisp_zu_mb(cl_object s, char *ziel, std::size_t groesse, char ersatz, bool kuerzen);

// A Lisp string from the locale's multibyte text; a byte that begins no
// valid character stands for the character of the same code.
cl_object mb_zu_lisp(const char *text);

// The command entry maker of the package STL-LISP (%BEFEHL-EINTRAG):
// a function whose call runs the body behind the foreign pointer.
cl_object befehl_eintrag_machen(cl_object symbol, cl_object koerper);

#endif
