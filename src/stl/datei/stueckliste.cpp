// SPDX-License-Identifier: MIT
// stueckliste.cpp - the parts-list file command: opens the four files,
// copies the template's header, writes the lines of every part and turns
// the result into the command's error number and German message.
//
// The header section runs from a line beginning with "STUECKLISTE KOPF" to a
// line beginning with "STUECKLISTE ZEILE"; its lines are written once,
// without their leading and trailing spaces. The line template follows
// (vorlage/zeilenvorlage.cpp); every part fills each of its lines in turn.
#include "vorlage/kodierung.h"
#include "datei/stueckliste.h"

#include <cstring>
#include <string_view>

#include "basis/abbruch.h"
#include "str/leser.h"
#include "str/text.h"
#include "lauf/dateien.h"
#include "vorlage/fueller.h"
#include "lauf/meldungen.h"
#include "lauf/teil_pruefung.h"
#include "vorlage/marken.h"

namespace {

// Reads the next template line into satz, counts it and trims it. True when
// the file has ended.
bool kopfzeile_lesen(vorlage_lauf *lauf, char *satz) {
    bool gelesen = vorlagezeile_lesen(lauf, satz);
    trimmen(satz);
    return !gelesen;
}

// The character mode's part loop of teile_schreiben, out of line so that
// the byte mode's loop keeps its registers. WEG: the layout's
// zeilen_layout::weg, decided once for the run; a part of ASCII lines in a
// plain filler's layout takes that filler inline.
template <fuellweg WEG>
[[gnu::noinline]] void teile_utf8_schreiben(vorlage_lauf *lauf, teil_sicht *sicht) {
    const zeilen_layout *layout = &lauf->layout;
    const std::atomic<int> *abbruch = lauf->abbruch;
    while (!abbrechen(abbruch) &&
           teil_sicht_lesen(lauf->uebergabe, lauf->trenner, layout->trenner_bedarf, sicht)) {
        ++sicht->nummer;
        teil_pruefen(lauf->hinweise, sicht, lauf->trenner);
        teil_kodierung_pruefen(lauf, sicht);
        // A plain filler's layout has no grapheme at a field's edge (its
        // lines would overlap).
        if (WEG != FUELLWEG_BESONDERS && teil_ascii(sicht))
            teil_schlicht_schreiben<WEG == FUELLWEG_MEHRFACH>(layout, sicht, lauf->ausgabe, false);
        else
            teil_schreiben(layout, sicht, lauf->ausgabe, true, false);
    }
}

// The byte mode's part loop of teile_schreiben; WEG: the layout's
// zeilen_layout::weg, decided once for the run.
template <fuellweg WEG>
[[gnu::always_inline]] inline void teile_bytes_schreiben(vorlage_lauf *lauf, teil_sicht *sicht) {
    const zeilen_layout *layout = &lauf->layout;
    const std::atomic<int> *abbruch = lauf->abbruch; // looked at once per part
    hinweis_sammler *const hinweise = lauf->hinweise;
    const char trenner = lauf->trenner;
    std::FILE *const ausgabe = lauf->ausgabe;
    // Whether a part that is not ASCII still needs a look for the encoding
    // note; it changes only when the note has been looked at.
    bool kodierung_offen = hinweise != nullptr && !lauf->teile_entschieden;
    while (!abbrechen(abbruch) &&
           teil_sicht_lesen(lauf->uebergabe, trenner, layout->trenner_bedarf, sicht)) {
        ++sicht->nummer;
        teil_pruefen(hinweise, sicht, trenner);
        if (sicht->hoch && kodierung_offen) [[unlikely]] {
            teil_kodierung_notieren(lauf, sicht);
            kodierung_offen = !lauf->teile_entschieden;
        }
        if constexpr (WEG != FUELLWEG_BESONDERS)
            teil_schlicht_schreiben<WEG == FUELLWEG_MEHRFACH>(layout, sicht, ausgabe, false);
        else
            teil_besonders_schreiben(layout, sicht, ausgabe, false);
    }
}

// teile_bytes_schreiben for a layout that the plain filler cannot take
// (number formats, continuations, lines whose fields overlap), out of line
// so that the plain loop keeps its registers.
[[gnu::noinline]] void teile_besonders_schreiben(vorlage_lauf *lauf, teil_sicht *sicht) {
    teile_bytes_schreiben<FUELLWEG_BESONDERS>(lauf, sicht);
}

// Writes every part of the transfer file as the filled lines of the layout,
// and notes a part that the end of the file cut short.
void teile_schreiben(vorlage_lauf *lauf) {
    teil_sicht sicht;
    sicht.nummer = 0; // the readers leave it alone
    sicht.abbruch = lauf->abbruch;
    const fuellweg weg = lauf->layout.weg;
    if (lauf->utf8 && weg == FUELLWEG_SCHLICHT)
        teile_utf8_schreiben<FUELLWEG_SCHLICHT>(lauf, &sicht);
    else if (lauf->utf8 && weg == FUELLWEG_MEHRFACH)
        teile_utf8_schreiben<FUELLWEG_MEHRFACH>(lauf, &sicht);
    else if (lauf->utf8)
        teile_utf8_schreiben<FUELLWEG_BESONDERS>(lauf, &sicht);
    else if (weg == FUELLWEG_SCHLICHT)
        teile_bytes_schreiben<FUELLWEG_SCHLICHT>(lauf, &sicht);
    else if (weg == FUELLWEG_MEHRFACH)
        teile_bytes_schreiben<FUELLWEG_MEHRFACH>(lauf, &sicht);
    else
        teile_besonders_schreiben(lauf, &sicht);
    uebergabe_ende_pruefen(lauf->hinweise, &sicht, sicht.nummer);
}

// Notes a line skipped in front of the header marker that marks a form
// template: the parts list does not read its variables, and prints their
// references as written.
void formularvorlage_erkennen(vorlage_lauf *lauf, const char *satz) {
    if (lauf->hinweise == nullptr) return;
    if (!marke_in(satz, MARKE_ANZAHL) && !marke_in(satz, MARKE_VARIABLEN)) return;
    char zeile[ZITAT_GROESSE];
    wert_zitieren(zeile, sizeof zeile, satz, std::strlen(satz));
    hinweis_notieren(lauf->hinweise, HINWEIS_FALSCHE_VORLAGE, HDATEI_VORLAGE, lauf->zeilenzaehler,
                     0,
                     "%s gehoert zu einer Formularvorlage: die Stueckliste liest keine "
                     "Variablen und schreibt ihre Verweise ($1 ...) wie sie dastehen",
                     zeile);
}

// Header and run on the open files of lauf.
vorlage_ergebnis erzeugen(vorlage_lauf *lauf) {
    // The header lines are kept for the check of the fields' headings when
    // someone reads the notes.
    zeichensatz_raten(lauf);
    zeilen_speicher kopf{};
    vorlage_ergebnis ergebnis = kopf_lesen(lauf, lauf->hinweise != nullptr ? &kopf : nullptr);
    if (ergebnis == VORLAGE_GUT) ergebnis = stueckliste_schreiben(lauf, &kopf);
    zeilen_freigeben(&kopf);
    return ergebnis;
}

} // namespace

