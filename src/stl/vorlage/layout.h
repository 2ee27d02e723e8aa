// layout.h - the line layout that both commands fill for every part
// (internal).
//
// Built once per run from the template (vorlage/modell.h): for each line of
// the line template its text and the fields that stand in it,
// each with its columns cut to the line and the sources of its definitions
// resolved. A line whose fields do not overlap starts from its text with
// every field already blank, so that a field only needs its text; where
// fields overlap every field is blanked in turn, and the later one wins.
//
// The two commands decide a field differently, and the layout holds the
// rule of its command (layout_regeln): in the parts list the first
// definition whose text is not empty decides; in the form the last
// definition decides, a "#P" among the field's definitions empties the
// position number "-1", and a field that its line leaves no column still
// counts when empty lines are left out.
#ifndef STL_VORLAGE_LAYOUT_H
#define STL_VORLAGE_LAYOUT_H

#include <cassert>
#include <cstdint>
#include <cstdio>

#include "basis/grenzen.h"
#include "basis/strompuffer.h"
#include "vorlage/feld.h"
#include "vorlage/spalten.h"
#include "lauf/hinweise.h"
#include "lauf/teil.h"

struct vorlage_lauf;
struct platzhalter_feld;

// Where a definition's text comes from, decided when the definition is
// read.
enum quelle_art : int {
    QUELLE_ATTRIBUT, // an attribute value (by its name)
    QUELLE_NAME,     // "#T": the part's name
    QUELLE_ANZAHL,   // "#A": its quantity
    QUELLE_POSNR,    // "#P": its position number
    QUELLE_KEINE,    // nothing (a field without a definition)
};

// One definition as the filler uses it.
struct layout_quelle {
    // QUELLE_ATTRIBUT: its field of the attribute line (from 2); a field
    // beyond every line's separators is LAYOUT_FELD_JENSEITS.
    std::int32_t feld_nr;
    quelle_art art;
    int ausrichtung; // 1 right, -1 left, else centred
};

// A field of the attribute line that no line of TEXT_GROESSE bytes holds.
constexpr std::int32_t LAYOUT_FELD_JENSEITS = TEXT_GROESSE + 2;

// One field of a template line: its columns, cut to the line, and its
// definitions quellen[von] .. quellen[bis - 1] in the order that decides.
struct layout_feld {
    layout_quelle quelle; // the one definition when einzeln
    int erste;            // first column; in the character mode the field's first byte
    int breite;           // 0: the line leaves the field no column
    int von;
    int bis;
    int herkunft;      // its placeholder, platzhalter[herkunft] (for the notes)
    bool einzeln;      // exactly one definition, quelle
    bool posnr_leeren; // empty "-1" before the field is filled
    // Character mode: bytes in front of erste that belong to the field's
    // first column and are replaced with it: zero-width marks at the line's
    // start in front of a field in column 0, or the start of the grapheme
    // that the field's first byte continues (a prepended character).
    std::int16_t vorne;
};
// A template of many fields holds one of these per field (and a
// layout_quelle per definition): kept small.
static_assert(sizeof(layout_quelle) == 12 && sizeof(layout_feld) == 36);

// How a command decides its fields.
struct layout_regeln {
    // true: the last definition decides, and a "#P" among them empties the
    // position number; false: the first with a text that is not empty.
    bool letzte_entscheidet;
    // true: fields that the line leaves no column are kept (they fill
    // nothing but count as filled when their text is not empty).
    bool felder_ohne_spalten;
};
constexpr layout_regeln REGELN_STUECKLISTE{false, false};
constexpr layout_regeln REGELN_FORMULAR{true, true};

struct zeilen_layout {
    int zeilen_anzahl;
    // The lines one behind the other as the template's store holds them
    // (basis/zeilen.h), with the fields blank where they do not overlap, and
    // KOPIER_BLOCK zero bytes behind the last, so that vorlagezeile_kopieren
    // may read whole blocks of every line. Line j begins at text +
    // versatz[j]; versatz is the template store's array of starts.
    char *text;
    const std::uint32_t *versatz;
    bool *ueberlappend;     // the line has fields that overlap
    int *beginn;            // fields of line j: felder[beginn[j]] .. felder[beginn[j + 1] - 1]
    layout_feld *felder;    // by line, in the order of the placeholders within a line
    layout_quelle *quellen; // the definitions of every field
    int trenner_bedarf;     // highest attribute field shown: separators to look for
    // Character mode: a field's first or last column holds more than its own
    // bytes (a digit that carries a combining mark; marks at the start of
    // the line in front of a field in column 0; a character prepended to
    // its first byte). Such lines are marked
    // ueberlappend, and parts of ASCII lines take the character mode's way
    // too.
    bool graphem_am_feldrand;
    // For the notes: the template line in front of the line template's
    // first line, the run's placeholders, and where the notes go (NULL:
    // nowhere).
    std::int64_t zeilenvorlage_beginn;
    const platzhalter_feld *platzhalter;
    hinweis_sammler *hinweise;
    bool utf8; // the character mode: a cut value is quoted as far as its columns fit
};

