// SPDX-License-Identifier: MIT
// zeilenvorlage.cpp - reading the line template and its placeholder
// definitions, and the run record's lists.
//
// The line template runs from the line behind its marker line up to a line
// holding "STUECKLISTE PLATZHALTER"; then follows one definition per line
// ("#1=Benennung,-1") up to a line holding "STUECKLISTE ENDE" or the end of
// the file. A definition's source is an attribute name or one of "#T" (the
// part's name), "#A" (its quantity) and "#P" (its position number).
#include "vorlage/kodierung.h"
#include "vorlage/modell.h"

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string_view>

#include "basis/speicher.h"
#include "str/zahltext.h"
#include "basis/abbruch.h"
#include "str/leser.h"
#include "str/text.h"
#include "vorlage/spalten.h"
#include "lauf/hinweise.h"
#include "vorlage/marken.h"

namespace {

// Notes that the template line last read was cut at the line limit.
void zu_lang_notieren(vorlage_lauf *lauf) {
    hinweis_notieren(lauf->hinweise, HINWEIS_ZEILE_ZU_LANG, HDATEI_VORLAGE, lauf->zeilenzaehler, 0,
                     "Zeile laenger als %d Zeichen, der Rest ist abgeschnitten", ZEILE_MAX);
}

// Sets the cause of a syntax error for a source that is neither an
// attribute name nor #T, #A, #P: the word, and the nearest names or the
// first few the attribute file holds.
void unbekannte_quelle(vorlage_lauf *lauf, const char *quelle) {
    if (lauf->hinweise == nullptr) return;
    char wort[ZITAT_GROESSE];
    wert_zitieren(wort, sizeof wort, quelle, std::strlen(quelle));
    char naechste[200];
    naechste_namen(lauf->attributnamen, quelle, naechste, sizeof naechste);
    if (naechste[0] != '\0') {
        ursache_setzen(lauf->hinweise,
                       "%s steht nicht in der Attributdatei und ist keins von #T, #A, #P "
                       "(meinten Sie %s?)",
                       wort, naechste);
        return;
    }
    char bekannt[200] = "";
    int n = 0;
    for (dml_node *k = lauf->attributnamen->first; k != nullptr && n < 6; k = k->next, ++n) {
        std::size_t belegt = std::strlen(bekannt);
        std::snprintf(bekannt + belegt, sizeof bekannt - belegt, "%s%s", n > 0 ? ", " : "",
                      static_cast<const char *>(k->data));
    }
    if (lauf->attributnamen->length > 6) {
        std::size_t belegt = std::strlen(bekannt);
        std::snprintf(bekannt + belegt, sizeof bekannt - belegt, ", ...");
    }
    ursache_setzen(lauf->hinweise,
                   "%s steht nicht in der Attributdatei und ist keins von #T, #A, #P "
                   "(die Attributdatei nennt %s)",
                   wort, n > 0 ? bekannt : "keine Namen");
}

// True when text, the alignment of a definition, holds no whole number at
// its start (it is then read as 0, centred).
bool ausrichtung_fehlt(const char *text) {
    char *rest = nullptr;
    std::strtol(text, &rest, 10);
    return rest == text;
}

constexpr std::size_t NAME_MAX_LAENGE = 79;    // placeholder and definition names
constexpr std::size_t QUELLE_MAX_LAENGE = 255; // sources of definitions
// The name of placeholder nr of the run kontext, for its index.
const char *platzhalter_name(const void *kontext, std::int32_t nr) {
    return static_cast<const vorlage_lauf *>(kontext)->platzhalter[nr].name;
}

int attribut_vergleich(const void *a, const void *b) {
    return std::strcmp(static_cast<const attribut_eintrag *>(a)->name,
                       static_cast<const attribut_eintrag *>(b)->name);
}

// The placeholder record of lauf named name, or NULL.
platzhalter_feld *platzhalter_finden(const vorlage_lauf *lauf, const char *name) {
    if (!lauf->platzhalter_index.ausgefallen) {
        std::int32_t nr = namenindex_finden(&lauf->platzhalter_index, name, platzhalter_name, lauf);
        return nr >= 0 ? &lauf->platzhalter[nr] : nullptr;
    }
    for (std::int32_t nr = 0; nr < lauf->platzhalter_anzahl; ++nr)
        if (std::strcmp(lauf->platzhalter[nr].name, name) == 0) return &lauf->platzhalter[nr];
    return nullptr;
}

// Room for a record behind the anzahl records of the array *feld, which
// has room for platz: the array grown to twice the room when it is full.
// NULL when memory ran out (the array is then as it was).
template <typename T> T *anhaengen(T **feld, std::int32_t *anzahl, std::int32_t *platz) {
    void *daten = *feld;
    auto raum = static_cast<std::size_t>(*platz);
    if (!speicher_feld_wachsen(&daten, &raum, static_cast<std::size_t>(*anzahl) + 1, sizeof(T), 16,
                               INT32_MAX))
        return nullptr;
    *feld = static_cast<T *>(daten);
    *platz = static_cast<std::int32_t>(raum);
    return &(*feld)[(*anzahl)++];
}

// Appends the template line satz to vorlagezeilen.
vorlage_ergebnis vorlagezeile_anhaengen(zeilen_speicher *vorlagezeilen, const char *satz) {
    return zeilen_anhaengen(vorlagezeilen, satz, strnlen(satz, ZEILE_MAX)) ? VORLAGE_GUT
                                                                           : VORLAGE_SPEICHER;
}

// True when the space at pos of satz (laenge bytes) carries a combining
// mark or another zero-width character: in the character mode they are one
// column, which is no space of a field.
bool traegt_zeichen(const char *satz, std::size_t laenge, std::size_t pos) {
    int breite = 0;
    return grapheme_ende(satz, static_cast<long>(laenge), static_cast<long>(pos), &breite) !=
           static_cast<long>(pos) + 1;
}

// Appends a record for the placeholder of satz whose "#" stands in column
// anfang and whose last digit in column ende - 1. Its field takes the
// spaces on both sides of it.
vorlage_ergebnis platzhalter_anhaengen(vorlage_lauf *lauf, const char *satz, std::size_t laenge,
                                       std::size_t anfang, std::size_t ende, int zeilennummer) {
    std::size_t name_laenge = ende - anfang;
    if (name_laenge > NAME_MAX_LAENGE) {
        ursache_setzen(lauf->hinweise, "ein Platzhalter hat mehr als %zu Zeichen", NAME_MAX_LAENGE);
        return syntaxfehler(lauf);
    }
    char pl[NAME_MAX_LAENGE + 1];
    std::memcpy(pl, satz + anfang, name_laenge);
    pl[name_laenge] = '\0';
    if (platzhalter_finden(lauf, pl) != nullptr) {
        // Definitions read as lines of the line template, behind a marker
        // line misspelt, repeat the placeholders.
        char beinahe[160];
        beinahe_beschreiben(lauf, MARKENART_PLATZHALTER, beinahe, sizeof beinahe);
        ursache_setzen(
            lauf->hinweise, "der Platzhalter %s steht zweimal in der Zeilenvorlage%s%s", pl,
            beinahe[0] != '\0' ? ", die bis zur Zeile \"STUECKLISTE PLATZHALTER\" reicht" : "",
            beinahe);
        return syntaxfehler(lauf);
    }

    const char *name = textlager_ablegen(&lauf->lager, pl, name_laenge);
    if (name == nullptr) return VORLAGE_SPEICHER;
    platzhalter_feld *feld =
        anhaengen(&lauf->platzhalter, &lauf->platzhalter_anzahl, &lauf->platzhalter_platz);
    if (feld == nullptr) return VORLAGE_SPEICHER;
    feld->name = name;
    feld->erste_definition = feld->letzte_definition = -1;
    feld->fortsetzung = -1;
    feld->zeilennummer = zeilennummer;
    std::size_t letzte = ende - 1;
    while (letzte + 1 < laenge && satz[letzte + 1] == ' ' &&
           !(lauf->utf8 && traegt_zeichen(satz, laenge, letzte + 1)))
        ++letzte;
    std::size_t erste = anfang;
    while (erste > 0 && satz[erste - 1] == ' ')
        --erste;
    // The field's bytes are spaces, "#" and digits: as many columns as
    // bytes, behind the columns of the text before it.
    std::size_t spalte = erste;
    if (lauf->utf8)
        spalte = static_cast<std::size_t>(spalten_zaehlen(satz, static_cast<long>(erste)));
    feld->erstes_byte = static_cast<std::int32_t>(erste);
    feld->erste_spalte = static_cast<std::int32_t>(spalte);
    feld->letzte_spalte = static_cast<std::int32_t>(spalte + (letzte - erste));
    namenindex_einfuegen(&lauf->platzhalter_index, lauf->platzhalter_anzahl - 1, platzhalter_name,
                         lauf);
    return VORLAGE_GUT;
}

// Appends a record for every placeholder ("#" and digits) of the template
// line satz, line zeilennummer of the line template.
vorlage_ergebnis platzhalter_suchen(vorlage_lauf *lauf, const char *satz, int zeilennummer) {
    std::size_t laenge = std::strlen(satz);
    std::size_t i = 0;
    while (i < laenge) {
        if (satz[i] != '#' || !ist_ziffer(satz[i + 1])) {
            ++i;
            continue;
        }
        std::size_t ende = i + 1;
        while (ist_ziffer(satz[ende]))
            ++ende;
        vorlage_ergebnis ergebnis =
            platzhalter_anhaengen(lauf, satz, laenge, i, ende, zeilennummer);
        if (ergebnis != VORLAGE_GUT) return ergebnis;
        i = ende;
    }
    return VORLAGE_GUT;
}

// The alignment that the code at the start of text asks for, read like
// "%d"; centred when text holds no whole number there.
ausrichtung_art ausrichtung_lesen(const char *text) {
    char *rest = nullptr;
    long wert = std::strtol(text, &rest, 10);
    return rest == text ? AUSRICHTUNG_MITTE : ausrichtung_von(wert);
}

// Builds the index of the attribute names of lauf (the first of each
// name); without memory for it the lookups walk the list.
void attribute_indizieren(vorlage_lauf *lauf) {
    if (lauf->attribut_index.ausgefallen) return;
    int n = lauf->attributnamen->length;
    lauf->attribut_eintraege = static_cast<attribut_eintrag *>(
        speicher_holen_verzichtbar(sizeof(attribut_eintrag) * static_cast<std::size_t>(n + 1)));
    if (lauf->attribut_eintraege == nullptr) {
        suchbaum_freigeben(&lauf->attribut_index);
        return;
    }
    std::int32_t nr = 1;
    for (dml_node *k = lauf->attributnamen->first; k != nullptr; k = k->next, ++nr) {
        attribut_eintrag *eintrag = &lauf->attribut_eintraege[nr - 1];
        *eintrag = {static_cast<const char *>(k->data), nr};
        suchbaum_einfuegen(&lauf->attribut_index, eintrag);
    }
}

// Position (from 1) of the first attribute name of lauf equal to quelle,
// that name in *name; 0 when there is none.
std::int32_t attribut_suchen(const vorlage_lauf *lauf, const char *quelle, const char **name) {
    if (!lauf->attribut_index.ausgefallen) {
        attribut_eintrag schluessel{quelle, 0};
        auto *eintrag = static_cast<const attribut_eintrag *>(
            suchbaum_finden(&lauf->attribut_index, &schluessel));
        if (eintrag == nullptr) return 0;
        *name = eintrag->name;
        return eintrag->nr;
    }
    std::int32_t nr = 1;
    for (dml_node *knoten = lauf->attributnamen->first; knoten != nullptr;
         knoten = knoten->next, ++nr)
        if (std::strcmp(static_cast<const char *>(knoten->data), quelle) == 0) {
            *name = static_cast<const char *>(knoten->data);
            return nr;
        }
    return 0;
}

// The number format behind the alignment number of ausrichtung (a
// definition's text behind its last comma) into *format, kept in the run's
// store; NULL where no text behind the number begins with "%". A "%" text
// that is no format a field may carry is noted and left out. False when
// memory ran out.
bool zahlformat_lesen(vorlage_lauf *lauf, const char *ausrichtung, const char *name,
                      const char **format) {
    *format = nullptr;
    const char *p = ausrichtung;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == '-' || *p == '+') ++p;
    while (ist_ziffer(*p))
        ++p;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p != '%') return true;
    std::size_t laenge = std::strlen(p);
    while (laenge > 0 && (p[laenge - 1] == ' ' || p[laenge - 1] == '\t'))
        --laenge;
    if (!zahlformat_gueltig(p, laenge)) {
        if (lauf->hinweise != nullptr) {
            char wort[ZITAT_GROESSE];
            wert_zitieren(wort, sizeof wort, p, laenge);
            hinweis_notieren(lauf->hinweise, HINWEIS_ZAHLFORMAT, HDATEI_VORLAGE,
                             lauf->zeilenzaehler, 0,
                             "das Zahlformat %s des Feldes %s ist keins, das ein Feld tragen kann "
                             "(eine Umwandlung %%f, %%e oder %%g wie \"%%.3f\", ohne \"*\"): das "
                             "Feld zeigt seine Werte, wie sie dastehen",
                             wort, name);
        }
        return true;
    }
    *format = textlager_ablegen(&lauf->lager, p, laenge);
    return *format != nullptr;
}

