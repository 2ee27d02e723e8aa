// SPDX-License-Identifier: MIT
// layout.cpp - building the line layout from the template, once per run.
#include "vorlage/layout.h"

#include <climits>
#include <cstring>

#include "basis/speicher.h"
#include "vorlage/modell.h"
#include "vorlage/spalten.h"

namespace {

// The layout's form of definition: an attribute's field, or
// LAYOUT_FELD_JENSEITS for one that no attribute line holds.
layout_quelle quelle_von(const platzhalter_definition *definition) {
    layout_quelle quelle{0, definition->art, definition->ausrichtung};
    if (definition->art == QUELLE_ATTRIBUT)
        quelle.feld_nr = definition->attribut_nr < LAYOUT_FELD_JENSEITS - 1
                             ? definition->attribut_nr + 1
                             : LAYOUT_FELD_JENSEITS;
    return quelle;
}

// The layout's copy of the template's lines: their text with a line feed
// in the place of each line's zero and 2 * KOPIER_BLOCK zero bytes behind
// it, or NULL when memory ran out.
char *zeilen_kopieren(const zeilen_speicher *zeilen) {
    auto *kopie = static_cast<char *>(speicher_holen(zeilen->belegt + 2 * KOPIER_BLOCK));
    if (kopie == nullptr) return nullptr;
    if (zeilen->belegt > 0) std::memcpy(kopie, zeilen->text, zeilen->belegt);
    for (int j = 0; j < zeilen->anzahl; ++j)
        kopie[zeilen->beginn[j + 1] - 1] = '\n';
    std::memset(kopie + zeilen->belegt, 0, 2 * KOPIER_BLOCK);
    return kopie;
}

// Makes the fields of a template line blank in its text where no two of
// them overlap, so that a field needs only its text: true when two of the
// n fields overlap (the text is then left as it is). A field of breite 0
// has no columns.
bool felder_blank_machen(char *text, const layout_feld *felder, int n) {
    for (int a = 0; a < n; ++a)
        for (int b = a + 1; b < n; ++b)
            if (felder[a].breite > 0 && felder[b].breite > 0 &&
                felder[a].erste < felder[b].erste + felder[b].breite &&
                felder[b].erste < felder[a].erste + felder[a].breite)
                return true;
    for (int i = 0; i < n; ++i)
        if (felder[i].breite > 0)
            std::memset(text + felder[i].erste, ' ', static_cast<std::size_t>(felder[i].breite));
    return false;
}

// Adds the definitions of platz, of the run's definitions, to the layout as
// the field ziel: all in the order read, or only the last one.
void definitionen_uebernehmen(zeilen_layout *layout, const platzhalter_definition *definitionen,
                              const platzhalter_feld *platz, layout_regeln regeln,
                              layout_feld *ziel, int *q) {
    ziel->von = *q;
    ziel->posnr_leeren = false;
    std::int32_t k = platz->erste_definition;
    if (regeln.letzte_entscheidet && k >= 0) {
        for (; definitionen[k].naechste >= 0; k = definitionen[k].naechste)
            if (definitionen[k].art == QUELLE_POSNR) ziel->posnr_leeren = true;
    }
    for (; k >= 0; k = definitionen[k].naechste) {
        layout_quelle quelle = quelle_von(&definitionen[k]);
        if (quelle.art == QUELLE_ATTRIBUT && quelle.feld_nr > layout->trenner_bedarf)
            layout->trenner_bedarf =
                quelle.feld_nr < TEXT_GROESSE ? static_cast<int>(quelle.feld_nr) : TEXT_GROESSE;
        if (layout->zahlformate != nullptr) layout->zahlformate[*q] = definitionen[k].zahlformat;
        layout->quellen[(*q)++] = quelle;
    }
    ziel->bis = *q;
    ziel->einzeln = ziel->bis - ziel->von == 1;
    ziel->quelle = ziel->bis > ziel->von ? layout->quellen[ziel->von]
                                         : layout_quelle{0, QUELLE_KEINE, AUSRICHTUNG_MITTE};
}

// The start of the grapheme of text (laenge bytes) that holds byte pos,
// found by walking the graphemes from *von (the start of one, at or before
// pos; 0 when it lies behind pos), where the walk then stops.
long graphem_anfang(const char *text, long laenge, long pos, long *von) {
    if (*von > pos) *von = 0;
    int breite = 0;
    for (long ende; (ende = grapheme_ende(text, laenge, *von, &breite)) <= pos;)
        *von = ende;
    return *von;
}

// Gives the continuation ziel the copy of the field it continues, laid
// out already on an earlier line (or, where its line left it none, a field
// without columns and definitions), as the c-th of the layout.
void fortsetzung_auslegen(zeilen_layout *layout, const vorlage_lauf *lauf, layout_feld *ziel,
                          const int *feld_von, int *c) {
    std::int32_t vorne =
        lauf->definitionen[lauf->platzhalter[ziel->herkunft].erste_definition].attribut_nr;
    layout_feld kopie{};
    kopie.quelle = layout_quelle{0, QUELLE_KEINE, AUSRICHTUNG_MITTE};
    kopie.einzeln = true;
    kopie.herkunft = vorne;
    if (feld_von[vorne] >= 0) kopie = layout->felder[feld_von[vorne]];
    layout->fortgesetzte[*c] = kopie;
    // A continuation without columns shows nothing: the value it would
    // continue is cut as any other, with its note.
    layout->fortgesetzt[vorne] = ziel->breite > 0;
    ziel->quelle.feld_nr = *c;
    layout->quellen[ziel->von].feld_nr = *c;
    ++*c;
}

// Lays out the fields of line j from the placeholders of lauf that stand
// in it, placeholders von .. bis - 1; n fields and q definitions are laid
// out so far. In the character mode the fields' columns are display
// columns, and the layout holds each field's first byte in erste: a
// field's own bytes are ASCII, so that its width in columns is its width
// in bytes.
//
// With continuations (feld_von: the field of each placeholder laid out so
// far, -1 for none), a continuation takes a copy of the field it continues
// (*c of them so far).
void zeile_auslegen(zeilen_layout *layout, layout_regeln regeln, const vorlage_lauf *lauf, int j,
                    int von, int bis, int *n, int *q, int *feld_von, int *c) {
    const bool utf8 = lauf->utf8;
    int laenge = layout_laenge(layout, j);
    int spalten = utf8 ? static_cast<int>(spalten_zaehlen(layout_text(layout, j), laenge)) : laenge;
    layout->beginn[j] = *n;
    bool graphem_am_feldrand = false;
    long graphem = 0; // the start of a grapheme of the line, walked forward
    for (int i = von; i < bis; ++i) {
        const platzhalter_feld *platz = &lauf->platzhalter[i];
        int erste = platz->erste_spalte < 0 ? 0 : platz->erste_spalte;
        int letzte = platz->letzte_spalte >= spalten ? spalten - 1 : platz->letzte_spalte;
        if (erste > letzte && !regeln.felder_ohne_spalten) continue;
        layout_feld &ziel = layout->felder[(*n)++];
        ziel.erste = erste;
        ziel.breite = erste > letzte ? 0 : letzte - erste + 1;
        if (utf8) {
            long byte = static_cast<long>(platz->erstes_byte) + (erste - platz->erste_spalte);
            ziel.erste = static_cast<int>(byte < 0 ? 0 : byte > laenge ? laenge : byte);
            if (ziel.breite > laenge - ziel.erste) ziel.breite = laenge - ziel.erste;
        }
        ziel.herkunft = i;
        ziel.vorne = 0;
        if (utf8 && ziel.breite > 0 && ziel.erste > 0)
            ziel.vorne = static_cast<std::int16_t>(
                ziel.erste - (erste == 0 ? 0
                                         : graphem_anfang(layout_text(layout, j), laenge,
                                                          ziel.erste, &graphem)));
        definitionen_uebernehmen(layout, lauf->definitionen, platz, regeln, &ziel, q);
        if (feld_von != nullptr) {
            feld_von[i] = *n - 1;
            if (ziel.einzeln && ziel.quelle.art == QUELLE_FORTSETZUNG)
                fortsetzung_auslegen(layout, lauf, &ziel, feld_von, c);
        }
        if (utf8 && ziel.breite > 0) {
            // A combining mark behind the field's last digit belongs to the
            // grapheme of its last column, and bytes in front of the field
            // (vorne) to its first column: the line is put together column
            // by column, and no part takes the byte mode's way.
            int breite = 0;
            long letztes = ziel.erste + ziel.breite - 1;
            if (grapheme_ende(layout_text(layout, j), laenge, letztes, &breite) > letztes + 1 ||
                ziel.vorne > 0)
                graphem_am_feldrand = true;
        }
    }
    layout->beginn[j + 1] = *n;
    if (graphem_am_feldrand) {
        layout->graphem_am_feldrand = true;
        layout->ueberlappend[j] = true;
        return;
    }
    layout->ueberlappend[j] =
        felder_blank_machen(layout->text + layout->versatz[j], layout->felder + layout->beginn[j],
                            layout->beginn[j + 1] - layout->beginn[j]);
}

// A layout of more lines than this takes the general filler: the plain
// filler's table of lines (layout_zeile, 40 bytes a line) would cost a
// template of a megabyte of blank lines 40 MB, and a part of that many
// lines is written line by line anyway.
constexpr int SCHLICHT_ZEILEN_HOECHSTENS = 4096;

// The plain filler's view of the laid-out layout (layout_zeile and the
// choices beside it, vorlage/layout.h); false when memory ran out.
bool schlicht_auslegen(zeilen_layout *layout) {
    const int n = layout->zeilen_anzahl;
    const bool schlicht_moeglich = n <= SCHLICHT_ZEILEN_HOECHSTENS;
    if (schlicht_moeglich) {
        layout->zeilen = static_cast<layout_zeile *>(
            speicher_holen(sizeof(layout_zeile) * static_cast<std::size_t>(n + 1)));
        if (layout->zeilen == nullptr) return false;
    }
    bool ueberlappend = false;
    for (int j = 0; j < n && schlicht_moeglich; ++j) {
        layout_zeile &z = layout->zeilen[j];
        z.text = layout_text(layout, j);
        z.laenge = layout_laenge(layout, j);
        z.erstes = layout->felder + layout->beginn[j];
        z.ende = layout->felder + layout->beginn[j + 1];
        z.mit_feldern = z.ende > z.erstes;
        ueberlappend |= layout->ueberlappend[j];
    }
    // Without lines the template's store holds no array of starts.
    layout->bild = n > 0 ? layout->text + layout->versatz[0] : layout->text;
    layout->bild_laenge = n > 0 ? static_cast<long>(layout->versatz[n] - layout->versatz[0]) : 0;
    // A field's place in the image counts in an int: an image beyond that
    // (never in a buffer's room) is written line by line.
    const bool bild_zaehlbar = layout->bild_laenge <= INT_MAX;
    for (int j = 0; j < n && bild_zaehlbar; ++j) {
        const int stelle = static_cast<int>(layout->versatz[j] - layout->versatz[0]);
        if (schlicht_moeglich) layout->zeilen[j].stelle = stelle;
        for (int i = layout->beginn[j]; i < layout->beginn[j + 1]; ++i)
            layout->felder[i].stelle = stelle + layout->felder[i].erste;
    }
    layout->felder_anzahl = n > 0 ? layout->beginn[n] : 0; // no line: no field laid out
    bool mehrfach = false;
    for (int i = 0; i < layout->felder_anzahl; ++i) {
        const layout_feld &feld = layout->felder[i];
        layout->posnr_gebraucht |= feld.posnr_leeren;
        mehrfach |= feld.bis - feld.von > 1;
        for (int q = feld.von; q < feld.bis; ++q)
            layout->posnr_gebraucht |= layout->quellen[q].art == QUELLE_POSNR;
    }
    if (!schlicht_moeglich || ueberlappend || layout->zahlformate != nullptr ||
        layout->fortgesetzt != nullptr)
        layout->weg = FUELLWEG_BESONDERS;
    else
        layout->weg = mehrfach ? FUELLWEG_MEHRFACH : FUELLWEG_SCHLICHT;
    // The image's double blocks (bild_kopieren) end less than 2 *
    // KOPIER_BLOCK bytes behind it. The output is the same whichever way a
    // part is written: the stream flushes only a full buffer.
    layout->teil_bedarf = bild_zaehlbar ? layout->bild_laenge + 2 * KOPIER_BLOCK : LONG_MAX;
    return true;
}

} // namespace

