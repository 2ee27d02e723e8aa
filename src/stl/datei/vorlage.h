// vorlage.h - the line template that both commands share (internal).
//
// A template file holds a line template, lines in which "#" and digits mark
// placeholder fields, and placeholder definitions that say what each field
// shows. This header also holds the header section reader of the file
// command, the transfer-file line writer and the field formatter.
#ifndef STL_DATEI_VORLAGE_H
#define STL_DATEI_VORLAGE_H

#include <cstdint>
#include <cstdio>

#include "dml.h"

// Number, from 1, of the template line last read in the current run. Both
// commands reset it; syntax errors report -(100 + vorlage_zeilenzaehler).
extern std::int32_t vorlage_zeilenzaehler;

// One definition of a placeholder: what it shows and how it is aligned.
struct platzhalter_definition {
    std::int32_t ausrichtung; // 1 right, -1 left, anything else centred
    std::int32_t attribut_nr; // position (from 1) in attributnamen; 0 for #T, #A, #P
    char attribut_name[256];  // the source text
};

// One placeholder of the line template with its field columns.
struct platzhalter_feld {
    std::int32_t zeilennummer;  // line of the line template, from 1
    std::int32_t erste_spalte;  // first column, from 0
    std::int32_t letzte_spalte; // last column, inclusive
    char name[256];             // "#" and digits
    dml_list *definitionen;     // platzhalter_definition items; NULL until the first
};

// The four transfer-file lines of one part, each a 1024-byte text.
struct teil_daten {
    char teilename[1024]; // the part's name (#T)
    char anzahl[1024];    // its quantity as text (#A)
    char posnr[1024];     // its position number (#P); "-1" means none
    char attribute[1024]; // attribute values separated by the separator
};

// Reads the next part. False when the file ended at the part's first line
// (no part); the later three lines may be cut short by the end of the file.
bool teil_lesen(std::FILE *uebergabe, teil_daten *teil);

// The text that definition shows for teil: an attribute value (taken into
// attribut, 1024 bytes), or the part's name, quantity or position number
// (a position number "-1" is emptied in teil first). The field formatter
// may shorten the returned text in place.
char *definition_text(const platzhalter_definition *definition, teil_daten *teil, char trenner,
                      char *attribut);

// Sorts the records of platzhalter by their template line into felder,
// stable (list order, left to right, within a line): the fields of line j
// (from 1) are felder[beginn[j - 1]] .. felder[beginn[j] - 1]. beginn holds
// zeilen_anzahl + 1 entries, felder one per record; records of no line 1 to
// zeilen_anzahl are left out.
void platzhalter_ordnen(dml_list *platzhalter, int zeilen_anzahl, int *beginn,
                        platzhalter_feld **felder);

// Copies the header section (behind "STUECKLISTE KOPF", up to
// "STUECKLISTE ZEILE") trimmed into ausgabe. 0, -1 no header marker,
// -2 no line-template marker.
int kopf_lesen(std::FILE *vorlage, std::FILE *ausgabe);

// Reads the line template and the placeholder definitions. 0, -1 no
// "STUECKLISTE PLATZHALTER" line, -3 memory, -(100 + n) syntax error.
int zeilenvorlage_lesen(dml_list *attributnamen, dml_list *vorlagezeilen, dml_list *platzhalter,
                        std::FILE *vorlage);

// Writes every part of the transfer file as filled template lines.
void zeilen_schreiben(dml_list *platzhalter, dml_list *vorlagezeilen, std::FILE *uebergabe,
                      std::FILE *ausgabe, char trenner);

// Formats quelle (shortened in place to breite) into exactly breite
// characters of ziel, aligned by ausrichtung.
void feld_formatieren(char *ziel, char *quelle, int breite, int ausrichtung);

// Writes exactly breite characters into ziel (no terminator): the first
// breite of the laenge characters of text, aligned by ausrichtung (1 right,
// -1 left, else centred with an odd spare column behind the text). The
// field formatter without its terminator and without shortening text.
void feld_setzen(char *ziel, const char *text, long laenge, int breite, int ausrichtung);

// Where a line of up to TEXT_GROESSE characters and its line feed can be
// filled straight into the buffer of the output stream ausgabe, its place
// there; otherwise NULL. ausgabe_belegen then counts the n characters
// filled in as written.
char *ausgabe_platz(std::FILE *ausgabe);
void ausgabe_belegen(std::FILE *ausgabe, int n);

// Release callbacks: a platzhalter_feld with its definitions; a plain item.
void platzhalter_freigeben(void *eintrag);
void eintrag_freigeben(void *eintrag);

#endif