// text without the blanks (spaces and tabs) at both ends.
std::string_view ohne_blanks(std::string_view text) {
    std::size_t anfang = text.find_first_not_of(" \t");
    if (anfang == std::string_view::npos) return {};
    return text.substr(anfang, text.find_last_not_of(" \t") - anfang + 1);
}

// The source word of a continuation, "FORTSETZUNG #3".
constexpr std::string_view FORTSETZUNG = "FORTSETZUNG";

// True when quelle, a source that is no attribute name, begins with the
// word FORTSETZUNG; the placeholder name behind it (blanks around it
// dropped, perhaps empty) goes to *ziel.
bool fortsetzung_lesen(const char *quelle, std::string_view *ziel) {
    std::string_view text(quelle);
    if (text.substr(0, FORTSETZUNG.size()) != FORTSETZUNG) return false;
    std::string_view rest = text.substr(FORTSETZUNG.size());
    if (!rest.empty() && rest[0] != ' ' && rest[0] != '\t') return false;
    *ziel = ohne_blanks(rest);
    return true;
}

// Links the continuation feld (the placeholder of the definition being
// read) to the placeholder that ziel names: it must stand on an earlier
// line, continue nothing itself and have no other continuation, and feld
// must have no other definition. The number of the continued placeholder
// in *nr; a syntax error with its cause otherwise.
vorlage_ergebnis fortsetzung_verbinden(vorlage_lauf *lauf, platzhalter_feld *feld,
                                       std::string_view ziel, std::int32_t *nr) {
    constexpr const char *FORM = "(\"#9=FORTSETZUNG #3,-1\": #9 nimmt auf, was vom Wert von #3 "
                                 "nicht in dessen Feld passt)";
    char name[NAME_MAX_LAENGE + 1];
    bool platzhalter_wort = ziel.size() >= 2 && ziel.size() <= NAME_MAX_LAENGE && ziel[0] == '#';
    for (std::size_t i = 1; platzhalter_wort && i < ziel.size(); ++i)
        platzhalter_wort = ist_ziffer(ziel[i]);
    if (!platzhalter_wort) {
        ursache_setzen(lauf->hinweise,
                       "hinter FORTSETZUNG steht der Platzhalter, den %s fortsetzt %s", feld->name,
                       FORM);
        return syntaxfehler(lauf);
    }
    std::memcpy(name, ziel.data(), ziel.size());
    name[ziel.size()] = '\0';
    platzhalter_feld *vorne = platzhalter_finden(lauf, name);
    if (vorne == nullptr) {
        ursache_setzen(lauf->hinweise, "%s ist kein Platzhalter der Zeilenvorlage", name);
        return syntaxfehler(lauf);
    }
    if (vorne->zeilennummer >= feld->zeilennummer) {
        ursache_setzen(lauf->hinweise,
                       "%s setzt nur einen Platzhalter einer frueheren Zeile fort, %s steht in "
                       "Zeile %d der Zeilenvorlage, %s in Zeile %d %s",
                       feld->name, name, static_cast<int>(vorne->zeilennummer), feld->name,
                       static_cast<int>(feld->zeilennummer), FORM);
        return syntaxfehler(lauf);
    }
    if (vorne->fortsetzung >= 0) {
        ursache_setzen(lauf->hinweise, "%s hat schon eine Fortsetzung: %s", name,
                       lauf->platzhalter[vorne->fortsetzung].name);
        return syntaxfehler(lauf);
    }
    const std::int32_t vorne_nr = static_cast<std::int32_t>(vorne - lauf->platzhalter);
    const std::int32_t eigene_nr = static_cast<std::int32_t>(feld - lauf->platzhalter);
    bool vorne_setzt_fort = vorne->erste_definition >= 0 &&
                            lauf->definitionen[vorne->erste_definition].art == QUELLE_FORTSETZUNG;
    if (vorne_setzt_fort || feld->fortsetzung >= 0) {
        ursache_setzen(
            lauf->hinweise,
            "eine Fortsetzung wird nicht weiter fortgesetzt: %s setzt schon %s fort",
            vorne_setzt_fort ? name : lauf->platzhalter[feld->fortsetzung].name,
            vorne_setzt_fort
                ? lauf->platzhalter[lauf->definitionen[vorne->erste_definition].attribut_nr].name
                : feld->name);
        return syntaxfehler(lauf);
    }
    if (feld->erste_definition >= 0) {
        ursache_setzen(lauf->hinweise,
                       "%s hat schon eine Definition: eine Fortsetzung ist die einzige",
                       feld->name);
        return syntaxfehler(lauf);
    }
    vorne->fortsetzung = eigene_nr;
    *nr = vorne_nr;
    return VORLAGE_GUT;
}

