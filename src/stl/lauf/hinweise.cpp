// SPDX-License-Identifier: MIT
// hinweise.cpp - collecting the notes of a run and writing them as lines.
#include "lauf/hinweise.h"

#include <climits>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

namespace {

// What a count line says of the notes of a kind that were not kept, in the
// order of hinweis_art.
constexpr const char *ART_KURZ[] = {
    "gekuerzte Werte",
    "Werte, die nicht als Zahl lesbar sind",
    "Werte mit Dezimalkomma",
    "Summen ueber unbekannte Namen",
    "MACRO-Variablen ohne Wert",
    "Verweise ohne Variable",
    "Platzhalter ohne Definition",
    "Ausrichtungen, die keine Zahl sind",
    "Hinweise auf uebrige Teile",
    "unvollstaendige Teile",
    "verschobene Zeilen",
    "zu lange Zeilen",
    "Hinweise auf die Art der Vorlage",
    "zu schmale Felder",
    "Zeilen, die beinahe Kennungen sind",
    "Felder, die sich Spalten teilen",
    "Verweise, die Text ueberschreiben",
    "Hinweise auf den Zeichensatz",
    "Hinweise auf den Trenner",
    "Zeilen mit Null-Byte",
    "Mengen, die nur zum Teil als Zahl lesbar sind",
    "Hinweise zu Tabellenspalten",
    "Werte, die kein Zahlformat tragen",
    "ungezaehlte Seiten",
};
static_assert(std::size(ART_KURZ) == HINWEIS_ARTEN, "a count text for every kind of note");

// Appends text to ziel (groesse bytes, zero-terminated), cut to fit.
void anhaengen(char *ziel, std::size_t groesse, const char *text) {
    std::size_t n = std::strlen(ziel);
    if (n + 1 >= groesse) return;
    std::snprintf(ziel + n, groesse - n, "%s", text);
}

// "PATH:LINE: " or "PATH: " for a note about datei into ziel.
void ort_schreiben(char *ziel, std::size_t groesse, const hinweis_sammler *sammler,
                   hinweis_datei datei, std::int64_t zeile) {
    const char *pfad =
        datei > HDATEI_KEINE && datei < HDATEI_ARTEN ? sammler->pfade[datei] : nullptr;
    if (pfad == nullptr || pfad[0] == '\0') pfad = datei == HDATEI_UEBERGABE ? "-" : "stl";
    if (zeile > 0)
        std::snprintf(ziel, groesse, "%s:%lld: ", pfad, static_cast<long long>(zeile));
    else
        std::snprintf(ziel, groesse, "%s: ", pfad);
}

// The number of single-byte edits that turn a into b (Levenshtein), for
// texts of up to 64 bytes; a larger number for longer ones.
std::size_t abstand(std::string_view a, std::string_view b) {
    constexpr std::size_t N = 64;
    if (a.size() > N || b.size() > N) return N + 1;
    std::size_t zeile[N + 1];
    for (std::size_t j = 0; j <= b.size(); ++j)
        zeile[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = zeile[0];
        zeile[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t oben = zeile[j];
            auto klein = [](char c) {
                return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
            };
            std::size_t ersetzen = diagonal + (klein(a[i - 1]) == klein(b[j - 1]) ? 0 : 1);
            std::size_t min = oben + 1 < zeile[j - 1] + 1 ? oben + 1 : zeile[j - 1] + 1;
            zeile[j] = ersetzen < min ? ersetzen : min;
            diagonal = oben;
        }
    }
    return zeile[b.size()];
}

} // namespace

std::size_t schreibabstand(const char *a, std::size_t laenge_a, const char *b,
                           std::size_t laenge_b) {
    return abstand(std::string_view(a, laenge_a), std::string_view(b, laenge_b));
}

void hinweise_leeren(hinweis_sammler *sammler) {
    if (sammler == nullptr) return;
    std::memset(sammler, 0, sizeof *sammler);
}

void hinweis_notieren(hinweis_sammler *sammler, hinweis_art art, hinweis_datei datei,
                      std::int64_t zeile, std::int64_t teil, const char *format, ...) {
    if (sammler == nullptr || art < 0 || art >= HINWEIS_ARTEN) return;
    if (sammler->je_art[art]++ >= HINWEISE_JE_ART) return;
    if (sammler->anzahl >= HINWEISE_JE_ART * HINWEIS_ARTEN) return;
    hinweis &h = sammler->eintraege[sammler->anzahl++];
    h.art = art;
    h.datei = datei;
    h.zeile = zeile;
    h.teil = teil;
    va_list argumente;
    va_start(argumente, format);
    std::vsnprintf(h.text, sizeof h.text, format, argumente);
    va_end(argumente);
}

