// stueckliste.cpp - the parts-list file command: opens the four files,
// copies the template's header, writes the lines of every part and turns
// the result into the command's error number and German message.
#include "stueckliste.h"

#include "dateien.h"
#include "leser.h"
#include "meldungen.h"
#include "vorlage.h"

namespace {

// The open files of one call.
struct dateien {
    std::FILE *uebergabe;
    std::FILE *vorlage;
    std::FILE *ausgabe;
    std::FILE *attribute;
};

// Releases a list with its items; NULL is ignored.
void liste_freigeben(dml_list *liste, dml_item_fn freigeben) {
    if (liste != nullptr) dml_destroy_list(liste, freigeben);
}

// Header and run on the open files: the error number of the command.
int erzeugen(const dateien &d, char trenner) {
    int kopf = kopf_lesen(d.vorlage, d.ausgabe);
    if (kopf == -1) return FEHLER_KOPF;
    if (kopf != 0) return FEHLER_ZEILE;
    int ergebnis = stueckliste_schreiben(d.vorlage, d.ausgabe, d.uebergabe, d.attribute, trenner);
    if (ergebnis == -1) return FEHLER_PLATZHALTER;
    if (ergebnis == -3) return FEHLER_SPEICHER;
    return ergebnis; // 0 or -(100 + n)
}

// Closes the four files; a read error on an input goes before the run's
// result, a write error only replaces a success.
int schliessen(const dateien &d, int nummer) {
    const eingabe_datei eingaben[] = {{d.uebergabe, FEHLER_UEBERGABE},
                                      {d.vorlage, FEHLER_VORLAGE},
                                      {d.attribute, FEHLER_ATTRIBUTE}};
    return lauf_schliessen(eingaben, 3, d.ausgabe, nummer);
}

// The path that the message of nummer names.
const char *meldungspfad(int nummer, const char *UebFile, const char *Kdatei, const char *Datei,
                         const char *Attrdatei) {
    switch (nummer) {
        case FEHLER_UEBERGABE:
            return UebFile;
        case FEHLER_AUSGABE:
        case FEHLER_SCHREIBEN:
            return Datei;
        case FEHLER_ATTRIBUTE:
            return Attrdatei;
        default:
            return Kdatei;
    }
}

// True when the output path names one of the three inputs: opening it for
// writing would empty that input before it is read.
bool ausgabe_ist_eingabe(const char *UebFile, const char *Kdatei, const char *Datei,
                         const char *Attrdatei) {
    return dieselbe_datei(Datei, UebFile) || dieselbe_datei(Datei, Kdatei) ||
           dieselbe_datei(Datei, Attrdatei);
}

} // namespace

int stueckliste_erzeugen(const char *UebFile, const char *Kdatei, const char *Datei,
                         const char *Attrdatei, char trenner, char *err_msg) {
    err_msg[0] = '\0';
    dateien d{};
    int nummer = 0;
    if ((d.uebergabe = datei_lesen_oeffnen(UebFile)) == nullptr) {
        nummer = FEHLER_UEBERGABE;
    } else if ((d.vorlage = datei_lesen_oeffnen(Kdatei)) == nullptr) {
        nummer = FEHLER_VORLAGE;
    } else if (ausgabe_ist_eingabe(UebFile, Kdatei, Datei, Attrdatei) ||
               (d.ausgabe = datei_schreiben_oeffnen(Datei)) == nullptr) {
        nummer = FEHLER_AUSGABE;
    } else if ((d.attribute = datei_lesen_oeffnen(Attrdatei)) == nullptr) {
        nummer = FEHLER_ATTRIBUTE;
    } else {
        nummer = erzeugen(d, trenner);
    }
    nummer = schliessen(d, nummer);
    meldung_setzen(err_msg, nummer, meldungspfad(nummer, UebFile, Kdatei, Datei, Attrdatei));
    return nummer;
}

int stueckliste_schreiben(std::FILE *vorlage, std::FILE *ausgabe, std::FILE *uebergabe,
                          std::FILE *attribute, char trenner) {
    dml_list *attributnamen = dml_create_list();
    dml_list *vorlagezeilen = dml_create_list();
    dml_list *platzhalter = dml_create_list();
    int ergebnis = 0;
    if (attributnamen == nullptr || vorlagezeilen == nullptr || platzhalter == nullptr)
        ergebnis = -3;
    if (ergebnis == 0 && liste_lesen(attribute, attributnamen) < 0) ergebnis = -3;
    if (ergebnis == 0)
        ergebnis = zeilenvorlage_lesen(attributnamen, vorlagezeilen, platzhalter, vorlage);
    if (ergebnis == 0) zeilen_schreiben(platzhalter, vorlagezeilen, uebergabe, ausgabe, trenner);
    liste_freigeben(attributnamen, eintrag_freigeben);
    liste_freigeben(vorlagezeilen, eintrag_freigeben);
    liste_freigeben(platzhalter, platzhalter_freigeben);
    return ergebnis;
}
