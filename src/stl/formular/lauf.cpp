// lauf.cpp - the record of a form run: its lists set up at the start of a
// run and released at its end, so that nothing survives from one run to the
// next.
#include "formular/formular_intern.h"

#include "dml/speicher.h"

namespace {

// Destroys *liste with its items (NULL is ignored) and clears the pointer.
void liste_zerstoeren(dml_list **liste) {
    if (*liste != nullptr) dml_destroy_list(*liste, eintrag_freigeben);
    *liste = nullptr;
}

} // namespace

bool formular_lauf_anlegen(formular_lauf *f) {
    f->kopfzeilen = dml_create_list();
    f->variablen = dml_create_list();
    f->fusszeilen = dml_create_list();
    bool gut = lauf_anlegen(&f->vorlage);
    return gut && f->kopfzeilen != nullptr && f->variablen != nullptr && f->fusszeilen != nullptr;
}

void formular_lauf_freigeben(formular_lauf *f) {
    speicher_freigeben(f->summen.feld);
    speicher_freigeben(f->summen.variable);
    f->summen = summen_plan{};
    lauf_freigeben(&f->vorlage);
    liste_zerstoeren(&f->kopfzeilen);
    liste_zerstoeren(&f->variablen);
    liste_zerstoeren(&f->fusszeilen);
}
