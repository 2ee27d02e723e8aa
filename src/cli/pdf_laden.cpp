// SPDX-License-Identifier: MIT
// pdf_laden.cpp - loads the PDF module stl-pdf.so (see pdf_laden.h).
#include "pdf_laden.h"

#include <cstddef>

#include "modul_laden.h"

// Passes typesetting calls on to a module that is loaded on demand. pdf_setzen_geladen asks
// pdf_modul for the function table; without one it returns false, with the reason in
// bericht->fehler, and touches neither stream.
static_assert(offsetof(pdf_modul_tafel, version) == 0, "a module's table begins with its version");

const pdf_modul_tafel *pdf_modul(std::string *fehler) {
    static const modul_art art = {"stl-pdf.so", "stl_pdf_modul", PDF_MODUL_VERSION, "PDF"};
    return modul_tafel<pdf_modul_tafel>(art, fehler);
}

bool pdf_setzen_geladen(std::FILE *eingabe, const char *name, std::FILE *ziel,
                        const pdf_optionen &optionen, const std::atomic<int> *abbruch,
                        pdf_bericht *bericht) {
    const pdf_modul_tafel *tafel = pdf_modul(&bericht->fehler);
    if (tafel == nullptr) return false;
    return tafel->setzen(eingabe, name, ziel, optionen, abbruch, bericht);
}
