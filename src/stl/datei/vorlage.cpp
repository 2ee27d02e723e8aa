// vorlage.cpp - reading a template file: the header section and the line
// template with its placeholder definitions.
//
// The header section runs from a line beginning with "STUECKLISTE KOPF" to a
// line beginning with "STUECKLISTE ZEILE"; the line template follows up to a
// line holding "STUECKLISTE PLATZHALTER", then one definition per line
// ("#1=Benennung,-1") up to a line holding "STUECKLISTE ENDE" or the end.
#include "vorlage.h"

#include <cstdlib>
#include <cstring>
#include <climits>
#include <string_view>

#include "leser.h"
#include "speicher.h"
#include "str.h"

std::int32_t vorlage_zeilenzaehler = 0;

namespace {

constexpr std::string_view MARKE_KOPF = "STUECKLISTE KOPF";
constexpr std::string_view MARKE_ZEILE = "STUECKLISTE ZEILE";
constexpr const char *MARKE_PLATZHALTER = "STUECKLISTE PLATZHALTER";
constexpr const char *MARKE_ENDE = "STUECKLISTE ENDE";

constexpr std::size_t NAME_MAX_LAENGE = 79;    // placeholder and definition names
constexpr std::size_t QUELLE_MAX_LAENGE = 255; // sources of definitions

// The result for a syntax error in the template line last read.
int syntaxfehler() {
    return -(100 + vorlage_zeilenzaehler);
}

// Replaces satz by itself without leading and trailing spaces.
void trimmen(char *satz) {
    char *anfang = trim(satz);
    if (anfang != satz) std::memmove(satz, anfang, std::strlen(anfang) + 1);
}

// Reads the next template line into satz, counts it and trims it. True when
// the file has ended.
bool kopfzeile_lesen(std::FILE *vorlage, char *satz) {
    int ergebnis = zeile_lesen(vorlage, satz);
    ++vorlage_zeilenzaehler;
    trimmen(satz);
    return ergebnis != 0;
}

// True when satz begins with marke.
bool beginnt_mit(const char *satz, std::string_view marke) {
    return std::strncmp(satz, marke.data(), marke.size()) == 0;
}

bool ist_ziffer(char zeichen) {
    return zeichen >= '0' && zeichen <= '9';
}

// The record of platzhalter named name, or NULL.
platzhalter_feld *platzhalter_finden(dml_list *platzhalter, const char *name) {
    for (dml_node *knoten = platzhalter->first; knoten != nullptr; knoten = knoten->next) {
        auto *feld = static_cast<platzhalter_feld *>(knoten->data);
        if (std::strcmp(feld->name, name) == 0) return feld;
    }
    return nullptr;
}

// Appends a heap copy (1024 bytes) of the template line satz to vorlagezeilen.
// 0, or -3 when memory ran out.
int vorlagezeile_anhaengen(dml_list *vorlagezeilen, const char *satz) {
    auto *kopie = static_cast<char *>(speicher_holen(TEXT_GROESSE));
    if (kopie == nullptr) return -3;
    std::memcpy(kopie, satz, std::strlen(satz) + 1);
    if (dml_append_data(vorlagezeilen, kopie) == nullptr) {
        speicher_freigeben(kopie);
        return -3;
    }
    return 0;
}

// Appends a record for the placeholder of satz whose "#" stands in column
// anfang and whose last digit in column ende - 1. 0, -3 or a syntax error.
int platzhalter_anhaengen(dml_list *platzhalter, const char *satz, std::size_t laenge,
                          std::size_t anfang, std::size_t ende, int zeilennummer) {
    std::size_t name_laenge = ende - anfang;
    if (name_laenge > NAME_MAX_LAENGE) return syntaxfehler();
    char pl[NAME_MAX_LAENGE + 1];
    std::memcpy(pl, satz + anfang, name_laenge);
    pl[name_laenge] = '\0';
    if (platzhalter_finden(platzhalter, pl) != nullptr) return syntaxfehler();

    auto *feld = static_cast<platzhalter_feld *>(speicher_holen(sizeof(platzhalter_feld)));
    if (feld == nullptr) return -3;
    std::memcpy(feld->name, pl, name_laenge + 1);
    feld->definitionen = nullptr;
    feld->zeilennummer = zeilennummer;
    std::size_t letzte = ende - 1;
    while (letzte + 1 < laenge && satz[letzte + 1] == ' ')
        ++letzte;
    std::size_t erste = anfang;
    while (erste > 0 && satz[erste - 1] == ' ')
        --erste;
    feld->erste_spalte = static_cast<std::int32_t>(erste);
    feld->letzte_spalte = static_cast<std::int32_t>(letzte);
    if (dml_append_data(platzhalter, feld) == nullptr) {
        speicher_freigeben(feld);
        return -3;
    }
    return 0;
}

// Appends a record for every placeholder ("#" and digits) of the template
// line satz, line zeilennummer of the line template. 0, -3 or a syntax error.
int platzhalter_suchen(dml_list *platzhalter, const char *satz, int zeilennummer) {
    std::size_t laenge = std::strlen(satz);
    std::size_t i = 0;
    while (i < laenge) {
        if (satz[i] != '#' || !ist_ziffer(satz[i + 1])) {
            ++i;
            continue;
        }
        std::size_t ende = i + 1;
        while (ist_ziffer(satz[ende]))
            ++ende;
        int ergebnis = platzhalter_anhaengen(platzhalter, satz, laenge, i, ende, zeilennummer);
        if (ergebnis != 0) return ergebnis;
        i = ende;
    }
    return 0;
}

// The alignment code at the start of text, read like "%d"; 0 (centred) when
// text holds no whole number there, clamped to the int range.
std::int32_t ausrichtung_lesen(const char *text) {
    char *rest = nullptr;
    long wert = std::strtol(text, &rest, 10);
    if (rest == text) return 0;
    if (wert > INT_MAX) return INT_MAX;
    if (wert < INT_MIN) return INT_MIN;
    return static_cast<std::int32_t>(wert);
}

// Position (from 1) of the first name of attributnamen equal to quelle; 0
// when there is none.
std::int32_t attribut_suchen(dml_list *attributnamen, const char *quelle) {
    std::int32_t nr = 1;
    for (dml_node *knoten = attributnamen->first; knoten != nullptr; knoten = knoten->next, ++nr)
        if (std::strcmp(static_cast<const char *>(knoten->data), quelle) == 0) return nr;
    return 0;
}

bool ist_sondername(const char *quelle) {
    return std::strcmp(quelle, "#P") == 0 || std::strcmp(quelle, "#A") == 0 ||
           std::strcmp(quelle, "#T") == 0;
}

// Stores the definition line satz (trimmed, not empty) in the record it
// names. 0, -3 or a syntax error of the line.
int definition_lesen(dml_list *attributnamen, dml_list *platzhalter, const char *satz) {
    std::string_view zeile(satz);
    std::size_t gleich = zeile.find('=');
    if (gleich == std::string_view::npos || gleich > NAME_MAX_LAENGE) return syntaxfehler();
    std::size_t komma = zeile.rfind(',');
    if (komma == std::string_view::npos || komma < gleich + 2) return syntaxfehler();
    std::size_t quelle_laenge = komma - gleich - 1;
    if (quelle_laenge > QUELLE_MAX_LAENGE) return syntaxfehler();

    char name[NAME_MAX_LAENGE + 1];
    std::memcpy(name, satz, gleich);
    name[gleich] = '\0';
    char attr[QUELLE_MAX_LAENGE + 1];
    std::memcpy(attr, satz + gleich + 1, quelle_laenge);
    attr[quelle_laenge] = '\0';
    std::int32_t zent = ausrichtung_lesen(satz + komma + 1);

    std::int32_t attribut_nr = attribut_suchen(attributnamen, attr);
    if (attribut_nr == 0 && !ist_sondername(attr)) return syntaxfehler();
    platzhalter_feld *feld = platzhalter_finden(platzhalter, name);
    if (feld == nullptr) return syntaxfehler();
    if (feld->definitionen == nullptr) {
        feld->definitionen = dml_create_list();
        if (feld->definitionen == nullptr) return -3;
    }
    auto *definition =
        static_cast<platzhalter_definition *>(speicher_holen(sizeof(platzhalter_definition)));
    if (definition == nullptr) return -3;
    definition->ausrichtung = zent;
    definition->attribut_nr = attribut_nr;
    std::memcpy(definition->attribut_name, attr, quelle_laenge + 1);
    if (dml_append_data(feld->definitionen, definition) == nullptr) {
        speicher_freigeben(definition);
        return -3;
    }
    return 0;
}

// Reads the definitions section up to "STUECKLISTE ENDE" or the end of the
// file. 0, -3 or a syntax error.
int definitionen_lesen(dml_list *attributnamen, dml_list *platzhalter, std::FILE *vorlage) {
    char satz[TEXT_GROESSE];
    while (zeile_lesen(vorlage, satz) == 0) {
        ++vorlage_zeilenzaehler;
        if (std::strstr(satz, MARKE_ENDE) != nullptr) return 0;
        trimmen(satz);
        if (satz[0] == '\0') continue;
        int ergebnis = definition_lesen(attributnamen, platzhalter, satz);
        if (ergebnis != 0) return ergebnis;
    }
    return 0;
}

} // namespace

