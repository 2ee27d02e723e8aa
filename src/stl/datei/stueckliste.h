// SPDX-License-Identifier: MIT
// stueckliste.h - the parts-list file command (internal).
#ifndef STL_DATEI_STUECKLISTE_H
#define STL_DATEI_STUECKLISTE_H

#include "vorlage/modell.h"
#include "lauf/zusatz.h"

// Writes the parts list Datei from the transfer file UebFile, the template
// Kdatei and the attribute file Attrdatei. Returns the error number (0 on
// success) and leaves the German message (Roman-8) in err_msg
// (MELDUNG_GROESSE bytes). vorgabe chooses how columns count; by default
// the template decides.
int stueckliste_erzeugen(const char *UebFile, const char *Kdatei, const char *Datei,
                         const char *Attrdatei, char trenner, char *err_msg,
                         zeichensatz vorgabe = ZEICHENSATZ_VORLAGE);

// stueckliste_erzeugen with what zusatz adds (NULL: nothing): the run's
// notes and the caller's way of opening the files.
int stueckliste_erzeugen_mit(const char *UebFile, const char *Kdatei, const char *Datei,
                             const char *Attrdatei, char trenner, char *err_msg,
                             const lauf_zusatz *zusatz);

// Checks the template Kdatei with the attribute file Attrdatei without
// parts or output: reads them as a run does and notes into hinweise what a
// run would note without parts (and a last field narrower than its column
// heading). The error number and message as a run gives them.
int stueckliste_pruefen(const char *Kdatei, const char *Attrdatei, hinweis_sammler *hinweise,
                        char *err_msg);

// Copies the header section of the template (behind a line beginning with
// "STUECKLISTE KOPF", up to a line beginning with "STUECKLISTE ZEILE")
// trimmed into the output of lauf (none: the template check), and with
// merken into that store too. A line "STUECKLISTE ZEICHENSATZ UTF-8" before the header
// marker sets the character mode.
vorlage_ergebnis kopf_lesen(vorlage_lauf *lauf, zeilen_speicher *merken = nullptr);

// The rest of a run on the open files of lauf, the template standing
// behind its "STUECKLISTE ZEILE" line: reads the attribute names and the
// line template, then writes the lines of every part; kopf, the header
// lines (or NULL), serves the notes on the fields' headings. Releases what
// it read.
vorlage_ergebnis stueckliste_schreiben(vorlage_lauf *lauf, const zeilen_speicher *kopf = nullptr);

// The command's error number for the result of a run.
int stueckliste_fehlernummer(vorlage_ergebnis ergebnis, const vorlage_lauf *lauf);

#endif
