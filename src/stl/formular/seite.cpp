// seite.cpp - the body of a form page: as many parts as fit on the page,
// each added to the sums and written as the filled lines of the line
// template; lines whose fields all came out empty can be left out.
//
// The layout is worked out once per run (seiten_plan): the placeholders of
// each template line, the definition that decides each placeholder (the
// last one), and for each attribute field the sum variables that add it.
// A part's attribute line is split once, and every field is taken from it.
#include <cstdlib>
#include <cstring>

#include "formular_intern.h"
#include "leser.h"
#include "speicher.h"

namespace {

bool ist_ziffer(char zeichen) {
    return zeichen >= '0' && zeichen <= '9';
}

// Adds the part's attribute values to the sum variables: x * faktor * q,
// or x * faktor without the quantity weighting. Values that do not begin
// with a digit are not added.
void summieren(const seiten_plan *plan, const teil_sicht *teil, double menge) {
    int letztes_feld = -1;
    bool gueltig = false;
    double x = 0.0;
    for (int i = 0; i < plan->summen_anzahl; ++i) {
        if (plan->summen_feld[i] != letztes_feld) {
            letztes_feld = plan->summen_feld[i];
            int laenge = 0;
            const char *text = sicht_feld(teil, letztes_feld, &laenge);
            gueltig = laenge > 0 && ist_ziffer(text[0]);
            if (gueltig) x = zahl_lesen(text, static_cast<std::size_t>(laenge));
        }
        if (!gueltig) continue;
        formular_variable *variable = plan->summen[i];
        double beitrag = variable->mit_anzahl ? x * variable->faktor * menge : x * variable->faktor;
        if (variable->typ == VARIABLE_SUMME)
            variable->summe += beitrag;
        else
            variable->teilsumme += beitrag;
    }
}

// Fills field i of the plan into zeile from teil; blank tells that the
// field's columns are blank already. True when its text is not empty. A
// name, quantity or position number longer than the field is cut to it for
// the later fields of the part.
[[gnu::always_inline]] inline bool feld_fuellen(const seiten_plan *plan, int i, teil_sicht *teil,
                                                char *__restrict zeile, bool blank) {
    const formular_feld &feld = plan->feld[i];
    if (feld.posnr_leeren) posnr_leeren(teil);
    const char *text = "";
    int text_laenge = 0;
    int *kuerzbar = nullptr;
    if (feld.feld_nr != 0) {
        text = sicht_feld(teil, feld.feld_nr, &text_laenge);
    } else if (feld.teilzeile >= 0) {
        text = teil->zeile[feld.teilzeile];
        kuerzbar = &teil->laenge[feld.teilzeile];
        text_laenge = *kuerzbar;
    }
    int breite = feld.breite;
    if (breite == 0) return text_laenge > 0;
    feld_belegen(zeile + feld.erste, text, text_laenge, breite, feld.ausrichtung, blank);
    if (kuerzbar != nullptr && text_laenge > breite) *kuerzbar = breite;
    return text_laenge > 0;
}

// Writes the lines of the current part; returns the number written.
int teil_schreiben(const seiten_plan *__restrict plan, teil_sicht *teil, std::FILE *ausgabe) {
    bool unterdruecken = formular_zustand.leere_zeilen_unterdruecken != 0;
    int geschrieben = 0;
    char puffer[TEXT_GROESSE + 1];
    for (int j = 0; j < plan->zeilen_anzahl; ++j) {
        // The line is filled straight into the stream's buffer where it has
        // room; a line left out is then simply not counted as written.
        char *platz = ausgabe_platz(ausgabe);
        char *zeile = platz != nullptr ? platz : puffer;
        int laenge = plan->laengen[j];
        vorlagezeile_kopieren(zeile, plan->texte[j], laenge);
        bool blank = !plan->ueberlappend[j];
        bool gefuellt = false;
        const int von = plan->beginn[j];
        const int bis = plan->beginn[j + 1];
        for (int i = von; i < bis; ++i)
            gefuellt |= feld_fuellen(plan, i, teil, zeile, blank);
        bool hat_felder = bis > von;
        if (unterdruecken && hat_felder && !gefuellt) continue;
        zeile[laenge] = '\n';
        if (platz != nullptr)
            ausgabe_belegen(ausgabe, laenge + 1);
        else
            fwrite_unlocked(zeile, 1, static_cast<std::size_t>(laenge) + 1, ausgabe);
        ++geschrieben;
    }
    return geschrieben;
}

// The next part into the run state's teil: the one read ahead, or a new
// one. False at the end of the transfer file.
bool naechster_teil(std::FILE *uebergabe, char trenner) {
    formular_laufzustand &zustand = formular_zustand;
    if (zustand.teil_vorgelesen) {
        zustand.teil_vorgelesen = false;
        return true;
    }
    return teil_sicht_lesen(uebergabe, trenner, zustand.plan.groesstes_feld, &zustand.teil);
}

// The placeholder records sorted by template line (stable), with the
// per-line ranges in beginn; records of no template line are left out.
void felder_ordnen(seiten_plan *plan, dml_list *platzhalter) {
    platzhalter_ordnen(platzhalter, plan->zeilen_anzahl, plan->beginn, plan->felder);
}

// The columns of every placeholder in its line, cut to the line; where no
// two fields of a line overlap, the line's fields are made blank in its
// text, so that a field needs only its text.
void spalten_planen(seiten_plan *plan) {
    for (int j = 0; j < plan->zeilen_anzahl; ++j) {
        int laenge = plan->laengen[j];
        for (int i = plan->beginn[j]; i < plan->beginn[j + 1]; ++i) {
            const platzhalter_feld *platz = plan->felder[i];
            int erste = platz->erste_spalte < 0 ? 0 : platz->erste_spalte;
            int letzte = platz->letzte_spalte >= laenge ? laenge - 1 : platz->letzte_spalte;
            plan->feld[i].erste = erste;
            plan->feld[i].breite = erste > letzte ? 0 : letzte - erste + 1;
        }
        plan->ueberlappend[j] = felder_blank_machen(plan->texte[j], plan->feld + plan->beginn[j],
                                                    plan->beginn[j + 1] - plan->beginn[j]);
    }
}

// The part line that the special source name shows, or -1.
int teilzeile(const char *name) {
    if (std::strcmp(name, "#T") == 0) return TEIL_NAME;
    if (std::strcmp(name, "#A") == 0) return TEIL_ANZAHL;
    if (std::strcmp(name, "#P") == 0) return TEIL_POSNR;
    return -1;
}

// For each placeholder of the plan its deciding definition and whether one
// of its definitions shows the position number.
void definitionen_ordnen(seiten_plan *plan) {
    for (int i = 0; i < plan->beginn[plan->zeilen_anzahl]; ++i) {
        formular_feld &feld = plan->feld[i];
        feld.posnr_leeren = false;
        feld.teilzeile = -1;
        feld.ausrichtung = 0;
        feld.feld_nr = 0;
        dml_list *definitionen = plan->felder[i]->definitionen;
        if (definitionen == nullptr) continue;
        const platzhalter_definition *letzte = nullptr; // the one that decides
        for (dml_node *knoten = definitionen->first; knoten != nullptr; knoten = knoten->next) {
            auto *definition = static_cast<const platzhalter_definition *>(knoten->data);
            if (definition->attribut_nr == 0 && std::strcmp(definition->attribut_name, "#P") == 0)
                feld.posnr_leeren = true;
            letzte = definition;
        }
        if (letzte == nullptr) continue;
        feld.ausrichtung = letzte->ausrichtung;
        if (letzte->attribut_nr + 1 > plan->groesstes_feld)
            plan->groesstes_feld = letzte->attribut_nr + 1;
        if (letzte->attribut_nr != 0)
            feld.feld_nr = static_cast<long>(letzte->attribut_nr) + 1;
        else
            feld.teilzeile = teilzeile(letzte->attribut_name);
    }
}

// True when variable sums the attribute name.
bool summiert(const formular_variable *variable, const char *name) {
    return (variable->typ == VARIABLE_SUMME || variable->typ == VARIABLE_TEILSUMME) &&
           std::strcmp(variable->name, name) == 0;
}

// Lists the sum variables by attribute field, in the order of the
// attribute names and then of the variables. With ziel false it only
// counts them.
int summen_ordnen(seiten_plan *plan, bool ziel) {
    int anzahl = 0;
    int feld_nr = 2;
    for (dml_node *name = formular_zustand.attributnamen->first; name != nullptr;
         name = name->next, ++feld_nr) {
        for (dml_node *knoten = formular_zustand.variablen->first; knoten != nullptr;
             knoten = knoten->next) {
            auto *variable = static_cast<formular_variable *>(knoten->data);
            if (!summiert(variable, static_cast<const char *>(name->data))) continue;
            if (ziel) {
                plan->summen_feld[anzahl] = feld_nr;
                plan->summen[anzahl] = variable;
                if (feld_nr > plan->groesstes_feld) plan->groesstes_feld = feld_nr;
            }
            ++anzahl;
        }
    }
    return anzahl;
}

} // namespace

