// SPDX-License-Identifier: MIT
// vorlage_lesen.cpp - the form template: the lines per page, the variable
// definitions, the header, the line template with its placeholder
// definitions and the footer, read once per run into the run state.
//
//     STUECKLISTE ANZAHL/SEITE
//     40
//     STUECKLISTE VARIABLEN
//     $1=MACRO,Projekt,1,%s
//     $2=SUMME,Gewicht,Anzahl,0.001,%10.3f
//     STUECKLISTE KOPF
//     ...header lines...
//     STUECKLISTE ZEILE
//     ...line template, placeholder definitions, STUECKLISTE ENDE...
//     ...footer lines to the end of the file...
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "basis/speicher.h"
#include "formular/formular_intern.h"
#include "str/leser.h"
#include "str/text.h"
#include "lauf/hinweise.h"
#include "vorlage/marken.h"

namespace {

// No template line holds this text, so the footer runs to the end of the file.
constexpr std::string_view MARKE_FUSSENDE = "ndhsffahsdbfashdbfashdbire";

// Widths and precisions of a format go up to this value: a formatted value
// must fit a text buffer.
constexpr long FORMAT_ZAHL_MAX = ZEILE_MAX;

// Reads a run of digits at *text as a number, saturated above
// FORMAT_ZAHL_MAX, and moves *text behind it.
long ziffern_lesen(const char **text) {
    long wert = 0;
    while (ist_ziffer(**text)) {
        if (wert <= FORMAT_ZAHL_MAX) wert = wert * 10 + (**text - '0');
        ++*text;
    }
    return wert;
}

// Length of the length modifier at text ("hh", "h", "ll", "l", "L", "j",
// "z", "t"); 0 when there is none.
int laenge_des_modifikators(const char *text) {
    if ((text[0] == 'h' && text[1] == 'h') || (text[0] == 'l' && text[1] == 'l')) return 2;
    if (text[0] != '\0' && std::strchr("hlLjzt", text[0]) != nullptr) return 1;
    return 0;
}

bool ist_umwandlung(char zeichen) {
    return zeichen != '\0' && std::strchr("sdioxXufeEgG", zeichen) != nullptr;
}

bool ist_ganzzahl_umwandlung(char zeichen) {
    return zeichen != '\0' && std::strchr("dioxXu", zeichen) != nullptr;
}

// One conversion of a format: where it stands and what it is made of.
struct umwandlung_teile {
    const char *modifikator; // the length modifier as written (may be empty)
    int modifikator_laenge;
    char buchstabe; // the conversion letter
};

// Checks that format holds exactly one conversion
// %[flags][width][.precision][length]letter, flags from "-+ #0", width and
// precision at most FORMAT_ZAHL_MAX, and otherwise only "%%" and plain text.
bool format_zerlegen(const char *format, umwandlung_teile *teile) {
    int anzahl = 0;
    for (const char *p = format; *p != '\0'; ++p) {
        if (*p != '%') continue;
        if (p[1] == '%') {
            ++p;
            continue;
        }
        ++p;
        while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr)
            ++p;
        if (ziffern_lesen(&p) > FORMAT_ZAHL_MAX) return false;
        if (*p == '.') {
            ++p;
            if (ziffern_lesen(&p) > FORMAT_ZAHL_MAX) return false;
        }
        teile->modifikator = p;
        teile->modifikator_laenge = laenge_des_modifikators(p);
        p += teile->modifikator_laenge;
        if (!ist_umwandlung(*p)) return false;
        teile->buchstabe = *p;
        ++anzahl;
    }
    return anzahl == 1;
}

