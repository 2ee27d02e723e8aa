// SPDX-License-Identifier: MIT
// formular.cpp - the form command: opens the five files, reads the
// variables, the attribute names and the form template into the run
// record, writes the pages and turns the result into the command's error
// number and German message.
//
// A page is the header, the body lines of as many parts as fit, empty fill
// lines up to the lines per page, and the footer; a line holding only a
// form feed separates two pages.
#include "formular/formular.h"

#include <array>
#include <cfenv>
#include <cstring>

#include "formular/formular_intern.h"
#include "basis/abbruch.h"
#include "basis/strompuffer.h"
#include "str/leser.h"
#include "str/punkt.h"
#include "lauf/dateien.h"
#include "lauf/meldungen.h"
#include "lauf/hinweise.h"

namespace {

// Writes n bytes of text (at most TEXT_GROESSE) to ausgabe: into the
// stream's buffer where it has room, else through fwrite.
void ausgeben(std::FILE *ausgabe, const char *text, std::size_t n) {
    if (char *platz = schreibpuffer(ausgabe, TEXT_GROESSE); platz != nullptr) {
        std::memcpy(platz, text, n);
        schreibpuffer_belegen(ausgabe, static_cast<int>(n));
    } else {
        fwrite_unlocked(text, 1, n, ausgabe);
    }
}

// Writes anzahl empty lines, TEXT_GROESSE at a time; a run asked to stop
// writes no more of them.
void leerzeilen_schreiben(std::FILE *ausgabe, long anzahl, const std::atomic<int> *abbruch) {
    static constexpr auto zeilen = [] {
        std::array<char, TEXT_GROESSE> z{};
        z.fill('\n');
        return z;
    }();
    while (anzahl > 0 && !abbrechen(abbruch)) {
        long n = anzahl < TEXT_GROESSE ? anzahl : TEXT_GROESSE;
        ausgeben(ausgabe, zeilen.data(), static_cast<std::size_t>(n));
        anzahl -= n;
    }
}

// Sets the page sum of every variable to 0.
void teilsummen_loeschen(formular_lauf *f) {
    for (formular_variable *variable = f->variablen; variable != nullptr;
         variable = variable->naechste)
        variable->teilsumme = 0.0;
}

// Writes the pages and returns their number. The first page is always
// written; the form ends once teileanzahl parts have been read or the
// transfer file holds no further part.
long long seiten_schreiben(formular_lauf *f, long long teileanzahl) {
    std::FILE *ausgabe = f->vorlage.ausgabe;
    long long gesamt = 0;
    long long seiten = 0;
    for (;;) {
        ++seiten;
        f->seitennummer += 1.0;
        kopf_fuss_schreiben(f, &f->kopfzeilen, &f->kopf_verweise);
        teilsummen_loeschen(f);
        gesamt += seite_schreiben(f);
        if (f->zeilen_auf_seite < f->zeilen_pro_seite)
            leerzeilen_schreiben(ausgabe,
                                 static_cast<long>(f->zeilen_pro_seite) - f->zeilen_auf_seite,
                                 f->vorlage.abbruch);
        kopf_fuss_schreiben(f, &f->fusszeilen, &f->fuss_verweise);
        if (gesamt >= teileanzahl) {
            uebrige_teile_notieren(f, teileanzahl);
            return seiten;
        }
        if (!weiterer_teil(f) || abbrechen(f->vorlage.abbruch)) return seiten;
        ausgeben(ausgabe, "\f\n", 2);
    }
}

// True when a variable of f shows the number of pages.
bool seiten_gefragt(const formular_lauf *f) {
    for (const formular_variable *v = f->variablen; v != nullptr; v = v->naechste)
        if (v->typ == VARIABLE_SEITEN) return true;
    return false;
}

// Counts the form's pages for the SEITEN variables: writes them once into
// nothing (the null device), its notes held back, then sets the run back
// to the start of the transfer file. Only a seekable transfer file can be
// read twice; otherwise the number stays 0, with a note.
void seiten_zaehlen(formular_lauf *f, long long teileanzahl) {
    vorlage_lauf *lauf = &f->vorlage;
    long anfang = std::ftell(lauf->uebergabe);
    std::FILE *nichts = nullptr;
    if (anfang >= 0 && std::fseek(lauf->uebergabe, anfang, SEEK_SET) == 0)
        nichts = std::fopen("/dev/null", "w");
    if (nichts == nullptr) {
        hinweis_notieren(lauf->hinweise, HINWEIS_SEITEN_UNBEKANNT, HDATEI_UEBERGABE, 0, 0,
                         "die Uebergabedatei laesst sich nicht ein zweites Mal lesen: die "
                         "Seitenzahl (SEITEN) bleibt 0");
        return;
    }
    std::FILE *ausgabe = lauf->ausgabe;
    hinweis_sammler *hinweise = lauf->hinweise;
    lauf->ausgabe = nichts;
    lauf->hinweise = lauf->layout.hinweise = nullptr;
    long long seiten = seiten_schreiben(f, teileanzahl);
    lauf->ausgabe = ausgabe;
    lauf->hinweise = lauf->layout.hinweise = hinweise;
    std::fclose(nichts);
    // Back to the state before the first page.
    f->seitennummer = 0.0;
    f->teil_vorgelesen = false;
    f->teil.nummer = 0;
    for (gemerkter_wert &platz : f->gemerkt)
        platz.variable = nullptr;
    for (formular_variable *v = f->variablen; v != nullptr; v = v->naechste) {
        v->summe = v->typ == VARIABLE_SEITEN ? static_cast<double>(seiten) : 0.0;
        v->teilsumme = 0.0;
    }
    std::clearerr(lauf->uebergabe);
    if (std::fseek(lauf->uebergabe, anfang, SEEK_SET) != 0) {
        // The reader reports the read error of the second pass.
        std::fseek(lauf->uebergabe, 0, SEEK_END);
    }
}

// Reads the variables, the attribute names and the form template into f.
vorlage_ergebnis eingaben_lesen(formular_lauf *f) {
    if (!formular_lauf_anlegen(f)) return VORLAGE_SPEICHER;
    zeichensatz_raten(&f->vorlage);
    vorlage_ergebnis ergebnis = variablen_lesen(f);
    if (ergebnis != VORLAGE_GUT) return ergebnis;
    if (liste_lesen(f->vorlage.attribute, f->vorlage.attributnamen, f->vorlage.abbruch) !=
        LESER_GUT)
        return VORLAGE_SPEICHER;
    return formular_vorlage_lesen(f);
}

// The run on f, which the caller releases.
vorlage_ergebnis lauf(formular_lauf *f, int teileanzahl) {
    vorlage_ergebnis ergebnis = eingaben_lesen(f);
    if (ergebnis != VORLAGE_GUT) return ergebnis;
    if (!formular_planen(f)) return VORLAGE_SPEICHER;
    formular_vorlage_pruefen(f);
    felder_pruefen(&f->vorlage, &f->kopfzeilen);
    // Nothing of the run changes the rounding mode.
    f->zum_naechsten = std::fegetround() == FE_TONEAREST;
    if (seiten_gefragt(f)) seiten_zaehlen(f, teileanzahl);
    seiten_schreiben(f, teileanzahl);
    return VORLAGE_GUT;
}

} // namespace

