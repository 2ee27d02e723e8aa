// SPDX-License-Identifier: MIT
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
// the same output from a second run (the form generator keeps module-level
// run state), and the page layout of every successful form: each page
// exactly its header, body and footer lines, pages separated by a form
// feed line, as many pages as the parts, the part count and the parts that
// fit on a page ask for. A run that collects notes gives the result, the
// message and the output of a run without them, its notes bounded; in
// either column mode it notes as cut exactly the body values that the
// simple twin of the filler cuts, the pages walked as the form walks them.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "formular/formular.h"
#include "formular/formular_intern.h"
#include "pruefung.h"
#include "str/leser.h"
#include "stuetze/einfach.h"
#include "stuetze/speicher_fehler.h"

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
lauf ausfuehren(const std::string (&pfade)[DATEIEN], const einstellung &e,
                zeichensatz vorgabe = ZEICHENSATZ_VORLAGE) {
    lauf ergebnis{};
    if (e.steuer & steuer_speicher)
        speicher_fehler_setzen(long{e.k} + 1, (e.steuer & steuer_dauerhaft) != 0);
    else
        speicher_fehler_setzen(0, false);
    std::memset(ergebnis.err_msg, 'x', sizeof ergebnis.err_msg);
    ergebnis.nummer =
        formular_erzeugen(pfade[UEBERGABE].c_str(), pfade[VARIABLEN].c_str(),
                          pfade[VORLAGE].c_str(), pfade[AUSGABE].c_str(), pfade[ATTRIBUTE].c_str(),
                          e.trenner, e.teile, e.unterdruecken, ergebnis.err_msg, vorgabe);
    ergebnis.speicher_fehler = speicher_fehler_ausgeloest();
    speicher_fehler_setzen(0, false);
    return ergebnis;
}

// Runs the command once more, collecting notes, without fault injection:
// the result, the message and the output must be those of frei, and the
// notes bounded. Returns the values noted as cut.
std::int64_t hinweise_pruefen(const std::string (&pfade)[DATEIEN], const einstellung &e,
                              const lauf &frei, const std::string &ausgabe,
                              zeichensatz vorgabe = ZEICHENSATZ_VORLAGE) {
    static hinweis_sammler hinweise;
    hinweise_leeren(&hinweise);
    lauf_zusatz zusatz{&hinweise, nullptr, vorgabe, nullptr};
    char err_msg[1024];
    int nummer = formular_erzeugen_mit(pfade[UEBERGABE].c_str(), pfade[VARIABLEN].c_str(),
                                       pfade[VORLAGE].c_str(), pfade[AUSGABE].c_str(),
                                       pfade[ATTRIBUTE].c_str(), e.trenner, e.teile,
                                       e.unterdruecken, err_msg, &zusatz);
    PRUEFEN(nummer == frei.nummer && std::strcmp(err_msg, frei.err_msg) == 0,
            "with notes %d, without %d", nummer, frei.nummer);
    PRUEFEN(datei_inhalt(pfade[AUSGABE]) == ausgabe, "the notes changed the output");
    hinweise_begrenzt(hinweise);
    return hinweise.je_art[HINWEIS_GEKUERZT];
}