// Marks variable for the fixed-point writer when its format is only
// "%[width][.precision][l]f" with a width up to 100 and a precision up to 9
// ("%f" has 6, "%.f" 0).
void festkomma_erkennen(formular_variable *variable) {
    const char *p = variable->format;
    variable->festkomma = false;
    if (*p++ != '%') return;
    long breite = ziffern_lesen(&p);
    long stellen = 6;
    if (*p == '.') {
        ++p;
        stellen = ziffern_lesen(&p);
    }
    if (*p == 'l') ++p;
    if (p[0] != 'f' || p[1] != '\0' || breite > 100 || stellen > 9) return;
    if (variable->format[1] == '0') return; // a zero flag, not a width
    variable->festkomma = true;
    variable->fest_breite = static_cast<std::int32_t>(breite);
    variable->fest_stellen = static_cast<std::int32_t>(stellen);
}

// Writes into druckformat (VARIABLE_DRUCKFORMAT_MAX + 1 bytes) format with
// the length modifier that the value of kind typ needs: "ll" for the page
// number and the sums under an integer conversion, none otherwise.
void druckformat_bilden(const char *format, std::int32_t typ, const umwandlung_teile &teile,
                        char *druckformat) {
    std::size_t vorne = static_cast<std::size_t>(teile.modifikator - format);
    const char *hinten = teile.modifikator + teile.modifikator_laenge;
    const char *laenge =
        typ != VARIABLE_MACRO && ist_ganzzahl_umwandlung(teile.buchstabe) ? "ll" : "";
    char *ziel = druckformat;
    std::memcpy(ziel, format, vorne);
    ziel += vorne;
    std::size_t n = std::strlen(laenge);
    std::memcpy(ziel, laenge, n);
    ziel += n;
    std::memcpy(ziel, hinten, std::strlen(hinten) + 1);
}

// The kind named in satz, tested in this order; 0 when none is.
std::int32_t art_finden(const char *satz) {
    if (std::strstr(satz, "=MACRO,") != nullptr) return VARIABLE_MACRO;
    if (std::strstr(satz, "=SEITE,") != nullptr) return VARIABLE_SEITE;
    if (std::strstr(satz, "=SEITEN,") != nullptr) return VARIABLE_SEITEN;
    if (std::strstr(satz, "=SUMME,") != nullptr) return VARIABLE_SUMME;
    if (std::strstr(satz, "=TEILSUMME,") != nullptr) return VARIABLE_TEILSUMME;
    return 0;
}

// The number behind the "$" at the start of satz ("$%d"); false when satz
// does not begin with "$" and a whole number of the int range.
bool nummer_lesen(const char *satz, std::int32_t *nr) {
    if (satz[0] != '$') return false;
    char *rest = nullptr;
    errno = 0;
    long wert = std::strtol(satz + 1, &rest, 10);
    if (rest == satz + 1 || errno == ERANGE || wert < INT_MIN || wert > INT_MAX) return false;
    *nr = static_cast<std::int32_t>(wert);
    return true;
}

// Reads "factor,format" from rest as "%lf,%s" does, the format cut at the
// first white space. False when the factor or the format cannot be read
// or the format is longer than VARIABLE_FORMAT_MAX.
bool faktor_und_format_lesen(const char *rest, double *faktor, char *format) {
    char *ende = nullptr;
    *faktor = std::strtod(rest, &ende);
    if (ende == rest || *ende != ',') return false;
    const char *p = ende + 1;
    while (*p != '\0' && std::strchr(" \t\n\v\f\r", *p) != nullptr)
        ++p;
    std::size_t laenge = 0;
    while (p[laenge] != '\0' && std::strchr(" \t\n\v\f\r", p[laenge]) == nullptr)
        ++laenge;
    if (laenge == 0 || laenge > VARIABLE_FORMAT_MAX) return false;
    std::memcpy(format, p, laenge);
    format[laenge] = '\0';
    return true;
}

// The entry of the variables file of f with that name, the first; NULL
// when there is none.
datei_eintrag *eintrag_finden(formular_lauf *f, const char *name) {
    if (!f->eintrag_index.ausgefallen) {
        datei_eintrag schluessel{};
        schluessel.name = name;
        return static_cast<datei_eintrag *>(suchbaum_finden(&f->eintrag_index, &schluessel));
    }
    for (datei_eintrag *e = f->eintraege; e != nullptr; e = e->naechster)
        if (std::strcmp(e->name, name) == 0) return e;
    return nullptr;
}

