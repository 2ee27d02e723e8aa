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

#include "formular_intern.h"
#include "leser.h"
#include "speicher.h"
#include "str.h"

namespace {

constexpr const char *MARKE_ANZAHL = "STUECKLISTE ANZAHL/SEITE";
constexpr const char *MARKE_VARIABLEN = "STUECKLISTE VARIABLEN";
constexpr const char *MARKE_KOPF = "STUECKLISTE KOPF";
constexpr const char *MARKE_ZEILE = "STUECKLISTE ZEILE";
// No template line holds this text, so the footer runs to the end of the file.
constexpr const char *MARKE_FUSSENDE = "ndhsffahsdbfashdbfashdbire";

// Widths and precisions of a format go up to this value.
constexpr long FORMAT_ZAHL_MAX = 1023;

// The result for a syntax error in the template line last read.
int syntaxfehler() {
    return -(100 + vorlage_zeilenzaehler);
}

// Reads the next template line into satz and counts it. False when the file
// has ended.
bool vorlagezeile_lesen(std::FILE *vorlage, char *satz) {
    int ergebnis = zeile_lesen(vorlage, satz);
    ++vorlage_zeilenzaehler;
    return ergebnis == 0;
}

// Replaces satz by itself without leading and trailing spaces.
void trimmen(char *satz) {
    char *anfang = trim(satz);
    if (anfang != satz) std::memmove(satz, anfang, std::strlen(anfang) + 1);
}

bool ist_ziffer(char zeichen) {
    return zeichen >= '0' && zeichen <= '9';
}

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

// Writes into variable->druckformat its format with the length modifier
// that the value of its kind needs: "ll" for the page number and the sums
// under an integer conversion, none otherwise.
void druckformat_setzen(formular_variable *variable, const umwandlung_teile &teile) {
    const char *format = variable->format;
    std::size_t vorne = static_cast<std::size_t>(teile.modifikator - format);
    const char *hinten = teile.modifikator + teile.modifikator_laenge;
    const char *laenge =
        variable->typ != VARIABLE_MACRO && ist_ganzzahl_umwandlung(teile.buchstabe) ? "ll" : "";
    char *ziel = variable->druckformat;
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

// The record that a definition of kind typ and name fills: for MACRO the
// first record of any kind with that name, else a new one appended to
// variablen. NULL when memory ran out.
formular_variable *ziel_finden(dml_list *variablen, std::int32_t typ, const char *name) {
    if (typ == VARIABLE_MACRO) {
        for (dml_node *knoten = variablen->first; knoten != nullptr; knoten = knoten->next) {
            auto *variable = static_cast<formular_variable *>(knoten->data);
            if (std::strcmp(variable->name, name) == 0) return variable;
        }
    }
    auto *variable = static_cast<formular_variable *>(speicher_holen(sizeof(formular_variable)));
    if (variable == nullptr) return nullptr;
    std::memset(variable, 0, sizeof *variable);
    if (dml_append_data(variablen, variable) == nullptr) {
        speicher_freigeben(variable);
        return nullptr;
    }
    return variable;
}

// Reads the lines-per-page line satz into zeilen_pro_seite ("%d" after
// trimming, clamped to the int range). False for a value below 1.
bool seitenzeilen_lesen(char *satz) {
    trimmen(satz);
    long wert = std::strtol(satz, nullptr, 10);
    if (wert > INT_MAX) wert = INT_MAX;
    if (wert < 1) return false;
    formular_zustand.zeilen_pro_seite = static_cast<std::int32_t>(wert);
    return true;
}

// Reads up to and including the line holding marke, or to the end of the
// file. False when the file ended first.
bool bis_marke_lesen(std::FILE *vorlage, char *satz, const char *marke) {
    while (vorlagezeile_lesen(vorlage, satz))
        if (std::strstr(satz, marke) != nullptr) return true;
    return false;
}

// Reads the lines per page: the line behind the marker line. 0 or a syntax
// error; *zeile receives the line's number.
int seitenzeilen_abschnitt(std::FILE *vorlage, char *satz, int *zeile) {
    if (!bis_marke_lesen(vorlage, satz, MARKE_ANZAHL)) {
        *zeile = vorlage_zeilenzaehler;
        return syntaxfehler();
    }
    bool gelesen = vorlagezeile_lesen(vorlage, satz);
    *zeile = vorlage_zeilenzaehler;
    if (!gelesen || !seitenzeilen_lesen(satz)) return syntaxfehler();
    return 0;
}

// Reads the variable definitions up to "STUECKLISTE KOPF". 0, -3 or a
// syntax error.
int variablen_abschnitt(std::FILE *vorlage, char *satz) {
    bis_marke_lesen(vorlage, satz, MARKE_VARIABLEN);
    while (vorlagezeile_lesen(vorlage, satz) && std::strstr(satz, MARKE_KOPF) == nullptr) {
        trimmen(satz);
        int ergebnis = variable_definieren(formular_zustand.variablen, satz);
        if (ergebnis != 0) return ergebnis;
    }
    return 0;
}

} // namespace

int variable_definieren(dml_list *variablen, const char *satz) {
    std::int32_t nr = 0;
    if (!nummer_lesen(satz, &nr)) return syntaxfehler();
    std::int32_t typ = art_finden(satz);
    if (typ == 0) return syntaxfehler();
    const char *komma1 = std::strchr(satz, ',');
    const char *komma2 = komma1 != nullptr ? std::strchr(komma1 + 1, ',') : nullptr;
    if (komma2 == nullptr) return syntaxfehler();
    std::size_t name_laenge = static_cast<std::size_t>(komma2 - komma1 - 1);
    if (name_laenge > VARIABLE_NAME_MAX) return syntaxfehler();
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
    if (std::strchr(rest, ',') == nullptr) return syntaxfehler();
    double faktor = 0.0;
    char format[VARIABLE_FORMAT_MAX + 1];
    if (!faktor_und_format_lesen(rest, &faktor, format)) return syntaxfehler();
    umwandlung_teile teile{};
    if (format[0] != '%' || !format_zerlegen(format, &teile)) return syntaxfehler();

    formular_variable *variable = ziel_finden(variablen, typ, name);
    if (variable == nullptr) return -3;
    variable->typ = typ;
    variable->nr = nr;
    std::memcpy(variable->name, name, name_laenge + 1);
    variable->faktor = faktor;
    variable->mit_anzahl = mit_anzahl;
    std::memcpy(variable->format, format, std::strlen(format) + 1);
    // teile points into the local format; find the same place in the copy.
    teile.modifikator = variable->format + (teile.modifikator - format);
    variable->umwandlung = teile.buchstabe;
    druckformat_setzen(variable, teile);
    festkomma_erkennen(variable);
    return 0;
}

int abschnitt_lesen(dml_list *liste, std::FILE *vorlage, const char *ende) {
    char *satz = formular_zustand.zeilenpuffer;
    while (vorlagezeile_lesen(vorlage, satz)) {
        if (std::strstr(satz, ende) != nullptr) return 0;
        auto *zeile = static_cast<char *>(speicher_holen(TEXT_GROESSE));
        if (zeile == nullptr) return -3;
        std::memset(zeile, 0, TEXT_GROESSE);
        std::memcpy(zeile, satz, strnlen(satz, TEXT_GROESSE - 1));
        if (dml_append_data(liste, zeile) == nullptr) {
            speicher_freigeben(zeile);
            return -3;
        }
    }
    return 0;
}

int formular_vorlage_lesen(std::FILE *vorlage) {
    formular_laufzustand &z = formular_zustand;
    char *satz = z.zeilenpuffer;
    int seitenzeile = 0;
    int ergebnis = seitenzeilen_abschnitt(vorlage, satz, &seitenzeile);
    if (ergebnis == 0) ergebnis = variablen_abschnitt(vorlage, satz);
    if (ergebnis == 0) ergebnis = abschnitt_lesen(z.kopfzeilen, vorlage, MARKE_ZEILE);
    if (ergebnis == 0)
        ergebnis = zeilenvorlage_lesen(z.attributnamen, z.vorlagezeilen, z.platzhalter, vorlage);
    if (ergebnis != 0) return ergebnis;
    // A page must hold the lines of at least one part.
    if (z.zeilen_pro_seite < z.vorlagezeilen->length) return -(100 + seitenzeile);
    return abschnitt_lesen(z.fusszeilen, vorlage, MARKE_FUSSENDE);
}
