// SPDX-License-Identifier: MIT
// formular.h - the parts-list form command (internal).
#ifndef STL_FORMULAR_FORMULAR_H
#define STL_FORMULAR_FORMULAR_H

#include "vorlage/modell.h"
#include "lauf/zusatz.h"

// Writes the paginated form Datei from the transfer file UebFile, the
// variables file VarFile, the form template Kdatei and the attribute file
// Attrdatei. Returns the error number (0 on success) and leaves the German
// message (Roman-8) in err_msg
// (MELDUNG_GROESSE bytes). vorgabe chooses how columns count; by default
// the template decides.
int formular_erzeugen(const char *UebFile, const char *VarFile, const char *Kdatei,
                      const char *Datei, const char *Attrdatei, char trenner, int teileanzahl,
                      int unterdruecken, char *err_msg, zeichensatz vorgabe = ZEICHENSATZ_VORLAGE);

// formular_erzeugen with what zusatz adds (NULL: nothing): the run's notes
// and the caller's way of opening the files.
int formular_erzeugen_mit(const char *UebFile, const char *VarFile, const char *Kdatei,
                          const char *Datei, const char *Attrdatei, char trenner, int teileanzahl,
                          int unterdruecken, char *err_msg, const lauf_zusatz *zusatz);

// Checks the form template Kdatei with the variables file VarFile and the
// attribute file Attrdatei, without parts or output: reads them as a run
// does and notes into hinweise what a run would note without parts (and a
// last field narrower than its column heading). The error number and
// message as a run gives them.
int formular_pruefen(const char *VarFile, const char *Kdatei, const char *Attrdatei,
                     hinweis_sammler *hinweise, char *err_msg);

#endif
