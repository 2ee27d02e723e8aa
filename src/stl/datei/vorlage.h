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
#include <cstring>

#include "dml.h"
#include "leser.h"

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

// One part as the line writers see it: its four lines, each as a start and
// a length, and the columns of the separators in its attribute line. Where
// the whole part stands in the input stream's buffer, the lines point into
// that buffer and nothing is copied; otherwise they point into kopie. A
// writer may shorten a line by lowering its length.
enum : int { TEIL_NAME = 0, TEIL_ANZAHL = 1, TEIL_POSNR = 2, TEIL_ATTRIBUTE = 3 };
struct teil_sicht {
    const char *zeile[4];              // TEIL_NAME .. TEIL_ATTRIBUTE
    int laenge[4];                     // their lengths
    int trenner_anzahl;                // separators in the attribute line
    int trenner_stellen[TEXT_GROESSE]; // their columns, ascending
    teil_daten kopie;                  // the lines when they had to be copied
};

// Reads the next part into sicht: the texts that teil_lesen gives, each
// ending at its first zero byte. Only the first bedarf separators are
// looked for (enough for fields up to number bedarf). False when the file
// ended at the part's first line. The lines stay valid until the stream is
// read again.
bool teil_sicht_lesen(std::FILE *uebergabe, char trenner, int bedarf, teil_sicht *sicht);

// Empties the position number "-1" of sicht (as a text shown, not in the
// file).
inline void posnr_leeren(teil_sicht *sicht) {
    const char *posnr = sicht->zeile[TEIL_POSNR];
    if (sicht->laenge[TEIL_POSNR] == 2 && posnr[0] == '-' && posnr[1] == '1')
        sicht->laenge[TEIL_POSNR] = 0;
}

// Field n of the attribute line of sicht, counted as the field reader
// counts (field 2 stands behind the first separator): its start, and its
// length in laenge; length 0 when the line holds fewer than n - 1
// separators.
inline const char *sicht_feld(const teil_sicht *sicht, long n, int *laenge) {
    const char *zeile = sicht->zeile[TEIL_ATTRIBUTE];
    if (n < 2 || n - 1 > sicht->trenner_anzahl) {
        *laenge = 0;
        return zeile;
    }
    int von = sicht->trenner_stellen[n - 2] + 1;
    int bis = n - 1 < sicht->trenner_anzahl ? sicht->trenner_stellen[n - 1]
                                            : sicht->laenge[TEIL_ATTRIBUTE];
    *laenge = bis - von;
    return zeile + von;
}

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
// filled in as written. On glibc a fully buffered stream that is writing
// has room from _IO_write_ptr to _IO_write_end, which is what putc_unlocked
// fills; a line-buffered or unbuffered stream never shows room there.
inline char *ausgabe_platz(std::FILE *ausgabe) {
#ifdef __GLIBC__
    if (ausgabe->_IO_write_end - ausgabe->_IO_write_ptr > TEXT_GROESSE)
        return ausgabe->_IO_write_ptr;
#else
    (void)ausgabe;
#endif
    return nullptr;
}

inline void ausgabe_belegen(std::FILE *ausgabe, int n) {
#ifdef __GLIBC__
    ausgabe->_IO_write_ptr += n;
#else
    (void)ausgabe;
    (void)n;
#endif
}

// Copies a template line of laenge characters (at most TEXT_GROESSE - 1)
// from vorlage, which holds TEXT_GROESSE bytes, to ziel, which has room for
// TEXT_GROESSE bytes, in blocks of 32 bytes: the bytes behind the line up
// to the end of its last block are overwritten too.
inline void vorlagezeile_kopieren(char *__restrict ziel, const char *__restrict vorlage,
                                  int laenge) {
    for (int k = 0; k < laenge; k += 32) {
        char block[32];
        std::memcpy(block, vorlage + k, 32);
        std::memcpy(ziel + k, block, 32);
    }
}