// Stores the definition line satz (trimmed, not empty) in the record it
// names: "name=source,alignment", the source up to the last comma. An
// attribute name goes before a special name of the same spelling.
vorlage_ergebnis definition_lesen(vorlage_lauf *lauf, const char *satz) {
    std::string_view zeile(satz);
    std::size_t gleich = zeile.find('=');
    if (gleich == std::string_view::npos || gleich > NAME_MAX_LAENGE) {
        ursache_setzen(lauf->hinweise, "eine Definition hat die Form NAME=QUELLE,AUSRICHTUNG "
                                       "(\"#1=Benennung,-1\"), hier fehlt das \"=\"");
        return syntaxfehler(lauf);
    }
    std::size_t komma = zeile.rfind(',');
    if (komma == std::string_view::npos || komma < gleich + 2) {
        ursache_setzen(lauf->hinweise, "eine Definition hat die Form NAME=QUELLE,AUSRICHTUNG "
                                       "(\"#1=Benennung,-1\"), hier fehlt QUELLE oder "
                                       "\",AUSRICHTUNG\"");
        return syntaxfehler(lauf);
    }
    std::size_t quelle_laenge = komma - gleich - 1;
    if (quelle_laenge > QUELLE_MAX_LAENGE) {
        ursache_setzen(lauf->hinweise, "die Quelle hat mehr als %zu Zeichen", QUELLE_MAX_LAENGE);
        return syntaxfehler(lauf);
    }

    char name[NAME_MAX_LAENGE + 1];
    std::memcpy(name, satz, gleich);
    name[gleich] = '\0';
    char attr[QUELLE_MAX_LAENGE + 1];
    std::memcpy(attr, satz + gleich + 1, quelle_laenge);
    attr[quelle_laenge] = '\0';
    ausrichtung_art zent = ausrichtung_lesen(satz + komma + 1);

    const char *quelle = nullptr; // attr as the run keeps it
    std::int32_t attribut_nr = attribut_suchen(lauf, attr, &quelle);
    quelle_art art = attribut_nr != 0 ? QUELLE_ATTRIBUT : sonderquelle(attr, &quelle, false);
    std::string_view fortgesetzt;
    if (art == QUELLE_KEINE && fortsetzung_lesen(attr, &fortgesetzt)) {
        art = QUELLE_FORTSETZUNG;
        quelle = FORTSETZUNG.data();
    }
    if (art == QUELLE_KEINE) {
        unbekannte_quelle(lauf, attr);
        return syntaxfehler(lauf);
    }
    platzhalter_feld *feld = platzhalter_finden(lauf, name);
    if (feld == nullptr) {
        char wort[ZITAT_GROESSE];
        wert_zitieren(wort, sizeof wort, name, gleich);
        ursache_setzen(lauf->hinweise, "%s ist kein Platzhalter der Zeilenvorlage", wort);
        return syntaxfehler(lauf);
    }
    if (art == QUELLE_FORTSETZUNG) {
        vorlage_ergebnis ergebnis = fortsetzung_verbinden(lauf, feld, fortgesetzt, &attribut_nr);
        if (ergebnis != VORLAGE_GUT) return ergebnis;
    } else if (feld->erste_definition >= 0 &&
               lauf->definitionen[feld->erste_definition].art == QUELLE_FORTSETZUNG) {
        ursache_setzen(
            lauf->hinweise, "%s setzt %s fort: eine Fortsetzung ist seine einzige Definition", name,
            lauf->platzhalter[lauf->definitionen[feld->erste_definition].attribut_nr].name);
        return syntaxfehler(lauf);
    }
    if (lauf->hinweise != nullptr && ausrichtung_fehlt(satz + komma + 1)) {
        char wort[ZITAT_GROESSE];
        wert_zitieren(wort, sizeof wort, satz + komma + 1, std::strlen(satz + komma + 1));
        hinweis_notieren(lauf->hinweise, HINWEIS_AUSRICHTUNG, HDATEI_VORLAGE, lauf->zeilenzaehler,
                         0,
                         "die Ausrichtung %s ist keine Zahl: das Feld %s wird zentriert "
                         "(1 rechts, -1 links, 0 zentriert)",
                         wort, name);
    }
    platzhalter_definition *definition =
        anhaengen(&lauf->definitionen, &lauf->definitionen_anzahl, &lauf->definitionen_platz);
    if (definition == nullptr) return VORLAGE_SPEICHER;
    const char *format = nullptr;
    if (!zahlformat_lesen(lauf, satz + komma + 1, name, &format)) return VORLAGE_SPEICHER;
    *definition = {quelle, art, zent, attribut_nr, -1, format};
    std::int32_t nr = lauf->definitionen_anzahl - 1;
    if (feld->letzte_definition >= 0)
        lauf->definitionen[feld->letzte_definition].naechste = nr;
    else
        feld->erste_definition = nr;
    feld->letzte_definition = nr;
    return VORLAGE_GUT;
}

