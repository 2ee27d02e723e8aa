// SPDX-License-Identifier: MIT
// xlsx_laden.cpp - loads the spreadsheet module stl-xlsx.so (see
// xlsx_laden.h).
#include "xlsx_laden.h"

#include <cstddef>

#include "modul_laden.h"

static_assert(offsetof(xlsx_modul_tafel, version) == 0, "a module's table begins with its version");

const xlsx_modul_tafel *xlsx_modul(std::string *fehler) {
    static const xlsx_modul_tafel *tafel = nullptr;
    static std::string grund;
    if (tafel == nullptr && grund.empty()) {
        const modul_art art = {"stl-xlsx.so", "stl_xlsx_modul", XLSX_MODUL_VERSION, "XLSX"};
        tafel = static_cast<const xlsx_modul_tafel *>(modul_laden(art, &grund));
    }
    if (tafel == nullptr) *fehler = grund;
    return tafel;
}
