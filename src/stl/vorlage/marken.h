// SPDX-License-Identifier: MIT
// marken.h - the section markers of the templates (internal): the lines
// that divide a parts-list or a form template into its sections, and the
// lines that choose the character mode and the decimal-comma mode.
//
// A form template and the line template find a marker anywhere in its line
// (marke_in); the parts list's header section looks for its two markers at
// the start of a trimmed line (marke_am_anfang).
#ifndef STL_VORLAGE_MARKEN_H
#define STL_VORLAGE_MARKEN_H

#include <cstring>
#include <string_view>

// Each is a literal: data() is its zero-terminated text.
constexpr std::string_view MARKE_ANZAHL = "STUECKLISTE ANZAHL/SEITE";     // form: lines per page
constexpr std::string_view MARKE_VARIABLEN = "STUECKLISTE VARIABLEN";     // form: its variables
constexpr std::string_view MARKE_KOPF = "STUECKLISTE KOPF";               // the header
constexpr std::string_view MARKE_ZEILE = "STUECKLISTE ZEILE";             // the line template
constexpr std::string_view MARKE_PLATZHALTER = "STUECKLISTE PLATZHALTER"; // the definitions
constexpr std::string_view MARKE_ENDE = "STUECKLISTE ENDE"; // their end; the form's footer follows
// Before the first marker: "STUECKLISTE ZEICHENSATZ UTF-8" (or "BYTES"),
// and the line of the decimal-comma mode.
constexpr std::string_view MARKE_ZEICHENSATZ = "STUECKLISTE ZEICHENSATZ";
constexpr std::string_view MARKE_DEZIMALKOMMA = "STUECKLISTE DEZIMALKOMMA";

// True when the line satz holds marke.
inline bool marke_in(const char *satz, std::string_view marke) {
    return std::strstr(satz, marke.data()) != nullptr;
}

// True when the line satz begins with marke.
inline bool marke_am_anfang(const char *satz, std::string_view marke) {
    return std::strncmp(satz, marke.data(), marke.size()) == 0;
}

#endif
