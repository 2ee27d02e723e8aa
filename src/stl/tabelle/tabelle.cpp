// tabelle.cpp - the table command: resolves the chosen columns once, then
// reads the parts as the parts list reads them and writes one row each, as
// CSV straight into the output stream's buffer or to a caller's writer.
#include "tabelle/tabelle.h"

#include <cstring>

#include "basis/abbruch.h"
#include "basis/speicher.h"
#include "basis/strompuffer.h"
#include "lauf/dateien.h"
#include "lauf/meldungen.h"
#include "lauf/teil_pruefung.h"
#include "str/leser.h"
#include "vorlage/layout.h"
#include "vorlage/modell.h"

namespace {

// A column: where its values come from, and its title.
struct tabelle_spalte {
    layout_quelle quelle;
    const char *titel;
    int titel_laenge;
};

// The run of the table command.
struct tabelle_lauf {
    std::FILE *uebergabe;
    std::FILE *attribute;
    std::FILE *ausgabe;
    char trenner;
    const tabelle_wahl *wahl;
    const tabelle_ziel *ziel;
    hinweis_sammler *hinweise;
    const std::atomic<int> *abbruch;
    const char *attribut_pfad;
    dml_list *namen;
    tabelle_spalte *spalten;
    std::size_t spalten_anzahl;
    std::size_t spalten_platz;
    tabelle_wert *werte; // one row's values
    char *zeile;         // a CSV row that does not fit the stream's buffer
    std::size_t zeile_platz;
    bool zitat_noetig[256]; // the bytes that make a CSV value need quotes
};

enum tabelle_ergebnis { TABELLE_GUT, TABELLE_SPEICHER, TABELLE_SPALTE, TABELLE_SCHREIBEN };

// Appends a column; false when memory ran out.
bool spalte_anhaengen(tabelle_lauf *l, const tabelle_spalte &s) {
    void *feld = l->spalten;
    if (!speicher_feld_wachsen(&feld, &l->spalten_platz, l->spalten_anzahl + 1,
                               sizeof(tabelle_spalte), 16, static_cast<std::size_t>(1) << 24))
        return false;
    l->spalten = static_cast<tabelle_spalte *>(feld);
    l->spalten[l->spalten_anzahl++] = s;
    return true;
}

// The column of a part's own line art.
tabelle_spalte sonderspalte(quelle_art art) {
    const char *titel = quelle_titel(art);
    return {{0, art, 0}, titel, static_cast<int>(std::strlen(titel))};
}

// The column of the attribute name, the nr-th of the attribute file (from 1).
tabelle_spalte attributspalte(const char *name, std::int32_t nr) {
    std::int32_t feld = nr + 1 < LAYOUT_FELD_JENSEITS ? nr + 1 : LAYOUT_FELD_JENSEITS;
    return {{feld, QUELLE_ATTRIBUT, 0}, name, static_cast<int>(std::strlen(name))};
}

// Sets the cause of an unknown column name: the name, and the nearest
// attribute names.
void unbekannte_spalte(tabelle_lauf *l, const char *name) {
    if (l->hinweise == nullptr) return;
    char wort[80];
    wert_zitieren(wort, sizeof wort, name, std::strlen(name));
    char naechste[200];
    naechste_namen(l->namen, name, naechste, sizeof naechste);
    if (naechste[0] != '\0')
        ursache_setzen(l->hinweise, "%s (meinten Sie %s?)", wort, naechste);
    else
        ursache_setzen(l->hinweise, "%s", wort);
}

// The column named name: an attribute of the attribute file first, then the
// part's own lines.
tabelle_ergebnis spalte_lesen(tabelle_lauf *l, const char *name) {
    std::int32_t nr = 1;
    for (const dml_node *k = l->namen->first; k != nullptr; k = k->next, ++nr)
        if (std::strcmp(name, static_cast<const char *>(k->data)) == 0)
            return spalte_anhaengen(l, attributspalte(static_cast<const char *>(k->data), nr))
                       ? TABELLE_GUT
                       : TABELLE_SPEICHER;
    const char *text = nullptr;
    quelle_art art = sonderquelle(name, &text, true);
    if (art == QUELLE_KEINE) {
        unbekannte_spalte(l, name);
        return TABELLE_SPALTE;
    }
    return spalte_anhaengen(l, sonderspalte(art)) ? TABELLE_GUT : TABELLE_SPEICHER;
}

// The columns of the run: every one, or those of the choice.
tabelle_ergebnis spalten_lesen(tabelle_lauf *l) {
    const char *wahl = l->wahl->spalten;
    if (wahl == nullptr) {
        for (quelle_art art : {QUELLE_POSNR, QUELLE_ANZAHL, QUELLE_NAME})
            if (!spalte_anhaengen(l, sonderspalte(art))) return TABELLE_SPEICHER;
        std::int32_t nr = 1;
        for (const dml_node *k = l->namen->first; k != nullptr; k = k->next, ++nr)
            if (!spalte_anhaengen(l, attributspalte(static_cast<const char *>(k->data), nr)))
                return TABELLE_SPEICHER;
        return TABELLE_GUT;
    }
    char name[TEXT_GROESSE];
    for (;;) {
        const char *komma = std::strchr(wahl, ',');
        std::size_t n =
            komma != nullptr ? static_cast<std::size_t>(komma - wahl) : std::strlen(wahl);
        if (n >= sizeof name) n = sizeof name - 1; // no name is that long: it stays unknown
        std::memcpy(name, wahl, n);
        name[n] = '\0';
        tabelle_ergebnis e = spalte_lesen(l, name);
        if (e != TABELLE_GUT) return e;
        if (komma == nullptr) return TABELLE_GUT;
        wahl = komma + 1;
    }
}

// The separators of the attribute line that the columns need.
int trenner_bedarf(const tabelle_lauf *l) {
    int bedarf = 0;
    for (std::size_t i = 0; i < l->spalten_anzahl; ++i) {
        const layout_quelle &q = l->spalten[i].quelle;
        if (q.art == QUELLE_ATTRIBUT && q.feld_nr > bedarf)
            bedarf = q.feld_nr < TEXT_GROESSE ? q.feld_nr : TEXT_GROESSE;
    }
    return bedarf;
}

// Writes one value at ziel, quoted where it needs it (at most 2 * laenge + 2
// bytes); returns the bytes written.
inline int wert_setzen(const tabelle_lauf *l, char *ziel, const char *text, int laenge) {
    bool noetig = false;
    for (int i = 0; i < laenge; ++i)
        noetig |= l->zitat_noetig[static_cast<unsigned char>(text[i])];
    if (!noetig) {
        if (laenge > 0) std::memcpy(ziel, text, static_cast<std::size_t>(laenge));
        return laenge;
    }
    char *p = ziel;
    *p++ = '"';
    for (int i = 0; i < laenge; ++i) {
        if (text[i] == '"') *p++ = '"';
        *p++ = text[i];
    }
    *p++ = '"';
    return static_cast<int>(p - ziel);
}

// Writes the row of l->werte as CSV: into the output stream's buffer where
// it has room for the longest the row can be, else through l->zeile.
bool csv_zeile(tabelle_lauf *l) {
    const std::size_t n = l->spalten_anzahl;
    long groesste = 4;
    long laengen_summe = 0;
    for (std::size_t i = 0; i < n; ++i) {
        laengen_summe += l->werte[i].laenge;
        groesste += 2L * l->werte[i].laenge + 3;
    }
    char *platz = schreibpuffer(l->ausgabe, groesste);
    if (platz == nullptr) {
        void *feld = l->zeile;
        if (!speicher_feld_wachsen(&feld, &l->zeile_platz, static_cast<std::size_t>(groesste), 1,
                                   4096, static_cast<std::size_t>(1) << 40))
            return false;
        l->zeile = static_cast<char *>(feld);
        platz = l->zeile;
    }
    char *p = platz;
    for (std::size_t i = 0; i < n; ++i) {
        if (i > 0) *p++ = l->wahl->csv_trenner;
        p += wert_setzen(l, p, l->werte[i].text, l->werte[i].laenge);
    }
    // A row of one empty value would read as no value at all.
    if (n == 1 && laengen_summe == 0) {
        *p++ = '"';
        *p++ = '"';
    }
    *p++ = '\r';
    *p++ = '\n';
    std::size_t bytes = static_cast<std::size_t>(p - platz);
    if (platz == l->zeile)
        fwrite_unlocked(platz, 1, bytes, l->ausgabe);
    else
        schreibpuffer_belegen(l->ausgabe, static_cast<int>(bytes));
    return true;
}

// Hands the row of l->werte to the caller's writer or writes it as CSV.
inline bool zeile_abgeben(tabelle_lauf *l, std::int64_t teil) {
    if (l->ziel != nullptr)
        return l->ziel->zeile(l->ziel->kontext, l->werte, static_cast<int>(l->spalten_anzahl),
                              teil);
    return csv_zeile(l);
}

// The header row, then a row per part.
tabelle_ergebnis zeilen_schreiben(tabelle_lauf *l) {
    const std::size_t n = l->spalten_anzahl;
    l->werte = static_cast<tabelle_wert *>(speicher_holen(sizeof(tabelle_wert) * (n > 0 ? n : 1)));
    if (l->werte == nullptr) return TABELLE_SPEICHER;
    for (std::size_t i = 0; i < n; ++i)
        l->werte[i] = {l->spalten[i].titel, l->spalten[i].titel_laenge};
    if (!zeile_abgeben(l, 0)) return l->ziel != nullptr ? TABELLE_SCHREIBEN : TABELLE_SPEICHER;
    const int bedarf = trenner_bedarf(l);
    teil_sicht sicht;
    sicht.abbruch = l->abbruch;
    sicht.nummer = 0;
    while (!abbrechen(l->abbruch) && teil_sicht_lesen(l->uebergabe, l->trenner, bedarf, &sicht)) {
        ++sicht.nummer;
        teil_pruefen(l->hinweise, &sicht, l->trenner);
        for (std::size_t i = 0; i < n; ++i) {
            tabelle_wert &w = l->werte[i];
            w.text = quelle_text(l->spalten[i].quelle, 0, &sicht, &w.laenge);
        }
        if (!zeile_abgeben(l, sicht.nummer))
            return l->ziel != nullptr ? TABELLE_SCHREIBEN : TABELLE_SPEICHER;
    }
    uebergabe_ende_pruefen(l->hinweise, &sicht, sicht.nummer);
    return TABELLE_GUT;
}

// Reads the attribute names and the columns, then writes the rows.
tabelle_ergebnis erzeugen(tabelle_lauf *l) {
    l->namen = dml_create_list();
    if (l->namen == nullptr || liste_lesen(l->attribute, l->namen, l->abbruch) != LESER_GUT)
        return TABELLE_SPEICHER;
    tabelle_ergebnis e = spalten_lesen(l);
    return e == TABELLE_GUT ? zeilen_schreiben(l) : e;
}

void lauf_freigeben(tabelle_lauf *l) {
    if (l->namen != nullptr) dml_destroy_list(l->namen, eintrag_freigeben);
    speicher_freigeben(l->spalten);
    speicher_freigeben(l->werte);
    speicher_freigeben(l->zeile);
}

int fehlernummer(tabelle_ergebnis e) {
    switch (e) {
        case TABELLE_GUT:
            return 0;
        case TABELLE_SPALTE:
            return FEHLER_SPALTE;
        case TABELLE_SCHREIBEN:
            return FEHLER_SCHREIBEN;
        case TABELLE_SPEICHER:
            break;
    }
    return FEHLER_SPEICHER;
}

} // namespace