// Reads the definitions section up to "STUECKLISTE ENDE" or the end of the
// file. A last line without its line feed is not read as a definition.
vorlage_ergebnis definitionen_lesen(vorlage_lauf *lauf) {
    attribute_indizieren(lauf);
    char satz[TEXT_GROESSE];
    bool lang = false;
    while (!abbrechen(lauf->abbruch) &&
           zeile_lesen_gekuerzt(lauf->vorlagedatei, satz, &lang, lauf->abbruch) == LESER_GUT) {
        ++lauf->zeilenzaehler;
        if (lang) zu_lang_notieren(lauf);
        kennung_pruefen(lauf, satz);
        if (marke_in(satz, MARKE_ENDE)) return VORLAGE_GUT;
        trimmen(satz);
        if (satz[0] == '\0') continue;
        vorlage_ergebnis ergebnis = definition_lesen(lauf, satz);
        if (ergebnis != VORLAGE_GUT) return ergebnis;
    }
    return VORLAGE_GUT;
}

// True when a and b are equal but for the case of ASCII letters.
bool gleich_ohne_fall(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        char x = a[i] >= 'a' && a[i] <= 'z' ? static_cast<char>(a[i] - 'a' + 'A') : a[i];
        if (x != b[i]) return false;
    }
    return true;
}

