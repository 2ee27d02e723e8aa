// SPDX-License-Identifier: MIT
// fueller.h - the line filler that both commands run for every line of
// every part (internal): it copies a line of the layout (vorlage/layout.h)
// into the output stream's buffer and sets each field's text in it, in the
// byte mode and in the character mode. Only the code that writes parts'
// lines includes it.
#ifndef STL_VORLAGE_FUELLER_H
#define STL_VORLAGE_FUELLER_H

#include <cassert>
#include <cstdint>
#include <cstdio>

#include "basis/grenzen.h"
#include "basis/strompuffer.h"
#include "vorlage/feld.h"
#include "vorlage/layout.h"
#include "vorlage/spalten.h"
#include "lauf/hinweise.h"
#include "lauf/teil.h"

// Notes that the field feld of the layout could not show text whole for
// the part in sicht (its value is longer than the field).
[[gnu::cold]] void wert_gekuerzt(const zeilen_layout *layout, const layout_feld *feld,
                                 const char *text, int laenge, const teil_sicht *sicht);

// What the value of the field that fortgesetzte[nr] of the layout copies
// leaves over for the part in sicht, the continuation's text, with its
// length in laenge (0: nothing): the value's rest behind its cut for that
// field (wort_schnitt), as the value stands now.
template <bool UTF8>
const char *fortsetzung_text(const zeilen_layout *layout, int nr, teil_sicht *sicht, int *laenge);

// A value too long for the field feld of the layout, which a later field
// continues, set into the field's columns at ziel once more, as far as its
// word boundary (vorlage/feld.h): true then (nothing is cut, and the part's
// line stays whole for the part's later fields); false for a field without
// continuation. utf8: the boundary is looked for as the character mode
// sees the text.
[[gnu::cold]] bool feld_umbrechen(const zeilen_layout *layout, const layout_feld *feld, char *ziel,
                                  const char *text, int laenge, ausrichtung_art ausrichtung,
                                  teil_sicht *sicht, bool utf8);

// The bytes of text (laenge bytes, not all ASCII) that the field feld
// shows in the character mode when a later field continues it and text
// does not fit: the start up to its word boundary, with the part's line
// kept whole for the part's later fields; laenge otherwise.
[[gnu::cold]] int utf8_umbrechen(const zeilen_layout *layout, const layout_feld &feld,
                                 const char *text, int laenge, teil_sicht *sicht);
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

// The text of definition quellen[i] of the layout for the part in sicht
// (text, *laenge bytes, not empty) written by the definition's number
// format, in one of sicht's places, where it reads wholly as a number; else
// text as it is, with a note.
[[gnu::cold]] const char *zahl_setzen(const zeilen_layout *layout, int i, const layout_feld &feld,
                                      const char *text, int *laenge, teil_sicht *sicht);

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
// is emptied once a definition asks for it. A continuation shows nothing
// here (feld_text gives its text).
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
// laenge (0: the field stays blank) and its alignment. FORTSETZUNG: the
// layout has continuations (zeilen_layout::fortgesetzt), whose texts only
// this instantiation gives; the line writers take it for the parts of such
// a template, so that the others do not pay for them. ZAHLEN false leaves
// out the look at the definitions' number formats, for a layout that has
// none.
template <bool UTF8 = false, bool FORTSETZUNG = false, bool ZAHLEN = true>
inline const char *feld_text(const zeilen_layout *layout, const layout_feld &feld,
                             teil_sicht *sicht, int *laenge, ausrichtung_art *ausrichtung) {
    if (feld.posnr_leeren) posnr_leeren(sicht);
    if (feld.einzeln) {
        *ausrichtung = feld.quelle.ausrichtung;
        if constexpr (FORTSETZUNG)
            if (feld.quelle.art == QUELLE_FORTSETZUNG)
                return fortsetzung_text<UTF8>(layout, feld.quelle.feld_nr, sicht, laenge);
        const char *text = quelle_text<UTF8>(feld.quelle, feld.breite, sicht, laenge);
        if (ZAHLEN && layout->zahlformate != nullptr && *laenge > 0) [[unlikely]]
            return zahl_setzen(layout, feld.von, feld, text, laenge, sicht);
        return text;
    }
    for (int i = feld.von; i < feld.bis; ++i) {
        const layout_quelle &quelle = layout->quellen[i];
        const char *text = quelle_text<UTF8>(quelle, feld.breite, sicht, laenge);
        if (*laenge > 0) {
            *ausrichtung = quelle.ausrichtung;
            if (ZAHLEN && layout->zahlformate != nullptr) [[unlikely]]
                return zahl_setzen(layout, i, feld, text, laenge, sicht);
            return text;
        }
    }
    *laenge = 0;
    *ausrichtung = AUSRICHTUNG_MITTE;
    return nullptr;
}

