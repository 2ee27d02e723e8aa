// SPDX-License-Identifier: MIT
// ausrichtung.h - how a field's text stands in its columns (internal): read
// from a placeholder definition ("#1=Benennung,-1"), kept in the template
// and the layout, and applied by the copy kernels (vorlage/feld.h).
#ifndef STL_VORLAGE_AUSRICHTUNG_H
#define STL_VORLAGE_AUSRICHTUNG_H

// A text shorter than its field stands at its right or left end, or in its
// middle with the odd spare column behind it.
enum ausrichtung_art : int {
    AUSRICHTUNG_LINKS = -1,
    AUSRICHTUNG_MITTE = 0,
    AUSRICHTUNG_RECHTS = 1,
};

// The alignment that a definition's code asks for: 1 right, -1 left, every
// other code centred.
constexpr ausrichtung_art ausrichtung_von(long code) {
    return code == 1 ? AUSRICHTUNG_RECHTS : code == -1 ? AUSRICHTUNG_LINKS : AUSRICHTUNG_MITTE;
}

#endif
