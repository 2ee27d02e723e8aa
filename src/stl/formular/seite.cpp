// SPDX-License-Identifier: MIT
// seite.cpp - the body of a form page: as many parts as fit on the page,
// each added to the sums and written as the filled lines of the line
// template; lines whose fields all came out empty can be left out.
//
// The layout is the line layout that both commands share, built with the
// form's rules (the last definition of a placeholder decides); beside it
// the sums plan lists for each attribute field the sum variables that add
// it. A part's attribute line is split once, and every field is taken
// from it.
#include <cstring>

#include "vorlage/kodierung.h"
#include "basis/speicher.h"
#include "formular/formular_intern.h"
#include "basis/abbruch.h"
#include "str/text.h"
#include "vorlage/fueller.h"
#include "lauf/teil_pruefung.h"
#include "lauf/hinweise.h"

namespace {

// The template line that makes a decimal comma read as one.
constexpr const char *KOMMA_ZEILE = "die Zeile \"STUECKLISTE DEZIMALKOMMA\" vor der ersten "
                                    "Kennung der Vorlage liest es als Komma";

// True when the text behind a number, from rest of n bytes, is blanks (a
// carriage return among them), or blanks and a unit (letters, also of other
// scripts, with "." and "/").
bool nur_einheit(const char *text, std::size_t rest, std::size_t n) {
    for (; rest < n; ++rest) {
        unsigned char c = static_cast<unsigned char>(text[rest]);
        bool buchstabe = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
        if (!buchstabe && c < 0x80 && c > ' ' && c != '.' && c != '/') return false;
    }
    return true;
}

// True when the text stands behind a number as a decimal comma with digits.
bool komma_folgt(const char *text, std::size_t gelesen, std::size_t n) {
    return gelesen > 0 && gelesen + 1 < n && text[gelesen] == ',' && ist_ziffer(text[gelesen + 1]);
}

// Notes that the value text (laenge bytes) of the attribute name in the
// part teil is summed as wert (gelesen of its bytes read; 0 when it was not
// added at all): a decimal comma outside the decimal-comma mode, or a value
// that is no number or only partly one. Blanks behind a number are no
// matter.
[[gnu::cold]] void summenwert_notieren(hinweis_sammler *hinweise, const teil_sicht *teil,
                                       const char *name, const char *text, int laenge,
                                       std::size_t gelesen, double wert, bool dezimalkomma) {
    if (hinweise == nullptr) return;
    std::size_t n = static_cast<std::size_t>(laenge);
    std::size_t rest = gelesen;
    while (rest < n && (text[rest] == ' ' || text[rest] == '\t'))
        ++rest;
    if (gelesen > 0 && rest == n) return;
    bool komma = !dezimalkomma && komma_folgt(text, gelesen, n);
    if (hinweis_nur_zaehlen(hinweise, komma ? HINWEIS_DEZIMALKOMMA : HINWEIS_KEINE_ZAHL)) return;
    char zitat[ZITAT_GROESSE];
    wert_zitieren(zitat, sizeof zitat, text, n);
    std::int64_t zeile = teil_zeile(teil->nummer, TEIL_ATTRIBUTE);
    if (komma) {
        hinweis_notieren(hinweise, HINWEIS_DEZIMALKOMMA, HDATEI_UEBERGABE, zeile, teil->nummer,
                         "%s = %s hat ein Dezimalkomma: summiert wird %g (%s)", name, zitat, wert,
                         KOMMA_ZEILE);
    } else if (gelesen == 0 && zahl_ausser_bereich(text, n, dezimalkomma)) {
        hinweis_notieren(hinweise, HINWEIS_KEINE_ZAHL, HDATEI_UEBERGABE, zeile, teil->nummer,
                         "%s = %s liegt ausserhalb des Zahlbereichs und wird nicht summiert", name,
                         zitat);
    } else if (gelesen > 0) {
        hinweis_notieren(hinweise, HINWEIS_KEINE_ZAHL, HDATEI_UEBERGABE, zeile, teil->nummer,
                         "%s = %s ist nur zum Teil eine Zahl: summiert wird %g", name, zitat, wert);
    } else {
        hinweis_notieren(hinweise, HINWEIS_KEINE_ZAHL, HDATEI_UEBERGABE, zeile, teil->nummer,
                         "%s = %s beginnt nicht mit einer Ziffer und wird nicht summiert", name,
                         zitat);
    }
}

// Notes that the part teil's quantity (n bytes of text), which weights a
// sum, reads only as wert (gelesen of its bytes): text behind the number
// that is no unit, or a decimal comma outside the decimal-comma mode.
[[gnu::cold]] void menge_notieren(hinweis_sammler *hinweise, const teil_sicht *teil,
                                  const char *text, std::size_t n, std::size_t gelesen, double wert,
                                  bool dezimalkomma) {
    if (hinweise == nullptr) return;
    const bool ausser_bereich = gelesen == 0 && zahl_ausser_bereich(text, n, dezimalkomma);
    if ((gelesen == 0 && !ausser_bereich) || nur_einheit(text, gelesen, n)) return;
    if (hinweis_nur_zaehlen(hinweise, HINWEIS_MENGE)) return;
    char zitat[ZITAT_GROESSE];
    wert_zitieren(zitat, sizeof zitat, text, n);
    std::int64_t zeile = teil_zeile(teil->nummer, TEIL_ANZAHL);
    if (ausser_bereich)
        hinweis_notieren(hinweise, HINWEIS_MENGE, HDATEI_UEBERGABE, zeile, teil->nummer,
                         "die Menge %s liegt ausserhalb des Zahlbereichs: die Summen werden mit 0 "
                         "gewichtet",
                         zitat);
    else if (!dezimalkomma && komma_folgt(text, gelesen, n))
        hinweis_notieren(hinweise, HINWEIS_MENGE, HDATEI_UEBERGABE, zeile, teil->nummer,
                         "die Menge %s hat ein Dezimalkomma: die Summen werden mit %g gewichtet "
                         "(%s)",
                         zitat, wert, KOMMA_ZEILE);
    else
        hinweis_notieren(hinweise, HINWEIS_MENGE, HDATEI_UEBERGABE, zeile, teil->nummer,
                         "die Menge %s ist nur zum Teil eine Zahl: die Summen werden mit %g "
                         "gewichtet",
                         zitat, wert);
}

// The part's quantity as the sums weight by it; notes a quantity that does
// not read wholly as a number.
inline double menge_lesen(formular_lauf *f) {
    const char *text = f->teil.zeile[TEIL_ANZAHL];
    std::size_t n = static_cast<std::size_t>(f->teil.laenge[TEIL_ANZAHL]);
    const bool komma = f->vorlage.dezimalkomma;
    zahl_gelesen z = zahl_lesen_wert(text, n, komma);
    if (z.gelesen != n) [[unlikely]]
        menge_notieren(f->vorlage.hinweise, &f->teil, text, n, z.gelesen, z.wert, komma);
    return z.wert;
}

// True when text (laenge bytes) is summed: it begins with a digit, in the
// decimal-comma mode also with a sign and a digit.
inline bool summierbar(const char *text, int laenge, bool komma) {
    if (laenge > 0 && ist_ziffer(text[0])) return true;
    return komma && laenge > 1 && (text[0] == '-' || text[0] == '+') && ist_ziffer(text[1]);
}

// Adds the part's attribute values to the sum variables: x * faktor * q,
// or x * faktor without the quantity weighting. Values that do not begin
// with a digit are not added. Each field is read once for all the sums of
// it.
void summieren(const summen_plan *summen, const teil_sicht *teil, double menge,
               hinweis_sammler *hinweise, bool komma) {
    const summen_eintrag *e = summen->eintraege;
    const summen_eintrag *ende = e + summen->anzahl;
    while (e != ende) {
        const int feld = e->feld;
        int laenge = 0;
        const char *text = sicht_feld(teil, feld, &laenge);
        if (!summierbar(text, laenge, komma)) [[unlikely]] {
            if (laenge != 0)
                summenwert_notieren(hinweise, teil, e->variable->name, text, laenge, 0, 0.0, komma);
            while (e != ende && e->feld == feld)
                ++e;
            continue;
        }
        const zahl_gelesen z = zahl_lesen_wert(text, static_cast<std::size_t>(laenge), komma);
        const double x = z.wert;
        if (z.gelesen != static_cast<std::size_t>(laenge)) [[unlikely]]
            summenwert_notieren(hinweise, teil, e->variable->name, text, laenge, z.gelesen, x,
                                komma);
        // x * faktor * 1.0 is x * faktor: the same sum as without the
        // quantity.
        do {
            *e->ziel += x * e->faktor * (e->mit_anzahl ? menge : 1.0);
            ++e;
        } while (e != ende && e->feld == feld);
    }
}

// The flag that stands for a run that no caller can stop: never raised.
constinit const std::atomic<int> KEIN_ABBRUCH{LAUF_WEITER};

// The stop flag of f's run, never NULL (KEIN_ABBRUCH for none), so that a
// part asks only for its value.
const std::atomic<int> *stopp_flag(const formular_lauf *f) {
    return f->vorlage.abbruch != nullptr ? f->vorlage.abbruch : &KEIN_ABBRUCH;
}

// Reads a new part into f's teil, numbers and checks it; stopp is the run's
// flag (stopp_flag). False at the end of the transfer file.
bool teil_holen(formular_lauf *f, const std::atomic<int> *stopp) {
    vorlage_lauf *lauf = &f->vorlage;
    // (The part's stop flag, for its reader, is set once per run, by
    // formular_planen.)
    // A run asked to stop takes no further part (looked at once per part).
    if (stopp->load(std::memory_order_relaxed) == LAUF_ABBRECHEN) return false;
    if (!teil_sicht_lesen(lauf->uebergabe, lauf->trenner, f->groesstes_feld, &f->teil)) {
        uebergabe_ende_pruefen(lauf->hinweise, &f->teil, f->teil.nummer);
        return false;
    }
    ++f->teil.nummer; // the readers leave it alone
    teil_pruefen(lauf->hinweise, &f->teil, lauf->trenner);
    teil_kodierung_pruefen(lauf, &f->teil);
    return true;
}

// The record that stands for the entry e when a number is looked up: the
// one of the definition that took it over, or the entry without one.
const formular_variable *eintrag_variable(const formular_lauf *f, const datei_eintrag *e) {
    return e->variable != nullptr ? e->variable : &f->ohne_definition;
}

// True when variable sums the attribute name.
bool summiert(const formular_variable *variable, const char *name) {
    return (variable->typ == VARIABLE_SUMME || variable->typ == VARIABLE_TEILSUMME) &&
           std::strcmp(variable->name, name) == 0;
}

int summen_vergleich(const void *a, const void *b) {
    return std::strcmp(static_cast<const formular_variable *>(a)->name,
                       static_cast<const formular_variable *>(b)->name);
}

// Notes the sum variable of field feld_nr as number anzahl of the plan
// (with ziel false only counted).
void summe_eintragen(formular_lauf *f, bool ziel, int anzahl, int feld_nr,
                     formular_variable *variable) {
    if (!ziel) return;
    summen_eintrag &e = f->summen.eintraege[anzahl];
    e.ziel = variable->typ == VARIABLE_SUMME ? &variable->summe : &variable->teilsumme;
    e.faktor = variable->faktor;
    e.feld = feld_nr;
    e.mit_anzahl = variable->mit_anzahl != 0;
    e.variable = variable;
    if (variable->mit_anzahl) f->summen.gewichtet = true;
    if (feld_nr > f->groesstes_feld) f->groesstes_feld = feld_nr;
}

// Lists the sum variables by attribute field, in the order of the
// attribute names and then of the variables, walking all pairs (without
// an index). With ziel false it only counts them.
int summen_paarweise(formular_lauf *f, bool ziel) {
    int anzahl = 0;
    int feld_nr = 2;
    for (dml_node *name = f->vorlage.attributnamen->first; name != nullptr;
         name = name->next, ++feld_nr)
        for (formular_variable *variable = f->variablen; variable != nullptr;
             variable = variable->naechste) {
            if (!summiert(variable, static_cast<const char *>(name->data))) continue;
            summe_eintragen(f, ziel, anzahl++, feld_nr, variable);
        }
    return anzahl;
}

// The same with the sum variables indexed by name (those of one name
// chained in list order); false when the index cannot be had.
bool summen_indiziert(formular_lauf *f, bool ziel, int *anzahl) {
    suchbaum index = suchbaum_neu(summen_vergleich);
    index.ausgefallen = f->vorlage.ohne_index;
    for (formular_variable *variable = f->variablen; variable != nullptr && !index.ausgefallen;
         variable = variable->naechste) {
        variable->naechste_gleichnamige = nullptr;
        if (variable->typ != VARIABLE_SUMME && variable->typ != VARIABLE_TEILSUMME) continue;
        auto *erste = static_cast<formular_variable *>(suchbaum_einfuegen(&index, variable));
        if (erste == nullptr || erste == variable) continue;
        while (erste->naechste_gleichnamige != nullptr)
            erste = erste->naechste_gleichnamige;
        erste->naechste_gleichnamige = variable;
    }
    if (index.ausgefallen) return false;
    *anzahl = 0;
    int feld_nr = 2;
    formular_variable schluessel{};
    for (dml_node *name = f->vorlage.attributnamen->first; name != nullptr;
         name = name->next, ++feld_nr) {
        schluessel.name = static_cast<const char *>(name->data);
        for (auto *variable =
                 static_cast<formular_variable *>(suchbaum_finden(&index, &schluessel));
             variable != nullptr; variable = variable->naechste_gleichnamige)
            summe_eintragen(f, ziel, (*anzahl)++, feld_nr, variable);
    }
    suchbaum_freigeben(&index);
    return true;
}

// Lists the sum variables by attribute field; with ziel false it only
// counts them.
int summen_ordnen(formular_lauf *f, bool ziel) {
    int anzahl = 0;
    if (summen_indiziert(f, ziel, &anzahl)) return anzahl;
    return summen_paarweise(f, ziel);
}

} // namespace

