// formular.h - the parts-list form command (internal).
#ifndef STL_FORMULAR_FORMULAR_H
#define STL_FORMULAR_FORMULAR_H

#include "vorlage/modell.h"

// Writes the paginated form Datei from the transfer file UebFile, the
// variables file VarFile, the form template Kdatei and the attribute file
// Attrdatei. Returns the error number (0 on success) and leaves the German
// message (Roman-8) in err_msg
// (MELDUNG_GROESSE bytes). vorgabe chooses how columns count; by default
// the template decides.
int formular_erzeugen(const char *UebFile, const char *VarFile, const char *Kdatei,
                      const char *Datei, const char *Attrdatei, char trenner, int teileanzahl,
                      int unterdruecken, char *err_msg, zeichensatz vorgabe = ZEICHENSATZ_VORLAGE);

#endif
