// dateien_test.cpp - the opening of a run's files: an output path that
// names one of the inputs is refused, also when the path did not exist
// before the run, and no file is left behind for it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datei/stueckliste.h"
#include "datei_hilfen.h"
#include "formular/formular.h"
#include "vorlage/meldungen.h"

namespace {

using datei_test::gibt_es;

const std::string BEISPIELE = std::string(STL_BEISPIELE) + "/";

TEST(Dateien, AnOutputThatNamesAnInputNotYetThereIsRefusedAndRemoved) {
    const std::string ordner = datei_test::arbeitsordner();
    const std::string neu = ordner + "/neu.txt"; // no such file before each run
    // For each input in turn the output is that input's (missing) path:
    // an input opened before the output fails on its own; the attribute
    // file, opened after the output, would read the new empty output.
    struct fall {
        const char *eingabe;
        int datei_nummer;    // parts-list command
        int formular_nummer; // form command
    };
    const fall faelle[] = {{"transfer", FEHLER_UEBERGABE, FEHLER_UEBERGABE},
                           {"template", FEHLER_VORLAGE, FEHLER_VORLAGE},
                           {"variables", 0, FEHLER_VARIABLEN},
                           {"attributes", FEHLER_AUSGABE, FEHLER_AUSGABE}};
    for (const fall &f : faelle) {
        SCOPED_TRACE(f.eingabe);
        const std::string e = f.eingabe;
        auto pfad = [&](const std::string &name, const std::string &datei) {
            return e == name ? neu : BEISPIELE + datei;
        };
        char err_msg[MELDUNG_GROESSE];
        if (e != "variables") {
            int nummer =
                stueckliste_erzeugen(pfad("transfer", "getriebe.ueb").c_str(),
                                     pfad("template", "stueckliste.vorlage").c_str(), neu.c_str(),
                                     pfad("attributes", "getriebe.attr").c_str(), ';', err_msg);
            EXPECT_EQ(nummer, f.datei_nummer) << err_msg;
            EXPECT_FALSE(gibt_es(neu)) << "parts-list command";
        }
        int nummer = formular_erzeugen(
            pfad("transfer", "getriebe.ueb").c_str(), pfad("variables", "getriebe.var").c_str(),
            pfad("template", "formular.vorlage").c_str(), neu.c_str(),
            pfad("attributes", "getriebe.attr").c_str(), ';', 27, 0, err_msg);
        EXPECT_EQ(nummer, f.formular_nummer) << err_msg;
        EXPECT_FALSE(gibt_es(neu)) << "form command";
    }
    // An existing output file that is refused stays as it was.
    datei_test::datei_schreiben(neu, "alt\n");
    char err_msg[MELDUNG_GROESSE];
    EXPECT_EQ(stueckliste_erzeugen((BEISPIELE + "getriebe.ueb").c_str(),
                                   (BEISPIELE + "stueckliste.vorlage").c_str(), neu.c_str(),
                                   neu.c_str(), ';', err_msg),
              FEHLER_AUSGABE);
    EXPECT_EQ(datei_test::datei_lesen(neu), "alt\n");
    datei_test::ordner_loeschen(ordner);
}

} // namespace