// Line j of the layout and its length.
inline const char *layout_text(const zeilen_layout *layout, int j) {
    return layout->text + layout->versatz[j];
}
inline int layout_laenge(const zeilen_layout *layout, int j) {
    return static_cast<int>(layout->versatz[j + 1] - layout->versatz[j] - 1);
}

// Builds the layout of lauf from its template with the rules of its
// command. False when memory ran out (the layout is then released).
bool layout_erstellen(vorlage_lauf *lauf, layout_regeln regeln);
// Releases the arrays of the layout; it is zero then.
void layout_freigeben(zeilen_layout *layout);

// Notes that the field feld of the layout could not show text whole for
// the part in sicht (its value is longer than the field).
[[gnu::cold]] void wert_gekuerzt(const zeilen_layout *layout, const layout_feld *feld,
                                 const char *text, int laenge, const teil_sicht *sicht);

// wert_gekuerzt where the filler found a cut: past the notes kept, a cut
// value is only counted, inline.
inline void kuerzung_melden(const zeilen_layout *layout, const layout_feld *feld, const char *text,
                            int laenge, const teil_sicht *sicht) {
    hinweis_sammler *hinweise = layout->hinweise;
    if (hinweise != nullptr && hinweise->je_art[HINWEIS_GEKUERZT] >= HINWEISE_JE_ART)
        ++hinweise->je_art[HINWEIS_GEKUERZT];
    else
        wert_gekuerzt(layout, feld, text, laenge, sicht);
}

// Line k of the part (name, quantity or position number) with its length
// in laenge; a line longer than a field of breite columns is cut to it for
// the rest of the part (in the character mode UTF8 at the end of the
// graphemes that fit).
template <bool UTF8 = false>
inline const char *teilzeile_text(teil_sicht *sicht, int k, int breite, int *laenge) {
    int n = sicht->laenge[k];
    if (n > breite && breite > 0) {
        if constexpr (UTF8) {
            long spalten = 0;
            sicht->laenge[k] =
                static_cast<int>(spalten_kuerzen(sicht->zeile[k], n, breite, &spalten));
        } else {
            sicht->laenge[k] = breite;
        }
    }
    *laenge = n;
    return sicht->zeile[k];
}

// The text that quelle shows for the part in sicht in a field of breite
// columns, with its length in laenge (0: nothing). A position number "-1"
// is emptied once a definition asks for it.
template <bool UTF8 = false>
inline const char *quelle_text(const layout_quelle &quelle, int breite, teil_sicht *sicht,
                               int *laenge) {
    switch (quelle.art) {
        case QUELLE_ATTRIBUT:
            return sicht_feld(sicht, quelle.feld_nr, laenge);
        case QUELLE_POSNR:
            posnr_leeren(sicht);
            return teilzeile_text<UTF8>(sicht, TEIL_POSNR, breite, laenge);
        case QUELLE_NAME:
            return teilzeile_text<UTF8>(sicht, TEIL_NAME, breite, laenge);
        case QUELLE_ANZAHL:
            return teilzeile_text<UTF8>(sicht, TEIL_ANZAHL, breite, laenge);
        default:
            *laenge = 0;
            return nullptr;
    }
}

// The text that decides feld for the part in sicht, with its length in
// laenge (0: the field stays blank) and its alignment.
template <bool UTF8 = false>
inline const char *feld_text(const zeilen_layout *layout, const layout_feld &feld,
                             teil_sicht *sicht, int *laenge, int *ausrichtung) {
    if (feld.posnr_leeren) posnr_leeren(sicht);
    if (feld.einzeln) {
        *ausrichtung = feld.quelle.ausrichtung;
        return quelle_text<UTF8>(feld.quelle, feld.breite, sicht, laenge);
    }
    for (int i = feld.von; i < feld.bis; ++i) {
        const layout_quelle &quelle = layout->quellen[i];
        const char *text = quelle_text<UTF8>(quelle, feld.breite, sicht, laenge);
        if (*laenge > 0) {
            *ausrichtung = quelle.ausrichtung;
            return text;
        }
    }
    *laenge = 0;
    *ausrichtung = 0;
    return nullptr;
}