// Fills line j of the layout, laenge bytes long, for the part in sicht into
// zeile (room for TEXT_GROESSE + 1 bytes) and ends it with a line feed. True
// when one of its fields had a text. zeile overlaps neither the layout nor
// the part, which lets the compiler keep their values in registers across
// the writes. FORTSETZUNG and ZAHLEN as for feld_text.
template <bool FORTSETZUNG = false, bool ZAHLEN = true>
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
        ausrichtung_art ausrichtung;
        const char *text =
            feld_text<false, FORTSETZUNG, ZAHLEN>(layout, *feld, sicht, &text_laenge, &ausrichtung);
        gefuellt |= text_laenge > 0;
        if (feld->breite > 0 && feld_belegen(zeile + feld->erste, text, text_laenge, feld->breite,
                                             ausrichtung, blank)) [[unlikely]] {
            if constexpr (FORTSETZUNG)
                if (feld_umbrechen(layout, feld, zeile + feld->erste, text, text_laenge,
                                   ausrichtung, sicht, false))
                    continue;
            kuerzung_melden(layout, feld, text, text_laenge, sicht);
        }
    }
    zeile[laenge] = '\n';
    return gefuellt;
}

// True when line j, whose fields had a text when gefuellt, is left out: with
// leere_weglassen, a line that has fields, none of which had a text.
inline bool zeile_weglassen(const zeilen_layout *layout, int j, bool gefuellt,
                            bool leere_weglassen) {
    return leere_weglassen && !gefuellt && layout->beginn[j + 1] > layout->beginn[j];
}

// Hands the finished line j, n bytes with its line feed in zeile, to
// ausgabe: zeile is platz, the room in the stream's buffer that
// schreibpuffer gave, or a line buffer when platz is NULL. A line left out
// (zeile_weglassen) is dropped. Returns the lines written (1 or 0). The end
// of both line writers.
[[gnu::always_inline]] inline int zeile_abgeben(const zeilen_layout *layout, int j,
                                                std::FILE *ausgabe, const char *platz,
                                                const char *zeile, int n, bool gefuellt,
                                                bool leere_weglassen) {
    if (zeile_weglassen(layout, j, gefuellt, leere_weglassen)) return 0;
    if (platz != nullptr)
        schreibpuffer_belegen(ausgabe, n);
    else
        fwrite_unlocked(zeile, 1, static_cast<std::size_t>(n), ausgabe);
    return 1;
}

// Writes line j of the layout for the part in sicht to ausgabe, filled
// straight into the stream's buffer where it has room, otherwise through a
// line buffer. With leere_weglassen a line that has fields, none of which
// had a text, is left out. Returns the lines written (1 or 0). FORTSETZUNG
// and ZAHLEN as for feld_text.
template <bool FORTSETZUNG = false, bool ZAHLEN = true>
[[gnu::always_inline]] inline int zeile_schreiben(const zeilen_layout *layout, int j,
                                                  teil_sicht *sicht, std::FILE *ausgabe,
                                                  bool leere_weglassen) {
    char puffer[TEXT_GROESSE + 1];
    char *platz = schreibpuffer(ausgabe, TEXT_GROESSE);
    char *zeile = platz != nullptr ? platz : puffer;
    const int laenge = layout_laenge(layout, j);
    bool gefuellt = zeile_fuellen<FORTSETZUNG, ZAHLEN>(layout, j, laenge, sicht, zeile);
    return zeile_abgeben(layout, j, ausgabe, platz, zeile, laenge + 1, gefuellt, leere_weglassen);
}

// The plain filler: the byte mode's (and the character mode's for a part
// of ASCII lines) filler for a layout that has neither lines whose fields
// overlap, nor number formats, nor continuations (zeilen_layout::weg,
// chosen once per run). It gives the bytes and notes of zeile_fuellen with
// less work per field: the position number is emptied once per part, a
// field's text is copied once into its blank columns, a cut goes out of
// line, and a part whose lines all fit the stream's buffer is filled into
// it in one go, as a copy of the part's image with the fields' texts set
// into it.