// The values that the simple twin of the filler cuts in the body of a
// successful form in the column mode vorgabe: the parts of every page
// walked as the pages take them (a page holds parts while their lines fit,
// lines whose fields all came out empty left out where the run asks for
// it; the form ends at the part count), each line filled by the twin. -1
// when the twin cannot fill a line.
long zwilling_schnitte(const std::string (&pfade)[DATEIEN], const einstellung &e,
                       zeichensatz vorgabe) {
    std::FILE *vorlage = std::fopen(pfade[VORLAGE].c_str(), "r");
    std::FILE *attribute = std::fopen(pfade[ATTRIBUTE].c_str(), "r");
    std::FILE *variablen = std::fopen(pfade[VARIABLEN].c_str(), "r");
    std::FILE *uebergabe = std::fopen(pfade[UEBERGABE].c_str(), "r");
    static formular_lauf f;
    f = formular_lauf{};
    f.vorlage.vorlagedatei = vorlage;
    f.vorlage.attribute = attribute;
    f.variablen_datei = variablen;
    f.vorlage.trenner = e.trenner;
    f.vorlage.vorgabe = vorgabe;
    f.vorlage.utf8 = vorgabe == ZEICHENSATZ_UTF8;
    f.vorlage.ohne_index = true;
    long schnitte = -1;
    if (vorlage && attribute && variablen && uebergabe && formular_lauf_anlegen(&f) &&
        variablen_lesen(&f) == VORLAGE_GUT &&
        liste_lesen(attribute, f.vorlage.attributnamen) == LESER_GUT &&
        formular_vorlage_lesen(&f) == VORLAGE_GUT) {
        const vorlage_lauf *l = &f.vorlage;
        const int n = l->vorlagezeilen.anzahl;
        schnitte = 0;
        teil_daten teil;
        bool weiter = teil_lesen(uebergabe, &teil);
        long long gesamt = 0;
        while (schnitte >= 0) {
            int zeilen = 0;
            while (weiter && schnitte >= 0 && zeilen + n <= f.zeilen_pro_seite) {
                ++gesamt;
                for (int j = 1; j <= n; ++j) {
                    const char *vorlagezeile = zeile_text(&l->vorlagezeilen, j - 1);
                    bool gefuellt = false;
                    if (l->utf8) {
                        static char zeile[8 * TEXT_GROESSE];
                        if (zeile_einfach_utf8_fuellen(l, REGELN_FORMULAR, j, vorlagezeile, &teil,
                                                       zeile, sizeof zeile, &gefuellt,
                                                       &schnitte) < 0)
                            schnitte = -1;
                    } else {
                        char zeile[TEXT_GROESSE + 1];
                        int laenge = 0;
                        gefuellt = zeile_einfach_fuellen(l, REGELN_FORMULAR, j, vorlagezeile, &teil,
                                                         zeile, &laenge, &schnitte);
                    }
                    bool felder = false;
                    for (std::int32_t p = 0; p < l->platzhalter_anzahl; ++p)
                        felder |= l->platzhalter[p].zeilennummer == j;
                    if (!(e.unterdruecken && !gefuellt && felder)) ++zeilen;
                    if (schnitte < 0) break;
                }
                weiter = teil_lesen(uebergabe, &teil);
            }
            if (gesamt >= e.teile || !weiter) break;
        }
    }
    formular_lauf_freigeben(&f);
    for (std::FILE *d : {vorlage, attribute, variablen, uebergabe})
        if (d != nullptr) std::fclose(d);
    return schnitte;
}

// The property of the cut notes: a run in the mode vorgabe notes exactly
// the values that the twin cuts.
void schnitte_pruefen(const std::string (&pfade)[DATEIEN], const einstellung &e, const lauf &frei,
                      const std::string &ausgabe, zeichensatz vorgabe) {
    long schnitte = zwilling_schnitte(pfade, e, vorgabe);
    if (schnitte < 0) return;
    std::int64_t gekuerzt = hinweise_pruefen(pfade, e, frei, ausgabe, vorgabe);
    PRUEFEN(gekuerzt == schnitte, "%lld values noted as cut, the twin cut %ld",
            static_cast<long long>(gekuerzt), schnitte);
}

// Index of the first line from ab on that contains marke; zeilen.size()
// when none does.
std::size_t marke_suchen(const std::vector<std::string> &zeilen, std::size_t ab,
                         const char *marke) {
    while (ab < zeilen.size() && zeilen[ab].find(marke) == std::string::npos)
        ++ab;
    return ab;
}

bool ist_anzahlmarke(const std::string &zeile) {
    return zeile.find("STUECKLISTE ANZAHL/SEITE") != std::string::npos;
}