// Fills line j of the layout, laenge bytes long, for the part in sicht into
// zeile (room for TEXT_GROESSE + 1 bytes) and ends it with a line feed. True
// when one of its fields had a text. zeile overlaps neither the layout nor
// the part, which lets the compiler keep their values in registers across
// the writes.
[[gnu::always_inline]] inline bool zeile_fuellen(const zeilen_layout *layout, int j, int laenge,
                                                 teil_sicht *sicht, char *__restrict zeile) {
    assert(j >= 0 && j < layout->zeilen_anzahl && laenge == layout_laenge(layout, j));
    const bool blank = !layout->ueberlappend[j];
    const layout_feld *feld = layout->felder + layout->beginn[j];
    const layout_feld *const ende = layout->felder + layout->beginn[j + 1];
    vorlagezeile_kopieren(zeile, layout_text(layout, j), laenge);
    bool gefuellt = false;
    for (; feld < ende; ++feld) {
        int text_laenge;
        int ausrichtung;
        const char *text = feld_text(layout, *feld, sicht, &text_laenge, &ausrichtung);
        gefuellt |= text_laenge > 0;
        if (feld->breite > 0 && feld_belegen(zeile + feld->erste, text, text_laenge, feld->breite,
                                             ausrichtung, blank)) [[unlikely]]
            kuerzung_melden(layout, feld, text, text_laenge, sicht);
    }
    zeile[laenge] = '\n';
    return gefuellt;
}

// Writes line j of the layout for the part in sicht to ausgabe, filled
// straight into the stream's buffer where it has room, otherwise through a
// line buffer. With leere_weglassen a line that has fields, none of which
// had a text, is left out. Returns the lines written (1 or 0).
[[gnu::always_inline]] inline int zeile_schreiben(const zeilen_layout *layout, int j,
                                                  teil_sicht *sicht, std::FILE *ausgabe,
                                                  bool leere_weglassen) {
    char puffer[TEXT_GROESSE + 1];
    char *platz = schreibpuffer(ausgabe, TEXT_GROESSE);
    char *zeile = platz != nullptr ? platz : puffer;
    const int laenge = layout_laenge(layout, j);
    bool gefuellt = zeile_fuellen(layout, j, laenge, sicht, zeile);
    if (leere_weglassen && !gefuellt && layout->beginn[j + 1] > layout->beginn[j]) return 0;
    const int n = laenge + 1;
    if (platz != nullptr)
        schreibpuffer_belegen(ausgabe, n);
    else
        fwrite_unlocked(zeile, 1, static_cast<std::size_t>(n), ausgabe);
    return 1;
}

// The character mode's filler (vorlage/layout_utf8.cpp): the fields'
// columns are display columns (vorlage/spalten.h), and a filled line can
// hold more bytes than its template line.

// Sets the field feld of line j, whose text holds characters of several
// bytes, into zeile, mehr bytes behind its place in the template line, and
// moves the rest of the template line behind it: the new count of bytes
// beyond the template line's, or -1 when the line would not fit
// TEXT_GROESSE bytes. *gekuerzt: the text was cut to the field.
long feld_utf8_einsetzen(char *zeile, const zeilen_layout *layout, int j, const layout_feld &feld,
                         const char *text, int laenge, int ausrichtung, long mehr, bool *gekuerzt);

// zeile_schreiben's general path in the character mode: line j put
// together column by column, for lines whose fields overlap or that do not
// fit a line buffer. Returns the lines written (1 or 0).
int zeile_utf8_zusammensetzen(const zeilen_layout *layout, int j, teil_sicht *sicht,
                              std::FILE *ausgabe, bool leere_weglassen);