// The record of a definition with that name, the first; NULL when there is
// none.
formular_variable *definition_finden(formular_lauf *f, const char *name) {
    if (!f->namen_index.ausgefallen) {
        formular_variable schluessel{};
        schluessel.name = name;
        return static_cast<formular_variable *>(suchbaum_finden(&f->namen_index, &schluessel));
    }
    for (formular_variable *v = f->variablen; v != nullptr; v = v->naechste)
        if (std::strcmp(v->name, name) == 0) return v;
    return nullptr;
}

// The record that a definition of kind typ and name fills: for MACRO that
// of the first entry of the variables file with that name (made now when
// the entry has none yet), else the first record of any kind with that
// name; else a new one appended to the variables of f. NULL when memory
// ran out.
formular_variable *ziel_finden(formular_lauf *f, std::int32_t typ, const char *name) {
    if (typ == VARIABLE_MACRO) {
        if (datei_eintrag *eintrag = eintrag_finden(f, name); eintrag != nullptr) {
            if (eintrag->variable == nullptr) {
                formular_variable *variable = formular_variable_neu(f);
                if (variable == nullptr) return nullptr;
                variable->name = eintrag->name;
                variable->wert = eintrag->wert;
                variable->aus_datei = true;
                eintrag->variable = variable;
            }
            return eintrag->variable;
        }
        if (formular_variable *variable = definition_finden(f, name); variable != nullptr)
            return variable;
    }
    formular_variable *variable = formular_variable_neu(f);
    if (variable == nullptr) return nullptr;
    if (f->letzte_variable != nullptr)
        f->letzte_variable->naechste = variable;
    else
        f->variablen = variable;
    f->letzte_variable = variable;
    return variable;
}

// text when the record's text is that already, else a copy of it in the
// store of f; NULL when memory ran out.
const char *text_behalten(formular_lauf *f, const char *bisher, const char *text) {
    if (std::strcmp(bisher, text) == 0) return bisher;
    return formular_text_ablegen(f, text, std::strlen(text));
}

// Reads the lines-per-page line satz into zeilen_pro_seite ("%d" after
// trimming, clamped to the int range). False for a value below 1.
bool seitenzeilen_lesen(formular_lauf *f, char *satz) {
    trimmen(satz);
    long wert = std::strtol(satz, nullptr, 10);
    if (wert > INT_MAX) wert = INT_MAX;
    if (wert < 1) return false;
    f->zeilen_pro_seite = static_cast<std::int32_t>(wert);
    return true;
}

// Reads up to and including the line holding marke, or to the end of the
// file. False when the file ended first.
bool bis_marke_lesen(vorlage_lauf *lauf, char *satz, std::string_view marke) {
    while (vorlagezeile_lesen(lauf, satz))
        if (marke_in(satz, marke)) return true;
    return false;
}

// Reads the lines per page: the line behind the marker line; *zeile
// receives the line's number. A line "STUECKLISTE ZEICHENSATZ UTF-8"
// before the marker line sets the character mode.
vorlage_ergebnis seitenzeilen_abschnitt(formular_lauf *f, char *satz, std::int64_t *zeile) {
    vorlage_lauf *lauf = &f->vorlage;
    bool gefunden = false;
    while (!gefunden && vorlagezeile_lesen(lauf, satz)) {
        gefunden = marke_in(satz, MARKE_ANZAHL);
        if (!gefunden) zeichensatz_zeile(lauf, satz);
    }
    if (!gefunden) {
        *zeile = lauf->zeilenzaehler;
        ursache_setzen(lauf->hinweise,
                       "keine Zeile \"%s\": ist das eine Vorlage fuer "
                       "\"stl datei\"?",
                       MARKE_ANZAHL.data());
        return syntaxfehler(lauf);
    }
    bool gelesen = vorlagezeile_lesen(lauf, satz);
    *zeile = lauf->zeilenzaehler;
    if (!gelesen || !seitenzeilen_lesen(f, satz)) {
        ursache_setzen(lauf->hinweise,
                       "hinter \"%s\" steht die Zahl der Zeilen je Seite, "
                       "mindestens 1",
                       MARKE_ANZAHL.data());
        return syntaxfehler(lauf);
    }
    return VORLAGE_GUT;
}