bool formular_planen(formular_lauf *f) {
    if (!layout_erstellen(&f->vorlage, REGELN_FORMULAR)) return false;
    int s = summen_ordnen(f, false);
    f->summen.eintraege = static_cast<summen_eintrag *>(
        speicher_holen(sizeof(summen_eintrag) * static_cast<std::size_t>(s + 1)));
    if (f->summen.eintraege == nullptr) return false;
    f->groesstes_feld = f->vorlage.layout.trenner_bedarf;
    f->summen.anzahl = summen_ordnen(f, true);
    f->teil.abbruch = f->vorlage.abbruch;
    for (const datei_eintrag *e = f->eintraege; e != nullptr; e = e->naechster)
        suchbaum_einfuegen(&f->nummern_index,
                           e->variable != nullptr ? e->variable : &f->ohne_definition);
    for (formular_variable *variable = f->variablen; variable != nullptr;
         variable = variable->naechste)
        suchbaum_einfuegen(&f->nummern_index, variable);
    verweise_planen(f, &f->kopfzeilen, &f->kopf_verweise);
    verweise_planen(f, &f->fusszeilen, &f->fuss_verweise);
    return true;
}

const formular_variable *variable_finden(const formular_lauf *f, long long nr) {
    // An index given up or not built (the variables of a run not yet
    // planned) leaves the entries and the definitions to walk.
    if (!f->nummern_index.ausgefallen && f->nummern_index.wurzel != nullptr) {
        formular_variable schluessel; // only its number is read
        schluessel.nr = static_cast<std::int32_t>(nr);
        return static_cast<const formular_variable *>(
            suchbaum_finden(&f->nummern_index, &schluessel));
    }
    for (const datei_eintrag *e = f->eintraege; e != nullptr; e = e->naechster)
        if (const formular_variable *variable = eintrag_variable(f, e); variable->nr == nr)
            return variable;
    for (const formular_variable *variable = f->variablen; variable != nullptr;
         variable = variable->naechste)
        if (variable->nr == nr) return variable;
    return nullptr;
}