// Notes the placeholders that no definition names: their fields stay
// blank.
void ohne_definition_notieren(vorlage_lauf *lauf) {
    if (lauf->hinweise == nullptr) return;
    for (std::int32_t nr = 0; nr < lauf->platzhalter_anzahl; ++nr) {
        const platzhalter_feld *feld = &lauf->platzhalter[nr];
        if (feld->erste_definition >= 0) continue;
        hinweis_notieren(lauf->hinweise, HINWEIS_OHNE_DEFINITION, HDATEI_VORLAGE,
                         lauf->zeilenvorlage_beginn + feld->zeilennummer, 0,
                         "der Platzhalter %s hat keine Definition: sein Feld bleibt leer",
                         feld->name);
    }
}

// Destroys *liste with its items (NULL is ignored) and clears the pointer.
void liste_zerstoeren(dml_list **liste, dml_item_fn freigeben) {
    if (*liste != nullptr) dml_destroy_list(*liste, freigeben);
    *liste = nullptr;
}

} // namespace

namespace {

// The part's own lines as sources: the name a definition gives each, and
// the title of its column in a table.
constexpr struct {
    const char *name;
    const char *titel;
    quelle_art art;
} SONDERQUELLEN[] = {
    {"#T", "Teil", QUELLE_NAME}, {"#A", "Menge", QUELLE_ANZAHL}, {"#P", "Position", QUELLE_POSNR}};

} // namespace