vorlage_ergebnis formular_schreiben(formular_lauf *f, int teileanzahl) {
    // Numbers are read and written with "." as the decimal point, whatever
    // locale the calling program has set.
    punkt_gebiet gebiet;
    vorlage_ergebnis ergebnis = lauf(f, teileanzahl);
    formular_lauf_freigeben(f);
    return ergebnis;
}

int formular_fehlernummer(vorlage_ergebnis ergebnis, const formular_lauf *f) {
    switch (ergebnis) {
        case VORLAGE_GUT:
            return 0;
        case VORLAGE_SPEICHER:
            return FEHLER_SPEICHER;
        case VORLAGE_SYNTAXFEHLER:
            return syntaxfehler_nummer(f->vorlage.fehlerzeile);
        case VORLAGE_OHNE_KOPF:
        case VORLAGE_OHNE_ZEILE:
        case VORLAGE_OHNE_PLATZHALTER:
            // The form reports every missing section marker as the line
            // template's.
            return FEHLER_ZEILE;
    }
    return FEHLER_SPEICHER;
}

int formular_erzeugen(const char *UebFile, const char *VarFile, const char *Kdatei,
                      const char *Datei, const char *Attrdatei, char trenner, int teileanzahl,
                      int unterdruecken, char *err_msg, zeichensatz vorgabe) {
    lauf_zusatz zusatz{};
    zusatz.vorgabe = vorgabe;
    return formular_erzeugen_mit(UebFile, VarFile, Kdatei, Datei, Attrdatei, trenner, teileanzahl,
                                 unterdruecken, err_msg, &zusatz);
}

