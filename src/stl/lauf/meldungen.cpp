// meldungen.cpp - the German messages of the error numbers of both commands.
//
// The texts are stored as Roman-8 bytes (0xCE is o-umlaut, 0xCF u-umlaut);
// the caller decodes them for display.
#include "lauf/meldungen.h"

#include <climits>
#include <cstdio>
#include <cstring>

#include "str/zeichen.h"

namespace {

constexpr const char *LESEN = "Kann Datei %s nicht zum Lesen er\xCE"
                              "ffnen";
constexpr const char *SCHREIBEN = "Kann Datei %s nicht zum Schreiben er\xCE"
                                  "ffnen";
constexpr const char *SPEICHER = "Zu wenig Speicherplatz verf\xCF"
                                 "gbar";

// The message pattern of nummer with one "%s" for the path, or NULL when
// nummer has none of its own (0, syntax errors, unknown numbers).
const char *muster(int nummer) {
    switch (nummer) {
        case FEHLER_UEBERGABE:
        case FEHLER_VORLAGE:
        case FEHLER_ATTRIBUTE:
        case FEHLER_VARIABLEN:
            return LESEN;
        case FEHLER_AUSGABE:
            return SCHREIBEN;
        case FEHLER_KOPF:
            return "Kennung fuer Kopfzeile in Datei %s nicht gefunden";
        case FEHLER_ZEILE:
            return "Kennung fuer Zeile in Datei %s nicht gefunden";
        case FEHLER_PLATZHALTER:
            return "Kennung fuer Platzhalter in Datei %s nicht gefunden";
        case FEHLER_SCHREIBEN:
            return "Fehler beim Schreiben in Datei %s";
        default:
            return nullptr;
    }
}

// The patterns with a path, for taking a message apart again.
constexpr const char *MUSTER_MIT_PFAD[] = {
    LESEN,
    SCHREIBEN,
    "Kennung fuer Kopfzeile in Datei %s nicht gefunden",
    "Kennung fuer Zeile in Datei %s nicht gefunden",
    "Kennung fuer Platzhalter in Datei %s nicht gefunden",
    "Fehler beim Schreiben in Datei %s",
};

// Where the path lies in err_msg: sets anfang and ende (byte offsets) and
// returns true when err_msg is one of the messages with a path. Patterns
// share their words in front of the path ("Kann Datei "), so the one whose
// words behind it end the message counts; a message cut to fit ends inside
// the path, or inside the words behind it, and takes the first pattern
// whose words in front match.
bool pfad_finden(const char *err_msg, std::size_t &anfang, std::size_t &ende) {
    std::size_t laenge = std::strlen(err_msg);
    bool gefunden = false;
    for (const char *m : MUSTER_MIT_PFAD) {
        const char *platz = std::strstr(m, "%s");
        std::size_t vor = static_cast<std::size_t>(platz - m);
        const char *hinten = platz + 2;
        std::size_t nach = std::strlen(hinten);
        if (laenge < vor || std::strncmp(err_msg, m, vor) != 0) continue;
        if (laenge >= vor + nach && std::strcmp(err_msg + laenge - nach, hinten) == 0) {
            anfang = vor;
            ende = laenge - nach;
            return true;
        }
        if (!gefunden) {
            gefunden = true;
            anfang = vor;
            ende = laenge;
        }
    }
    if (gefunden) return true;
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
    if (nummer == FEHLER_SPEICHER) {
        std::snprintf(err_msg, MELDUNG_GROESSE, "%s", SPEICHER);
    } else if (nummer == FEHLER_ABBRUCH) {
        std::snprintf(err_msg, MELDUNG_GROESSE, "Abbruch durch den Benutzer");
    } else if (nummer < FEHLER_SYNTAX) {
        std::snprintf(err_msg, MELDUNG_GROESSE, "Syntaxfehler in Zeile %d in %s",
                      FEHLER_SYNTAX - nummer, pfad);
    } else if (const char *text = muster(nummer)) {
        std::snprintf(err_msg, MELDUNG_GROESSE, text, pfad);
    } else {
        std::snprintf(err_msg, MELDUNG_GROESSE, "Unbekannter Fehler %d", nummer);
    }
}
