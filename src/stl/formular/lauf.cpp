// SPDX-License-Identifier: MIT
// lauf.cpp - the record of a form run: its lines, indexes and the store of
// its variables set up at the start of a run and released at its end, so
// that nothing survives from one run to the next.
#include "formular/formular_intern.h"

#include <cstring>

#include "basis/speicher.h"

// The records and entries lie in the store, which aligns them.
static_assert(alignof(formular_variable) <= LAGER_AUSRICHTUNG);
static_assert(alignof(datei_eintrag) <= LAGER_AUSRICHTUNG);

namespace {

int eintrag_vergleich(const void *a, const void *b) {
    return std::strcmp(static_cast<const datei_eintrag *>(a)->name,
                       static_cast<const datei_eintrag *>(b)->name);
}

int namen_vergleich(const void *a, const void *b) {
    return std::strcmp(static_cast<const formular_variable *>(a)->name,
                       static_cast<const formular_variable *>(b)->name);
}

int nummern_vergleich(const void *a, const void *b) {
    std::int32_t x = static_cast<const formular_variable *>(a)->nr;
    std::int32_t y = static_cast<const formular_variable *>(b)->nr;
    return x < y ? -1 : x > y ? 1 : 0;
}

// Clears v and makes its texts empty.
void variable_leeren(formular_variable *v) {
    std::memset(v, 0, sizeof *v);
    v->name = v->wert = v->format = v->druckformat = "";
}

} // namespace

bool formular_lauf_anlegen(formular_lauf *f) {
    f->eintrag_index = suchbaum_neu(eintrag_vergleich);
    f->namen_index = suchbaum_neu(namen_vergleich);
    f->nummern_index = suchbaum_neu(nummern_vergleich);
    f->eintrag_index.ausgefallen = f->namen_index.ausgefallen = f->nummern_index.ausgefallen =
        f->vorlage.ohne_index;
    f->kopf_verweise = f->fuss_verweise = verweis_plan{};
    f->kopfzeilen = zeilen_speicher{};
    f->fusszeilen = zeilen_speicher{};
    f->lager = textlager{};
    f->eintraege = f->letzter_eintrag = nullptr;
    f->doppelter_eintrag = false;
    f->variablen = f->letzte_variable = nullptr;
    variable_leeren(&f->ohne_definition);
    f->ohne_definition.typ = VARIABLE_MACRO;
    f->ohne_definition.aus_datei = true;
    for (gemerkter_wert &platz : f->gemerkt)
        platz.variable = nullptr;
    return lauf_anlegen(&f->vorlage);
}

void formular_lauf_freigeben(formular_lauf *f) {
    suchbaum_freigeben(&f->eintrag_index);
    suchbaum_freigeben(&f->namen_index);
    suchbaum_freigeben(&f->nummern_index);
    speicher_freigeben(f->summen.eintraege);
    f->summen = summen_plan{};
    lauf_freigeben(&f->vorlage);
    verweise_freigeben(&f->kopf_verweise);
    verweise_freigeben(&f->fuss_verweise);
    zeilen_freigeben(&f->kopfzeilen);
    zeilen_freigeben(&f->fusszeilen);
    f->eintraege = f->letzter_eintrag = nullptr;
    f->variablen = f->letzte_variable = nullptr;
    for (gemerkter_wert &platz : f->gemerkt)
        platz.variable = nullptr;
    textlager_freigeben(&f->lager);
}

const char *formular_text_ablegen(formular_lauf *f, const char *text, std::size_t laenge) {
    if (laenge == 0) return "";
    return textlager_ablegen(&f->lager, text, laenge);
}

formular_variable *formular_variable_neu(formular_lauf *f) {
    auto *v =
        static_cast<formular_variable *>(textlager_platz(&f->lager, sizeof(formular_variable)));
    if (v != nullptr) variable_leeren(v);
    return v;
}
