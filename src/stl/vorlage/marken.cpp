// marken.cpp - template lines that nearly are a section marker: a marker
// word misspelt ("STUECKLISTE PLATZHALER") or the word spelt with an
// umlaut ("STÜCKLISTE KOPF") is no marker, so that the reader runs past
// it; the check notes such a line with the marker it is nearest to, and
// the cause of a missing marker names the line.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "vorlage/modell.h"

namespace {

constexpr std::string_view WORT = "STUECKLISTE";
// The spellings with an umlaut: UTF-8, then Latin-1 / Windows-1252.
constexpr std::string_view UMLAUT_WOERTER[] = {"ST\xC3\x9C"
                                               "CKLISTE",
                                               "ST\xDC"
                                               "CKLISTE"};

// The words behind "STUECKLISTE " of the markers, in the order of
// vorlage_kennung.
constexpr std::string_view MARKENWORT[KENNUNGEN] = {
    "KOPF", "ZEILE", "PLATZHALTER", "ENDE", "ZEICHENSATZ", "ANZAHL/SEITE", "VARIABLEN",
};
constexpr const char *MARKENTEXT[KENNUNGEN] = {
    "STUECKLISTE KOPF",      "STUECKLISTE ZEILE",       "STUECKLISTE PLATZHALTER",
    "STUECKLISTE ENDE",      "STUECKLISTE ZEICHENSATZ", "STUECKLISTE ANZAHL/SEITE",
    "STUECKLISTE VARIABLEN",
};

bool ist_blank(char c) {
    return c == ' ' || c == '\t';
}

// The marker whose word is nearest to wort (at most half of the longer one
// apart), or KENNUNGEN when none is.
vorlage_kennung naechste_kennung(std::string_view wort) {
    vorlage_kennung beste = KENNUNGEN;
    std::size_t bester = static_cast<std::size_t>(-1);
    for (int k = 0; k < KENNUNGEN; ++k) {
        std::string_view m = MARKENWORT[k];
        std::size_t d = schreibabstand(wort.data(), wort.size(), m.data(), m.size());
        std::size_t laenger = m.size() > wort.size() ? m.size() : wort.size();
        if (d * 2 <= laenger && d < bester) {
            bester = d;
            beste = static_cast<vorlage_kennung>(k);
        }
    }
    return beste;
}

// The marker whose word wort begins with (the readers take "STUECKLISTE
// ZEILEN" for the line-template marker), or KENNUNGEN.
vorlage_kennung kennung_von(std::string_view wort) {
    for (int k = 0; k < KENNUNGEN; ++k)
        if (wort.substr(0, MARKENWORT[k].size()) == MARKENWORT[k])
            return static_cast<vorlage_kennung>(k);
    return KENNUNGEN;
}

} // namespace

const char *kennung_text(vorlage_kennung kennung) {
    return kennung >= 0 && kennung < KENNUNGEN ? MARKENTEXT[kennung] : "";
}

void kennung_pruefen(vorlage_lauf *lauf, const char *satz) {
    // Markers are found anywhere in a line by some readers.
    if (std::strstr(satz, "STUECKLISTE") != nullptr)
        for (int k = 0; k < KENNUNGEN; ++k)
            if (std::strstr(satz, MARKENTEXT[k]) != nullptr) lauf->kennung_gesehen[k] = true;
    std::string_view zeile(satz);
    std::size_t anfang = zeile.find_first_not_of(" \t");
    if (anfang == std::string_view::npos) return;
    zeile.remove_prefix(anfang);
    bool umlaut = false;
    std::size_t vorne = 0;
    if (zeile.substr(0, WORT.size()) == WORT) {
        vorne = WORT.size();
    } else {
        for (std::string_view u : UMLAUT_WOERTER)
            if (zeile.substr(0, u.size()) == u) {
                vorne = u.size();
                umlaut = true;
            }
        if (!umlaut) return;
    }
    if (vorne >= zeile.size() || !ist_blank(zeile[vorne])) return;
    std::string_view rest = zeile.substr(vorne);
    std::size_t wortanfang = rest.find_first_not_of(" \t");
    if (wortanfang == std::string_view::npos) return;
    rest.remove_prefix(wortanfang);
    std::string_view wort = rest.substr(0, rest.find_first_of(" \t"));
    vorlage_kennung kennung = kennung_von(wort);
    if (kennung != KENNUNGEN && !umlaut) return; // a marker
    if (kennung == KENNUNGEN) kennung = naechste_kennung(wort);
    if (kennung == KENNUNGEN) return; // a heading such as "STUECKLISTE FUER GETRIEBE"
    beinahe_kennung &b = lauf->beinahe[kennung];
    if (b.zeile == 0) {
        b.zeile = lauf->zeilenzaehler;
        std::size_t laenge = zeile.find_last_not_of(" \t") + 1;
        wert_zitieren(b.text, sizeof b.text, zeile.data(), laenge);
    }
    if (lauf->hinweise == nullptr) return;
    char text[80];
    wert_zitieren(text, sizeof text, zeile.data(), zeile.find_last_not_of(" \t") + 1);
    hinweis_notieren(lauf->hinweise, HINWEIS_KENNUNG, HDATEI_VORLAGE, lauf->zeilenzaehler, 0,
                     "die Zeile %s ist keine Kennung%s (meinten Sie \"%s\"?)", text,
                     umlaut ? ": Kennungen schreiben sich mit UE" : "", MARKENTEXT[kennung]);
}

void beinahe_beschreiben(const vorlage_lauf *lauf, vorlage_kennung kennung, char *ziel,
                         std::size_t groesse) {
    if (groesse == 0) return;
    ziel[0] = '\0';
    if (kennung < 0 || kennung >= KENNUNGEN || lauf->beinahe[kennung].zeile == 0) return;
    std::snprintf(ziel, groesse, " (Zeile %lld %s ist keine Kennung)",
                  static_cast<long long>(lauf->beinahe[kennung].zeile),
                  lauf->beinahe[kennung].text);
}

void kennung_fehlt(vorlage_lauf *lauf, vorlage_kennung kennung) {
    if (lauf->hinweise == nullptr) return;
    char beinahe[160];
    beinahe_beschreiben(lauf, kennung, beinahe, sizeof beinahe);
    ursache_setzen(lauf->hinweise, "die Vorlage hat keine Zeile \"%s\"%s", kennung_text(kennung),
                   beinahe);
}
