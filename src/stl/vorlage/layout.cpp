// layout.cpp - building the line layout from the template, once per run.
#include "vorlage/layout.h"

#include <cstring>

#include "dml/speicher.h"
#include "vorlage/modell.h"

namespace {

// The layout's form of definition.
layout_quelle quelle_von(const platzhalter_definition *definition) {
    layout_quelle quelle{definition->art, 0, definition->ausrichtung};
    if (definition->art == QUELLE_ATTRIBUT)
        quelle.feld_nr = static_cast<long>(definition->attribut_nr) + 1;
    return quelle;
}

// The layout's copy of the template's lines: their text with KOPIER_BLOCK
// zero bytes behind it, or NULL when memory ran out.
char *zeilen_kopieren(const zeilen_speicher *zeilen) {
    auto *kopie = static_cast<char *>(speicher_holen(zeilen->belegt + KOPIER_BLOCK));
    if (kopie == nullptr) return nullptr;
    if (zeilen->belegt > 0) std::memcpy(kopie, zeilen->text, zeilen->belegt);
    std::memset(kopie + zeilen->belegt, 0, KOPIER_BLOCK);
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

// Sorts the records of platzhalter by their template line into felder,
// stable (list order, left to right, within a line): the fields of line j
// (from 1) are felder[beginn[j - 1]] .. felder[beginn[j] - 1]. beginn holds
// zeilen_anzahl + 1 entries, felder one per record; records of no line 1 to
// zeilen_anzahl are left out. A counting sort: count the records of each
// line, turn the counts into start positions, place the records, then
// shift the starts back.
void platzhalter_ordnen(dml_list *platzhalter, int zeilen_anzahl, int *beginn,
                        const platzhalter_feld **felder) {
    for (int k = 0; k <= zeilen_anzahl; ++k)
        beginn[k] = 0;
    for (dml_node *knoten = platzhalter->first; knoten != nullptr; knoten = knoten->next) {
        int zeile = static_cast<platzhalter_feld *>(knoten->data)->zeilennummer;
        if (zeile >= 1 && zeile <= zeilen_anzahl) ++beginn[zeile];
    }
    for (int k = 1; k <= zeilen_anzahl; ++k)
        beginn[k] += beginn[k - 1];
    for (dml_node *knoten = platzhalter->first; knoten != nullptr; knoten = knoten->next) {
        auto *feld = static_cast<const platzhalter_feld *>(knoten->data);
        if (feld->zeilennummer >= 1 && feld->zeilennummer <= zeilen_anzahl)
            felder[beginn[feld->zeilennummer - 1]++] = feld;
    }
    for (int k = zeilen_anzahl; k >= 1; --k)
        beginn[k] = beginn[k - 1];
    beginn[0] = 0;
}

// Adds the definitions of platz to the layout as the field ziel: all in
// list order, or only the last one.
void definitionen_uebernehmen(zeilen_layout *layout, const platzhalter_feld *platz,
                              layout_regeln regeln, layout_feld *ziel, int *q) {
    ziel->von = *q;
    ziel->posnr_leeren = false;
    const dml_node *k = platz->definitionen != nullptr ? platz->definitionen->first : nullptr;
    if (regeln.letzte_entscheidet && k != nullptr) {
        for (; k->next != nullptr; k = k->next)
            if (static_cast<const platzhalter_definition *>(k->data)->art == QUELLE_POSNR)
                ziel->posnr_leeren = true;
    }
    for (; k != nullptr; k = k->next) {
        layout_quelle quelle = quelle_von(static_cast<const platzhalter_definition *>(k->data));
        if (quelle.art == QUELLE_ATTRIBUT && quelle.feld_nr > layout->trenner_bedarf)
            layout->trenner_bedarf =
                quelle.feld_nr < TEXT_GROESSE ? static_cast<int>(quelle.feld_nr) : TEXT_GROESSE;
        layout->quellen[(*q)++] = quelle;
    }
    ziel->bis = *q;
    ziel->einzeln = ziel->bis - ziel->von == 1;
    ziel->quelle = ziel->einzeln ? layout->quellen[ziel->von] : layout_quelle{QUELLE_KEINE, 0, 0};
}

// Lays out the fields of line j from its records (sortiert[von] ..
// sortiert[bis - 1]); n fields and q definitions are laid out so far.
// In the character mode (utf8) the fields' columns are display columns,
// and the layout holds each field's first byte in erste: a field's own
// bytes are ASCII, so that its width in columns is its width in bytes.
void zeile_auslegen(zeilen_layout *layout, layout_regeln regeln, bool utf8, int j,
                    const platzhalter_feld *const *sortiert, int von, int bis, int *n, int *q) {
    int laenge = layout_laenge(layout, j);
    int spalten = utf8 ? static_cast<int>(spalten_zaehlen(layout_text(layout, j), laenge)) : laenge;
    layout->beginn[j] = *n;
    bool graphem_am_feldrand = false;
    for (int i = von; i < bis; ++i) {
        const platzhalter_feld *platz = sortiert[i];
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
        ziel.herkunft = platz;
        definitionen_uebernehmen(layout, platz, regeln, &ziel, q);
        if (utf8 && ziel.breite > 0) {
            // A combining mark behind the field's last digit belongs to the
            // grapheme of its last column, and marks at the start of the
            // line in front of a field in column 0 to its first column: the
            // line is put together column by column, and no part takes the
            // byte mode's way.
            int breite = 0;
            long letztes = ziel.erste + ziel.breite - 1;
            if (grapheme_ende(layout_text(layout, j), laenge, letztes, &breite) > letztes + 1 ||
                (erste == 0 && ziel.erste > 0))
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

// The number of definitions of all records of platzhalter.
int definitionen_zaehlen(dml_list *platzhalter) {
    int anzahl = 0;
    for (dml_node *k = platzhalter->first; k != nullptr; k = k->next) {
        dml_list *definitionen = static_cast<platzhalter_feld *>(k->data)->definitionen;
        if (definitionen != nullptr) anzahl += definitionen->length;
    }
    return anzahl;
}

} // namespace

bool layout_erstellen(vorlage_lauf *lauf, layout_regeln regeln) {
    zeilen_layout *layout = &lauf->layout;
    int n = lauf->vorlagezeilen.anzahl;
    int m = lauf->platzhalter->length;
    int d = definitionen_zaehlen(lauf->platzhalter);
    std::memset(layout, 0, sizeof *layout);
    layout->text = zeilen_kopieren(&lauf->vorlagezeilen);
    layout->versatz = lauf->vorlagezeilen.beginn;
    layout->zeilen_anzahl = n;
    layout->ueberlappend = static_cast<bool *>(speicher_holen(sizeof(bool) * (n + 1)));
    layout->beginn = static_cast<int *>(speicher_holen(sizeof(int) * (n + 2)));
    layout->felder = static_cast<layout_feld *>(speicher_holen(sizeof(layout_feld) * (m + 1)));
    layout->quellen = static_cast<layout_quelle *>(speicher_holen(sizeof(layout_quelle) * (d + 1)));
    auto **sortiert =
        static_cast<const platzhalter_feld **>(speicher_holen(sizeof(void *) * (m + 1)));
    bool gut = layout->text && layout->ueberlappend && layout->beginn && layout->felder &&
               layout->quellen && sortiert;
    if (gut) {
        // The sorted records' starts go into layout->beginn, which each line
        // then overwrites with the start of its laid-out fields (never
        // behind its records' start, since fields are only left out): the
        // end of a line's records is read before its line is laid out.
        platzhalter_ordnen(lauf->platzhalter, n, layout->beginn, sortiert);
        int felder = 0;
        int quellen = 0;
        int von = layout->beginn[0];
        for (int z = 0; z < n; ++z) {
            int bis = layout->beginn[z + 1];
            zeile_auslegen(layout, regeln, lauf->utf8, z, sortiert, von, bis, &felder, &quellen);
            von = bis;
        }
    }
    speicher_freigeben(sortiert);
    if (!gut) layout_freigeben(layout);
    layout->zeilenvorlage_beginn = lauf->zeilenvorlage_beginn;
    layout->hinweise = lauf->hinweise;
    return gut;
}

void wert_gekuerzt(const zeilen_layout *layout, const layout_feld *f, const char *text, int laenge,
                   const teil_sicht *sicht) {
    if (layout->hinweise == nullptr || hinweis_nur_zaehlen(layout->hinweise, HINWEIS_GEKUERZT))
        return;
    const layout_feld &feld = *f;
    int j = 0; // the line of the field
    while (j + 1 < layout->zeilen_anzahl && layout->felder + layout->beginn[j + 1] <= f)
        ++j;
    // The part's line that holds the value: the name, quantity or position
    // number itself, else the attribute line.
    int k = TEIL_ATTRIBUTE;
    for (int i = TEIL_NAME; i < TEIL_ATTRIBUTE; ++i)
        if (text == sicht->zeile[i]) k = i;
    char ganz[80];
    char gekuerzt[80];
    wert_zitieren(ganz, sizeof ganz, text, static_cast<std::size_t>(laenge));
    wert_zitieren(gekuerzt, sizeof gekuerzt, text, static_cast<std::size_t>(feld.breite));
    std::int64_t zeile = sicht->nummer > 0 ? 4 * (sicht->nummer - 1) + 1 + k : 0;
    hinweis_notieren(layout->hinweise, HINWEIS_GEKUERZT, HDATEI_UEBERGABE, zeile, sicht->nummer,
                     "Wert %s passt nicht in Feld %s (Vorlage Zeile %lld, %d Zeichen breit), "
                     "gekuerzt auf %s",
                     ganz, feld.herkunft != nullptr ? feld.herkunft->name : "?",
                     static_cast<long long>(layout->zeilenvorlage_beginn + j + 1), feld.breite,
                     gekuerzt);
}

void layout_freigeben(zeilen_layout *layout) {
    speicher_freigeben(layout->text);
    speicher_freigeben(layout->ueberlappend);
    speicher_freigeben(layout->beginn);
    speicher_freigeben(layout->felder);
    speicher_freigeben(layout->quellen);
    std::memset(layout, 0, sizeof *layout);
}
