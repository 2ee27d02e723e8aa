// SPDX-License-Identifier: MIT
// felder_pruefen.cpp - the template check's look at the fields of the line
// template: two fields that share columns (a field takes the spaces on both
// sides of its placeholder, so that spaces alone between two placeholders
// belong to both) overwrite each other's values; a field that ends its line
// has no blanks behind it to grow into, so a column heading wider than it
// means that the values it was made for are cut.
#include <cstring>
#include <string_view>

#include "vorlage/modell.h"
#include "lauf/hinweise.h"

namespace {

bool ist_trenner(char c) {
    return c == ' ' || c == '|' || c == '\t';
}

// True when zeile holds only blanks and ruling characters ("----+---").
bool ist_linie(std::string_view zeile) {
    return zeile.find_first_not_of(" \t-+=|_*.:") == std::string_view::npos;
}

// The character in column i (from 0, inside the text) of text.
char an(std::string_view text, int i) {
    return text[static_cast<std::size_t>(i)];
}

// True when zeile holds a reference "$n" of a form's variable: a header
// line that shows values ("$1 Blatt $2"), not column headings.
bool mit_verweis(std::string_view zeile) {
    for (std::size_t i = zeile.find('$'); i != std::string_view::npos; i = zeile.find('$', i + 1))
        if (i + 1 < zeile.size() && zeile[i + 1] >= '0' && zeile[i + 1] <= '9') return true;
    return false;
}

// The heading line above columns erste .. letzte: the last line of kopf
// with text there that is no ruling and holds no reference.
std::string_view ueberschrift(const zeilen_speicher *kopf, int erste, int letzte) {
    for (int k = kopf != nullptr ? kopf->anzahl - 1 : -1; k >= 0; --k) {
        std::string_view zeile(zeile_text(kopf, k),
                               static_cast<std::size_t>(zeile_laenge(kopf, k)));
        if (ist_linie(zeile) || mit_verweis(zeile)) continue;
        for (int i = erste; i <= letzte && i < static_cast<int>(zeile.size()); ++i)
            if (!ist_trenner(an(zeile, i))) return zeile;
    }
    return {};
}

// Notes each two neighbouring fields of the line template that share
// columns; the placeholders of a line stand left to right.
void geteilte_spalten_pruefen(vorlage_lauf *lauf) {
    for (std::int32_t nr = 1; nr < lauf->platzhalter_anzahl; ++nr) {
        const platzhalter_feld *links = &lauf->platzhalter[nr - 1];
        const platzhalter_feld *rechts = &lauf->platzhalter[nr];
        if (links->zeilennummer != rechts->zeilennummer ||
            links->letzte_spalte < rechts->erste_spalte)
            continue;
        hinweis_notieren(lauf->hinweise, HINWEIS_FELDER_TEILEN, HDATEI_VORLAGE,
                         lauf->zeilenvorlage_beginn + rechts->zeilennummer, 0,
                         "die Felder %s und %s teilen sich die Spalten %d bis %d: der Wert von %s "
                         "ueberschreibt dort den von %s (Leerzeichen zwischen Platzhaltern "
                         "gehoeren beiden Feldern; ein \"|\" oder anderer Text statt zweier "
                         "Leerzeichen haelt sie auseinander)",
                         links->name, rechts->name, rechts->erste_spalte + 1,
                         links->letzte_spalte + 1, rechts->name, links->name);
    }
}

} // namespace

void felder_pruefen(vorlage_lauf *lauf, const zeilen_speicher *kopf) {
    if (lauf->hinweise == nullptr) return;
    geteilte_spalten_pruefen(lauf);
    const zeilen_speicher *zeilen = &lauf->vorlagezeilen;
    // The placeholders stand in the order of the lines: one walk over them
    // goes along with the lines.
    std::int32_t nr = 0;
    for (int j = 1; j <= zeilen->anzahl; ++j) {
        std::string_view zeile(zeile_text(zeilen, j - 1),
                               static_cast<std::size_t>(zeile_laenge(zeilen, j - 1)));
        const platzhalter_feld *letztes = nullptr;
        for (; nr < lauf->platzhalter_anzahl && lauf->platzhalter[nr].zeilennummer <= j; ++nr) {
            const platzhalter_feld *feld = &lauf->platzhalter[nr];
            if (feld->zeilennummer == j &&
                (letztes == nullptr || feld->erste_spalte > letztes->erste_spalte))
                letztes = feld;
        }
        if (letztes == nullptr || letztes->letzte_spalte + 1 < static_cast<int>(zeile.size()))
            continue;
        const int erste = letztes->erste_spalte;
        const int letzte = letztes->letzte_spalte;
        std::string_view kopfzeile = ueberschrift(kopf, erste, letzte);
        const auto n = static_cast<int>(kopfzeile.size());
        if (n <= letzte + 1 || ist_trenner(an(kopfzeile, letzte)) ||
            ist_trenner(an(kopfzeile, letzte + 1)))
            continue;
        int anfang = letzte;
        while (anfang > 0 && !ist_trenner(an(kopfzeile, anfang - 1)))
            --anfang;
        int ende = letzte + 1;
        while (ende < n && !ist_trenner(an(kopfzeile, ende)))
            ++ende;
        // A heading no wider than the field only stands off its columns:
        // a value as wide as it still fits.
        if (ende - anfang <= letzte - erste + 1) continue;
        // The heading belongs to the field's column: it begins behind the
        // template line's last bar in front of the field.
        std::size_t strich = erste > 0 ? zeile.rfind('|', static_cast<std::size_t>(erste - 1))
                                       : std::string_view::npos;
        int spalte = strich == std::string_view::npos ? 0 : static_cast<int>(strich) + 1;
        if (anfang < spalte) continue;
        char wort[ZITAT_GROESSE];
        wert_zitieren(wort, sizeof wort, kopfzeile.data() + anfang,
                      static_cast<std::size_t>(ende - anfang));
        hinweis_notieren(lauf->hinweise, HINWEIS_FELD_SCHMAL, HDATEI_VORLAGE,
                         lauf->zeilenvorlage_beginn + j, 0,
                         "das letzte Feld %s der Zeile ist %d Zeichen breit, seine Ueberschrift "
                         "%s %d: laengere Werte werden gekuerzt (Leerzeichen hinter dem "
                         "Platzhalter verbreitern das Feld)",
                         letztes->name, letzte - erste + 1, wort, ende - anfang);
    }
}