quelle_art sonderquelle(const char *quelle, const char **name, bool mit_titel) {
    for (const auto &s : SONDERQUELLEN)
        if (std::strcmp(quelle, s.name) == 0 || (mit_titel && std::strcmp(quelle, s.titel) == 0)) {
            *name = s.name;
            return s.art;
        }
    return QUELLE_KEINE;
}

const char *quelle_titel(quelle_art art) {
    for (const auto &s : SONDERQUELLEN)
        if (s.art == art) return s.titel;
    return nullptr;
}

void zeichensatz_zeile(vorlage_lauf *lauf, const char *satz) {
    std::string_view zeile = ohne_blanks(satz);
    if (zeile == MARKE_DEZIMALKOMMA) lauf->dezimalkomma = true;
    if (zeile.substr(0, MARKE_ZEICHENSATZ.size()) != MARKE_ZEICHENSATZ) return;
    std::string_view rest = zeile.substr(MARKE_ZEICHENSATZ.size());
    if (rest.empty() || (rest[0] != ' ' && rest[0] != '\t')) return;
    std::string_view name = ohne_blanks(rest);
    if (lauf->vorgabe != ZEICHENSATZ_VORLAGE) return;
    if (gleich_ohne_fall(name, "UTF-8") || gleich_ohne_fall(name, "UTF8"))
        lauf->utf8 = true;
    else if (gleich_ohne_fall(name, "BYTES"))
        lauf->utf8 = false;
}