// Fills line j, whose fields do not overlap, into zeile (room for
// TEXT_GROESSE + 1 bytes) with its line feed, as zeile_fuellen does: a
// field whose bytes are all ASCII goes into its blank columns, a field with
// characters of several bytes moves the rest of the line. The bytes of the
// line, or -1 when they would not fit (zeile is then spoilt).
[[gnu::always_inline]] inline int zeile_utf8_fuellen(const zeilen_layout *layout, int j,
                                                     teil_sicht *sicht, char *__restrict zeile,
                                                     bool *gefuellt_aus) {
    const int laenge = layout_laenge(layout, j);
    const layout_feld *feld = layout->felder + layout->beginn[j];
    const layout_feld *const ende = layout->felder + layout->beginn[j + 1];
    vorlagezeile_kopieren(zeile, layout_text(layout, j), laenge);
    long mehr = 0;
    bool gefuellt = false;
    for (; feld < ende; ++feld) {
        int text_laenge;
        int ausrichtung;
        const char *text = feld_text<true>(layout, *feld, sicht, &text_laenge, &ausrichtung);
        gefuellt |= text_laenge > 0;
        if (feld->breite <= 0) continue;
        long pruefen = text_laenge <= feld->breite ? text_laenge : feld->breite + 1L;
        if (nur_ascii(text, pruefen)) {
            if (feld_belegen(zeile + feld->erste + mehr, text, text_laenge, feld->breite,
                             ausrichtung, true)) [[unlikely]]
                kuerzung_melden(layout, feld, text, text_laenge, sicht);
            continue;
        }
        bool gekuerzt = false;
        mehr = feld_utf8_einsetzen(zeile, layout, j, *feld, text, text_laenge, ausrichtung, mehr,
                                   &gekuerzt);
        if (mehr < 0) return -1;
        if (gekuerzt) [[unlikely]]
            kuerzung_melden(layout, feld, text, text_laenge, sicht);
    }
    zeile[laenge + mehr] = '\n';
    *gefuellt_aus = gefuellt;
    return static_cast<int>(laenge + mehr + 1);
}

// True when the four lines of the part in sicht are all ASCII: in the
// character mode its lines are then filled by zeile_schreiben, as in the
// byte mode, since every field of the layout stands on ASCII columns. The
// readers tell it (teil_sicht::hoch); teil_ascii_pruefen looks at the
// bytes, which the tests compare with.
inline bool teil_ascii_pruefen(const teil_sicht *sicht) {
    // Lines that follow each other with one line feed between are checked
    // as one text.
    const char *const *z = sicht->zeile;
    const int *l = sicht->laenge;
    if (z[1] == z[0] + l[0] + 1 && z[2] == z[1] + l[1] + 1 && z[3] == z[2] + l[2] + 1)
        return nur_ascii(z[0], z[3] + l[3] - z[0]);
    for (int k = 0; k < 4; ++k)
        if (!nur_ascii(sicht->zeile[k], sicht->laenge[k])) return false;
    return true;
}
inline bool teil_ascii(const teil_sicht *sicht) {
    assert(sicht->hoch == !teil_ascii_pruefen(sicht));
    return !sicht->hoch;
}

// zeile_schreiben in the character mode.
[[gnu::always_inline]] inline int zeile_utf8_schreiben(const zeilen_layout *layout, int j,
                                                       teil_sicht *sicht, std::FILE *ausgabe,
                                                       bool leere_weglassen) {
    if (!layout->ueberlappend[j]) {
        const int gesichert[3] = {sicht->laenge[0], sicht->laenge[1], sicht->laenge[2]};
        // The cuts noted in a pass that gives up are noted again by the
        // general path: the notes are taken back.
        hinweis_sammler *hinweise = layout->hinweise;
        const std::int64_t schnitte = hinweise ? hinweise->je_art[HINWEIS_GEKUERZT] : 0;
        const int behalten = hinweise ? hinweise->anzahl : 0;
        char puffer[TEXT_GROESSE + 1];
        char *platz = schreibpuffer(ausgabe, TEXT_GROESSE);
        char *zeile = platz != nullptr ? platz : puffer;
        bool gefuellt = false;
        int n = zeile_utf8_fuellen(layout, j, sicht, zeile, &gefuellt);
        if (n >= 0) {
            if (leere_weglassen && !gefuellt && layout->beginn[j + 1] > layout->beginn[j]) return 0;
            if (platz != nullptr)
                schreibpuffer_belegen(ausgabe, n);
            else
                fwrite_unlocked(zeile, 1, static_cast<std::size_t>(n), ausgabe);
            return 1;
        }
        // Too long for the buffer: the texts are chosen again from the
        // part as it was before the line.
        for (int k = 0; k < 3; ++k)
            sicht->laenge[k] = gesichert[k];
        if (hinweise != nullptr) {
            hinweise->je_art[HINWEIS_GEKUERZT] = schnitte;
            hinweise->anzahl = behalten;
        }
    }
    return zeile_utf8_zusammensetzen(layout, j, sicht, ausgabe, leere_weglassen);
}

#endif