// Copies n characters (n >= 0) from quelle to ziel, which do not overlap:
// memcpy for the short texts of fields, without a call for up to 64
// characters. Blocks of 32, 16, 8 or 4 bytes from the front and the back
// cover the text; they overlap where n is not twice the block.
inline void kurz_kopieren(char *ziel, const char *quelle, int n) {
    std::size_t k = static_cast<std::size_t>(n);
    if (n >= 16) {
        if (n > 64) {
            std::memcpy(ziel, quelle, k);
            return;
        }
        char a[16], b[16], c[16], d[16];
        std::memcpy(a, quelle, 16);
        std::memcpy(d, quelle + k - 16, 16);
        if (n > 32) {
            std::memcpy(b, quelle + 16, 16);
            std::memcpy(c, quelle + k - 32, 16);
            std::memcpy(ziel + 16, b, 16);
            std::memcpy(ziel + k - 32, c, 16);
        }
        std::memcpy(ziel, a, 16);
        std::memcpy(ziel + k - 16, d, 16);
    } else if (n >= 8) {
        std::uint64_t a, b;
        std::memcpy(&a, quelle, 8);
        std::memcpy(&b, quelle + k - 8, 8);
        std::memcpy(ziel, &a, 8);
        std::memcpy(ziel + k - 8, &b, 8);
    } else if (n >= 4) {
        std::uint32_t a, b;
        std::memcpy(&a, quelle, 4);
        std::memcpy(&b, quelle + k - 4, 4);
        std::memcpy(ziel, &a, 4);
        std::memcpy(ziel + k - 4, &b, 4);
    } else if (n > 0) {
        ziel[0] = quelle[0];
        ziel[k / 2] = quelle[k / 2];
        ziel[k - 1] = quelle[k - 1];
    }
}

// Copies the first laenge characters of text, aligned by ausrichtung as
// feld_setzen aligns them, into a field of breite columns at ziel that is
// blank already.
inline void text_setzen(char *ziel, const char *text, long laenge, int breite, int ausrichtung) {
    long n = laenge > breite ? breite : laenge;
    long vorne = 0;
    if (ausrichtung == 1)
        vorne = breite - n;
    else if (ausrichtung != -1 && laenge < breite)
        vorne = (breite - laenge) / 2;
    kurz_kopieren(ziel + vorne, text, static_cast<int>(n));
}

// The line writers' copy of a template line of laenge characters: a
// zero-filled TEXT_GROESSE-byte heap buffer (so that it can be copied in
// blocks), or NULL when memory ran out.
char *vorlagezeile_kopie(const char *text, int laenge);

// Makes the fields of a template line blank in its text where no two of
// them overlap, so that a field needs only its text: true when two of the
// n fields overlap (the text is then left as it is, and each field is
// blanked in turn when it is filled). Feld has the columns erste and
// breite; a field of breite 0 has none.
template <typename Feld> bool felder_blank_machen(char *text, const Feld *felder, int n) {
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            if (felder[a].breite > 0 && felder[b].breite > 0 &&
                felder[a].erste < felder[b].erste + felder[b].breite &&
                felder[b].erste < felder[a].erste + felder[a].breite)
                return true;
    for (int i = 0; i < n; ++i)
        std::memset(text + felder[i].erste, ' ', static_cast<std::size_t>(felder[i].breite));
    return false;
}

// Sets a field of breite columns at ziel to the first laenge characters of
// text, aligned: with blank (the columns are blank already) only the text
// is copied, otherwise as feld_setzen does.
inline void feld_belegen(char *ziel, const char *text, long laenge, int breite, int ausrichtung,
                         bool blank) {
    if (!blank && laenge < breite) std::memset(ziel, ' ', static_cast<std::size_t>(breite));
    text_setzen(ziel, text, laenge, breite, ausrichtung);
}

// Release callbacks: a platzhalter_feld with its definitions; a plain item.
void platzhalter_freigeben(void *eintrag);
void eintrag_freigeben(void *eintrag);

#endif
