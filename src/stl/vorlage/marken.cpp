// SPDX-License-Identifier: MIT
// marken.cpp - template lines that nearly are a section marker: a marker
// word misspelt ("STUECKLISTE PLATZHALER") or the word spelt with an
// umlaut ("STÜCKLISTE KOPF") is no marker, so that the reader runs past
// it; the check notes such a line with the marker it is nearest to, and
// the cause of a missing marker names the line.
#include <cstdio>
#include <cstring>
#include <string_view>

#include "lauf/hinweise.h"
#include "vorlage/marken.h"
#include "vorlage/modell.h"

namespace {

constexpr std::string_view WORT = "STUECKLISTE";
// The spellings with an umlaut: UTF-8, then Latin-1 / Windows-1252.
constexpr std::string_view UMLAUT_WOERTER[] = {"ST\xC3\x9C"
                                               "CKLISTE",
                                               "ST\xDC"
                                               "CKLISTE"};

// The markers (vorlage/marken.h) in the order of marken_art, and the
// word of each behind "STUECKLISTE ".
constexpr std::string_view MARKENTEXT[MARKENARTEN] = {
    MARKE_KOPF,        MARKE_ZEILE,  MARKE_PLATZHALTER, MARKE_ENDE,
    MARKE_ZEICHENSATZ, MARKE_ANZAHL, MARKE_VARIABLEN,
};
static_assert(sizeof MARKENTEXT / sizeof MARKENTEXT[0] == MARKENARTEN);

constexpr std::string_view markenwort(int k) {
    return MARKENTEXT[k].substr(WORT.size() + 1);
}

bool ist_blank(char c) {
    return c == ' ' || c == '\t';
}

// The marker whose word is nearest to wort (at most half of the longer one
// apart), or MARKENARTEN when none is.
marken_art naechste_kennung(std::string_view wort) {
    marken_art beste = MARKENARTEN;
    std::size_t bester = static_cast<std::size_t>(-1);
    for (int k = 0; k < MARKENARTEN; ++k) {
        std::string_view m = markenwort(k);
        std::size_t d = schreibabstand(wort.data(), wort.size(), m.data(), m.size());
        std::size_t laenger = m.size() > wort.size() ? m.size() : wort.size();
        if (d * 2 <= laenger && d < bester) {
            bester = d;
            beste = static_cast<marken_art>(k);
        }
    }
    return beste;
}

// The marker whose word wort begins with (the readers take "STUECKLISTE
// ZEILEN" for the line-template marker), or MARKENARTEN.
marken_art kennung_von(std::string_view wort) {
    for (int k = 0; k < MARKENARTEN; ++k)
        if (wort.substr(0, markenwort(k).size()) == markenwort(k))
            return static_cast<marken_art>(k);
    return MARKENARTEN;
}

// The names of the character sets a line "STUECKLISTE ZEICHENSATZ" takes
// (vorlage/zeilenvorlage.cpp, zeichensatz_zeile), compared without case;
// the first two are the one written "UTF-8".
constexpr std::string_view ZEICHENSAETZE[] = {"UTF-8", "UTF8", "BYTES"};

bool ohne_fall_gleich(std::string_view a, std::string_view b) {
    return a.size() == b.size() && schreibabstand(a.data(), a.size(), b.data(), b.size()) == 0;
}

// Notes a line that nearly is one of the lines of the modes, read in front
// of the first marker: "STUECKLISTE ZEICHENSATZ" with a name it does not
// know (or none), a word near "DEZIMALKOMMA", that word spelt with an
// umlaut or followed by more text. zeile is the trimmed line, wort its
// word behind "STUECKLISTE". True when the line is a mode line or noted as
// a near one, so that no marker is looked for in it.
bool modus_zeile_pruefen(vorlage_lauf *lauf, std::string_view zeile, std::string_view wort,
                         bool umlaut) {
    const std::string_view komma_wort = MARKE_DEZIMALKOMMA.substr(WORT.size() + 1);
    const std::string_view satz_wort = MARKE_ZEICHENSATZ.substr(WORT.size() + 1);
    const char *meinten = nullptr;
    if (wort == satz_wort) {
        std::string_view name = zeile.substr(zeile.find(satz_wort) + satz_wort.size());
        std::size_t a = name.find_first_not_of(" \t");
        name = a == std::string_view::npos ? std::string_view() : name.substr(a);
        bool bekannt = false;
        for (std::string_view z : ZEICHENSAETZE)
            bekannt |= ohne_fall_gleich(name, z);
        if (bekannt && !umlaut) return true;
        // The name nearest to the one written, "UTF-8" where none is.
        std::size_t utf8 = schreibabstand(name.data(), name.size(), "UTF-8", 5);
        std::size_t bytes = schreibabstand(name.data(), name.size(), "BYTES", 5);
        meinten = bytes < utf8 ? "STUECKLISTE ZEICHENSATZ BYTES" : "STUECKLISTE ZEICHENSATZ UTF-8";
    } else {
        if (wort == komma_wort && !umlaut && zeile.size() == MARKE_DEZIMALKOMMA.size()) return true;
        std::size_t d =
            schreibabstand(wort.data(), wort.size(), komma_wort.data(), komma_wort.size());
        // Nearer to the word of the decimal comma than half its length,
        // and not a marker's word.
        if (kennung_von(wort) != MARKENARTEN || d * 2 > komma_wort.size()) return false;
        marken_art andere = naechste_kennung(wort);
        if (andere != MARKENARTEN) {
            std::string_view m = markenwort(andere);
            if (schreibabstand(wort.data(), wort.size(), m.data(), m.size()) < d) return false;
        }
        meinten = MARKE_DEZIMALKOMMA.data();
    }
    if (lauf->hinweise == nullptr) return true;
    char text[ZITAT_GROESSE];
    wert_zitieren(text, sizeof text, zeile.data(), zeile.size());
    hinweis_notieren(lauf->hinweise, HINWEIS_KENNUNG, HDATEI_VORLAGE, lauf->zeilenzaehler, 0,
                     "die Zeile %s waehlt keine Betriebsart und bleibt unbeachtet%s (meinten Sie "
                     "\"%s\"?)",
                     text, umlaut ? ": Kennungen schreiben sich mit UE" : "", meinten);
    return true;
}

} // namespace

