// formular_fuzz.cpp - fuzz target of the parts-list form command.
//
// One input is one run of formular_erzeugen: five control bytes (the
// separator, the fault selection, the failing allocation, the part count
// as a signed byte, the suppress flag), then the form template, the
// transfer file, the attribute file and the variables file, separated by
// TRENNFOLGE (pruefung.h). The checks are those of the file command's
// target: valid error numbers and messages, injected allocation failures
// (also while the variables file is read) ending in -8 or changing
// nothing, folders as files giving their open errors, -9 on a full device,
// and the same output from a second run (the form generator keeps
// module-level run state).
#include <cstdint>
#include <cstring>

#include "formular.h"
#include "pruefung.h"
#include "speicher.h"

namespace {

// Paths of the run, in the command's argument order.
enum { UEBERGABE, VARIABLEN, VORLAGE, AUSGABE, ATTRIBUTE, DATEIEN };

// The open error of each path when it names a folder.
constexpr int ORDNER_FEHLER[DATEIEN] = {-1, -10, -2, -3, -4};

// Forms with more body lines per page than this are skipped: their pages
// are mostly fill lines and only make the run slow.
constexpr long HOECHSTE_SEITENLAENGE = 500;

struct lauf {
    int nummer;
    char err_msg[1024];
    bool speicher_fehler; // an injected allocation failure happened
};

struct einstellung {
    char trenner;
    std::uint8_t steuer;
    std::uint8_t k;
    int teile;
    int unterdruecken;
};

// Runs the command once on the given paths with the fault injection of e.
lauf ausfuehren(const std::string (&pfade)[DATEIEN], const einstellung &e) {
    lauf ergebnis{};
    if (e.steuer & steuer_speicher)
        speicher_fehler_setzen(long{e.k} + 1, (e.steuer & steuer_dauerhaft) != 0);
    else
        speicher_fehler_setzen(0, false);
    std::memset(ergebnis.err_msg, 'x', sizeof ergebnis.err_msg);
    ergebnis.nummer =
        formular_erzeugen(pfade[UEBERGABE].c_str(), pfade[VARIABLEN].c_str(),
                          pfade[VORLAGE].c_str(), pfade[AUSGABE].c_str(), pfade[ATTRIBUTE].c_str(),
                          e.trenner, e.teile, e.unterdruecken, ergebnis.err_msg);
    ergebnis.speicher_fehler = speicher_fehler_ausgeloest();
    speicher_fehler_setzen(0, false);
    return ergebnis;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t groesse) {
    if (groesse < 5) return 0;
    einstellung e{static_cast<char>(daten[0]), daten[1], daten[2],
                  static_cast<std::int8_t>(daten[3]), daten[4]};
    std::string_view rest(reinterpret_cast<const char *>(daten) + 5, groesse - 5);
    std::vector<std::string_view> teile = teile_trennen(rest, 4);
    if (zeilen_pro_seite_vorab(teile[0]) > HOECHSTE_SEITENLAENGE) return 0;

    std::string pfade[DATEIEN] = {arbeitspfad("teile.ueb"), arbeitspfad("formular.var"),
                                  arbeitspfad("formular.vorlage"), arbeitspfad("formular.txt"),
                                  arbeitspfad("formular.attr")};
    datei_schreiben(pfade[VORLAGE], teile[0]);
    datei_schreiben(pfade[UEBERGABE], teile[1]);
    datei_schreiben(pfade[ATTRIBUTE], teile[2]);
    datei_schreiben(pfade[VARIABLEN], teile[3]);

    int ordner = e.steuer & steuer_pfad_maske;
    if (ordner >= 1 && ordner <= DATEIEN) {
        pfade[ordner - 1] = arbeitsordner();
        lauf l = ausfuehren(pfade, e);
        PRUEFEN(l.nummer == ORDNER_FEHLER[ordner - 1], "folder as file %d gave %d", ordner,
                l.nummer);
        ergebnis_pruefen(l.nummer, l.err_msg, {ORDNER_FEHLER[ordner - 1]});
        return 0;
    }

    lauf l = ausfuehren(pfade, e);
    ergebnis_pruefen(l.nummer, l.err_msg, {0, -6, -8});
    PRUEFEN(l.nummer != -8 || l.speicher_fehler, "-8 without an injected failure");
    std::string ausgabe = datei_inhalt(pfade[AUSGABE]);
    if (l.speicher_fehler && l.nummer != -8) {
        // A failure that the command worked around must leave the result
        // and the output of a run without it.
        einstellung ohne = e;
        ohne.steuer = 0;
        lauf frei = ausfuehren(pfade, ohne);
        PRUEFEN(frei.nummer == l.nummer, "injected failure gave %d, without it %d", l.nummer,
                frei.nummer);
        PRUEFEN(datei_inhalt(pfade[AUSGABE]) == ausgabe, "injected failure changed the output");
    }

    if (e.steuer & steuer_wiederholen) {
        lauf zweiter = ausfuehren(pfade, e);
        PRUEFEN(zweiter.nummer == l.nummer && std::strcmp(zweiter.err_msg, l.err_msg) == 0,
                "second run gave %d, first %d", zweiter.nummer, l.nummer);
        PRUEFEN(datei_inhalt(pfade[AUSGABE]) == ausgabe, "second run wrote another output");
    }
    if (e.steuer & steuer_voll) {
        pfade[AUSGABE] = "/dev/full";
        lauf voll = ausfuehren(pfade, e);
        int erwartet = l.nummer != 0 ? l.nummer : (ausgabe.empty() ? 0 : -9);
        PRUEFEN(voll.nummer == erwartet, "full device gave %d, expected %d", voll.nummer, erwartet);
        ergebnis_pruefen(voll.nummer, voll.err_msg, {0, -6, -8, -9});
    }
    return 0;
}
