// SPDX-License-Identifier: MIT
// host.h - the plug-in's binding to the host's Lisp runtime (internal):
// the conversions between Lisp strings and the library's 8-bit texts, the
// registration helper and the two command bodies.
#ifndef STL_HOST_HOST_H
#define STL_HOST_HOST_H

#include <cstddef>

#include "lisp_schnittstelle.h"
#include "umschrift.h"
#include "basis/grenzen.h"

// Converts the Lisp string object into the bytes of a file name in target
// (size bytes, zero-terminated): the locale's charset where it can hold
// every character, else UTF-8 (as in the C locale). A text that does not fit gives, with
// kuerzen, its first bytes up to a whole character, else the empty text.
kodierung text_umwandeln(char *target, std::size_t size, LAOBJ *const &object, bool kuerzen);

// The object's text as 8-bit text in target; a text that needs more than
// size - 1 bytes is refused: target is then empty and *abgewiesen (when
// given) true. Returns target.
char *object_to_text(char *target, std::size_t size, LAOBJ *const &object,
                     bool *abgewiesen = nullptr);

// A new Lisp string from the 8-bit text, at most count wide characters
// (TEXT_GROESSE at most); bytes that are no character of the locale are Roman-8.
LAOBJ *make_text_string(const char *text, std::size_t count);

// A new Lisp string from a message of the generators (meldung_dekodieren).
LAOBJ *make_meldung_string(const char *err_msg);

// Registers function under the 8-bit name in package; the host's result.
LAOBJ *make_text_package_function(const char *name, lisp_befehl function, LAOBJ *const &package,
                                  SYM_STATUS status);

// The bodies of WQ_STL_ERZ_STLDATEI, WQ_STL_ERZ_STLFORMULAR and
// WQ_STL_HINWEISE (the notes of the last of the two commands, as a list of
// strings).
void wq_stl_erz_stldatei();
void wq_stl_erz_stlformular();
void wq_stl_hinweise();

#endif