vorlage_ergebnis text_anhaengen(dml_list *liste, const char *text) {
    std::size_t groesse = std::strlen(text) + 1;
    auto *kopie = static_cast<char *>(speicher_holen(groesse));
    if (kopie == nullptr) return VORLAGE_SPEICHER;
    std::memcpy(kopie, text, groesse);
    if (dml_append_data(liste, kopie) == nullptr) {
        speicher_freigeben(kopie);
        return VORLAGE_SPEICHER;
    }
    return VORLAGE_GUT;
}

bool vorlagezeile_lesen(vorlage_lauf *lauf, char *satz) {
    bool lang = false;
    // A run asked to stop reads no further template line.
    if (abbrechen(lauf->abbruch)) {
        satz[0] = '\0';
        return false;
    }
    int ergebnis = zeile_lesen_gekuerzt(lauf->vorlagedatei, satz, &lang, lauf->abbruch);
    ++lauf->zeilenzaehler;
    if (lang) zu_lang_notieren(lauf);
    kennung_pruefen(lauf, satz);
    // The lines in front of the first marker are not shown.
    bool gezeigt = false;
    for (bool gesehen : lauf->kennung_gesehen)
        gezeigt |= gesehen;
    if (gezeigt && std::strstr(satz, "STUECKLISTE") == nullptr)
        kodierung_pruefen(lauf, HDATEI_VORLAGE, lauf->zeilenzaehler, satz,
                          static_cast<long>(strnlen(satz, ZEILE_MAX)));
    return ergebnis == LESER_GUT;
}

