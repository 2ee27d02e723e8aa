// zustand.cpp - the run state of the form generator: set up at the start of
// a run, released at its end, so that nothing survives from one run to the
// next.
#include <cstring>

#include "formular_intern.h"

formular_laufzustand formular_zustand;

namespace {

// Destroys *liste with its items (NULL is ignored) and clears the pointer.
void liste_zerstoeren(dml_list **liste, dml_item_fn freigeben) {
    if (*liste != nullptr) dml_destroy_list(*liste, freigeben);
    *liste = nullptr;
}

} // namespace

bool zustand_anlegen(int unterdruecken) {
    formular_laufzustand &z = formular_zustand;
    std::memset(&z, 0, sizeof z);
    z.leere_zeilen_unterdruecken = unterdruecken;
    z.seitennummer = 0.0;
    z.kopfzeilen = dml_create_list();
    z.variablen = dml_create_list();
    z.platzhalter = dml_create_list();
    z.attributnamen = dml_create_list();
    z.vorlagezeilen = dml_create_list();
    z.fusszeilen = dml_create_list();
    return z.kopfzeilen != nullptr && z.variablen != nullptr && z.platzhalter != nullptr &&
           z.attributnamen != nullptr && z.vorlagezeilen != nullptr && z.fusszeilen != nullptr;
}

void zustand_freigeben() {
    formular_laufzustand &z = formular_zustand;
    plan_freigeben(&z.plan);
    liste_zerstoeren(&z.kopfzeilen, eintrag_freigeben);
    liste_zerstoeren(&z.variablen, eintrag_freigeben);
    liste_zerstoeren(&z.platzhalter, platzhalter_freigeben);
    liste_zerstoeren(&z.attributnamen, eintrag_freigeben);
    liste_zerstoeren(&z.vorlagezeilen, eintrag_freigeben);
    liste_zerstoeren(&z.fusszeilen, eintrag_freigeben);
    std::memset(&z, 0, sizeof z);
}
