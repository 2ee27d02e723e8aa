// formular_hilfen.h - helpers of the form tests: a run record set up and
// released around each test, and templates read from text.
#ifndef STL_TESTS_FORMULAR_HILFEN_H
#define STL_TESTS_FORMULAR_HILFEN_H

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "datei_hilfen.h"
#include "formular/formular_intern.h"
#include "str/leser.h"

namespace formular_test {

using datei_test::inhalt;
using datei_test::lesedatei;
using datei_test::schreibdatei;

// A test with a fresh run record, released at its end.
class MitZustand : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(zustand_anlegen(0)); }
    void TearDown() override { zustand_freigeben(); }

    // Releases the run record and sets up a fresh one with the suppress
    // flag; false when memory ran out.
    bool zustand_anlegen(int unterdruecken) {
        zustand_freigeben();
        lauf.leere_zeilen_unterdruecken = unterdruecken != 0;
        return formular_lauf_anlegen(&lauf);
    }
    void zustand_freigeben() {
        formular_lauf_freigeben(&lauf);
        lauf = formular_lauf{};
    }
    // The command's error number for a result of the readers.
    int nummer(vorlage_ergebnis ergebnis) const { return formular_fehlernummer(ergebnis, &lauf); }

    // Appends the attribute names (heap copies) to attributnamen.
    void attribute_setzen(const std::vector<std::string> &namen) {
        for (const std::string &name : namen) {
            char *kopie = static_cast<char *>(std::malloc(name.size() + 1));
            std::memcpy(kopie, name.c_str(), name.size() + 1);
            dml_append_data(lauf.vorlage.attributnamen, kopie);
        }
    }
    // Reads the variables file text into variablen: the error number.
    int variablen_setzen(const std::string &text) {
        auto datei = lesedatei(text);
        lauf.variablen_datei = datei.get();
        int ergebnis = nummer(variablen_lesen(&lauf));
        lauf.variablen_datei = nullptr;
        return ergebnis;
    }
    // Reads the form template text (counter from 0): the error number.
    int vorlage_lesen(const std::string &text) {
        auto datei = lesedatei(text);
        lauf.vorlage.vorlage = datei.get();
        lauf.vorlage.zeilenzaehler = 0;
        int ergebnis = nummer(formular_vorlage_lesen(&lauf));
        lauf.vorlage.vorlage = nullptr;
        return ergebnis;
    }
    // Reads the variable definition: the error number.
    int definieren(const char *satz) { return nummer(variable_definieren(&lauf, satz)); }
    // The variables in list order.
    std::vector<formular_variable *> variablen() {
        std::vector<formular_variable *> alle;
        for (dml_node *k = lauf.variablen->first; k != nullptr; k = k->next)
            alle.push_back(static_cast<formular_variable *>(k->data));
        return alle;
    }
    // The texts of a line list.
    static std::vector<std::string> zeilen(dml_list *liste) {
        std::vector<std::string> alle;
        for (dml_node *k = liste->first; k != nullptr; k = k->next)
            alle.emplace_back(static_cast<const char *>(k->data));
        return alle;
    }

    formular_lauf lauf{};
};

// A form template made of its sections: lines per page, definitions,
// header, line template with definitions, footer.
inline std::string vorlage(const std::string &seitenzeilen, const std::string &definitionen,
                           const std::string &kopf, const std::string &zeile,
                           const std::string &platzhalter, const std::string &fuss) {
    return "STUECKLISTE ANZAHL/SEITE\n" + seitenzeilen + "\nSTUECKLISTE VARIABLEN\n" +
           definitionen + "STUECKLISTE KOPF\n" + kopf + "STUECKLISTE ZEILE\n" + zeile +
           "STUECKLISTE PLATZHALTER\n" + platzhalter + "STUECKLISTE ENDE\n" + fuss;
}

} // namespace formular_test

#endif