bool plan_erstellen(seiten_plan *plan) {
    formular_laufzustand &zustand = formular_zustand;
    std::memset(plan, 0, sizeof *plan);
    int n = zustand.vorlagezeilen->length;
    int m = zustand.platzhalter->length;
    int s = summen_ordnen(plan, false);
    plan->zeilen_anzahl = n;
    plan->texte = static_cast<char **>(speicher_holen(sizeof(char *) * (n + 1)));
    if (plan->texte != nullptr) std::memset(plan->texte, 0, sizeof(char *) * (n + 1));
    plan->ueberlappend = static_cast<bool *>(speicher_holen(sizeof(bool) * (n + 1)));
    plan->laengen = static_cast<int *>(speicher_holen(sizeof(int) * (n + 1)));
    plan->beginn = static_cast<int *>(speicher_holen(sizeof(int) * (n + 2)));
    plan->felder = static_cast<platzhalter_feld **>(speicher_holen(sizeof(void *) * (m + 1)));
    plan->feld = static_cast<formular_feld *>(speicher_holen(sizeof(formular_feld) * (m + 1)));
    plan->summen_feld = static_cast<int *>(speicher_holen(sizeof(int) * (s + 1)));
    plan->summen = static_cast<formular_variable **>(speicher_holen(sizeof(void *) * (s + 1)));
    if (!plan->texte || !plan->ueberlappend || !plan->laengen || !plan->beginn || !plan->felder ||
        !plan->feld || !plan->summen_feld || !plan->summen) {
        plan_freigeben(plan);
        return false;
    }
    int j = 0;
    for (dml_node *knoten = zustand.vorlagezeilen->first; knoten != nullptr;
         knoten = knoten->next, ++j) {
        const char *text = static_cast<const char *>(knoten->data);
        plan->laengen[j] = static_cast<int>(strnlen(text, TEXT_GROESSE - 1));
        plan->texte[j] = vorlagezeile_kopie(text, plan->laengen[j]);
        if (plan->texte[j] == nullptr) {
            plan_freigeben(plan);
            return false;
        }
    }
    felder_ordnen(plan, zustand.platzhalter);
    spalten_planen(plan);
    definitionen_ordnen(plan);
    plan->summen_anzahl = summen_ordnen(plan, true);
    return true;
}

