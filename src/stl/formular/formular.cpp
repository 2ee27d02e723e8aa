// formular.cpp - the form command: opens the five files, reads the
// variables, the attribute names and the form template into the run state,
// writes the pages and turns the result into the command's error number and
// German message.
//
// A page is the header, the body lines of as many parts as fit, empty fill
// lines up to the lines per page, and the footer; a line holding only a
// form feed separates two pages.
#include "formular.h"

#include <clocale>
#include <cstring>
#include <locale.h>

#include "datei/dateien.h"
#include "datei/meldungen.h"
#include "formular_intern.h"
#include "leser.h"

namespace {

// The open files of one call.
struct dateien {
    std::FILE *uebergabe;
    std::FILE *variablen;
    std::FILE *vorlage;
    std::FILE *ausgabe;
    std::FILE *attribute;
};

// Writes anzahl empty lines.
void leerzeilen_schreiben(std::FILE *ausgabe, long anzahl) {
    char zeilen[TEXT_GROESSE];
    std::memset(zeilen, '\n', sizeof zeilen);
    while (anzahl > 0) {
        long n = anzahl < TEXT_GROESSE ? anzahl : TEXT_GROESSE;
        fwrite_unlocked(zeilen, 1, static_cast<std::size_t>(n), ausgabe);
        anzahl -= n;
    }
}

// Sets the page sum of every variable to 0.
void teilsummen_loeschen() {
    for (dml_node *knoten = formular_zustand.variablen->first; knoten != nullptr;
         knoten = knoten->next)
        static_cast<formular_variable *>(knoten->data)->teilsumme = 0.0;
}

// Writes the pages. The first page is always written; the form ends once
// teileanzahl parts have been read or the transfer file holds no further
// part.
void seiten_schreiben(std::FILE *ausgabe, std::FILE *uebergabe, long long teileanzahl,
                      char trenner) {
    formular_laufzustand &z = formular_zustand;
    long long gesamt = 0;
    for (;;) {
        z.seitennummer += 1.0;
        kopf_fuss_schreiben(ausgabe, z.kopfzeilen);
        teilsummen_loeschen();
        gesamt += seite_schreiben(uebergabe, ausgabe, trenner);
        if (z.zeilen_auf_seite < z.zeilen_pro_seite)
            leerzeilen_schreiben(ausgabe,
                                 static_cast<long>(z.zeilen_pro_seite) - z.zeilen_auf_seite);
        kopf_fuss_schreiben(ausgabe, z.fusszeilen);
        if (gesamt >= teileanzahl || !weiterer_teil(uebergabe, trenner)) return;
        fwrite_unlocked("\f\n", 1, 2, ausgabe);
    }
}

// The run on the run state, which the caller releases.
int lauf(std::FILE *variablen, std::FILE *attribute, std::FILE *ausgabe, std::FILE *uebergabe,
         std::FILE *vorlage, int teileanzahl, char trenner, int unterdruecken) {
    formular_laufzustand &z = formular_zustand;
    if (!zustand_anlegen(unterdruecken)) return -1;
    if (variablen_lesen(variablen, z.variablen) < 0) return -1;
    if (liste_lesen(attribute, z.attributnamen) < 0) return -1;
    vorlage_zeilenzaehler = 0;
    int ergebnis = formular_vorlage_lesen(vorlage);
    if (ergebnis == -1) return -2;
    if (ergebnis == -3) return -1;
    if (ergebnis < 0) return ergebnis;
    if (!plan_erstellen(&z.plan)) return -1;
    seiten_schreiben(ausgabe, uebergabe, teileanzahl, trenner);
    return 0;
}

// The command's error number for a result of formular_schreiben.
int fehlernummer(int ergebnis) {
    if (ergebnis >= 0) return 0;
    if (ergebnis == -1) return FEHLER_SPEICHER;
    if (ergebnis == -2) return FEHLER_ZEILE;
    return ergebnis; // -(100 + n)
}

// formular_schreiben with numbers read and written with "." as the decimal
// point, whatever locale the calling program has set.
int im_c_gebietsschema(const dateien &d, int teileanzahl, char trenner, int unterdruecken) {
    locale_t c = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(nullptr));
    locale_t vorher = c != nullptr ? uselocale(c) : nullptr;
    int ergebnis = formular_schreiben(d.variablen, d.attribute, d.ausgabe, d.uebergabe, d.vorlage,
                                      teileanzahl, trenner, unterdruecken);
    if (c != nullptr) {
        uselocale(vorher);
        freelocale(c);
    }
    return ergebnis;
}

