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

// For each line of the line template, its text and length and the
// placeholders that stand in it, worked out once before the first part.
struct zeilen_plan {
    int zeilen_anzahl;
    const char **texte;        // the template lines
    int *laengen;              // their lengths
    int *beginn;               // fields of line j: felder[beginn[j]] .. felder[beginn[j + 1] - 1]
    platzhalter_feld **felder; // the records sorted by line, in list order within a line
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
    speicher_freigeben(plan->texte);
    speicher_freigeben(plan->laengen);
    speicher_freigeben(plan->beginn);
    speicher_freigeben(plan->felder);
}

// Works out plan from the two lists. False when memory ran out (plan is
// then released).
bool plan_erstellen(dml_list *platzhalter, dml_list *vorlagezeilen, zeilen_plan *plan) {
    int n = vorlagezeilen->length;
    int m = platzhalter->length;
    plan->zeilen_anzahl = n;
    plan->texte = static_cast<const char **>(speicher_holen(sizeof(char *) * (n + 1)));
    plan->laengen = static_cast<int *>(speicher_holen(sizeof(int) * (n + 1)));
    plan->beginn = static_cast<int *>(speicher_holen(sizeof(int) * (n + 2)));
    plan->felder = static_cast<platzhalter_feld **>(speicher_holen(sizeof(void *) * (m + 1)));
    if (!plan->texte || !plan->laengen || !plan->beginn || !plan->felder) {
        plan_freigeben(plan);
        return false;
    }
    int j = 0;
    for (dml_node *knoten = vorlagezeilen->first; knoten != nullptr && j < n;
         knoten = knoten->next, ++j) {
        plan->texte[j] = static_cast<const char *>(knoten->data);
        plan->laengen[j] = zeilen_laenge(plan->texte[j]);
    }
    plan->zeilen_anzahl = j;
    platzhalter_ordnen(platzhalter, j, plan->beginn, plan->felder);
    return true;
}

// One part as the planned writer holds it: the four lines, the lengths of
// the three that a field may shorten in place, and where the separators of
// the attribute line stand.
struct teil_stand {
    teil_daten teil;
    int laenge_name;
    int laenge_anzahl;
    int laenge_posnr;
    int attribute_laenge;
    int trenner_anzahl;
    int trenner_stellen[TEXT_GROESSE];
};

// Reads the next part into stand. False when the file ended at its first line.
bool stand_lesen(std::FILE *uebergabe, char trenner, teil_stand *stand) {
    teil_daten &teil = stand->teil;
    if (!teil_lesen(uebergabe, &teil)) return false;
    stand->laenge_name = static_cast<int>(std::strlen(teil.teilename));
    stand->laenge_anzahl = static_cast<int>(std::strlen(teil.anzahl));
    stand->laenge_posnr = static_cast<int>(std::strlen(teil.posnr));
    int laenge = static_cast<int>(std::strlen(teil.attribute));
    stand->attribute_laenge = laenge;
    int anzahl = 0;
    if (trenner != '\0') {
        const char *anfang = teil.attribute;
        const char *ende = anfang + laenge;
        for (const char *p = anfang;
             (p = static_cast<const char *>(std::memchr(p, trenner, ende - p))) != nullptr; ++p)
            stand->trenner_stellen[anzahl++] = static_cast<int>(p - anfang);
    }
    stand->trenner_anzahl = anzahl;
    return true;
}

// The text that definition shows, as a pointer and a length; laenge_ref
// is set to the remembered length of a part line that the field may shorten
// (name, quantity, position number), NULL for an attribute value. Same
// result as definition_text with feld_holen.
char *stand_text(const platzhalter_definition *definition, teil_stand *stand, int *laenge,
                 int **laenge_ref) {
    teil_daten &teil = stand->teil;
    *laenge_ref = nullptr;
    if (definition->attribut_nr != 0) {
        // Field n of the attribute line: behind the (n - 1)-th separator.
        long n = static_cast<long>(definition->attribut_nr) + 1;
        if (n < 2 || n - 1 > stand->trenner_anzahl) {
            *laenge = 0;
            return teil.attribute;
        }
        int von = stand->trenner_stellen[n - 2] + 1;
        int bis =
            n - 1 < stand->trenner_anzahl ? stand->trenner_stellen[n - 1] : stand->attribute_laenge;
        *laenge = bis - von;
        return teil.attribute + von;
    }
    const char *quelle = definition->attribut_name;
    if (std::strcmp(quelle, "#P") == 0) {
        if (stand->laenge_posnr == 2 && teil.posnr[0] == '-' && teil.posnr[1] == '1') {
            teil.posnr[0] = '\0';
            stand->laenge_posnr = 0;
        }
        *laenge_ref = &stand->laenge_posnr;
        *laenge = stand->laenge_posnr;
        return teil.posnr;
    }
    if (std::strcmp(quelle, "#T") == 0) {
        *laenge_ref = &stand->laenge_name;
        *laenge = stand->laenge_name;
        return teil.teilename;
    }
    if (std::strcmp(quelle, "#A") == 0) {
        *laenge_ref = &stand->laenge_anzahl;
        *laenge = stand->laenge_anzahl;
        return teil.anzahl;
    }
    *laenge = 0;
    return teil.attribute;
}

