// SPDX-License-Identifier: MIT
// textlager.h - a store of short texts for a run, freed all at once
// (internal).
//
// A run keeps many short texts (names of placeholders and variables, the
// sources of definitions, formats) as long as it runs. Each would cost a
// heap block of at least 32 bytes with its header; the store puts them one
// behind the other in blocks of LAGER_BLOCK bytes (a longer text gets a
// block of its own), so that a text costs its length and its zero. Small
// records that live as long as the run can be placed among the texts
// (textlager_platz). Texts and records stay where they are until
// textlager_freigeben, which frees every block.
#ifndef STL_BASIS_TEXTLAGER_H
#define STL_BASIS_TEXTLAGER_H

#include <cstddef>

struct textlager_block;

struct textlager {
    textlager_block *bloecke; // the newest first
    char *frei;               // the free bytes of the newest block
    std::size_t rest;         // their number
};

// Bytes of a block of the store (without its header).
constexpr std::size_t LAGER_BLOCK = 64 * 1024 - 64;

// Copies the laenge bytes of text and a zero into the store (text need not
// be terminated; laenge 0 gives ""). Returns the copy, or NULL when memory
// ran out (the store is then as it was).
const char *textlager_ablegen(textlager *lager, const char *text, std::size_t laenge);

// The alignment of the room for records: that of pointers and of 8-byte
// numbers (no record of the store holds anything wider).
constexpr std::size_t LAGER_AUSRICHTUNG = alignof(double) > alignof(void *) ? alignof(double)
                                                                            : alignof(void *);

// Room for groesse bytes at a multiple of LAGER_AUSRICHTUNG, not cleared.
// NULL when memory ran out (the store is then as it was).
void *textlager_platz(textlager *lager, std::size_t groesse);

// Frees every block of the store; it is empty then (all zero). Every text
// it gave out is gone.
void textlager_freigeben(textlager *lager);

#endif