// Closes the five files; a read error on an input goes before the run's
// result, a write error only replaces a success.
int schliessen(const dateien &d, int nummer) {
    const eingabe_datei eingaben[] = {{d.uebergabe, FEHLER_UEBERGABE},
                                      {d.variablen, FEHLER_VARIABLEN},
                                      {d.vorlage, FEHLER_VORLAGE},
                                      {d.attribute, FEHLER_ATTRIBUTE}};
    return lauf_schliessen(eingaben, 4, d.ausgabe, nummer);
}

// The path that the message of nummer names.
const char *meldungspfad(int nummer, const char *UebFile, const char *VarFile, const char *Kdatei,
                         const char *Datei, const char *Attrdatei) {
    switch (nummer) {
        case FEHLER_UEBERGABE:
            return UebFile;
        case FEHLER_VARIABLEN:
            return VarFile;
        case FEHLER_AUSGABE:
        case FEHLER_SCHREIBEN:
            return Datei;
        case FEHLER_ATTRIBUTE:
            return Attrdatei;
        default:
            return Kdatei;
    }
}

// True when the output path names one of the four inputs: opening it for
// writing would empty that input before it is read.
bool ausgabe_ist_eingabe(const char *UebFile, const char *VarFile, const char *Kdatei,
                         const char *Datei, const char *Attrdatei) {
    return dieselbe_datei(Datei, UebFile) || dieselbe_datei(Datei, VarFile) ||
           dieselbe_datei(Datei, Kdatei) || dieselbe_datei(Datei, Attrdatei);
}

} // namespace

int formular_schreiben(std::FILE *variablen, std::FILE *attribute, std::FILE *ausgabe,
                       std::FILE *uebergabe, std::FILE *vorlage, int teileanzahl, char trenner,
                       int unterdruecken) {
    int ergebnis = lauf(variablen, attribute, ausgabe, uebergabe, vorlage, teileanzahl, trenner,
                        unterdruecken);
    zustand_freigeben();
    return ergebnis;
}

int formular_erzeugen(const char *UebFile, const char *VarFile, const char *Kdatei,
                      const char *Datei, const char *Attrdatei, char trenner, int teileanzahl,
                      int unterdruecken, char *err_msg) {
    err_msg[0] = '\0';
    dateien d{};
    int nummer = 0;
    if ((d.uebergabe = datei_lesen_oeffnen(UebFile)) == nullptr) {
        nummer = FEHLER_UEBERGABE;
    } else if ((d.variablen = datei_lesen_oeffnen(VarFile)) == nullptr) {
        nummer = FEHLER_VARIABLEN;
    } else if ((d.vorlage = datei_lesen_oeffnen(Kdatei)) == nullptr) {
        nummer = FEHLER_VORLAGE;
    } else if (ausgabe_ist_eingabe(UebFile, VarFile, Kdatei, Datei, Attrdatei) ||
               (d.ausgabe = datei_schreiben_oeffnen(Datei)) == nullptr) {
        nummer = FEHLER_AUSGABE;
    } else if ((d.attribute = datei_lesen_oeffnen(Attrdatei)) == nullptr) {
        nummer = FEHLER_ATTRIBUTE;
    } else {
        nummer = fehlernummer(im_c_gebietsschema(d, teileanzahl, trenner, unterdruecken));
    }
    nummer = schliessen(d, nummer);
    meldung_setzen(err_msg, nummer,
                   meldungspfad(nummer, UebFile, VarFile, Kdatei, Datei, Attrdatei));
    return nummer;
}
