// zeilen.cpp - the transfer file, the field formatter and the line writer of
// the parts-list file, and the release callbacks of the template lists.
//
// The transfer file holds four lines per part: name, quantity, position
// number ("-1": none) and the attribute values separated by one character.
// For every part the writer fills and writes each template line in turn.
#include "vorlage.h"

#include <cstring>

#include "leser.h"
#include "speicher.h"

namespace {

// Where a field's text comes from, decided once per definition.
enum quelle_art : int { QUELLE_ATTRIBUT, QUELLE_POSNR, QUELLE_NAME, QUELLE_ANZAHL, QUELLE_KEINE };

// One definition of a field as the planned writer uses it.
struct plan_quelle {
    quelle_art art;
    long feld_nr;    // for an attribute: its field of the attribute line (from 2)
    int ausrichtung; // 1 right, -1 left, else centred
};

// One field of a template line: its columns, cut to the line, and its
// definitions quellen[von] .. quellen[bis - 1] in list order.
struct plan_feld {
    int erste;
    int breite;
    int von;
    int bis;
    bool einzeln;       // exactly one definition, which is
    plan_quelle quelle; // this one
};

// For each line of the line template its text and length and the fields
// that stand in it, worked out once before the first part. A line whose
// fields do not overlap starts from its text with every field already
// blank, so that a field only needs its text; otherwise every field is
// blanked in turn, as the later one wins where fields overlap.
struct zeilen_plan {
    int zeilen_anzahl;
    char **texte;         // the template lines, fields blank where they do not overlap
    int *laengen;         // their lengths
    bool *ueberlappend;   // the line has fields that overlap
    int *beginn;          // fields of line j: felder[beginn[j]] .. felder[beginn[j + 1] - 1]
    plan_feld *felder;    // by line, in list order within a line
    plan_quelle *quellen; // the definitions of every field
    int trenner_bedarf;   // highest attribute field shown: separators to look for
};

// The length of a template line (at most TEXT_GROESSE - 1).
int zeilen_laenge(const char *text) {
    return static_cast<int>(strnlen(text, TEXT_GROESSE - 1));
}

// Fills the field of feld into zeile (laenge characters) from teil.
void feld_fuellen(const platzhalter_feld *feld, teil_daten *teil, char trenner, char *zeile,
                  int laenge) {
    int erste = feld->erste_spalte < 0 ? 0 : feld->erste_spalte;
    int letzte = feld->letzte_spalte >= laenge ? laenge - 1 : feld->letzte_spalte;
    if (erste > letzte) return;
    char attribut[TEXT_GROESSE];
    char leer[1] = {'\0'};
    char *text = leer;
    int ausrichtung = 0;
    if (feld->definitionen != nullptr) {
        for (dml_node *knoten = feld->definitionen->first; knoten != nullptr;
             knoten = knoten->next) {
            auto *definition = static_cast<const platzhalter_definition *>(knoten->data);
            char *kandidat = definition_text(definition, teil, trenner, attribut);
            if (kandidat[0] != '\0') {
                text = kandidat;
                ausrichtung = definition->ausrichtung;
                break;
            }
        }
    }
    char big[TEXT_GROESSE];
    int breite = letzte - erste + 1;
    feld_formatieren(big, text, breite, ausrichtung);
    std::memcpy(zeile + erste, big, static_cast<std::size_t>(breite));
}

// Releases the arrays of plan.
void plan_freigeben(zeilen_plan *plan) {
    if (plan->texte != nullptr)
        for (int j = 0; j < plan->zeilen_anzahl; ++j)
            speicher_freigeben(plan->texte[j]);
    speicher_freigeben(plan->texte);
    speicher_freigeben(plan->laengen);
    speicher_freigeben(plan->ueberlappend);
    speicher_freigeben(plan->beginn);
    speicher_freigeben(plan->felder);
    speicher_freigeben(plan->quellen);
}

// The planned form of definition.
plan_quelle quelle_planen(const platzhalter_definition *definition) {
    plan_quelle quelle{QUELLE_KEINE, 0, definition->ausrichtung};
    const char *name = definition->attribut_name;
    if (definition->attribut_nr != 0) {
        quelle.art = QUELLE_ATTRIBUT;
        quelle.feld_nr = static_cast<long>(definition->attribut_nr) + 1;
    } else if (std::strcmp(name, "#P") == 0) {
        quelle.art = QUELLE_POSNR;
    } else if (std::strcmp(name, "#T") == 0) {
        quelle.art = QUELLE_NAME;
    } else if (std::strcmp(name, "#A") == 0) {
        quelle.art = QUELLE_ANZAHL;
    }
    return quelle;
}

// Plans the fields of line j from its records (sorted[beginn[j]] ..) into
// plan; n fields and q definitions are planned so far. Fields that the
// line's end leaves no column are dropped.
void zeile_planen(zeilen_plan *plan, int j, platzhalter_feld **sortiert, int von, int bis, int *n,
                  int *q) {
    int laenge = plan->laengen[j];
    plan->beginn[j] = *n;
    for (int i = von; i < bis; ++i) {
        const platzhalter_feld *feld = sortiert[i];
        int erste = feld->erste_spalte < 0 ? 0 : feld->erste_spalte;
        int letzte = feld->letzte_spalte >= laenge ? laenge - 1 : feld->letzte_spalte;
        if (erste > letzte) continue;
        plan_feld &ziel = plan->felder[(*n)++];
        ziel.erste = erste;
        ziel.breite = letzte - erste + 1;
        ziel.von = *q;
        if (feld->definitionen != nullptr)
            for (dml_node *k = feld->definitionen->first; k != nullptr; k = k->next) {
                plan_quelle quelle =
                    quelle_planen(static_cast<const platzhalter_definition *>(k->data));
                if (quelle.art == QUELLE_ATTRIBUT && quelle.feld_nr > plan->trenner_bedarf)
                    plan->trenner_bedarf = quelle.feld_nr < TEXT_GROESSE
                                               ? static_cast<int>(quelle.feld_nr)
                                               : TEXT_GROESSE;
                plan->quellen[(*q)++] = quelle;
            }
        ziel.bis = *q;
        ziel.einzeln = ziel.bis - ziel.von == 1;
        if (ziel.einzeln) ziel.quelle = plan->quellen[ziel.von];
    }
    plan->beginn[j + 1] = *n;
    plan->ueberlappend[j] = felder_blank_machen(plan->texte[j], plan->felder + plan->beginn[j],
                                                plan->beginn[j + 1] - plan->beginn[j]);
}

// The number of definitions of all records of platzhalter.
int definitionen_zaehlen(dml_list *platzhalter) {
    int anzahl = 0;
    for (dml_node *k = platzhalter->first; k != nullptr; k = k->next) {
        dml_list *definitionen = static_cast<platzhalter_feld *>(k->data)->definitionen;
        if (definitionen != nullptr) anzahl += definitionen->length;
    }
    return anzahl;
}

// Works out plan from the two lists. False when memory ran out (plan is
// then released).
bool plan_erstellen(dml_list *platzhalter, dml_list *vorlagezeilen, zeilen_plan *plan) {
    int n = vorlagezeilen->length;
    int m = platzhalter->length;
    int d = definitionen_zaehlen(platzhalter);
    std::memset(plan, 0, sizeof *plan);
    plan->texte = static_cast<char **>(speicher_holen(sizeof(char *) * (n + 1)));
    if (plan->texte != nullptr) std::memset(plan->texte, 0, sizeof(char *) * (n + 1));
    plan->zeilen_anzahl = n;
    plan->laengen = static_cast<int *>(speicher_holen(sizeof(int) * (n + 1)));
    plan->ueberlappend = static_cast<bool *>(speicher_holen(sizeof(bool) * (n + 1)));
    plan->beginn = static_cast<int *>(speicher_holen(sizeof(int) * (n + 2)));
    plan->felder = static_cast<plan_feld *>(speicher_holen(sizeof(plan_feld) * (m + 1)));
    plan->quellen = static_cast<plan_quelle *>(speicher_holen(sizeof(plan_quelle) * (d + 1)));
    auto **sortiert = static_cast<platzhalter_feld **>(speicher_holen(sizeof(void *) * (m + 1)));
    int *sortiert_beginn = static_cast<int *>(speicher_holen(sizeof(int) * (n + 2)));
    bool gut = plan->texte && plan->laengen && plan->ueberlappend && plan->beginn && plan->felder &&
               plan->quellen && sortiert && sortiert_beginn;
    int j = 0;
    for (dml_node *knoten = vorlagezeilen->first; gut && knoten != nullptr && j < n;
         knoten = knoten->next, ++j) {
        const char *text = static_cast<const char *>(knoten->data);
        plan->laengen[j] = zeilen_laenge(text);
        plan->texte[j] = vorlagezeile_kopie(text, plan->laengen[j]);
        if (plan->texte[j] == nullptr) {
            gut = false;
            break;
        }
    }
    if (gut) {
        plan->zeilen_anzahl = j;
        platzhalter_ordnen(platzhalter, j, sortiert_beginn, sortiert);
        int felder = 0;
        int quellen = 0;
        for (int z = 0; z < j; ++z)
            zeile_planen(plan, z, sortiert, sortiert_beginn[z], sortiert_beginn[z + 1], &felder,
                         &quellen);
    }
    speicher_freigeben(sortiert);
    speicher_freigeben(sortiert_beginn);
    if (!gut) plan_freigeben(plan);
    return gut;
}

// Line k of the part (name, quantity or position number) with its length
// in laenge; a line longer than breite is cut to it for the rest of the part.
inline const char *teilzeile_text(teil_sicht *sicht, int k, int breite, int *laenge) {
    int n = sicht->laenge[k];
    if (n > breite) sicht->laenge[k] = breite;
    *laenge = n;
    return sicht->zeile[k];
}

// The text that quelle shows for the part in sicht in a field of breite
// columns, with its length in laenge (0: nothing). A position number "-1"
// is emptied once a definition asks for it.
inline const char *quelle_text(const plan_quelle &quelle, int breite, teil_sicht *sicht,
                               int *laenge) {
    switch (quelle.art) {
        case QUELLE_ATTRIBUT:
            return sicht_feld(sicht, quelle.feld_nr, laenge);
        case QUELLE_POSNR:
            posnr_leeren(sicht);
            return teilzeile_text(sicht, TEIL_POSNR, breite, laenge);
        case QUELLE_NAME:
            return teilzeile_text(sicht, TEIL_NAME, breite, laenge);
        case QUELLE_ANZAHL:
            return teilzeile_text(sicht, TEIL_ANZAHL, breite, laenge);
        default:
            *laenge = 0;
            return nullptr;
    }
}

// The text that the first non-empty definition of feld shows for the part
// in sicht, with its length in laenge (0: the field stays blank) and its
// alignment.
inline const char *feld_text(const zeilen_plan *plan, const plan_feld &feld, teil_sicht *sicht,
                             int *laenge, int *ausrichtung) {
    if (feld.einzeln) {
        *ausrichtung = feld.quelle.ausrichtung;
        return quelle_text(feld.quelle, feld.breite, sicht, laenge);
    }
    for (int i = feld.von; i < feld.bis; ++i) {
        const plan_quelle &quelle = plan->quellen[i];
        const char *text = quelle_text(quelle, feld.breite, sicht, laenge);
        if (*laenge > 0) {
            *ausrichtung = quelle.ausrichtung;
            return text;
        }
    }
    *laenge = 0;
    return nullptr;
}

// Fills template line j of plan for the part in sicht into zeile (room for
// the line and its line feed); returns the characters written. zeile
// overlaps neither the plan nor the part, which lets the compiler keep
// their values in registers across the writes.
[[gnu::always_inline]] inline int zeile_nach_plan(const zeilen_plan *plan, int j, teil_sicht *sicht,
                                                  char *__restrict zeile) {
    const int laenge = plan->laengen[j];
    const bool blank = !plan->ueberlappend[j];
    const plan_feld *feld = plan->felder + plan->beginn[j];
    const plan_feld *const ende = plan->felder + plan->beginn[j + 1];
    vorlagezeile_kopieren(zeile, plan->texte[j], laenge);
    for (; feld < ende; ++feld) {
        int text_laenge;
        int ausrichtung = 0;
        const char *text = feld_text(plan, *feld, sicht, &text_laenge, &ausrichtung);
        feld_belegen(zeile + feld->erste, text, text_laenge, feld->breite, ausrichtung, blank);
    }
    zeile[laenge] = '\n';
    return laenge + 1;
}

// Writes every part with the plan, each line filled straight into the
// stream's buffer where it has room, otherwise in a line buffer.
void teile_nach_plan(const zeilen_plan *plan, std::FILE *uebergabe, std::FILE *ausgabe,
                     char trenner) {
    teil_sicht sicht;
    char puffer[TEXT_GROESSE + 1];
    while (teil_sicht_lesen(uebergabe, trenner, plan->trenner_bedarf, &sicht)) {
        for (int j = 0; j < plan->zeilen_anzahl; ++j) {
            char *platz = ausgabe_platz(ausgabe);
            if (platz != nullptr) {
                ausgabe_belegen(ausgabe, zeile_nach_plan(plan, j, &sicht, platz));
            } else {
                int n = zeile_nach_plan(plan, j, &sicht, puffer);
                fwrite_unlocked(puffer, 1, static_cast<std::size_t>(n), ausgabe);
            }
        }
    }
}

// Writes every part walking the lists (when there was no memory for a plan).
void teile_nach_listen(dml_list *platzhalter, dml_list *vorlagezeilen, std::FILE *uebergabe,
                       std::FILE *ausgabe, char trenner) {
    teil_daten teil;
    while (teil_lesen(uebergabe, &teil)) {
        int j = 1;
        for (dml_node *zeile = vorlagezeilen->first; zeile != nullptr; zeile = zeile->next, ++j) {
            const char *text = static_cast<const char *>(zeile->data);
            int laenge = zeilen_laenge(text);
            char puffer[TEXT_GROESSE];
            std::memcpy(puffer, text, static_cast<std::size_t>(laenge));
            for (dml_node *knoten = platzhalter->first; knoten != nullptr; knoten = knoten->next) {
                auto *feld = static_cast<const platzhalter_feld *>(knoten->data);
                if (feld->zeilennummer == j) feld_fuellen(feld, &teil, trenner, puffer, laenge);
            }
            puffer[laenge] = '\n';
            fwrite_unlocked(puffer, 1, static_cast<std::size_t>(laenge) + 1, ausgabe);
        }
    }
}

} // namespace