int kopf_lesen(std::FILE *vorlage, std::FILE *ausgabe) {
    char satz[TEXT_GROESSE];
    vorlage_zeilenzaehler = 0;
    bool ende = kopfzeile_lesen(vorlage, satz);
    while (!ende && !beginnt_mit(satz, MARKE_KOPF))
        ende = kopfzeile_lesen(vorlage, satz);
    if (ende) return -1;
    ende = kopfzeile_lesen(vorlage, satz);
    while (!ende && !beginnt_mit(satz, MARKE_ZEILE)) {
        std::fputs(satz, ausgabe);
        std::fputc('\n', ausgabe);
        ende = kopfzeile_lesen(vorlage, satz);
    }
    return ende ? -2 : 0;
}

int zeilenvorlage_lesen(dml_list *attributnamen, dml_list *vorlagezeilen, dml_list *platzhalter,
                        std::FILE *vorlage) {
    char satz[TEXT_GROESSE];
    int zeilen = 0;
    while (zeile_lesen(vorlage, satz) == 0 && std::strstr(satz, MARKE_PLATZHALTER) == nullptr) {
        ++vorlage_zeilenzaehler;
        ++zeilen;
        int ergebnis = vorlagezeile_anhaengen(vorlagezeilen, satz);
        if (ergebnis == 0) ergebnis = platzhalter_suchen(platzhalter, satz, zeilen);
        if (ergebnis != 0) return ergebnis;
    }
    ++vorlage_zeilenzaehler;
    if (std::strstr(satz, MARKE_PLATZHALTER) == nullptr) return -1;
    return definitionen_lesen(attributnamen, platzhalter, vorlage);
}
