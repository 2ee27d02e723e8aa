// stueckliste.h - the parts-list file command (internal).
#ifndef STL_DATEI_STUECKLISTE_H
#define STL_DATEI_STUECKLISTE_H

#include <cstdio>

// Writes the parts list Datei from the transfer file UebFile, the template
// Kdatei and the attribute file Attrdatei. Returns the error number (0 on
// success) and leaves the German message (Roman-8) in err_msg (1024 bytes).
int stueckliste_erzeugen(const char *UebFile, const char *Kdatei, const char *Datei,
                         const char *Attrdatei, char trenner, char *err_msg);

// One run of the generator on open files, the template standing behind its
// "STUECKLISTE ZEILE" line. 0, -1 no placeholder marker, -3 memory,
// -(100 + n) syntax error in template line n.
int stueckliste_schreiben(std::FILE *vorlage, std::FILE *ausgabe, std::FILE *uebergabe,
                          std::FILE *attribute, char trenner);

#endif
