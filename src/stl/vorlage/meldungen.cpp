// meldungen.cpp - the German messages of the error numbers of both commands.
//
// The texts are stored as Roman-8 bytes (0xCE is o-umlaut, 0xCF u-umlaut);
// the caller decodes them for display.
#include "vorlage/meldungen.h"

#include <climits>
#include <cstdio>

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

} // namespace

int syntaxfehler_nummer(std::int64_t zeile) {
    constexpr std::int64_t GROESSTE = INT_MAX + static_cast<std::int64_t>(FEHLER_SYNTAX);
    if (zeile < 1) zeile = 1;
    if (zeile > GROESSTE) zeile = GROESSTE;
    return FEHLER_SYNTAX - static_cast<int>(zeile);
}

void meldung_setzen(char *err_msg, int nummer, const char *pfad) {
    if (pfad == nullptr) pfad = "";
    err_msg[0] = '\0';
    if (nummer == 0) return;
    if (nummer == FEHLER_SPEICHER) {
        std::snprintf(err_msg, MELDUNG_GROESSE, "%s", SPEICHER);
    } else if (nummer < FEHLER_SYNTAX) {
        std::snprintf(err_msg, MELDUNG_GROESSE, "Syntaxfehler in Zeile %d in %s",
                      FEHLER_SYNTAX - nummer, pfad);
    } else if (const char *text = muster(nummer)) {
        std::snprintf(err_msg, MELDUNG_GROESSE, text, pfad);
    } else {
        std::snprintf(err_msg, MELDUNG_GROESSE, "Unbekannter Fehler %d", nummer);
    }
}
