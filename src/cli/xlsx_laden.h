// SPDX-License-Identifier: MIT
// xlsx_laden.h - the spreadsheet module of the stl program: the writer of
// .xlsx files over libxlsxwriter (with the zip, zlib and crypto libraries
// it brings) lives in stl-xlsx.so beside stl-pdf.so, loaded with dlopen
// only by "stl xlsx" (modul_laden.h).
#ifndef STL_CLI_XLSX_LADEN_H
#define STL_CLI_XLSX_LADEN_H

#include <cstdint>
#include <cstdio>
#include <string>

#include "tabelle/tabelle.h"

// What the module gives. neu makes the writer of one table: a workbook in a
// temporary file (below TMPDIR, else /tmp) with one sheet named blatt
// (valid already) and the document title titel (NULL: none); NULL when
// there is no memory. zeile and ende are a tabelle_ziel's, with the writer
// as kontext: the first row (teil 0) is the bold header and creates the
// file. weg closes and removes the temporary file and frees the writer
// (NULL: nothing). No function lets an exception out; a failure is false
// (errno ENOMEM when memory ran out).
constexpr int XLSX_MODUL_VERSION = 1;
struct xlsx_modul_tafel {
    int version;
    void *(*neu)(const char *blatt, const char *titel);
    bool (*zeile)(void *kontext, const tabelle_wert *werte, int anzahl, std::int64_t teil);
    bool (*ende)(void *kontext, std::FILE *ausgabe);
    void (*weg)(void *kontext);
};

// The module's table, loaded on the first call; NULL with the reason in
// *fehler (English, with the module's path) when it cannot be loaded.
const xlsx_modul_tafel *xlsx_modul(std::string *fehler);

#endif