const char *kennung_text(marken_art kennung) {
    return kennung >= 0 && kennung < MARKENARTEN ? MARKENTEXT[kennung].data() : "";
}

void kennung_pruefen(vorlage_lauf *lauf, const char *satz) {
    // Markers are found anywhere in a line by some readers.
    if (std::strstr(satz, "STUECKLISTE") != nullptr)
        for (int k = 0; k < MARKENARTEN; ++k)
            if (marke_in(satz, MARKENTEXT[k])) lauf->kennung_gesehen[k] = true;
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
    std::size_t ende = zeile.find_last_not_of(" \t") + 1;
    if (modus_zeile_pruefen(lauf, zeile.substr(0, ende), wort, umlaut)) return;
    marken_art kennung = kennung_von(wort);
    if (kennung != MARKENARTEN && !umlaut) return; // a marker
    if (kennung == MARKENARTEN) kennung = naechste_kennung(wort);
    if (kennung == MARKENARTEN) return; // a heading such as "STUECKLISTE FUER GETRIEBE"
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
                     umlaut ? ": Kennungen schreiben sich mit UE" : "", MARKENTEXT[kennung].data());
}

void beinahe_beschreiben(const vorlage_lauf *lauf, marken_art kennung, char *ziel,
                         std::size_t groesse) {
    if (groesse == 0) return;
    ziel[0] = '\0';
    if (kennung < 0 || kennung >= MARKENARTEN || lauf->beinahe[kennung].zeile == 0) return;
    std::snprintf(ziel, groesse, " (Zeile %lld %s ist keine Kennung)",
                  static_cast<long long>(lauf->beinahe[kennung].zeile),
                  lauf->beinahe[kennung].text);
}

void kennung_fehlt(vorlage_lauf *lauf, marken_art kennung) {
    if (lauf->hinweise == nullptr) return;
    char beinahe[160];
    beinahe_beschreiben(lauf, kennung, beinahe, sizeof beinahe);
    ursache_setzen(lauf->hinweise, "die Vorlage hat keine Zeile \"%s\"%s", kennung_text(kennung),
                   beinahe);
}
