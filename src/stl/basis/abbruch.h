// SPDX-License-Identifier: MIT
// abbruch.h - the flag by which the caller of a run asks it to stop
// (internal).
//
// The caller (the host binding, the stl command) hands a run a flag; while
// it reads LAUF_WEITER the run goes on. The caller sets LAUF_ABBRECHEN from
// another thread or a signal handler; the readers and the generators look
// at it once per buffer refill, part, page, fill lines and template line,
// end early, and the run ends with the error number of a stop and sets
// LAUF_ABGEBROCHEN. The values are those of the host interface's
// ABBRUCH_KEINER, ABBRUCH_ANGEFRAGT and ABBRUCH_ERFOLGT.
#ifndef STL_BASIS_ABBRUCH_H
#define STL_BASIS_ABBRUCH_H

#include <atomic>

enum : int { LAUF_WEITER = 0, LAUF_ABBRECHEN = 1, LAUF_ABGEBROCHEN = 2 };

// True when the flag (NULL: none) asks the run to stop.
inline bool abbrechen(const std::atomic<int> *abbruch) {
    return abbruch != nullptr && abbruch->load(std::memory_order_relaxed) == LAUF_ABBRECHEN;
}

#endif
