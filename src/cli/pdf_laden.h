// SPDX-License-Identifier: MIT
// pdf_laden.h - the PDF module of the stl program: the typesetter with cairo
// and pango lives in stl-pdf.so (lib/stl/ beside the program's bin/), loaded
// with dlopen for the runs that make a PDF.
#ifndef STL_CLI_PDF_LADEN_H
#define STL_CLI_PDF_LADEN_H

#include <string>

#include "pdf_satz.h"

// What the module gives: its version (PDF_MODUL_VERSION) and pdf_setzen.
constexpr int PDF_MODUL_VERSION = 2;
struct pdf_modul_tafel {
    int version;
    bool (*setzen)(std::FILE *eingabe, const char *name, std::FILE *ziel,
                   const pdf_optionen &optionen, const std::atomic<int> *abbruch,
                   pdf_bericht *bericht);
};

// The module's table, loaded on the first call; NULL with the reason in
// *fehler (English) when it cannot be loaded.
const pdf_modul_tafel *pdf_modul(std::string *fehler);

// pdf_setzen through the module: false with bericht->fehler when the
// module cannot be loaded.
bool pdf_setzen_geladen(std::FILE *eingabe, const char *name, std::FILE *ziel,
                        const pdf_optionen &optionen, const std::atomic<int> *abbruch,
                        pdf_bericht *bericht);

#endif