// Reads the variable definitions up to "STUECKLISTE KOPF".
vorlage_ergebnis variablen_abschnitt(formular_lauf *f, char *satz) {
    vorlage_lauf *lauf = &f->vorlage;
    bis_marke_lesen(lauf, satz, MARKE_VARIABLEN);
    while (vorlagezeile_lesen(lauf, satz) && !marke_in(satz, MARKE_KOPF)) {
        trimmen(satz);
        vorlage_ergebnis ergebnis = variable_definieren(f, satz);
        if (ergebnis != VORLAGE_GUT) return ergebnis;
    }
    return VORLAGE_GUT;
}

// VORLAGE_SYNTAXFEHLER for the variable definition last read, with the
// cause: what the definition lacks.
vorlage_ergebnis definitionsfehler(vorlage_lauf *lauf, const char *was) {
    // A marker misspelt ends no section: its line is read as a definition.
    char beinahe[160] = "";
    for (int k = 0; k < MARKENARTEN; ++k)
        if (lauf->beinahe[k].zeile == lauf->zeilenzaehler)
            std::snprintf(beinahe, sizeof beinahe, "; Zeile %lld %s ist keine Kennung",
                          static_cast<long long>(lauf->zeilenzaehler), lauf->beinahe[k].text);
    ursache_setzen(lauf->hinweise,
                   "%s (eine Variable hat die Form $N=ART,NAME,[Anzahl,]FAKTOR,FORMAT, "
                   "ART MACRO, SEITE, SUMME oder TEILSUMME%s)",
                   was, beinahe);
    return syntaxfehler(lauf);
}

} // namespace

vorlage_ergebnis variable_definieren(formular_lauf *f, const char *satz) {
    vorlage_lauf *lauf = &f->vorlage;
    std::int32_t nr = 0;
    if (!nummer_lesen(satz, &nr)) return definitionsfehler(lauf, "sie beginnt nicht mit $N");
    std::int32_t typ = art_finden(satz);
    if (typ == 0) return definitionsfehler(lauf, "die Art fehlt");
    const char *komma1 = std::strchr(satz, ',');
    const char *komma2 = komma1 != nullptr ? std::strchr(komma1 + 1, ',') : nullptr;
    if (komma2 == nullptr) return definitionsfehler(lauf, "es fehlt ein Komma");
    std::size_t name_laenge = static_cast<std::size_t>(komma2 - komma1 - 1);
    if (name_laenge > VARIABLE_NAME_MAX) return definitionsfehler(lauf, "der Name ist zu lang");
    char name[VARIABLE_NAME_MAX + 1];
    std::memcpy(name, komma1 + 1, name_laenge);
    name[name_laenge] = '\0';

    const char *rest = komma2 + 1;
    std::int32_t mit_anzahl = 0;
    if (std::strncmp(rest, "Anzahl", 6) == 0) {
        mit_anzahl = 1;
        rest += 6;
        if (*rest != '\0') ++rest;
    }
    if (std::strchr(rest, ',') == nullptr) return definitionsfehler(lauf, "FAKTOR,FORMAT fehlt");
    double faktor = 0.0;
    char format[VARIABLE_FORMAT_MAX + 1];
    if (!faktor_und_format_lesen(rest, &faktor, format))
        return definitionsfehler(lauf, "FAKTOR ist keine Zahl oder FORMAT fehlt");
    umwandlung_teile teile{};
    if (format[0] != '%' || !format_zerlegen(format, &teile))
        return definitionsfehler(lauf, "FORMAT beginnt nicht mit % oder hat nicht genau eine "
                                       "Umwandlung (s d i o x X u f e E g G)");

    char druckformat[VARIABLE_DRUCKFORMAT_MAX + 1];
    druckformat_bilden(format, typ, teile, druckformat);

    formular_variable *variable = ziel_finden(f, typ, name);
    if (variable == nullptr) return VORLAGE_SPEICHER;
    variable->typ = typ;
    variable->nr = nr;
    variable->zeile = lauf->zeilenzaehler;
    variable->faktor = faktor;
    variable->mit_anzahl = mit_anzahl;
    const char *name_text = text_behalten(f, variable->name, name);
    const char *format_text = text_behalten(f, variable->format, format);
    // Mostly the format as written, which then serves for both.
    const char *druck_text = std::strcmp(druckformat, format) == 0
                                 ? format_text
                                 : text_behalten(f, variable->druckformat, druckformat);
    if (name_text == nullptr || format_text == nullptr || druck_text == nullptr)
        return VORLAGE_SPEICHER;
    variable->name = name_text;
    variable->format = format_text;
    variable->druckformat = druck_text;
    variable->umwandlung = teile.buchstabe;
    festkomma_erkennen(variable);
    // A new record of a definition, or the one there; an entry's record is
    // found through the entry.
    if (!variable->aus_datei) suchbaum_einfuegen(&f->namen_index, variable);
    return VORLAGE_GUT;
}