int seite_schreiben(formular_lauf *f) {
    // A part's lines fit while the lines written are at most this (in 64
    // bits: no overflow whatever the template says).
    const std::int64_t grenze =
        std::int64_t{f->zeilen_pro_seite} - std::int64_t{f->vorlage.layout.zeilen_anzahl};
    int zeilen = 0;
    int teile = 0;
    // The page's first part may have been read ahead; the later ones are
    // read here (one place that reads, so that it is inlined).
    bool vorgelesen = f->teil_vorgelesen;
    const std::atomic<int> *const stopp = stopp_flag(f);
    while (zeilen <= grenze) {
        if (vorgelesen)
            vorgelesen = false;
        else if (!teil_holen(f, stopp))
            break;
        ++teile;
        // The quantity is read only where a sum is weighted by it.
        double menge = f->summen.gewichtet ? menge_lesen(f) : 1.0;
        summieren(&f->summen, &f->teil, menge, f->vorlage.hinweise, f->vorlage.dezimalkomma);
        zeilen += teil_schreiben(&f->vorlage.layout, &f->teil, f->vorlage.ausgabe, f->vorlage.utf8,
                                 f->leere_zeilen_unterdruecken);
    }
    f->teil_vorgelesen = vorgelesen;
    f->zeilen_auf_seite = zeilen;
    return teile;
}

bool weiterer_teil(formular_lauf *f) {
    if (!f->teil_vorgelesen) f->teil_vorgelesen = teil_holen(f, stopp_flag(f));
    return f->teil_vorgelesen;
}

void uebrige_teile_notieren(formular_lauf *f, long long teileanzahl) {
    vorlage_lauf *lauf = &f->vorlage;
    if (lauf->hinweise == nullptr || !weiterer_teil(f)) return;
    // The parts behind the first one left are only counted.
    std::int64_t erster = f->teil.nummer;
    trenner_pruefen(lauf->hinweise);
    std::int64_t uebrig = 1;
    while (!abbrechen(lauf->abbruch) &&
           teil_sicht_lesen(lauf->uebergabe, lauf->trenner, 0, &f->teil))
        ++uebrig;
    f->teil_vorgelesen = false;
    hinweis_notieren(lauf->hinweise, HINWEIS_TEILE_UEBRIG, HDATEI_UEBERGABE, teil_zeile(erster),
                     erster,
                     "die Teileanzahl %lld ist erreicht: %lld weitere Teile ab hier stehen nicht "
                     "im Formular",
                     teileanzahl, static_cast<long long>(uebrig));
}
