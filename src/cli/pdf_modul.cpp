// SPDX-License-Identifier: MIT
// pdf_modul.cpp - the entry of the PDF module stl-pdf.so: the typesetter
// (pdf_satz.h) with cairo and pango, which the stl program loads only for
// a run that makes a PDF (pdf_laden.h), so that its other commands start
// without those libraries.
#include "pdf_laden.h"

namespace {

const pdf_modul_tafel TAFEL = {PDF_MODUL_VERSION, pdf_setzen};

} // namespace

extern "C" [[gnu::visibility("default")]] const pdf_modul_tafel *stl_pdf_modul() {
    return &TAFEL;
}
