// SPDX-License-Identifier: MIT
// xlsx_laden.cpp - loads the spreadsheet module stl-xlsx.so (see
// xlsx_laden.h).
#include "xlsx_laden.h"

#include <cstddef>

#include "modul_laden.h"

static_assert(offsetof(xlsx_modul_tafel, version) == 0, "a module's table begins with its version");

const xlsx_modul_tafel *xlsx_modul(std::string *fehler) {
    static const modul_art art = {"stl-xlsx.so", "stl_xlsx_modul", XLSX_MODUL_VERSION, "XLSX"};
    return modul_tafel<xlsx_modul_tafel>(art, fehler);
}
