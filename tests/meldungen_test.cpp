// SPDX-License-Identifier: MIT
// meldungen_test.cpp - the messages of the error numbers, shared by both
// commands: every number with its Roman-8 text, paths that are no format,
// and long paths cut to the message buffer.
#include "lauf/meldungen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

// One error number and the exact bytes expected for it when the path is /p/x.
struct meldung_fall {
    int nummer;
    const char *meldung;
};

TEST(Meldungen, EveryErrorNumberHasItsRoman8Message) {
    const meldung_fall faelle[] = {
        {0, ""},
        {-1, "Kann Datei /p/x nicht zum Lesen er\xCE"
             "ffnen"},
        {-2, "Kann Datei /p/x nicht zum Lesen er\xCE"
             "ffnen"},
        {-3, "Kann Datei /p/x nicht zum Schreiben er\xCE"
             "ffnen"},
        {-4, "Kann Datei /p/x nicht zum Lesen er\xCE"
             "ffnen"},
        {-5, "Kennung fuer Kopfzeile in Datei /p/x nicht gefunden"},
        {-6, "Kennung fuer Zeile in Datei /p/x nicht gefunden"},
        {-7, "Kennung fuer Platzhalter in Datei /p/x nicht gefunden"},
        {-8, "Zu wenig Speicherplatz verf\xCF"
             "gbar"},
        {-9, "Fehler beim Schreiben in Datei /p/x"},
        {-10, "Kann Datei /p/x nicht zum Lesen er\xCE"
              "ffnen"},
        {-12, "Unbekannte Spalte: weder in Datei /p/x noch Position, Menge, Teil"},
        {-13, "Ein Zeichen fehlt in der Kodierung der Datei /p/x"},
        {-101, "Syntaxfehler in Zeile 1 in /p/x"},
        {-112, "Syntaxfehler in Zeile 12 in /p/x"},
    };
    for (const meldung_fall &fall : faelle) {
        SCOPED_TRACE(fall.nummer);
        char err_msg[MELDUNG_GROESSE];
        // With no zero byte beforehand, the text matches only if meldung_setzen terminates it
        // itself, even for the empty message of 0.
        std::memset(err_msg, 'x', sizeof err_msg);
        meldung_setzen(err_msg, fall.nummer, "/p/x");
        EXPECT_STREQ(err_msg, fall.meldung);
    }
}

TEST(Meldungen, PathsAreNoFormatAndLongOnesAreCut) {
    // The 16 spare bytes keep a write past MELDUNG_GROESSE inside the array, where the check on
    // the first of them can see it.
    char err_msg[MELDUNG_GROESSE + 16];
    std::memset(err_msg, 'x', sizeof err_msg);
    meldung_setzen(err_msg, -1, "%s%n%d");
    EXPECT_STREQ(err_msg, "Kann Datei %s%n%d nicht zum Lesen er\xCE"
                          "ffnen");
    std::string lang(3000, 'p');
    meldung_setzen(err_msg, -112, lang.c_str());
    // A cut message fills the buffer up to its last byte, which holds the terminating zero.
    EXPECT_EQ(std::strlen(err_msg), MELDUNG_GROESSE - 1u);
    EXPECT_EQ(err_msg[MELDUNG_GROESSE], 'x');
}

} // namespace