// The page layout of a successful form (see the file comment).
void aufbau_pruefen(std::string_view vorlage, std::string_view uebergabe, const einstellung &e,
                    const std::string &ausgabe) {
    std::vector<std::string> zeilen = gelesene_zeilen(vorlage);
    std::size_t anzahl = marke_suchen(zeilen, 0, "STUECKLISTE ANZAHL/SEITE");
    if (anzahl + 1 >= zeilen.size()) return;
    long pro_seite = std::strtol(ohne_leerzeichen(zeilen[anzahl + 1]).c_str(), nullptr, 10);
    if (pro_seite < 1 || pro_seite > HOECHSTE_SEITENLAENGE) return; // read by other rules
    std::size_t variablen = marke_suchen(zeilen, anzahl + 2, "STUECKLISTE VARIABLEN");
    std::size_t kopf = marke_suchen(zeilen, variablen + 1, "STUECKLISTE KOPF");
    std::size_t zeile = marke_suchen(zeilen, kopf + 1, "STUECKLISTE ZEILE");
    std::size_t platzhalter = marke_suchen(zeilen, zeile + 1, "STUECKLISTE PLATZHALTER");
    std::size_t ende = marke_suchen(zeilen, platzhalter + 1, "STUECKLISTE ENDE");
    std::size_t fussende = marke_suchen(zeilen, ende + 1, "ndhsffahsdbfashdbfashdbire");
    PRUEFEN(zeile < zeilen.size(), "success without a line template marker");
    // The placeholder marker may stand in an unterminated last line.
    std::size_t kopfzeilen = zeile - kopf - 1;
    std::size_t vorlagezeilen = std::min(platzhalter, zeilen.size()) - zeile - 1;
    std::size_t fusszeilen =
        ende < zeilen.size() ? std::min(fussende, zeilen.size()) - ende - 1 : 0;
    std::size_t seitenlaenge = kopfzeilen + std::size_t(pro_seite) + fusszeilen;

    std::size_t teile = (gelesene_zeilen(uebergabe).size() + 3) / 4;
    std::size_t seiten = 1;
    if (e.teile > 0 && vorlagezeilen > 0 && !e.unterdruecken) {
        std::size_t je_seite = std::size_t(pro_seite) / vorlagezeilen;
        std::size_t gelesen = std::min(teile, std::size_t(e.teile));
        seiten = std::max<std::size_t>(1, (gelesen + je_seite - 1) / je_seite);
    }

    std::size_t zeilenenden = std::size_t(std::count(ausgabe.begin(), ausgabe.end(), '\n'));
    PRUEFEN(!ausgabe.empty() && ausgabe.back() == '\n', "form does not end with a line feed");
    PRUEFEN((zeilenenden + 1) % (seitenlaenge + 1) == 0,
            "%zu lines do not make pages of %zu header, %ld body and %zu footer lines", zeilenenden,
            kopfzeilen, pro_seite, fusszeilen);
    std::size_t geschrieben = (zeilenenden + 1) / (seitenlaenge + 1);
    if (e.teile <= 0 || vorlagezeilen == 0 || !e.unterdruecken)
        PRUEFEN(geschrieben == seiten, "%zu pages, expected %zu (%zu parts, count %d)", geschrieben,
                seiten, teile, e.teile);
    // The line behind every page but the last is a form feed alone.
    std::size_t ab = 0, nummer = 0;
    for (std::size_t seite = 1; seite < geschrieben; ++seite) {
        while (nummer < seite * (seitenlaenge + 1) - 1) {
            ab = ausgabe.find('\n', ab) + 1;
            ++nummer;
        }
        PRUEFEN(ausgabe.compare(ab, 2, "\f\n") == 0, "no form feed line behind page %zu", seite);
    }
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

    if (ordner == steuer_gleich) {
        // An output that names an input is refused before it empties it.
        const int eingaben[] = {UEBERGABE, VARIABLEN, VORLAGE, ATTRIBUTE};
        const std::string &eingabe = pfade[eingaben[e.k % std::size(eingaben)]];
        std::string vorher = datei_inhalt(eingabe);
        pfade[AUSGABE] = gleiche_datei(eingabe, (e.k & 1) != 0);
        einstellung ohne_speicher = e;
        ohne_speicher.steuer &= static_cast<std::uint8_t>(~steuer_speicher);
        lauf l = ausfuehren(pfade, ohne_speicher);
        PRUEFEN(l.nummer == -3, "output naming an input gave %d", l.nummer);
        PRUEFEN(datei_inhalt(eingabe) == vorher, "an input was changed");
        return 0;
    }

    lauf l = ausfuehren(pfade, e);
    ergebnis_pruefen(l.nummer, l.err_msg, {0, -6, -8});
    PRUEFEN(l.nummer != -8 || l.speicher_fehler, "-8 without an injected failure");
    std::string ausgabe = datei_inhalt(pfade[AUSGABE]);
    if (l.nummer == 0) aufbau_pruefen(teile[0], teile[1], e, ausgabe);
    if (!l.speicher_fehler) hinweise_pruefen(pfade, e, l, ausgabe);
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

    if (!l.speicher_fehler) {
        // The other mode: the same on ASCII, valid UTF-8 from valid UTF-8.
        const bool utf8 = vorlage_utf8(teile[0], ist_anzahlmarke);
        zeichensatz_pruefen(rest, e.trenner, utf8, {l.nummer, ausgabe}, [&] {
            einstellung ohne = e;
            ohne.steuer = 0;
            lauf anders = ausfuehren(pfade, ohne, utf8 ? ZEICHENSATZ_BYTES : ZEICHENSATZ_UTF8);
            return lauf_ausgabe{anders.nummer, datei_inhalt(pfade[AUSGABE])};
        });
        if (l.nummer == 0) {
            // The cut notes in both modes.
            einstellung ohne = e;
            ohne.steuer = 0;
            for (zeichensatz modus : {ZEICHENSATZ_BYTES, ZEICHENSATZ_UTF8}) {
                lauf frei = ausfuehren(pfade, ohne, modus);
                if (frei.nummer == 0)
                    schnitte_pruefen(pfade, ohne, frei, datei_inhalt(pfade[AUSGABE]), modus);
            }
        }
        datei_schreiben(pfade[AUSGABE], ausgabe);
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