vorlage_ergebnis zeilenvorlage_lesen(vorlage_lauf *lauf) {
    char satz[TEXT_GROESSE];
    int zeilen = 0;
    lauf->zeilenvorlage_beginn = lauf->zeilenzaehler;
    // An unterminated last line ends the line template without being one
    // of its lines; it may still be the marker line.
    while (vorlagezeile_lesen(lauf, satz) && !marke_in(satz, MARKE_PLATZHALTER)) {
        ++zeilen;
        vorlage_ergebnis ergebnis = vorlagezeile_anhaengen(&lauf->vorlagezeilen, satz);
        if (ergebnis == VORLAGE_GUT) ergebnis = platzhalter_suchen(lauf, satz, zeilen);
        if (ergebnis != VORLAGE_GUT) return ergebnis;
    }
    if (!marke_in(satz, MARKE_PLATZHALTER)) return VORLAGE_OHNE_PLATZHALTER;
    vorlage_ergebnis ergebnis = definitionen_lesen(lauf);
    // The placeholders are looked up by name only while they are read.
    namenindex_freigeben(&lauf->platzhalter_index);
    if (ergebnis == VORLAGE_GUT) ohne_definition_notieren(lauf);
    return ergebnis;
}

bool lauf_anlegen(vorlage_lauf *lauf) {
    lauf->platzhalter_index = namenindex{};
    lauf->attribut_index = suchbaum_neu(attribut_vergleich);
    lauf->platzhalter_index.ausgefallen = lauf->attribut_index.ausgefallen = lauf->ohne_index;
    lauf->attributnamen = dml_create_list();
    lauf->vorlagezeilen = zeilen_speicher{};
    return lauf->attributnamen != nullptr;
}

void lauf_freigeben(vorlage_lauf *lauf) {
    namenindex_freigeben(&lauf->platzhalter_index);
    suchbaum_freigeben(&lauf->attribut_index);
    speicher_freigeben(lauf->attribut_eintraege);
    lauf->attribut_eintraege = nullptr;
    layout_freigeben(&lauf->layout);
    liste_zerstoeren(&lauf->attributnamen, eintrag_freigeben);
    zeilen_freigeben(&lauf->vorlagezeilen);
    speicher_freigeben(lauf->platzhalter);
    lauf->platzhalter = nullptr;
    lauf->platzhalter_anzahl = lauf->platzhalter_platz = 0;
    speicher_freigeben(lauf->definitionen);
    lauf->definitionen = nullptr;
    lauf->definitionen_anzahl = lauf->definitionen_platz = 0;
    textlager_freigeben(&lauf->lager);
}

void eintrag_freigeben(void *eintrag) {
    if (eintrag != nullptr) speicher_freigeben(eintrag);
}
