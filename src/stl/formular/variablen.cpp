// SPDX-License-Identifier: MIT
// variablen.cpp - the variables file: one "name = value" entry per line,
// each read into an entry that a MACRO definition of the form template can
// take over by its name.
#include <cstring>

#include "formular/formular_intern.h"
#include "basis/abbruch.h"
#include "str/leser.h"
#include "str/str.h"
#include "lauf/hinweise.h"

namespace {

// A trimmed piece of a line, cut to its limit.
struct stueck {
    const char *text;
    std::size_t laenge;
};

// text without its leading and trailing spaces, cut to hoechstens
// characters; text is changed (cut behind the piece).
stueck getrimmt(char *text, std::size_t hoechstens) {
    char *anfang = trim(text);
    std::size_t laenge = strnlen(anfang, hoechstens);
    anfang[laenge] = '\0';
    return {anfang, laenge};
}

// True when an entry of the name is there and a line repeating a name has
// been kept already: the line need not be kept. The first line repeating a
// name is noted here and kept.
bool entbehrlich(formular_lauf *f, const char *name) {
    if (f->eintrag_index.ausgefallen) return false;
    datei_eintrag schluessel{};
    schluessel.name = name;
    if (suchbaum_finden(&f->eintrag_index, &schluessel) == nullptr) return false;
    if (f->doppelter_eintrag) return true;
    f->doppelter_eintrag = true;
    return false;
}

// Appends the entry of name and wert to f's entries; false when memory ran
// out.
bool eintrag_anhaengen(formular_lauf *f, stueck name, stueck wert) {
    auto *eintrag = static_cast<datei_eintrag *>(textlager_platz(&f->lager, sizeof(datei_eintrag)));
    if (eintrag == nullptr) return false;
    eintrag->name = formular_text_ablegen(f, name.text, name.laenge);
    eintrag->wert = formular_text_ablegen(f, wert.text, wert.laenge);
    if (eintrag->name == nullptr || eintrag->wert == nullptr) return false;
    eintrag->variable = nullptr;
    eintrag->naechster = nullptr;
    if (f->letzter_eintrag != nullptr)
        f->letzter_eintrag->naechster = eintrag;
    else
        f->eintraege = eintrag;
    f->letzter_eintrag = eintrag;
    // Every entry goes into the name index as it is made, the first of a
    // name staying (a definition of the template takes it over).
    suchbaum_einfuegen(&f->eintrag_index, eintrag);
    return true;
}

} // namespace

vorlage_ergebnis variablen_lesen(formular_lauf *f) {
    char *satz = f->zeilenpuffer;
    bool lang = false;
    std::int64_t zeile = 0;
    while (!abbrechen(f->vorlage.abbruch) &&
           zeile_lesen_gekuerzt(f->variablen_datei, satz, &lang, f->vorlage.abbruch) == LESER_GUT) {
        ++zeile;
        if (lang)
            hinweis_notieren(f->vorlage.hinweise, HINWEIS_ZEILE_ZU_LANG, HDATEI_VARIABLEN, zeile, 0,
                             "Zeile laenger als %d Zeichen, der Rest ist abgeschnitten", ZEILE_MAX);
        // The name before the first "=", the value behind it; both empty
        // for a line without "=".
        stueck name{"", 0}, wert{"", 0};
        if (char *gleich = std::strchr(satz, '='); gleich != nullptr) {
            wert = getrimmt(gleich + 1, VARIABLE_WERT_MAX);
            *gleich = '\0';
            name = getrimmt(satz, VARIABLE_NAME_MAX);
        }
        if (entbehrlich(f, name.text)) continue;
        if (!eintrag_anhaengen(f, name, wert)) return VORLAGE_SPEICHER;
    }
    return VORLAGE_GUT;
}
