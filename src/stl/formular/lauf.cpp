// lauf.cpp - the record of a form run: its lists set up at the start of a
// run and released at its end, so that nothing survives from one run to the
// next.
#include "formular/formular_intern.h"

#include <cstring>

#include "dml/speicher.h"

namespace {

// Destroys *liste with its items (NULL is ignored) and clears the pointer.
void liste_zerstoeren(dml_list **liste) {
    if (*liste != nullptr) dml_destroy_list(*liste, eintrag_freigeben);
    *liste = nullptr;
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

} // namespace

bool formular_lauf_anlegen(formular_lauf *f) {
    f->namen_index = suchbaum_neu(namen_vergleich);
    f->nummern_index = suchbaum_neu(nummern_vergleich);
    f->namen_index.ausgefallen = f->nummern_index.ausgefallen = f->vorlage.ohne_index;
    f->kopfzeilen = zeilen_speicher{};
    f->variablen = dml_create_list();
    f->fusszeilen = zeilen_speicher{};
    bool gut = lauf_anlegen(&f->vorlage);
    return gut && f->variablen != nullptr;
}

void formular_lauf_freigeben(formular_lauf *f) {
    suchbaum_freigeben(&f->namen_index);
    suchbaum_freigeben(&f->nummern_index);
    speicher_freigeben(f->summen.feld);
    speicher_freigeben(f->summen.variable);
    f->summen = summen_plan{};
    lauf_freigeben(&f->vorlage);
    zeilen_freigeben(&f->kopfzeilen);
    liste_zerstoeren(&f->variablen);
    zeilen_freigeben(&f->fusszeilen);
}