void feld_setzen(char *ziel, const char *text, long l, int breite, int ausrichtung) {
    feld_belegen(ziel, text, l, breite, ausrichtung, false);
}

char *vorlagezeile_kopie(const char *text, int laenge) {
    auto *kopie = static_cast<char *>(speicher_holen(TEXT_GROESSE));
    if (kopie == nullptr) return nullptr;
    std::memset(kopie, 0, TEXT_GROESSE);
    std::memcpy(kopie, text, static_cast<std::size_t>(laenge));
    return kopie;
}

void platzhalter_ordnen(dml_list *platzhalter, int zeilen_anzahl, int *beginn,
                        platzhalter_feld **felder) {
    // A counting sort: count the records of each line, turn the counts into
    // start positions, place the records, then shift the starts back.
    for (int k = 0; k <= zeilen_anzahl; ++k)
        beginn[k] = 0;
    for (dml_node *knoten = platzhalter->first; knoten != nullptr; knoten = knoten->next) {
        int zeile = static_cast<platzhalter_feld *>(knoten->data)->zeilennummer;
        if (zeile >= 1 && zeile <= zeilen_anzahl) ++beginn[zeile];
    }
    for (int k = 1; k <= zeilen_anzahl; ++k)
        beginn[k] += beginn[k - 1];
    for (dml_node *knoten = platzhalter->first; knoten != nullptr; knoten = knoten->next) {
        auto *feld = static_cast<platzhalter_feld *>(knoten->data);
        if (feld->zeilennummer >= 1 && feld->zeilennummer <= zeilen_anzahl)
            felder[beginn[feld->zeilennummer - 1]++] = feld;
    }
    for (int k = zeilen_anzahl; k >= 1; --k)
        beginn[k] = beginn[k - 1];
    beginn[0] = 0;
}