vorlage_ergebnis abschnitt_lesen(formular_lauf *f, zeilen_speicher *zeilen, std::string_view ende) {
    char *satz = f->zeilenpuffer;
    while (vorlagezeile_lesen(&f->vorlage, satz)) {
        if (marke_in(satz, ende)) return VORLAGE_GUT;
        if (!zeilen_anhaengen(zeilen, satz, strnlen(satz, ZEILE_MAX))) return VORLAGE_SPEICHER;
    }
    return VORLAGE_GUT;
}

vorlage_ergebnis formular_vorlage_lesen(formular_lauf *f) {
    char *satz = f->zeilenpuffer;
    std::int64_t seitenzeile = 0;
    vorlage_ergebnis ergebnis = seitenzeilen_abschnitt(f, satz, &seitenzeile);
    if (ergebnis == VORLAGE_GUT) ergebnis = variablen_abschnitt(f, satz);
    f->kopf_beginn = f->vorlage.zeilenzaehler;
    if (ergebnis == VORLAGE_GUT) ergebnis = abschnitt_lesen(f, &f->kopfzeilen, MARKE_ZEILE);
    if (ergebnis == VORLAGE_GUT) ergebnis = zeilenvorlage_lesen(&f->vorlage);
    if (ergebnis == VORLAGE_OHNE_PLATZHALTER) {
        // The form reads to the end of the file for each missing marker:
        // the cause names the first one it lacks.
        const bool *gesehen = f->vorlage.kennung_gesehen;
        kennung_fehlt(&f->vorlage, !gesehen[MARKENART_KOPF]    ? MARKENART_KOPF
                                   : !gesehen[MARKENART_ZEILE] ? MARKENART_ZEILE
                                                               : MARKENART_PLATZHALTER);
    }
    if (ergebnis != VORLAGE_GUT) return ergebnis;
    // A page must hold the lines of at least one part.
    if (f->zeilen_pro_seite < f->vorlage.vorlagezeilen.anzahl) {
        f->vorlage.fehlerzeile = seitenzeile;
        ursache_setzen(f->vorlage.hinweise,
                       "%d Zeilen je Seite fassen die %d Zeilen der Zeilenvorlage nicht",
                       static_cast<int>(f->zeilen_pro_seite), f->vorlage.vorlagezeilen.anzahl);
        return VORLAGE_SYNTAXFEHLER;
    }
    f->fuss_beginn = f->vorlage.zeilenzaehler;
    return abschnitt_lesen(f, &f->fusszeilen, MARKE_FUSSENDE);
}