// Field n of the attribute line of sicht, as sicht_feld (lauf/teil.h)
// gives it, with one comparison for the question whether the line holds it:
// field n (from 2) stands behind separator n - 2, which the line holds when
// n - 2, taken unsigned, is below the count of separators (a number below 2
// wraps around to a large one).
inline const char *attribut_lesen(const teil_sicht *sicht, int n, int *laenge) {
    const unsigned trenner = static_cast<unsigned>(n) - 2u;
    const unsigned anzahl = static_cast<unsigned>(sicht->trenner_anzahl);
    const char *zeile = sicht->zeile[TEIL_ATTRIBUTE];
    if (trenner >= anzahl) {
        *laenge = 0;
        return zeile;
    }
    const int von = sicht->trenner_stellen[trenner] + 1;
    const int bis =
        trenner + 1 < anzahl ? sicht->trenner_stellen[trenner + 1] : sicht->laenge[TEIL_ATTRIBUTE];
    *laenge = bis - von;
    return zeile + von;
}

// The text of definition quelle for the part in sicht, with its length in
// laenge (0: nothing), as quelle_text gives it, but without the cut to a
// field (the plain filler makes it where a text is too long) and without
// emptying the position number (done for the part already). The sources
// are looked at in the order of their frequency: an attribute takes one
// comparison. QUELLE_KEINE (a field without definitions) shows nothing.
inline const char *definition_lesen(const layout_quelle &quelle, const teil_sicht *sicht,
                                    int *laenge) {
    static_assert(QUELLE_NAME - 1 == TEIL_NAME && QUELLE_ANZAHL - 1 == TEIL_ANZAHL &&
                  QUELLE_POSNR - 1 == TEIL_POSNR && QUELLE_KEINE > QUELLE_POSNR);
    if (quelle.art == QUELLE_ATTRIBUT) [[likely]]
        return attribut_lesen(sicht, quelle.feld_nr, laenge);
    if (quelle.art <= QUELLE_POSNR) {
        const int k = quelle.art - 1;
        *laenge = sicht->laenge[k];
        return sicht->zeile[k];
    }
    *laenge = 0;
    return nullptr;
}

// The text that decides feld for the part in sicht, with its length in
// laenge (0: nothing) and its alignment, as feld_text chooses it in a plain
// filler's layout (without the cut and the position number, as
// definition_lesen): its first definition (in feld.quelle) and, where that
// is empty and MEHRFACH (the layout has fields of several definitions,
// FUELLWEG_MEHRFACH), the first of its later ones whose text is not
// empty; nothing and centred when every one is empty. (The form's layout
// keeps only a field's last definition.)
template <bool MEHRFACH>
[[gnu::always_inline]] inline const char *
quelle_lesen(const zeilen_layout *layout, const layout_feld &feld, const teil_sicht *sicht,
             int *laenge, ausrichtung_art *ausrichtung) {
    *ausrichtung = feld.quelle.ausrichtung;
    const char *text = definition_lesen(feld.quelle, sicht, laenge);
    if constexpr (MEHRFACH) {
        if (*laenge > 0 || feld.einzeln) [[likely]]
            return text;
        for (int i = feld.von + 1; i < feld.bis; ++i) {
            const layout_quelle &quelle = layout->quellen[i];
            text = definition_lesen(quelle, sicht, laenge);
            if (*laenge > 0) {
                *ausrichtung = quelle.ausrichtung;
                return text;
            }
        }
        *ausrichtung = AUSRICHTUNG_MITTE;
        *laenge = 0;
        return nullptr;
    } else {
        (void)layout;
        return text;
    }
}

// A text of laenge bytes longer than the field feld (breite columns, 0
// for a field without columns): the bytes the field shows. For a field
// with columns that is its width; the part's line the text is (name,
// quantity or position number) is cut to it for the part's later fields,
// as teilzeile_text cuts it (a position number cut to "-1" is emptied
// then), and the cut is noted. Out of line: the plain
// filler's only way to a note.
[[gnu::cold]] int schnitt_setzen(const zeilen_layout *layout, const layout_feld *feld,
                                 const char *text, int laenge, teil_sicht *sicht);