bool teil_lesen(std::FILE *uebergabe, teil_daten *teil) {
    if (zeile_lesen(uebergabe, teil->teilename) != 0) return false;
    zeile_lesen(uebergabe, teil->anzahl);
    zeile_lesen(uebergabe, teil->posnr);
    zeile_lesen(uebergabe, teil->attribute);
    return true;
}

char *definition_text(const platzhalter_definition *definition, teil_daten *teil, char trenner,
                      char *attribut) {
    if (definition->attribut_nr != 0) {
        if (definition->attribut_nr >= TEXT_GROESSE) { // more fields than a line can hold
            attribut[0] = '\0';
            return attribut;
        }
        feld_holen(teil->attribute, attribut, trenner, definition->attribut_nr + 1);
        return attribut;
    }
    const char *quelle = definition->attribut_name;
    if (std::strcmp(quelle, "#P") == 0) {
        if (std::strcmp(teil->posnr, "-1") == 0) teil->posnr[0] = '\0';
        return teil->posnr;
    }
    if (std::strcmp(quelle, "#T") == 0) return teil->teilename;
    if (std::strcmp(quelle, "#A") == 0) return teil->anzahl;
    attribut[0] = '\0';
    return attribut;
}

void zeilen_schreiben(dml_list *platzhalter, dml_list *vorlagezeilen, std::FILE *uebergabe,
                      std::FILE *ausgabe, char trenner) {
    zeilen_plan plan;
    if (plan_erstellen(platzhalter, vorlagezeilen, &plan)) {
        teile_nach_plan(&plan, uebergabe, ausgabe, trenner);
        plan_freigeben(&plan);
    } else {
        teile_nach_listen(platzhalter, vorlagezeilen, uebergabe, ausgabe, trenner);
    }
}

void feld_formatieren(char *ziel, char *quelle, int breite, int ausrichtung) {
    if (breite < 1) {
        ziel[0] = '\0';
        return;
    }
    long l = static_cast<long>(std::strlen(quelle));
    if (l > breite) quelle[breite] = '\0';
    feld_setzen(ziel, quelle, l, breite, ausrichtung);
    ziel[breite] = '\0';
}

void platzhalter_freigeben(void *eintrag) {
    auto *feld = static_cast<platzhalter_feld *>(eintrag);
    if (feld == nullptr) return;
    if (feld->definitionen != nullptr) dml_destroy_list(feld->definitionen, eintrag_freigeben);
    speicher_freigeben(feld);
}

void eintrag_freigeben(void *eintrag) {
    if (eintrag != nullptr) speicher_freigeben(eintrag);
}