// Fills the field of feld into zeile (laenge characters) from stand.
void stand_feld_fuellen(const platzhalter_feld *feld, teil_stand *stand, char *zeile, int laenge) {
    int erste = feld->erste_spalte < 0 ? 0 : feld->erste_spalte;
    int letzte = feld->letzte_spalte >= laenge ? laenge - 1 : feld->letzte_spalte;
    if (erste > letzte) return;
    int breite = letzte - erste + 1;
    char *text = nullptr;
    int text_laenge = 0;
    int *laenge_ref = nullptr;
    int ausrichtung = 0;
    if (feld->definitionen != nullptr) {
        for (dml_node *knoten = feld->definitionen->first; knoten != nullptr;
             knoten = knoten->next) {
            auto *definition = static_cast<const platzhalter_definition *>(knoten->data);
            text = stand_text(definition, stand, &text_laenge, &laenge_ref);
            if (text_laenge > 0) {
                ausrichtung = definition->ausrichtung;
                break;
            }
        }
    }
    if (text_laenge <= 0) {
        std::memset(zeile + erste, ' ', static_cast<std::size_t>(breite));
        return;
    }
    feld_setzen(zeile + erste, text, text_laenge, breite, ausrichtung);
    if (laenge_ref != nullptr && text_laenge > breite) {
        text[breite] = '\0'; // the shortened text shows in later fields of the part
        *laenge_ref = breite;
    }
}

// Fills template line j of plan for stand into zeile (room for the line
// and its line feed); returns the characters written.
int zeile_nach_plan(const zeilen_plan *plan, int j, teil_stand *stand, char *zeile) {
    int laenge = plan->laengen[j];
    std::memcpy(zeile, plan->texte[j], static_cast<std::size_t>(laenge));
    for (int i = plan->beginn[j]; i < plan->beginn[j + 1]; ++i)
        stand_feld_fuellen(plan->felder[i], stand, zeile, laenge);
    zeile[laenge] = '\n';
    return laenge + 1;
}

// Writes every part with the plan, each line filled straight into the
// stream's buffer where it has room, otherwise in a line buffer.
void teile_nach_plan(const zeilen_plan *plan, std::FILE *uebergabe, std::FILE *ausgabe,
                     char trenner) {
    teil_stand stand;
    char puffer[TEXT_GROESSE + 1];
    while (stand_lesen(uebergabe, trenner, &stand)) {
        for (int j = 0; j < plan->zeilen_anzahl; ++j) {
            char *platz = ausgabe_platz(ausgabe);
            if (platz != nullptr) {
                ausgabe_belegen(ausgabe, zeile_nach_plan(plan, j, &stand, platz));
            } else {
                int n = zeile_nach_plan(plan, j, &stand, puffer);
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
    long n = l > breite ? breite : l;
    long vorne;
    if (ausrichtung == 1) {
        vorne = breite - n;
    } else if (ausrichtung == -1) {
        vorne = 0;
    } else {
        vorne = (breite - l) / 2;
        if (vorne < 0) vorne = 0;
    }
    if (n < breite) std::memset(ziel, ' ', static_cast<std::size_t>(breite));
    std::memcpy(ziel + vorne, text, static_cast<std::size_t>(n));
}

// On glibc a fully buffered stream that is writing has room from
// _IO_write_ptr to _IO_write_end, which is what putc_unlocked fills; a
// line-buffered or unbuffered stream never shows room there.
char *ausgabe_platz(std::FILE *ausgabe) {
#ifdef __GLIBC__
    if (ausgabe->_IO_write_end - ausgabe->_IO_write_ptr > TEXT_GROESSE)
        return ausgabe->_IO_write_ptr;
#else
    (void)ausgabe;
#endif
    return nullptr;
}

void ausgabe_belegen(std::FILE *ausgabe, int n) {
#ifdef __GLIBC__
    ausgabe->_IO_write_ptr += n;
#else
    (void)ausgabe;
    (void)n;
#endif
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