// Fills line z of a plain filler's layout for the part in sicht into zeile
// (room for TEXT_GROESSE bytes) and ends it with a line feed: the line's
// text, whose fields are blank, and each field's text at its place. Returns
// the end of the line behind its line feed; *gefuellt: one of its fields
// had a text. zeile overlaps neither the layout nor the part.
template <bool MEHRFACH>
[[gnu::always_inline]] inline char *zeile_schlicht_fuellen(const zeilen_layout *layout,
                                                           const layout_zeile &z, teil_sicht *sicht,
                                                           char *__restrict zeile, bool *gefuellt) {
    vorlagezeile_kopieren(zeile, z.text, z.laenge);
    bool belegt = false;
    for (const layout_feld *feld = z.erstes; feld < z.ende; ++feld) {
        int n;
        ausrichtung_art ausrichtung;
        const char *text = quelle_lesen<MEHRFACH>(layout, *feld, sicht, &n, &ausrichtung);
        belegt |= n > 0;
        if (n > feld->breite) [[unlikely]]
            n = schnitt_setzen(layout, feld, text, n, sicht);
        text_einsetzen(zeile, feld->erste, text, n, feld->breite, ausrichtung);
    }
    zeile[z.laenge] = '\n';
    *gefuellt = belegt;
    return zeile + z.laenge + 1;
}

// teil_schlicht_schreiben for a part whose image does not fit the room left
// in the stream's buffer (or a stream whose buffer cannot be seen): line by
// line, each straight into the buffer where it has room for a line,
// otherwise through a line buffer (as zeile_schreiben writes it). The
// position number is emptied already.
[[gnu::noinline]] int teil_schlicht_zeilenweise(const zeilen_layout *layout, teil_sicht *sicht,
                                                std::FILE *ausgabe, bool leere_weglassen);

// Copies the part's image of a plain filler's layout (every line with its
// line feed, its fields blank) to platz, which has room for the layout's
// teil_bedarf bytes: the image is followed by 2 * KOPIER_BLOCK zero bytes,
// so that whole double blocks are copied.
inline void bild_kopieren(const zeilen_layout *__restrict layout, char *__restrict platz) {
    const char *bild = layout->bild;
    const char *const bild_ende = bild + layout->bild_laenge;
    for (char *ziel = platz; bild < bild_ende; bild += 2 * KOPIER_BLOCK, ziel += 2 * KOPIER_BLOCK)
        std::memcpy(ziel, bild, 2 * KOPIER_BLOCK);
}

// Fills all lines of the part in sicht into platz (room for the layout's
// teil_bedarf bytes) for a plain filler's layout: the part's image is
// copied (bild_kopieren), and each field's text is set at its place in it,
// the fields of all lines in one pass. The bytes written are the layout's
// bild_laenge.
template <bool MEHRFACH>
[[gnu::always_inline]] inline void teil_bild_fuellen(const zeilen_layout *__restrict layout,
                                                     teil_sicht *sicht, char *__restrict platz) {
    bild_kopieren(layout, platz);
    const layout_feld *const ende = layout->felder + layout->felder_anzahl;
    for (const layout_feld *feld = layout->felder; feld < ende; ++feld) {
        int n;
        ausrichtung_art ausrichtung;
        const char *text = quelle_lesen<MEHRFACH>(layout, *feld, sicht, &n, &ausrichtung);
        if (n > feld->breite) [[unlikely]]
            n = schnitt_setzen(layout, feld, text, n, sicht);
        text_einsetzen(platz, feld->stelle, text, n, feld->breite, ausrichtung);
    }
}

// teil_bild_fuellen where a line that has fields, none of which had a text,
// is left out (zeile_weglassen): the image's lines behind it move down over
// it before they are filled. Returns the lines written, and their bytes in
// *bytes.
template <bool MEHRFACH>
[[gnu::always_inline]] inline int
teil_bild_weglassend_fuellen(const zeilen_layout *__restrict layout, teil_sicht *sicht,
                             char *__restrict platz, long *bytes) {
    bild_kopieren(layout, platz);
    char *basis = platz; // where the image's first byte would stand: behind a line left out
    int geschrieben = 0;
    const layout_zeile *const letzte = layout->zeilen + layout->zeilen_anzahl;
    for (const layout_zeile *z = layout->zeilen; z < letzte; ++z) {
        bool gefuellt = false;
        for (const layout_feld *feld = z->erstes; feld < z->ende; ++feld) {
            int n;
            ausrichtung_art ausrichtung;
            const char *text = quelle_lesen<MEHRFACH>(layout, *feld, sicht, &n, &ausrichtung);
            gefuellt |= n > 0;
            if (n > feld->breite) [[unlikely]]
                n = schnitt_setzen(layout, feld, text, n, sicht);
            text_einsetzen(basis, feld->stelle, text, n, feld->breite, ausrichtung);
        }
        if (!gefuellt && z->mit_feldern) [[unlikely]] {
            const long laenge = z->laenge + 1L;
            const long rest = layout->bild_laenge - z->stelle - laenge; // none behind the last
            char *anfang = basis + z->stelle;
            if (rest > 0) std::memmove(anfang, anfang + laenge, static_cast<std::size_t>(rest));
            basis -= laenge;
            continue;
        }
        ++geschrieben;
    }
    *bytes = layout->bild_laenge - (platz - basis);
    return geschrieben;
}

