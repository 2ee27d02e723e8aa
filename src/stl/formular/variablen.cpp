// variablen.cpp - the variables file: one "name = value" entry per line,
// each read into a MACRO record that a definition of the form template can
// take over by its name.
#include <cstring>

#include "dml/speicher.h"
#include "formular/formular_intern.h"
#include "str/abbruch.h"
#include "str/leser.h"
#include "str/str.h"

namespace {

// Copies text without its leading and trailing spaces into ziel, cut to
// groesse - 1 characters. text is changed (its trailing spaces cut).
void getrimmt_kopieren(char *ziel, std::size_t groesse, char *text) {
    const char *anfang = trim(text);
    std::size_t laenge = strnlen(anfang, groesse - 1);
    std::memcpy(ziel, anfang, laenge);
    ziel[laenge] = '\0';
}

// Fills the record from one line: the name before the first "=", the value
// behind it; both empty for a line without "=".
void eintrag_fuellen(formular_variable *variable, char *satz) {
    char *gleich = std::strchr(satz, '=');
    if (gleich == nullptr) return;
    getrimmt_kopieren(variable->wert, sizeof variable->wert, gleich + 1);
    *gleich = '\0';
    getrimmt_kopieren(variable->name, sizeof variable->name, satz);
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
        auto *variable =
            static_cast<formular_variable *>(speicher_holen(sizeof(formular_variable)));
        if (variable == nullptr) return VORLAGE_SPEICHER;
        std::memset(variable, 0, sizeof *variable);
        if (dml_append_data(f->variablen, variable) == nullptr) {
            speicher_freigeben(variable);
            return VORLAGE_SPEICHER;
        }
        variable->typ = VARIABLE_MACRO;
        variable->aus_datei = true;
        eintrag_fuellen(variable, satz);
        // Every record goes into the name index as it is made, the first of
        // a name staying (a definition of the template takes it over).
        suchbaum_einfuegen(&f->namen_index, variable);
    }
    return VORLAGE_GUT;
}
