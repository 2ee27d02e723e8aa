// SPDX-License-Identifier: MIT
// pdf_befehl.h - "stl pdf", and the PDF that "stl datei --pdf=FILE" and
// "stl formular --pdf=FILE" write beside their text output.
#ifndef STL_CLI_PDF_BEFEHL_H
#define STL_CLI_PDF_BEFEHL_H

#include <string>

#include "ausgabe.h"
#include "befehl.h"
#include "pdf_laden.h"
#include "pdf_satz.h"

// The options of the PDF as "stl pdf" reads them (--zeilen, --papier, ...)
// and, for datei and formular, --pdf=FILE.
struct pdf_begleitung {
    pdf_optionen optionen;
    std::string ziel;    // --pdf=FILE; empty: no PDF
    bool andere = false; // a PDF option other than --pdf was given
    ausgabe_schutz *schutz = nullptr;
    int zwischen = -1;  // the text in a temporary file of ours (OUTPUT "-", a pipe), or -1
    std::string geraet; // where that text goes afterwards ("" none)
    ausgabe_schutz pdf_schutz;
    std::string text_name; // OUTPUT, for the notes
    pdf_bericht bericht;
};

// The options of the PDF for the option table of datei and formular
// (befehl_syntax::eigene), and their eigene_option_fn (kontext: the
// pdf_begleitung).
extern const option *const PDF_BEGLEIT_OPTIONEN;
const char *pdf_begleit_option(void *kontext, int kennung, const char *wert);
// After the command line: -1, or 2 after a usage line when PDF options were
// given without --pdf (befehl names the command, verwendung its usage).
int pdf_begleitung_pruefen(const pdf_begleitung &b, const char *befehl, const char *verwendung);

// The opener of a run with a PDF: as oeffner_fuer(schutz), but an OUTPUT
// "-" (no text file) or one that is not a regular file is written to a
// file of ours first, for the PDF to read.
datei_oeffner pdf_oeffner(pdf_begleitung *b, ausgabe_schutz *schutz);

// After the run (nummer its result, ausgabe its OUTPUT argument): sets the
// PDF from the text just written, beside the old PDF. Returns nummer, or
// the write error -9 (message in err_msg, cause in hinweise) when the PDF
// cannot be made, or -11 when the run was stopped.
int pdf_vorbereiten(pdf_begleitung *b, int nummer, const char *ausgabe, char *err_msg,
                    hinweis_sammler *hinweise);
// Then, with the text output's result: the PDF takes the old one's place
// (nummer 0) or is removed; a text of ours is copied to its device and
// removed. Prints the PDF's notes unless still. Returns nummer, or -9.
int pdf_abschliessen(pdf_begleitung *b, int nummer, char *err_msg, hinweis_sammler *hinweise,
                     const befehl_optionen &o);

// The help lines of the PDF options for datei and formular.
extern const char *const PDF_OPTIONEN_HILFE;

#endif