// Writes the lines of the part in sicht through the plain filler (a layout
// with zeilen_layout::weg) to ausgabe; with leere_weglassen a line
// that has fields, none of which had a text, is left out. Returns the lines
// written. Where the stream's buffer has room for all of the part's lines
// they are filled into it as the part's image and counted as written once
// (teil_bild_fuellen, teil_bild_weglassend_fuellen). MEHRFACH: the
// layout's FUELLWEG_MEHRFACH.
template <bool MEHRFACH>
[[gnu::always_inline]] inline int teil_schlicht_schreiben(const zeilen_layout *__restrict layout,
                                                          teil_sicht *sicht, std::FILE *ausgabe,
                                                          bool leere_weglassen) {
    assert(layout->weg == (MEHRFACH ? FUELLWEG_MEHRFACH : FUELLWEG_SCHLICHT));
    if (layout->posnr_gebraucht) posnr_leeren(sicht);
    char *const platz = schreibpuffer(ausgabe, layout->teil_bedarf);
    if (platz == nullptr) [[unlikely]]
        return teil_schlicht_zeilenweise(layout, sicht, ausgabe, leere_weglassen);
    if (!leere_weglassen) {
        teil_bild_fuellen<MEHRFACH>(layout, sicht, platz);
        schreibpuffer_belegen(ausgabe, static_cast<int>(layout->bild_laenge));
        return layout->zeilen_anzahl;
    }
    long bytes = 0;
    const int geschrieben = teil_bild_weglassend_fuellen<MEHRFACH>(layout, sicht, platz, &bytes);
    schreibpuffer_belegen(ausgabe, static_cast<int>(bytes));
    return geschrieben;
}

// Writes the lines of the part in sicht in the byte mode, each line of the
// layout in turn, for a layout without continuations; returns the lines
// written. ZAHLEN as for feld_text.
template <bool ZAHLEN = true>
[[gnu::always_inline]] inline int teil_zeilen_schreiben(const zeilen_layout *__restrict layout,
                                                        teil_sicht *sicht, std::FILE *ausgabe,
                                                        bool leere_weglassen) {
    int geschrieben = 0;
    for (int j = 0; j < layout->zeilen_anzahl; ++j)
        geschrieben += zeile_schreiben<false, ZAHLEN>(layout, j, sicht, ausgabe, leere_weglassen);
    return geschrieben;
}

// The character mode's filler (vorlage/fueller.cpp): the fields'
// columns are display columns (vorlage/spalten.h), and a filled line can
// hold more bytes than its template line.

// Sets the field feld of line j, whose text holds characters of several
// bytes, into zeile, mehr bytes behind its place in the template line, and
// moves the rest of the template line behind it: the new count of bytes
// beyond the template line's, or -1 when the line would not fit
// TEXT_GROESSE bytes. *gekuerzt: the text was cut to the field.
long feld_utf8_einsetzen(char *zeile, const zeilen_layout *layout, int j, const layout_feld &feld,
                         const char *text, int laenge, ausrichtung_art ausrichtung, long mehr,
                         bool *gekuerzt);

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
template <bool FORTSETZUNG = false>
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
        ausrichtung_art ausrichtung;
        const char *text =
            feld_text<true, FORTSETZUNG>(layout, *feld, sicht, &text_laenge, &ausrichtung);
        gefuellt |= text_laenge > 0;
        if (feld->breite <= 0) continue;
        long pruefen = text_laenge <= feld->breite ? text_laenge : feld->breite + 1L;
        if (nur_ascii(text, pruefen)) {
            if (feld_belegen(zeile + feld->erste + mehr, text, text_laenge, feld->breite,
                             ausrichtung, true)) [[unlikely]] {
                if constexpr (FORTSETZUNG)
                    if (feld_umbrechen(layout, feld, zeile + feld->erste + mehr, text, text_laenge,
                                       ausrichtung, sicht, true))
                        continue;
                kuerzung_melden(layout, feld, text, text_laenge, sicht);
            }
            continue;
        }
        if constexpr (FORTSETZUNG)
            text_laenge = utf8_umbrechen(layout, *feld, text, text_laenge, sicht);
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
    for (int k = 0; k < TEIL_ZEILEN; ++k)
        if (!nur_ascii(sicht->zeile[k], sicht->laenge[k])) return false;
    return true;
}
inline bool teil_ascii(const teil_sicht *sicht) {
    assert(sicht->hoch == !teil_ascii_pruefen(sicht));
    return !sicht->hoch;
}