namespace {

// Hands the run of f the collector of zusatz and the paths of its files.
void hinweise_anmelden(formular_lauf *f, const lauf_zusatz *zusatz, const char *UebFile,
                       const char *VarFile, const char *Kdatei, const char *Attrdatei) {
    if (zusatz == nullptr || zusatz->hinweise == nullptr) return;
    hinweis_sammler *h = zusatz->hinweise;
    f->vorlage.hinweise = h;
    h->pfade[HDATEI_UEBERGABE] = UebFile;
    h->pfade[HDATEI_VARIABLEN] = VarFile;
    h->pfade[HDATEI_VORLAGE] = Kdatei;
    h->pfade[HDATEI_ATTRIBUTE] = Attrdatei;
}

// Reads the variables, the attribute names and the template of f without
// parts, and checks them (formular_pruefen).
vorlage_ergebnis pruefen(formular_lauf *f) {
    vorlage_ergebnis ergebnis = eingaben_lesen(f);
    if (ergebnis != VORLAGE_GUT) return ergebnis;
    formular_vorlage_pruefen(f);
    felder_pruefen(&f->vorlage, &f->kopfzeilen);
    return VORLAGE_GUT;
}

} // namespace

int formular_pruefen(const char *VarFile, const char *Kdatei, const char *Attrdatei,
                     hinweis_sammler *hinweise, char *err_msg) {
    err_msg[0] = '\0';
    formular_lauf f{};
    lauf_zusatz zusatz{hinweise, nullptr, ZEICHENSATZ_VORLAGE, nullptr};
    hinweise_anmelden(&f, &zusatz, nullptr, VarFile, Kdatei, Attrdatei);
    const lauf_datei dateien[] = {{VarFile, &f.variablen_datei, FEHLER_VARIABLEN, false},
                                  {Kdatei, &f.vorlage.vorlagedatei, FEHLER_VORLAGE, false},
                                  {Attrdatei, &f.vorlage.attribute, FEHLER_ATTRIBUTE, false}};
    constexpr int ANZAHL = sizeof dateien / sizeof dateien[0];
    int nummer = dateien_oeffnen(dateien, ANZAHL, &zusatz);
    if (nummer == 0) {
        punkt_gebiet gebiet;
        vorlage_ergebnis ergebnis = pruefen(&f);
        nummer = formular_fehlernummer(ergebnis, &f);
        formular_lauf_freigeben(&f);
    }
    nummer = dateien_schliessen(dateien, ANZAHL, nummer, &zusatz);
    meldung_setzen(err_msg, nummer, meldungspfad(dateien, ANZAHL, nummer));
    return nummer;
}

int formular_erzeugen_mit(const char *UebFile, const char *VarFile, const char *Kdatei,
                          const char *Datei, const char *Attrdatei, char trenner, int teileanzahl,
                          int unterdruecken, char *err_msg, const lauf_zusatz *zusatz) {
    err_msg[0] = '\0';
    formular_lauf f{};
    f.vorlage.trenner = trenner;
    zusatz_uebernehmen(&f.vorlage, zusatz);
    hinweise_anmelden(&f, zusatz, UebFile, VarFile, Kdatei, Attrdatei);
    f.leere_zeilen_unterdruecken = unterdruecken != 0;
    const lauf_datei dateien[] = {{UebFile, &f.vorlage.uebergabe, FEHLER_UEBERGABE, false},
                                  {VarFile, &f.variablen_datei, FEHLER_VARIABLEN, false},
                                  {Kdatei, &f.vorlage.vorlagedatei, FEHLER_VORLAGE, false},
                                  {Datei, &f.vorlage.ausgabe, FEHLER_AUSGABE, true},
                                  {Attrdatei, &f.vorlage.attribute, FEHLER_ATTRIBUTE, false}};
    constexpr int ANZAHL = sizeof dateien / sizeof dateien[0];
    int nummer = dateien_oeffnen(dateien, ANZAHL, zusatz);
    if (nummer == 0) nummer = formular_fehlernummer(formular_schreiben(&f, teileanzahl), &f);
    nummer = dateien_schliessen(dateien, ANZAHL, nummer, zusatz);
    meldung_setzen(err_msg, nummer, meldungspfad(dateien, ANZAHL, nummer));
    return nummer;
}