vorlage_ergebnis kopf_lesen(vorlage_lauf *lauf, zeilen_speicher *merken) {
    char satz[TEXT_GROESSE];
    bool ende = kopfzeile_lesen(lauf, satz);
    while (!ende && !marke_am_anfang(satz, MARKE_KOPF)) {
        zeichensatz_zeile(lauf, satz);
        formularvorlage_erkennen(lauf, satz);
        ende = kopfzeile_lesen(lauf, satz);
    }
    if (ende) {
        kennung_fehlt(lauf, MARKENART_KOPF);
        return VORLAGE_OHNE_KOPF;
    }
    ende = kopfzeile_lesen(lauf, satz);
    while (!ende && !marke_am_anfang(satz, MARKE_ZEILE)) {
        if (merken != nullptr && !zeilen_anhaengen(merken, satz, strnlen(satz, ZEILE_MAX)))
            return VORLAGE_SPEICHER;
        if (lauf->ausgabe != nullptr) {
            std::fputs(satz, lauf->ausgabe);
            std::fputc('\n', lauf->ausgabe);
        }
        ende = kopfzeile_lesen(lauf, satz);
    }
    if (ende) kennung_fehlt(lauf, MARKENART_ZEILE);
    return ende ? VORLAGE_OHNE_ZEILE : VORLAGE_GUT;
}

vorlage_ergebnis stueckliste_schreiben(vorlage_lauf *lauf, const zeilen_speicher *kopf) {
    vorlage_ergebnis ergebnis = VORLAGE_GUT;
    if (!lauf_anlegen(lauf) ||
        liste_lesen(lauf->attribute, lauf->attributnamen, lauf->abbruch) != LESER_GUT)
        ergebnis = VORLAGE_SPEICHER;
    if (ergebnis == VORLAGE_GUT) ergebnis = zeilenvorlage_lesen(lauf);
    if (ergebnis == VORLAGE_OHNE_PLATZHALTER) kennung_fehlt(lauf, MARKENART_PLATZHALTER);
    if (ergebnis == VORLAGE_GUT) felder_pruefen(lauf, kopf);
    if (ergebnis == VORLAGE_GUT && !layout_erstellen(lauf, REGELN_STUECKLISTE))
        ergebnis = VORLAGE_SPEICHER;
    if (ergebnis == VORLAGE_GUT) teile_schreiben(lauf);
    lauf_freigeben(lauf);
    return ergebnis;
}

