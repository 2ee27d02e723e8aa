// SPDX-License-Identifier: MIT
// punkt.h - numbers read and written with "." as the decimal point
// (internal).
//
// The exported string functions run inside the caller's process, whose
// locale may have a decimal comma. While a punkt_gebiet lives, the calling
// thread uses the C locale; the thread's own locale comes back at its end.
#ifndef STL_STR_PUNKT_H
#define STL_STR_PUNKT_H

#include <clocale>
#include <locale.h>

// Switches the calling thread to the C locale for its lifetime. The C
// locale object is the C library's own, so nothing is allocated; where it
// cannot be had, the thread keeps its locale.
struct punkt_gebiet {
    locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    locale_t vorher = c != nullptr ? uselocale(c) : nullptr;
    punkt_gebiet() = default;
    punkt_gebiet(const punkt_gebiet &) = delete;
    punkt_gebiet &operator=(const punkt_gebiet &) = delete;
    ~punkt_gebiet() {
        if (c == nullptr) return;
        uselocale(vorher);
        freelocale(c);
    }
};

#endif