bool layout_erstellen(vorlage_lauf *lauf, layout_regeln regeln) {
    zeilen_layout *layout = &lauf->layout;
    int n = lauf->vorlagezeilen.anzahl;
    int m = lauf->platzhalter_anzahl;
    int d = lauf->definitionen_anzahl;
    std::memset(layout, 0, sizeof *layout);
    layout->text = zeilen_kopieren(&lauf->vorlagezeilen);
    layout->versatz = lauf->vorlagezeilen.beginn;
    layout->zeilen_anzahl = n;
    layout->ueberlappend =
        static_cast<bool *>(speicher_holen(sizeof(bool) * static_cast<std::size_t>(n + 1)));
    layout->beginn =
        static_cast<int *>(speicher_holen(sizeof(int) * static_cast<std::size_t>(n + 2)));
    layout->felder = static_cast<layout_feld *>(
        speicher_holen(sizeof(layout_feld) * static_cast<std::size_t>(m + 1)));
    layout->quellen = static_cast<layout_quelle *>(
        speicher_holen(sizeof(layout_quelle) * static_cast<std::size_t>(d + 1)));
    bool gut =
        layout->text && layout->ueberlappend && layout->beginn && layout->felder && layout->quellen;
    // The number formats beside the definitions, where one has one.
    bool mit_format = false;
    for (int k = 0; k < d; ++k)
        mit_format |= lauf->definitionen[k].zahlformat != nullptr;
    if (gut && mit_format) {
        layout->zahlformate = static_cast<const char **>(
            speicher_holen(sizeof(const char *) * static_cast<std::size_t>(d + 1)));
        gut = layout->zahlformate != nullptr;
    }
    layout->dezimalkomma = lauf->dezimalkomma;
    // Continuations: the fields they continue, and each placeholder's field
    // while the lines are laid out.
    int fortsetzungen = 0;
    for (int k = 0; k < d; ++k)
        fortsetzungen += lauf->definitionen[k].art == QUELLE_FORTSETZUNG;
    int *feld_von = nullptr;
    if (gut && fortsetzungen > 0) {
        layout->fortgesetzt =
            static_cast<bool *>(speicher_holen(sizeof(bool) * static_cast<std::size_t>(m + 1)));
        layout->fortgesetzte = static_cast<layout_feld *>(
            speicher_holen(sizeof(layout_feld) * static_cast<std::size_t>(fortsetzungen)));
        feld_von =
            static_cast<int *>(speicher_holen(sizeof(int) * static_cast<std::size_t>(m + 1)));
        gut = layout->fortgesetzt && layout->fortgesetzte && feld_von;
        for (int i = 0; gut && i < m; ++i) {
            layout->fortgesetzt[i] = false;
            feld_von[i] = -1;
        }
    }
    if (gut) {
        // The placeholders stand in the order of their lines: those of line
        // z + 1 follow each other.
        int felder = 0;
        int quellen = 0;
        int c = 0;
        int i = 0;
        for (int z = 0; z < n; ++z) {
            int von = i;
            while (i < m && lauf->platzhalter[i].zeilennummer <= z + 1)
                ++i;
            zeile_auslegen(layout, regeln, lauf, z, von, i, &felder, &quellen, feld_von, &c);
        }
    }
    speicher_freigeben(feld_von);
    gut = gut && schlicht_auslegen(layout);
    if (!gut) layout_freigeben(layout);
    layout->zeilenvorlage_beginn = lauf->zeilenvorlage_beginn;
    layout->platzhalter = lauf->platzhalter;
    layout->hinweise = lauf->hinweise;
    layout->utf8 = lauf->utf8;
    return gut;
}

void layout_freigeben(zeilen_layout *layout) {
    speicher_freigeben(layout->text);
    speicher_freigeben(layout->ueberlappend);
    speicher_freigeben(layout->beginn);
    speicher_freigeben(layout->felder);
    speicher_freigeben(layout->quellen);
    speicher_freigeben(layout->fortgesetzt);
    speicher_freigeben(layout->fortgesetzte);
    speicher_freigeben(layout->zahlformate);
    speicher_freigeben(layout->zeilen);
    std::memset(layout, 0, sizeof *layout);
}