int stueckliste_fehlernummer(vorlage_ergebnis ergebnis, const vorlage_lauf *lauf) {
    switch (ergebnis) {
        case VORLAGE_GUT:
            return 0;
        case VORLAGE_OHNE_KOPF:
            return FEHLER_KOPF;
        case VORLAGE_OHNE_ZEILE:
            return FEHLER_ZEILE;
        case VORLAGE_OHNE_PLATZHALTER:
            return FEHLER_PLATZHALTER;
        case VORLAGE_SPEICHER:
            return FEHLER_SPEICHER;
        case VORLAGE_SYNTAXFEHLER:
            return syntaxfehler_nummer(lauf->fehlerzeile);
    }
    return FEHLER_SPEICHER;
}

int stueckliste_erzeugen(const char *UebFile, const char *Kdatei, const char *Datei,
                         const char *Attrdatei, char trenner, char *err_msg, zeichensatz vorgabe) {
    lauf_zusatz zusatz{};
    zusatz.vorgabe = vorgabe;
    return stueckliste_erzeugen_mit(UebFile, Kdatei, Datei, Attrdatei, trenner, err_msg, &zusatz);
}

int stueckliste_erzeugen_mit(const char *UebFile, const char *Kdatei, const char *Datei,
                             const char *Attrdatei, char trenner, char *err_msg,
                             const lauf_zusatz *zusatz) {
    err_msg[0] = '\0';
    vorlage_lauf lauf{};
    lauf.trenner = trenner;
    zusatz_uebernehmen(&lauf, zusatz);
    if (zusatz != nullptr && zusatz->hinweise != nullptr) {
        lauf.hinweise = zusatz->hinweise;
        lauf.hinweise->pfade[HDATEI_UEBERGABE] = UebFile;
        lauf.hinweise->pfade[HDATEI_VORLAGE] = Kdatei;
        lauf.hinweise->pfade[HDATEI_ATTRIBUTE] = Attrdatei;
    }
    const lauf_datei dateien[] = {{UebFile, &lauf.uebergabe, FEHLER_UEBERGABE, false},
                                  {Kdatei, &lauf.vorlagedatei, FEHLER_VORLAGE, false},
                                  {Datei, &lauf.ausgabe, FEHLER_AUSGABE, true},
                                  {Attrdatei, &lauf.attribute, FEHLER_ATTRIBUTE, false}};
    constexpr int ANZAHL = sizeof dateien / sizeof dateien[0];
    int nummer = dateien_oeffnen(dateien, ANZAHL, zusatz);
    if (nummer == 0) nummer = stueckliste_fehlernummer(erzeugen(&lauf), &lauf);
    nummer = dateien_schliessen(dateien, ANZAHL, nummer, zusatz);
    meldung_setzen(err_msg, nummer, meldungspfad(dateien, ANZAHL, nummer));
    return nummer;
}

int stueckliste_pruefen(const char *Kdatei, const char *Attrdatei, hinweis_sammler *hinweise,
                        char *err_msg) {
    err_msg[0] = '\0';
    vorlage_lauf lauf{};
    lauf.hinweise = hinweise;
    if (hinweise != nullptr) {
        hinweise->pfade[HDATEI_VORLAGE] = Kdatei;
        hinweise->pfade[HDATEI_ATTRIBUTE] = Attrdatei;
    }
    const lauf_datei dateien[] = {{Kdatei, &lauf.vorlagedatei, FEHLER_VORLAGE, false},
                                  {Attrdatei, &lauf.attribute, FEHLER_ATTRIBUTE, false}};
    constexpr int ANZAHL = sizeof dateien / sizeof dateien[0];
    lauf_zusatz zusatz{hinweise, nullptr, ZEICHENSATZ_VORLAGE, nullptr};
    int nummer = dateien_oeffnen(dateien, ANZAHL, &zusatz);
    if (nummer == 0) {
        zeilen_speicher kopf{};
        vorlage_ergebnis ergebnis = kopf_lesen(&lauf, &kopf);
        if (ergebnis == VORLAGE_GUT &&
            (!lauf_anlegen(&lauf) ||
             liste_lesen(lauf.attribute, lauf.attributnamen, lauf.abbruch) != LESER_GUT))
            ergebnis = VORLAGE_SPEICHER;
        if (ergebnis == VORLAGE_GUT) ergebnis = zeilenvorlage_lesen(&lauf);
        if (ergebnis == VORLAGE_OHNE_PLATZHALTER) kennung_fehlt(&lauf, MARKENART_PLATZHALTER);
        if (ergebnis == VORLAGE_GUT) felder_pruefen(&lauf, &kopf);
        nummer = stueckliste_fehlernummer(ergebnis, &lauf);
        lauf_freigeben(&lauf);
        zeilen_freigeben(&kopf);
    }
    nummer = dateien_schliessen(dateien, ANZAHL, nummer, &zusatz);
    meldung_setzen(err_msg, nummer, meldungspfad(dateien, ANZAHL, nummer));
    return nummer;
}