int tabelle_erzeugen_mit(const char *UebFile, const char *Attrdatei, const char *Datei,
                         char trenner, const tabelle_wahl *wahl, const tabelle_ziel *ziel,
                         char *err_msg, const lauf_zusatz *zusatz) {
    err_msg[0] = '\0';
    tabelle_wahl vorgabe{};
    tabelle_lauf l{};
    l.wahl = wahl != nullptr ? wahl : &vorgabe;
    if (l.wahl->csv_trenner == '\0') {
        vorgabe = *l.wahl;
        vorgabe.csv_trenner = ',';
        l.wahl = &vorgabe;
    }
    l.trenner = trenner;
    l.ziel = ziel;
    l.attribut_pfad = Attrdatei;
    for (char c : {'"', '\n', '\r', l.wahl->csv_trenner})
        l.zitat_noetig[static_cast<unsigned char>(c)] = true;
    if (zusatz != nullptr) {
        l.abbruch = zusatz->abbruch;
        l.hinweise = zusatz->hinweise;
        if (l.hinweise != nullptr) {
            l.hinweise->pfade[HDATEI_UEBERGABE] = UebFile;
            l.hinweise->pfade[HDATEI_ATTRIBUTE] = Attrdatei;
        }
    }
    const lauf_datei dateien[] = {{UebFile, &l.uebergabe, FEHLER_UEBERGABE, false},
                                  {Attrdatei, &l.attribute, FEHLER_ATTRIBUTE, false},
                                  {Datei, &l.ausgabe, FEHLER_AUSGABE, true}};
    const int anzahl = ziel != nullptr ? 2 : 3;
    int nummer = dateien_oeffnen(dateien, anzahl, zusatz);
    if (nummer == 0) {
        nummer = fehlernummer(erzeugen(&l));
        lauf_freigeben(&l);
    }
    nummer = dateien_schliessen(dateien, anzahl, nummer, zusatz);
    const char *pfad = nummer == FEHLER_SPALTE ? Attrdatei : meldungspfad(dateien, anzahl, nummer);
    meldung_setzen(err_msg, nummer, pfad);
    return nummer;
}