// zeile_schreiben in the character mode.
template <bool FORTSETZUNG = false>
[[gnu::always_inline]] inline int zeile_utf8_schreiben(const zeilen_layout *layout, int j,
                                                       teil_sicht *sicht, std::FILE *ausgabe,
                                                       bool leere_weglassen) {
    if (!layout->ueberlappend[j]) {
        // The lines that a field may shorten: name, quantity, position number.
        const int gesichert[TEIL_ATTRIBUTE] = {sicht->laenge[TEIL_NAME], sicht->laenge[TEIL_ANZAHL],
                                               sicht->laenge[TEIL_POSNR]};
        // The cuts noted in a pass that gives up are noted again by the
        // general path: the notes are taken back.
        hinweis_sammler *hinweise = layout->hinweise;
        const std::int64_t schnitte = hinweise ? hinweise->je_art[HINWEIS_GEKUERZT] : 0;
        const int behalten = hinweise ? hinweise->anzahl : 0;
        char puffer[TEXT_GROESSE + 1];
        char *platz = schreibpuffer(ausgabe, TEXT_GROESSE);
        char *zeile = platz != nullptr ? platz : puffer;
        bool gefuellt = false;
        int n = zeile_utf8_fuellen<FORTSETZUNG>(layout, j, sicht, zeile, &gefuellt);
        if (n >= 0)
            return zeile_abgeben(layout, j, ausgabe, platz, zeile, n, gefuellt, leere_weglassen);
        // Too long for the buffer: the texts are chosen again from the
        // part as it was before the line.
        for (int k = 0; k < TEIL_ATTRIBUTE; ++k)
            sicht->laenge[k] = gesichert[k];
        if (hinweise != nullptr) {
            hinweise->je_art[HINWEIS_GEKUERZT] = schnitte;
            hinweise->anzahl = behalten;
        }
    }
    return zeile_utf8_zusammensetzen(layout, j, sicht, ausgabe, leere_weglassen);
}

// Writes the lines of the part in sicht in the character mode; returns the
// lines written. Out of line, so that the byte mode's loop in teil_schreiben
// stays small enough to be inlined into the commands' part loops.
[[gnu::noinline]] int teil_utf8_schreiben(const zeilen_layout *layout, teil_sicht *sicht,
                                          std::FILE *ausgabe, bool leere_weglassen);

// teil_schlicht_schreiben<true>, out of line: in the form's layout no field
// has several definitions, and the parts list's loop takes the inline one.
[[gnu::noinline]] int teil_mehrfach_schreiben(const zeilen_layout *layout, teil_sicht *sicht,
                                              std::FILE *ausgabe, bool leere_weglassen);

// teil_schreiben's loop in the byte mode for a layout that the plain filler
// cannot take (continuations, number formats, lines whose fields overlap),
// out of line.
[[gnu::noinline]] int teil_besonders_schreiben(const zeilen_layout *layout, teil_sicht *sicht,
                                               std::FILE *ausgabe, bool leere_weglassen);

// Writes the lines of the part in sicht, each line of the layout in turn, to
// ausgabe; utf8: in the character mode, where a part whose lines are all
// ASCII fills as in the byte mode. With leere_weglassen a line that has
// fields, none of which had a text, is left out. Returns the lines written.
// The part loop of both commands; the usual layout takes the plain filler.
[[gnu::always_inline]] inline int teil_schreiben(const zeilen_layout *__restrict layout,
                                                 teil_sicht *sicht, std::FILE *ausgabe, bool utf8,
                                                 bool leere_weglassen) {
    if (utf8 && (layout->graphem_am_feldrand || !teil_ascii(sicht)))
        return teil_utf8_schreiben(layout, sicht, ausgabe, leere_weglassen);
    if (layout->weg == FUELLWEG_SCHLICHT) [[likely]]
        return teil_schlicht_schreiben<false>(layout, sicht, ausgabe, leere_weglassen);
    if (layout->weg == FUELLWEG_MEHRFACH)
        return teil_mehrfach_schreiben(layout, sicht, ausgabe, leere_weglassen);
    return teil_besonders_schreiben(layout, sicht, ausgabe, leere_weglassen);
}

#endif
