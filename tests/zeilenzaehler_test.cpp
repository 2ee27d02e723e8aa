// SPDX-License-Identifier: MIT
// zeilenzaehler_test.cpp - the template line counter of a run never wraps:
// a syntax error behind line 2^31 still gives an error number below -100.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "datei/stueckliste.h"
#include "hilfen.h"
#include "lauf/meldungen.h"

namespace {

TEST(Vorlage, SyntaxErrorsBehindTwoBillionLinesStayNegative) {
    const std::int64_t vorher[] = {0, INT_MAX - 101, INT_MAX, std::int64_t{1} << 32, INT64_MAX / 2};
    for (std::int64_t davor : vorher) {
        SCOPED_TRACE(davor);
        auto vorlage = hilfen::lesedatei("#1\nSTUECKLISTE PLATZHALTER\n#1=Unbekannt,1\n");
        vorlage_lauf lauf{};
        ASSERT_TRUE(lauf_anlegen(&lauf));
        lauf.vorlagedatei = vorlage.get();
        lauf.zeilenzaehler = davor;
        ASSERT_EQ(zeilenvorlage_lesen(&lauf), VORLAGE_SYNTAXFEHLER);
        EXPECT_EQ(lauf.fehlerzeile, davor + 3);
        int nummer = stueckliste_fehlernummer(VORLAGE_SYNTAXFEHLER, &lauf);
        EXPECT_LT(nummer, FEHLER_SYNTAX);
        if (davor == 0) {
            EXPECT_EQ(nummer, -103);
        }
        char meldung[MELDUNG_GROESSE];
        meldung_setzen(meldung, nummer, "v");
        EXPECT_EQ(std::strncmp(meldung, "Syntaxfehler in Zeile ", 22), 0) << meldung;
        lauf_freigeben(&lauf);
    }
}

} // namespace
