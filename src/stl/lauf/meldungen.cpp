// SPDX-License-Identifier: MIT
// meldungen.cpp - the German messages of the error numbers of both commands.
//
// The texts are stored as Roman-8 bytes (0xCE is o-umlaut, 0xCF u-umlaut);
// the caller decodes them for display.
#include "lauf/meldungen.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "str/zeichen.h"

namespace {

constexpr const char *LESEN = "Kann Datei %s nicht zum Lesen er\xCE"
                              "ffnen";
constexpr const char *SCHREIBEN = "Kann Datei %s nicht zum Schreiben er\xCE"
                                  "ffnen";

// The message of an error number: its pattern, with one "%s" for the path
// where mit_pfad.
struct meldung_muster {
    int nummer;
    const char *muster;
    bool mit_pfad;
};

// Every error number but the syntax errors (SYNTAX_MUSTER), in the order
// of the enum.
constexpr meldung_muster MELDUNGEN[] = {
    {FEHLER_UEBERGABE, LESEN, true},
    {FEHLER_VORLAGE, LESEN, true},
    {FEHLER_AUSGABE, SCHREIBEN, true},
    {FEHLER_ATTRIBUTE, LESEN, true},
    {FEHLER_KOPF, "Kennung fuer Kopfzeile in Datei %s nicht gefunden", true},
    {FEHLER_ZEILE, "Kennung fuer Zeile in Datei %s nicht gefunden", true},
    {FEHLER_PLATZHALTER, "Kennung fuer Platzhalter in Datei %s nicht gefunden", true},
    {FEHLER_SPEICHER,
     "Zu wenig Speicherplatz verf\xCF"
     "gbar",
     false},
    {FEHLER_SCHREIBEN, "Fehler beim Schreiben in Datei %s", true},
    {FEHLER_VARIABLEN, LESEN, true},
    {FEHLER_ABBRUCH, "Abbruch durch den Benutzer", false},
    {FEHLER_SPALTE, "Unbekannte Spalte: weder in Datei %s noch Position, Menge, Teil", true},
    {FEHLER_KODIERUNG, "Ein Zeichen fehlt in der Kodierung der Datei %s", true},
};
// The table holds the numbers -1 .. FEHLER_LETZTE, each in its place.
constexpr bool meldungen_vollstaendig() {
    int erwartet = -1;
    for (const meldung_muster &m : MELDUNGEN)
        if (m.nummer != erwartet--) return false;
    return erwartet + 1 == FEHLER_LETZTE;
}
static_assert(meldungen_vollstaendig(), "every error number from -1 to FEHLER_LETZTE in order");

// A syntax error -(100 + n): the line n and the template's path.
constexpr const char *SYNTAX_MUSTER = "Syntaxfehler in Zeile %d in %s";

// The table's entry of nummer, or NULL (0, syntax errors, unknown numbers).
const meldung_muster *muster(int nummer) {
    if (nummer > -1 || nummer < FEHLER_LETZTE) return nullptr;
    return &MELDUNGEN[-1 - nummer];
}

// Where the path of pattern m lies in err_msg (laenge bytes): sets anfang
// and ende (byte offsets) and returns true when err_msg begins with the
// words in front of the path, and with ganz, when it also ends with the
// words behind it.
bool pfad_in(const char *err_msg, std::size_t laenge, const char *m, bool ganz, std::size_t &anfang,
             std::size_t &ende) {
    const char *platz = std::strstr(m, "%s");
    std::size_t vor = static_cast<std::size_t>(platz - m);
    const char *hinten = platz + 2;
    std::size_t nach = std::strlen(hinten);
    if (laenge < vor || std::strncmp(err_msg, m, vor) != 0) return false;
    bool hinten_gleich = laenge >= vor + nach && std::strcmp(err_msg + laenge - nach, hinten) == 0;
    if (ganz && !hinten_gleich) return false;
    anfang = vor;
    ende = hinten_gleich ? laenge - nach : laenge;
    return true;
}

// Where the path lies in err_msg: sets anfang and ende (byte offsets) and
// returns true when err_msg is one of the messages with a path. A message
// cut to fit ends inside the path, or inside the words behind it: a pattern
// that matches whole is taken before one whose words begin the same.
bool pfad_finden(const char *err_msg, std::size_t &anfang, std::size_t &ende) {
    std::size_t laenge = std::strlen(err_msg);
    for (bool ganz : {true, false})
        for (const meldung_muster &m : MELDUNGEN)
            if (m.mit_pfad && pfad_in(err_msg, laenge, m.muster, ganz, anfang, ende)) return true;
    int zeile = 0, n = 0;
    if (std::sscanf(err_msg, "Syntaxfehler in Zeile %d in %n", &zeile, &n) == 1 && n > 0) {
        anfang = static_cast<std::size_t>(n);
        ende = laenge;
        return true;
    }
    return false;
}

// Decodes the library's own words, Roman-8 bytes; returns the count stored.
std::size_t roman8_dekodieren(const char *text, std::size_t laenge, wchar_t *ziel,
                              std::size_t platz) {
    std::size_t n = 0;
    for (; n < laenge && n + 1 < platz; ++n)
        ziel[n] = roman8_zeichen(static_cast<unsigned char>(text[n]));
    ziel[n] = L'\0';
    return n;
}

} // namespace

int syntaxfehler_nummer(std::int64_t zeile) {
    constexpr std::int64_t GROESSTE = INT_MAX + static_cast<std::int64_t>(FEHLER_SYNTAX);
    if (zeile < 1) zeile = 1;
    if (zeile > GROESSTE) zeile = GROESSTE;
    return FEHLER_SYNTAX - static_cast<int>(zeile);
}

std::size_t meldung_dekodieren(const char *err_msg, wchar_t *ziel, std::size_t ziel_groesse) {
    if (ziel_groesse == 0) return 0;
    std::size_t anfang = 0, ende = 0;
    if (!pfad_finden(err_msg, anfang, ende)) // the library's own words only
        return roman8_dekodieren(err_msg, std::strlen(err_msg), ziel, ziel_groesse);
    std::size_t n = roman8_dekodieren(err_msg, anfang, ziel, ziel_groesse);
    n += dateiname_dekodieren(err_msg + anfang, ende - anfang, ziel + n, ziel_groesse - n);
    n += roman8_dekodieren(err_msg + ende, std::strlen(err_msg + ende), ziel + n, ziel_groesse - n);
    return n;
}

void meldung_setzen(char *err_msg, int nummer, const char *pfad) {
    if (pfad == nullptr) pfad = "";
    err_msg[0] = '\0';
    if (nummer == 0) return;
    if (nummer < FEHLER_SYNTAX) {
        std::snprintf(err_msg, MELDUNG_GROESSE, SYNTAX_MUSTER, FEHLER_SYNTAX - nummer, pfad);
    } else if (const meldung_muster *m = muster(nummer)) {
        if (m->mit_pfad)
            std::snprintf(err_msg, MELDUNG_GROESSE, m->muster, pfad);
        else
            std::snprintf(err_msg, MELDUNG_GROESSE, "%s", m->muster);
    } else {
        std::snprintf(err_msg, MELDUNG_GROESSE, "Unbekannter Fehler %d", nummer);
    }
}