void ursache_setzen(hinweis_sammler *sammler, const char *format, ...) {
    if (sammler == nullptr || sammler->ursache[0] != '\0') return;
    va_list argumente;
    va_start(argumente, format);
    std::vsnprintf(sammler->ursache, sizeof sammler->ursache, format, argumente);
    va_end(argumente);
}

std::int64_t hinweise_gesamt(const hinweis_sammler *sammler) {
    if (sammler == nullptr) return 0;
    std::int64_t summe = 0;
    for (std::int64_t n : sammler->je_art)
        summe += n;
    return summe;
}

void hinweise_zeilen(const hinweis_sammler *sammler, const char *vorsatz,
                     void (*zeile)(void *kontext, const char *text), void *kontext) {
    if (sammler == nullptr) return;
    // A path of PATH_MAX bytes, the line, the prefix and the whole text.
    char text[PATH_MAX + URSACHE_GROESSE + HINWEIS_TEXT_GROESSE];
    for (int i = 0; i < sammler->anzahl; ++i) {
        const hinweis &h = sammler->eintraege[i];
        ort_schreiben(text, sizeof text, sammler, h.datei, h.zeile);
        anhaengen(text, sizeof text, vorsatz);
        if (h.teil > 0) {
            char teil[40];
            std::snprintf(teil, sizeof teil, "Teil %lld: ", static_cast<long long>(h.teil));
            anhaengen(text, sizeof text, teil);
        }
        anhaengen(text, sizeof text, h.text);
        zeile(kontext, text);
    }
    for (int art = 0; art < HINWEIS_ARTEN; ++art) {
        if (sammler->je_art[art] <= HINWEISE_JE_ART) continue;
        hinweis_datei datei = HDATEI_KEINE;
        for (int i = 0; i < sammler->anzahl; ++i)
            if (sammler->eintraege[i].art == art) datei = sammler->eintraege[i].datei;
        ort_schreiben(text, sizeof text, sammler, datei, 0);
        anhaengen(text, sizeof text, vorsatz);
        char rest[160];
        std::snprintf(rest, sizeof rest, "%lld weitere %s (nicht einzeln genannt)",
                      static_cast<long long>(sammler->je_art[art] - HINWEISE_JE_ART),
                      ART_KURZ[art]);
        anhaengen(text, sizeof text, rest);
        zeile(kontext, text);
    }
}

void wert_zitieren(char *ziel, std::size_t groesse, const char *text, std::size_t laenge) {
    if (groesse == 0) return;
    std::size_t n = 0;
    auto setzen = [&](char c) {
        if (n + 1 < groesse) ziel[n++] = c;
    };
    setzen('"');
    for (std::size_t i = 0; i < laenge && i < ZITAT_HOECHSTENS; ++i) {
        auto c = static_cast<unsigned char>(text[i]);
        setzen(c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c));
    }
    if (laenge > ZITAT_HOECHSTENS)
        for (char c : std::string_view("..."))
            setzen(c);
    setzen('"');
    ziel[n] = '\0';
}

void naechste_namen(const dml_list *namen, const char *wort, char *ziel, std::size_t groesse) {
    if (groesse == 0) return;
    ziel[0] = '\0';
    if (namen == nullptr) return;
    std::string_view gesucht(wort);
    // The best distance first, then names at that distance, at most three.
    std::size_t bestes = static_cast<std::size_t>(-1);
    for (const dml_node *k = namen->first; k != nullptr; k = k->next) {
        std::string_view name(static_cast<const char *>(k->data));
        std::size_t d = abstand(gesucht, name);
        std::size_t laenger = name.size() > gesucht.size() ? name.size() : gesucht.size();
        if (d * 2 <= laenger && d < bestes) bestes = d;
    }
    if (bestes == static_cast<std::size_t>(-1)) return;
    int genannt = 0;
    for (const dml_node *k = namen->first; k != nullptr && genannt < 3; k = k->next) {
        const char *name = static_cast<const char *>(k->data);
        if (abstand(gesucht, name) != bestes) continue;
        if (genannt++ > 0) anhaengen(ziel, groesse, ", ");
        anhaengen(ziel, groesse, name);
    }
}