void plan_freigeben(seiten_plan *plan) {
    if (plan->texte != nullptr)
        for (int j = 0; j < plan->zeilen_anzahl; ++j)
            speicher_freigeben(plan->texte[j]);
    speicher_freigeben(plan->texte);
    speicher_freigeben(plan->ueberlappend);
    speicher_freigeben(plan->laengen);
    speicher_freigeben(plan->beginn);
    speicher_freigeben(plan->felder);
    speicher_freigeben(plan->feld);
    speicher_freigeben(plan->summen_feld);
    speicher_freigeben(plan->summen);
    std::memset(plan, 0, sizeof *plan);
}

int seite_schreiben(std::FILE *uebergabe, std::FILE *ausgabe, char trenner) {
    formular_laufzustand &zustand = formular_zustand;
    const seiten_plan *plan = &zustand.plan;
    int zeilen = 0;
    int teile = 0;
    while (zeilen + plan->zeilen_anzahl <= zustand.zeilen_pro_seite) {
        if (!naechster_teil(uebergabe, trenner)) break;
        ++teile;
        teil_sicht *teil = &zustand.teil;
        double menge = zahl_lesen(teil->zeile[TEIL_ANZAHL],
                                  static_cast<std::size_t>(teil->laenge[TEIL_ANZAHL]));
        summieren(plan, teil, menge);
        zeilen += teil_schreiben(plan, teil, ausgabe);
    }
    zustand.zeilen_auf_seite = zeilen;
    return teile;
}

bool weiterer_teil(std::FILE *uebergabe, char trenner) {
    formular_laufzustand &zustand = formular_zustand;
    if (!zustand.teil_vorgelesen)
        zustand.teil_vorgelesen =
            teil_sicht_lesen(uebergabe, trenner, zustand.plan.groesstes_feld, &zustand.teil);
    return zustand.teil_vorgelesen;
}
