// einfach.cpp - the simple twin of the layout filler.
#include "vorlage/einfach.h"

#include <cstring>

#include "str/leser.h"

namespace {

// The definition of feld that decides under the form's rule (the last),
// and whether a "#P" stands among the others; NULL without definitions.
const platzhalter_definition *letzte_definition(const platzhalter_feld *feld, bool *posnr) {
    const platzhalter_definition *letzte = nullptr;
    *posnr = false;
    if (feld->definitionen == nullptr) return nullptr;
    for (dml_node *k = feld->definitionen->first; k != nullptr; k = k->next) {
        // Looks at the definition before the current one, so only those with a successor count:
        // "#P" followed by an attribute sets posnr, "#P" in last place alone does not.
        if (letzte != nullptr && letzte->art == QUELLE_POSNR) *posnr = true;
        letzte = static_cast<const platzhalter_definition *>(k->data);
    }
    return letzte;
}

// The text that decides feld for teil, with its alignment; attribut
// (TEXT_GROESSE bytes) takes an attribute value or the empty text.
char *feld_text(const platzhalter_feld *feld, layout_regeln regeln, teil_daten *teil, char trenner,
                char *attribut, int *ausrichtung) {
    char *leer = attribut;
    leer[0] = '\0';
    *ausrichtung = 0;
    if (regeln.letzte_entscheidet) {
        bool posnr = false;
        const platzhalter_definition *letzte = letzte_definition(feld, &posnr);
        // The passed-over "#P" does not reach definition_text, so its lasting effect is made here:
        // a position number "-1" becomes empty in teil, for later fields too.
        if (posnr && std::strcmp(teil->posnr, "-1") == 0) teil->posnr[0] = '\0';
        if (letzte == nullptr) return leer;
        *ausrichtung = letzte->ausrichtung;
        return definition_text(letzte, teil, trenner, attribut);
    }
    if (feld->definitionen == nullptr) return leer;
    for (dml_node *k = feld->definitionen->first; k != nullptr; k = k->next) {
        auto *definition = static_cast<const platzhalter_definition *>(k->data);
        // The candidates share attribut, which works because only an empty one is passed over; a
        // "#P" that yields nothing has still emptied a "-1" in teil.
        char *kandidat = definition_text(definition, teil, trenner, attribut);
        if (kandidat[0] != '\0') {
            *ausrichtung = definition->ausrichtung;
            return kandidat;
        }
    }
    return leer;
}

} // namespace

// The result points into teil or at attribut, not at a copy: a caller that shortens it changes the
// part's own name, quantity or position number.
char *definition_text(const platzhalter_definition *definition, teil_daten *teil, char trenner,
                      char *attribut) {
    switch (definition->art) {
        case QUELLE_ATTRIBUT:
            if (definition->attribut_nr >= TEXT_GROESSE) { // more fields than a line can hold
                attribut[0] = '\0';
                return attribut;
            }
            feld_holen(teil->attribute, attribut, trenner, definition->attribut_nr + 1);
            return attribut;
        case QUELLE_POSNR:
            if (std::strcmp(teil->posnr, "-1") == 0) teil->posnr[0] = '\0';
            return teil->posnr;
        case QUELLE_NAME:
            return teil->teilename;
        case QUELLE_ANZAHL:
            return teil->anzahl;
        default:
            attribut[0] = '\0';
            return attribut;
    }
}

bool zeile_einfach_fuellen(const vorlage_lauf *lauf, layout_regeln regeln, int j,
                           const char *vorlagezeile, teil_daten *teil, char *zeile, int *laenge) {
    int n = static_cast<int>(strnlen(vorlagezeile, ZEILE_MAX));
    std::memcpy(zeile, vorlagezeile, static_cast<std::size_t>(n));
    bool gefuellt = false;
    for (dml_node *knoten = lauf->platzhalter->first; knoten != nullptr; knoten = knoten->next) {
        auto *feld = static_cast<const platzhalter_feld *>(knoten->data);
        if (feld->zeilennummer != j) continue;
        // Clips the field to the line: with n = 80, columns -1 to 90 become 0 to 79. In an empty
        // line letzte is at most -1, so no field has columns.
        int erste = feld->erste_spalte < 0 ? 0 : feld->erste_spalte;
        int letzte = feld->letzte_spalte >= n ? n - 1 : feld->letzte_spalte;
        // Under felder_ohne_spalten a field without columns is still decided: its text can set
        // gefuellt and a "-1" can be emptied; only the writing is skipped.
        if (erste > letzte && !regeln.felder_ohne_spalten) continue;
        char attribut[TEXT_GROESSE];
        int ausrichtung = 0;
        char *text = feld_text(feld, regeln, teil, lauf->trenner, attribut, &ausrichtung);
        gefuellt |= text[0] != '\0';
        if (erste > letzte) continue;
        char formatiert[TEXT_GROESSE];
        int breite = letzte - erste + 1;
        // Cuts text in place, so a later field showing the same member of teil starts from the cut
        // value: position number "-12" at width 2 leaves "-1", which the next "#P" empties.
        feld_formatieren(formatiert, text, breite, ausrichtung);
        // Leaves out the terminator, which would overwrite the column behind the field; where
        // fields overlap, the later one in the list wins.
        std::memcpy(zeile + erste, formatiert, static_cast<std::size_t>(breite));
    }
    // The line ends without a terminating zero, so zeile needs n + 1 bytes and readers must go by
    // laenge.
    zeile[n] = '\n';
    *laenge = n + 1;
    return gefuellt;
}
