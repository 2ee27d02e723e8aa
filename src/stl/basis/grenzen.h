// SPDX-License-Identifier: MIT
// grenzen.h - the size limits of the library's texts (internal).
//
// Every text buffer of the readers, the generators and the host binding
// holds TEXT_GROESSE bytes: a line of at most ZEILE_MAX characters and its
// terminating zero. Longer input lines are cut to ZEILE_MAX characters.
#ifndef STL_BASIS_GRENZEN_H
#define STL_BASIS_GRENZEN_H

// Size of every text buffer: a line and its terminating zero.
constexpr int TEXT_GROESSE = 1024;
// The longest line kept; the rest of a longer physical line is skipped.
constexpr int ZEILE_MAX = TEXT_GROESSE - 1;
// Size of the message buffer err_msg of both commands.
constexpr int MELDUNG_GROESSE = TEXT_GROESSE;

// Template lines are copied in blocks of this many bytes: a buffer of
// TEXT_GROESSE bytes holds whole blocks.
constexpr int KOPIER_BLOCK = 32;
static_assert(TEXT_GROESSE % KOPIER_BLOCK == 0, "text buffers hold whole copy blocks");

#endif
