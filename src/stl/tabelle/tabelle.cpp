// SPDX-License-Identifier: MIT
// tabelle.cpp - the table command: resolves the chosen columns once, then
// reads the parts as the parts list reads them and writes one row each, as
// CSV straight into the output stream's buffer or to a caller's writer.
// Number columns are found in a first pass over the transfer file.
#include "tabelle/tabelle.h"

#include <cerrno>
#include <cstring>
#include <iconv.h>
#include <sys/stat.h>

#include "basis/abbruch.h"
#include "basis/speicher.h"
#include "basis/strompuffer.h"
#include "lauf/dateien.h"
#include "lauf/meldungen.h"
#include "lauf/teil_pruefung.h"
#include "str/leser.h"
#include "str/zahltext.h"
#include "vorlage/fueller.h"
#include "vorlage/modell.h"

namespace {

// Which part of its source's text a column shows: all of it, or the number
// or the unit of a quantity taken apart.
enum spalten_anteil { ANTEIL_GANZ, ANTEIL_ZAHL, ANTEIL_EINHEIT };

// A column: where its values come from, its title, and what the run found
// out about its values.
struct tabelle_spalte {
    layout_quelle quelle;
    const char *titel;
    int titel_laenge;
    spalten_anteil anteil;
    bool zahl;            // a number column
    bool genannt;         // named a number column by the caller
    bool zahlen_genannt;  // named in wahl->zahlen
    bool nur_zahlen;      // first pass: every value that is not empty a number
    bool mit_wert;        // first pass: a value that is not empty
    bool hinweis_gegeben; // the note on texts taken for numbers
    bool zahl_hinweis;    // the note on a value of it that is no number as meant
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
    dml_list *namen;
    tabelle_spalte *spalten;
    std::size_t spalten_anzahl;
    std::size_t spalten_platz;
    tabelle_wert *werte; // one row's values
    char *zeile;         // a CSV row that does not fit the stream's buffer
    std::size_t zeile_platz;
    char *zahlen_text; // the numbers of a row as written, and its converted texts
    std::size_t zahlen_platz;
    iconv_t umwandlung; // to wahl->kodierung, where mit_umwandlung
    bool mit_umwandlung;
    bool zitat_noetig[256]; // the bytes that make a CSV value need quotes
};

enum tabelle_ergebnis {
    TABELLE_GUT,
    TABELLE_SPEICHER,
    TABELLE_SPALTE,
    TABELLE_SCHREIBEN,
    TABELLE_KODIERUNG
};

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
    tabelle_spalte s{};
    s.quelle = {0, art, AUSRICHTUNG_MITTE};
    s.titel = titel;
    s.titel_laenge = static_cast<int>(std::strlen(titel));
    return s;
}

// The column of the attribute name, the nr-th of the attribute file (from 1).
tabelle_spalte attributspalte(const char *name, std::int32_t nr) {
    std::int32_t feld = nr + 1 < LAYOUT_FELD_JENSEITS ? nr + 1 : LAYOUT_FELD_JENSEITS;
    tabelle_spalte s{};
    s.quelle = {feld, QUELLE_ATTRIBUT, AUSRICHTUNG_MITTE};
    s.titel = name;
    s.titel_laenge = static_cast<int>(std::strlen(name));
    return s;
}

// Sets the cause of an unknown column name: the name, and the nearest
// attribute names.
void unbekannte_spalte(tabelle_lauf *l, const char *name) {
    if (l->hinweise == nullptr) return;
    char wort[ZITAT_GROESSE];
    wert_zitieren(wort, sizeof wort, name, std::strlen(name));
    char naechste[200];
    naechste_namen(l->namen, name, naechste, sizeof naechste);
    if (naechste[0] != '\0')
        ursache_setzen(l->hinweise, "%s (meinten Sie %s?)", wort, naechste);
    else
        ursache_setzen(l->hinweise, "%s", wort);
}

// The column named name into *s: an attribute of the attribute file first,
// then the part's own lines.
tabelle_ergebnis spalte_finden(tabelle_lauf *l, const char *name, tabelle_spalte *s) {
    std::int32_t nr = 1;
    for (const dml_node *k = l->namen->first; k != nullptr; k = k->next, ++nr)
        if (std::strcmp(name, static_cast<const char *>(k->data)) == 0) {
            *s = attributspalte(static_cast<const char *>(k->data), nr);
            return TABELLE_GUT;
        }
    const char *text = nullptr;
    quelle_art art = sonderquelle(name, &text, true);
    if (art == QUELLE_KEINE) {
        unbekannte_spalte(l, name);
        return TABELLE_SPALTE;
    }
    *s = sonderspalte(art);
    return TABELLE_GUT;
}

// Appends the column s; a quantity taken apart as its number and its unit.
bool spalte_aufnehmen(tabelle_lauf *l, tabelle_spalte s) {
    if (!l->wahl->menge_teilen || s.quelle.art != QUELLE_ANZAHL) return spalte_anhaengen(l, s);
    s.anteil = ANTEIL_ZAHL;
    s.genannt = true;
    tabelle_spalte einheit = s;
    einheit.anteil = ANTEIL_EINHEIT;
    einheit.genannt = false;
    einheit.titel = "Einheit";
    einheit.titel_laenge = 7;
    return spalte_anhaengen(l, s) && spalte_anhaengen(l, einheit);
}

// Calls tun for each name of the list wahl ("NAME,..."); stops at the first
// result that is not TABELLE_GUT.
template <class F> tabelle_ergebnis namen_durchgehen(const char *wahl, F tun) {
    char name[TEXT_GROESSE];
    for (;;) {
        const char *komma = std::strchr(wahl, ',');
        std::size_t n =
            komma != nullptr ? static_cast<std::size_t>(komma - wahl) : std::strlen(wahl);
        if (n >= sizeof name) n = sizeof name - 1; // no name is that long: it stays unknown
        std::memcpy(name, wahl, n);
        name[n] = '\0';
        tabelle_ergebnis e = tun(name);
        if (e != TABELLE_GUT || komma == nullptr) return e;
        wahl = komma + 1;
    }
}

// The columns of the run: every one, or those of the choice; then marks the
// number columns that the caller names.
tabelle_ergebnis spalten_lesen(tabelle_lauf *l) {
    const char *wahl = l->wahl->spalten;
    tabelle_ergebnis e = TABELLE_GUT;
    if (wahl == nullptr) {
        for (quelle_art art : {QUELLE_POSNR, QUELLE_ANZAHL, QUELLE_NAME})
            if (!spalte_aufnehmen(l, sonderspalte(art))) return TABELLE_SPEICHER;
        std::int32_t nr = 1;
        for (const dml_node *k = l->namen->first; k != nullptr; k = k->next, ++nr)
            if (!spalte_aufnehmen(l, attributspalte(static_cast<const char *>(k->data), nr)))
                return TABELLE_SPEICHER;
    } else {
        e = namen_durchgehen(wahl, [l](const char *name) {
            tabelle_spalte s{};
            tabelle_ergebnis r = spalte_finden(l, name, &s);
            if (r != TABELLE_GUT) return r;
            return spalte_aufnehmen(l, s) ? TABELLE_GUT : TABELLE_SPEICHER;
        });
    }
    if (e != TABELLE_GUT || l->wahl->zahlen == nullptr) return e;
    return namen_durchgehen(l->wahl->zahlen, [l](const char *name) {
        tabelle_spalte s{};
        tabelle_ergebnis r = spalte_finden(l, name, &s);
        if (r != TABELLE_GUT) return r;
        for (std::size_t i = 0; i < l->spalten_anzahl; ++i) {
            tabelle_spalte &t = l->spalten[i];
            if (t.quelle.art == s.quelle.art && t.quelle.feld_nr == s.quelle.feld_nr &&
                t.anteil != ANTEIL_EINHEIT)
                t.genannt = t.zahl = t.zahlen_genannt = true;
        }
        return TABELLE_GUT;
    });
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

// Writes one value at ziel, quoted where one of its bytes is marked in
// noetig (at most 2 * laenge + 2 bytes); returns the bytes written.
inline int wert_setzen(const bool *noetig, char *ziel, const char *text, int laenge) {
    bool zitat = false;
    for (int i = 0; i < laenge; ++i)
        zitat |= noetig[static_cast<unsigned char>(text[i])];
    if (!zitat) {
        kurz_kopieren(ziel, text, laenge);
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
        p += wert_setzen(l->zitat_noetig, p, l->werte[i].text, l->werte[i].laenge);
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

// Sets the cause of a row that the caller's writer refused: the part, and
// the writer's reason in errno (a sheet full: EFBIG).
[[gnu::cold]] void ziel_ursache(tabelle_lauf *l, std::int64_t teil) {
    if (l->hinweise == nullptr) return;
    const int grund = errno;
    ursache_setzen(l->hinweise, "Teil %lld: %s", static_cast<long long>(teil),
                   grund == EFBIG ? "das Tabellenblatt ist voll (1048576 Zeilen)"
                                  : std::strerror(grund));
}

// Hands the row of l->werte to the caller's writer or writes it as CSV.
inline bool zeile_abgeben(tabelle_lauf *l, std::int64_t teil) {
    if (l->ziel != nullptr)
        return l->ziel->zeile(l->ziel->kontext, l->werte, static_cast<int>(l->spalten_anzahl),
                              teil);
    return csv_zeile(l);
}

// The length of text without a carriage return at its end (a line of a
// transfer file written with CR LF).
inline int ohne_cr(const char *text, int laenge) {
    return laenge > 0 && text[laenge - 1] == '\r' ? laenge - 1 : laenge;
}

// True when text from i to n is a unit behind a number: letters (also of
// other scripts) with ".", "/" and blanks between them.
bool einheit(const char *text, int i, int n) {
    for (; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        bool buchstabe = (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
        if (!buchstabe && c < 0x80 && c != ' ' && c != '.' && c != '/') return false;
    }
    return true;
}

// A quantity text (laenge bytes) taken apart: the length of its number in
// *zahl, the start of its unit in *einheit_ab; the whole text as the number
// and no unit where it is not a number with a unit behind it.
void menge_zerlegen(const char *text, int laenge, bool komma, int *zahl, int *einheit_ab) {
    laenge = ohne_cr(text, laenge);
    *zahl = laenge;
    *einheit_ab = laenge;
    int k = 0;
    while (k < laenge &&
           (ist_ziffer(text[k]) || text[k] == '-' || text[k] == '.' || text[k] == ','))
        ++k;
    if (k == 0 || k == laenge) return;
    char platz[TEXT_GROESSE];
    int j = k;
    while (j < laenge && text[j] == ' ')
        ++j;
    if (tabellenzahl(text, k, komma, platz) < 0 || !einheit(text, j, laenge)) return;
    *zahl = k;
    *einheit_ab = j;
}

// The text of column s for the part in sicht, with its length.
const char *spaltentext(const tabelle_lauf *l, const tabelle_spalte &s, teil_sicht *sicht,
                        int *laenge) {
    const char *text = quelle_text(s.quelle, 0, sicht, laenge);
    if (s.anteil == ANTEIL_GANZ) return text;
    int zahl = 0, einheit_ab = 0;
    menge_zerlegen(text, *laenge, l->wahl->komma_lesen, &zahl, &einheit_ab);
    if (s.anteil == ANTEIL_ZAHL) {
        *laenge = zahl;
        return text;
    }
    *laenge = ohne_cr(text, *laenge) - einheit_ab;
    return text + einheit_ab;
}

// True when the transfer file can be read a second time from where it
// stands: a regular file.
bool zweimal_lesbar(std::FILE *datei) {
    struct stat info;
    return fstat(fileno(datei), &info) == 0 && S_ISREG(info.st_mode) && std::ftell(datei) >= 0;
}

// The first pass: finds the columns whose every value that is not empty
// reads as a number, and reads the transfer file again from where it stood.
// Without a second reading only the columns named stay number columns.
void zahlenspalten_finden(tabelle_lauf *l, int bedarf) {
    if (!zweimal_lesbar(l->uebergabe)) {
        if (l->hinweise != nullptr)
            hinweis_notieren(l->hinweise, HINWEIS_TABELLE, HDATEI_UEBERGABE, 0, 0,
                             "die Datei laesst sich nicht zweimal lesen (eine Pipe): als Zahlen "
                             "stehen nur die Spalten in der Tabelle, die als Zahlen genannt sind");
        return;
    }
    long anfang = std::ftell(l->uebergabe);
    for (std::size_t i = 0; i < l->spalten_anzahl; ++i)
        l->spalten[i].nur_zahlen = true;
    char platz[TEXT_GROESSE];
    teil_sicht sicht;
    sicht.abbruch = l->abbruch;
    sicht.nummer = 0;
    while (!abbrechen(l->abbruch) && teil_sicht_lesen(l->uebergabe, l->trenner, bedarf, &sicht)) {
        for (std::size_t i = 0; i < l->spalten_anzahl; ++i) {
            tabelle_spalte &s = l->spalten[i];
            if (!s.nur_zahlen) continue;
            int laenge = 0;
            const char *text = spaltentext(l, s, &sicht, &laenge);
            laenge = ohne_cr(text, laenge);
            if (laenge == 0) continue;
            s.mit_wert = true;
            s.nur_zahlen = tabellenzahl(text, laenge, l->wahl->komma_lesen, platz) >= 0;
        }
    }
    for (std::size_t i = 0; i < l->spalten_anzahl; ++i) {
        tabelle_spalte &s = l->spalten[i];
        if (s.anteil != ANTEIL_EINHEIT) s.zahl = s.genannt || (s.nur_zahlen && s.mit_wert);
    }
    std::clearerr(l->uebergabe);
    std::fseek(l->uebergabe, anfang, SEEK_SET);
}

// The line of the transfer file that holds the text of column s of part n.
std::int64_t zeile_der_spalte(const tabelle_spalte &s, std::int64_t n) {
    switch (s.quelle.art) {
        case QUELLE_NAME:
            return teil_zeile(n, TEIL_NAME);
        case QUELLE_ANZAHL:
            return teil_zeile(n, TEIL_ANZAHL);
        case QUELLE_POSNR:
            return teil_zeile(n, TEIL_POSNR);
        default:
            return teil_zeile(n, TEIL_ATTRIBUTE);
    }
}

// Notes once per column that a text of a text column is one that a
// spreadsheet takes for a number or a date.
[[gnu::cold]] void zahlentext_notieren(tabelle_lauf *l, tabelle_spalte &s, const char *text,
                                       int laenge, std::int64_t teil) {
    s.hinweis_gegeben = true;
    char wort[ZITAT_GROESSE], titel[ZITAT_GROESSE];
    wert_zitieren(wort, sizeof wort, text, static_cast<std::size_t>(laenge));
    wert_zitieren(titel, sizeof titel, s.titel, static_cast<std::size_t>(s.titel_laenge));
    hinweis_notieren(l->hinweise, HINWEIS_TABELLE, HDATEI_UEBERGABE, zeile_der_spalte(s, teil),
                     teil,
                     "die Spalte %s hat Texte wie %s, die eine Tabellenkalkulation als Zahl oder "
                     "Datum liest: CSV kann sie nicht als Text auszeichnen (eine XLSX-Datei, "
                     "\"stl xlsx\", behaelt sie als Text)",
                     titel, wort);
}

// True when text (laenge bytes) is shaped like a number, a sign, digits,
// "." and "," only, with a ",", that the decimal-comma mode reads only in
// part ("1,234.5", "1,2,3"), as the form's sums read it.
bool komma_zum_teil(const char *text, int laenge) {
    if (std::memchr(text, ',', static_cast<std::size_t>(laenge)) == nullptr) return false;
    int i = text[0] == '-' || text[0] == '+' ? 1 : 0;
    if (i >= laenge || !ist_ziffer(text[i])) return false;
    for (; i < laenge; ++i)
        if (!ist_ziffer(text[i]) && text[i] != '.' && text[i] != ',') return false;
    const std::size_t n = static_cast<std::size_t>(laenge);
    return zahl_lesen_komma(text, n).gelesen < n;
}

// Notes once per column a value that is no number as the decimal-comma mode
// or the caller's naming of number columns (wahl->zahlen) means it: one
// that the decimal-comma mode reads only in part, or any in a column named
// as numbers; it stays text.
[[gnu::cold]] void keine_zahl_notieren(tabelle_lauf *l, tabelle_spalte &s, const char *text,
                                       int laenge, std::int64_t teil) {
    const bool komma = l->wahl->komma_lesen && komma_zum_teil(text, laenge);
    if (!komma && !s.zahlen_genannt) return;
    s.zahl_hinweis = true;
    char wort[ZITAT_GROESSE], titel[ZITAT_GROESSE];
    wert_zitieren(wort, sizeof wort, text, static_cast<std::size_t>(laenge));
    wert_zitieren(titel, sizeof titel, s.titel, static_cast<std::size_t>(s.titel_laenge));
    const std::int64_t zeile = zeile_der_spalte(s, teil);
    if (komma)
        hinweis_notieren(l->hinweise, HINWEIS_KEINE_ZAHL, HDATEI_UEBERGABE, zeile, teil,
                         "die Spalte %s hat Werte wie %s, die mit Dezimalkomma nur zum Teil eine "
                         "Zahl sind: sie stehen als Text in der Tabelle",
                         titel, wort);
    else
        hinweis_notieren(l->hinweise, HINWEIS_KEINE_ZAHL, HDATEI_UEBERGABE, zeile, teil,
                         "die Spalte %s ist als Zahlen genannt, hat aber Werte wie %s, die keine "
                         "Zahl sind: sie stehen als Text in der Tabelle",
                         titel, wort);
}

// Room for n more bytes in the row's text store; false when memory ran out.
bool platz_haben(tabelle_lauf *l, std::size_t n) {
    if (n <= l->zahlen_platz) return true;
    void *feld = l->zahlen_text;
    if (!speicher_feld_wachsen(&feld, &l->zahlen_platz, n, 1, 4096,
                               static_cast<std::size_t>(1) << 40))
        return false;
    l->zahlen_text = static_cast<char *>(feld);
    return true;
}

// Converts the values of the row to wahl->kodierung into the row's text
// store (behind belegt bytes of it): TABELLE_KODIERUNG, with the cause set,
// for a character the charset lacks; teil 0 is the header row.
tabelle_ergebnis umwandeln(tabelle_lauf *l, std::size_t belegt, std::int64_t teil) {
    std::size_t summe = belegt;
    for (std::size_t i = 0; i < l->spalten_anzahl; ++i)
        summe += static_cast<std::size_t>(l->werte[i].laenge) + 1;
    if (!platz_haben(l, summe)) return TABELLE_SPEICHER;
    char *ziel = l->zahlen_text + belegt;
    for (std::size_t i = 0; i < l->spalten_anzahl; ++i) {
        tabelle_wert &w = l->werte[i];
        char *ein = const_cast<char *>(w.text);
        std::size_t rest = static_cast<std::size_t>(w.laenge);
        char *aus = ziel;
        std::size_t frei = rest + 1;
        iconv(l->umwandlung, nullptr, nullptr, nullptr, nullptr);
        if (rest > 0 &&
            iconv(l->umwandlung, &ein, &rest, &aus, &frei) == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG) return TABELLE_SPEICHER; // a single-byte charset never grows
            if (l->hinweise != nullptr) {
                char wort[ZITAT_GROESSE], titel[ZITAT_GROESSE];
                wert_zitieren(wort, sizeof wort, w.text, static_cast<std::size_t>(w.laenge));
                wert_zitieren(titel, sizeof titel, l->spalten[i].titel,
                              static_cast<std::size_t>(l->spalten[i].titel_laenge));
                if (teil > 0)
                    ursache_setzen(l->hinweise,
                                   "Teil %lld, Spalte %s: %s hat ein Zeichen, das %s nicht kennt "
                                   "(oder ist kein UTF-8)",
                                   static_cast<long long>(teil), titel, wort, l->wahl->kodierung);
                else
                    ursache_setzen(l->hinweise,
                                   "der Spaltentitel %s hat ein Zeichen, das %s nicht kennt", titel,
                                   l->wahl->kodierung);
            }
            return TABELLE_KODIERUNG;
        }
        w.text = ziel;
        w.laenge = static_cast<int>(aus - ziel);
        ziel = aus;
    }
    return TABELLE_GUT;
}

// Sets the number values of the row (the row's text store holds their texts)
// and notes texts of text columns that a spreadsheet takes for numbers; then
// converts the row where the table has a charset of its own (teil: the
// part, for the notes and the cause).
tabelle_ergebnis werte_bearbeiten(tabelle_lauf *l, std::int64_t teil) {
    const tabelle_wahl *wahl = l->wahl;
    std::size_t summe = 0;
    for (std::size_t i = 0; i < l->spalten_anzahl; ++i)
        summe += static_cast<std::size_t>(l->werte[i].laenge) + 1;
    if (!platz_haben(l, summe)) return TABELLE_SPEICHER;
    std::size_t belegt = 0;
    for (std::size_t i = 0; i < l->spalten_anzahl; ++i) {
        tabelle_wert &w = l->werte[i];
        tabelle_spalte &s = l->spalten[i];
        int laenge = ohne_cr(w.text, w.laenge);
        if ((s.zahl || wahl->zahlen_je_wert) && s.anteil != ANTEIL_EINHEIT && laenge > 0) {
            char *platz = l->zahlen_text + belegt;
            int n = tabellenzahl(w.text, laenge, wahl->komma_lesen, platz);
            if (n >= 0) {
                w.wert = zahl_lesen(platz, static_cast<std::size_t>(n));
                w.zahl = true;
                if (wahl->komma_schreiben)
                    if (char *punkt = static_cast<char *>(
                            std::memchr(platz, '.', static_cast<std::size_t>(n))))
                        *punkt = ',';
                w.text = platz;
                w.laenge = n;
                belegt += static_cast<std::size_t>(n);
                continue;
            }
        }
        if (!s.zahl_hinweis && laenge > 0 && l->hinweise != nullptr && s.anteil != ANTEIL_EINHEIT &&
            (s.genannt || wahl->komma_lesen)) [[unlikely]]
            keine_zahl_notieren(l, s, w.text, laenge, teil);
        if (wahl->zahlen_erkennen && l->ziel == nullptr && !s.hinweis_gegeben && laenge > 0 &&
            l->hinweise != nullptr && sieht_wie_zahl_aus(w.text, laenge)) [[unlikely]]
            zahlentext_notieren(l, s, w.text, laenge, teil);
    }
    if (l->mit_umwandlung) return umwandeln(l, belegt, teil);
    return TABELLE_GUT;
}

// True when the run needs more than the values as they stand.
bool werte_umformen(const tabelle_lauf *l) {
    for (std::size_t i = 0; i < l->spalten_anzahl; ++i)
        if (l->spalten[i].zahl) return true;
    return l->wahl->zahlen_erkennen || l->wahl->zahlen_je_wert || l->mit_umwandlung;
}

// The rows of the parts where every value stands as it is and goes out as
// CSV: the part loop of zeilen_schreiben with the row written inline, from
// copies of what the run fixed (the bytes that need quotes, the separator)
// that the row's bytes cannot alias. False when memory ran out.
bool zeilen_wie_gelesen(tabelle_lauf *l, int bedarf, teil_sicht *sicht) {
    const std::size_t n = l->spalten_anzahl;
    bool noetig[256];
    std::memcpy(noetig, l->zitat_noetig, sizeof noetig);
    const char csv_trenner = l->wahl->csv_trenner;
    const tabelle_spalte *spalten = l->spalten;
    tabelle_wert *werte = l->werte;
    std::FILE *aus = l->ausgabe;
    while (!abbrechen(l->abbruch) && teil_sicht_lesen(l->uebergabe, l->trenner, bedarf, sicht)) {
        ++sicht->nummer;
        teil_pruefen(l->hinweise, sicht, l->trenner);
        long groesste = 4;
        long laengen_summe = 0;
        for (std::size_t i = 0; i < n; ++i) {
            tabelle_wert &w = werte[i];
            w.text = quelle_text(spalten[i].quelle, 0, sicht, &w.laenge);
            laengen_summe += w.laenge;
            groesste += 2L * w.laenge + 3;
        }
        char *platz = schreibpuffer(aus, groesste);
        if (platz == nullptr) [[unlikely]] {
            void *feld = l->zeile;
            if (!speicher_feld_wachsen(&feld, &l->zeile_platz, static_cast<std::size_t>(groesste),
                                       1, 4096, static_cast<std::size_t>(1) << 40))
                return false;
            l->zeile = static_cast<char *>(feld);
            platz = l->zeile;
        }
        char *p = platz;
        for (std::size_t i = 0; i < n; ++i) {
            if (i > 0) *p++ = csv_trenner;
            p += wert_setzen(noetig, p, werte[i].text, werte[i].laenge);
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
            fwrite_unlocked(platz, 1, bytes, aus);
        else
            schreibpuffer_belegen(aus, static_cast<int>(bytes));
    }
    return true;
}

// The header row, then a row per part.
tabelle_ergebnis zeilen_schreiben(tabelle_lauf *l) {
    const std::size_t n = l->spalten_anzahl;
    l->werte = static_cast<tabelle_wert *>(speicher_holen(sizeof(tabelle_wert) * (n > 0 ? n : 1)));
    if (l->werte == nullptr) return TABELLE_SPEICHER;
    const int bedarf = trenner_bedarf(l);
    if (l->wahl->zahlen_erkennen) zahlenspalten_finden(l, bedarf);
    const bool umformen = werte_umformen(l);
    const tabelle_ergebnis fehler = l->ziel != nullptr ? TABELLE_SCHREIBEN : TABELLE_SPEICHER;
    for (std::size_t i = 0; i < n; ++i)
        l->werte[i] = {l->spalten[i].titel, l->spalten[i].titel_laenge, false, 0.0};
    if (l->mit_umwandlung) {
        tabelle_ergebnis e = umwandeln(l, 0, 0);
        if (e != TABELLE_GUT) return e;
    }
    if (l->wahl->bom && l->ziel == nullptr && !l->mit_umwandlung)
        std::fputs("\xEF\xBB\xBF", l->ausgabe);
    if (!zeile_abgeben(l, 0)) return fehler;
    teil_sicht sicht;
    sicht.abbruch = l->abbruch;
    sicht.nummer = 0;
    if (!umformen && l->ziel == nullptr) {
        if (!zeilen_wie_gelesen(l, bedarf, &sicht)) return fehler;
    } else
        while (!abbrechen(l->abbruch) &&
               teil_sicht_lesen(l->uebergabe, l->trenner, bedarf, &sicht)) {
            ++sicht.nummer;
            teil_pruefen(l->hinweise, &sicht, l->trenner);
            for (std::size_t i = 0; i < n; ++i) {
                tabelle_wert &w = l->werte[i];
                w.zahl = false;
                w.text = umformen ? spaltentext(l, l->spalten[i], &sicht, &w.laenge)
                                  : quelle_text(l->spalten[i].quelle, 0, &sicht, &w.laenge);
            }
            if (umformen) {
                tabelle_ergebnis e = werte_bearbeiten(l, sicht.nummer);
                if (e != TABELLE_GUT) return e;
            }
            if (!zeile_abgeben(l, sicht.nummer)) {
                if (l->ziel != nullptr) ziel_ursache(l, sicht.nummer);
                return fehler;
            }
        }
    uebergabe_ende_pruefen(l->hinweise, &sicht, sicht.nummer);
    if (l->ziel != nullptr && !abbrechen(l->abbruch) &&
        !l->ziel->ende(l->ziel->kontext, l->ausgabe))
        return TABELLE_SCHREIBEN;
    return TABELLE_GUT;
}

// Reads the attribute names and the columns, then writes the rows.
tabelle_ergebnis erzeugen(tabelle_lauf *l) {
    l->namen = dml_create_list();
    if (l->namen == nullptr || liste_lesen(l->attribute, l->namen, l->abbruch) != LESER_GUT)
        return TABELLE_SPEICHER;
    tabelle_ergebnis e = spalten_lesen(l);
    if (e != TABELLE_GUT) return e;
    if (l->wahl->kodierung != nullptr) {
        l->umwandlung = iconv_open(l->wahl->kodierung, "UTF-8");
        l->mit_umwandlung = l->umwandlung != reinterpret_cast<iconv_t>(-1);
        if (!l->mit_umwandlung) {
            ursache_setzen(l->hinweise, "iconv kennt die Kodierung \"%s\" nicht",
                           l->wahl->kodierung);
            return TABELLE_KODIERUNG;
        }
    }
    return zeilen_schreiben(l);
}

void lauf_freigeben(tabelle_lauf *l) {
    if (l->namen != nullptr) dml_destroy_list(l->namen, eintrag_freigeben);
    if (l->mit_umwandlung) iconv_close(l->umwandlung);
    speicher_freigeben(l->spalten);
    speicher_freigeben(l->werte);
    speicher_freigeben(l->zeile);
    speicher_freigeben(l->zahlen_text);
}

int fehlernummer(tabelle_ergebnis e) {
    switch (e) {
        case TABELLE_GUT:
            return 0;
        case TABELLE_SPALTE:
            return FEHLER_SPALTE;
        case TABELLE_SCHREIBEN:
            return FEHLER_SCHREIBEN;
        case TABELLE_KODIERUNG:
            return FEHLER_KODIERUNG;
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
    if (wahl != nullptr) vorgabe = *wahl;
    if (vorgabe.csv_trenner == '\0') vorgabe.csv_trenner = ',';
    if (zusatz != nullptr && zusatz->dezimalkomma) vorgabe.komma_lesen = true;
    tabelle_lauf l{};
    l.wahl = &vorgabe;
    l.trenner = trenner;
    l.ziel = ziel;
    for (char c : {'"', '\n', '\r', vorgabe.csv_trenner})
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
    constexpr int ANZAHL = sizeof dateien / sizeof dateien[0];
    int nummer = dateien_oeffnen(dateien, ANZAHL, zusatz);
    if (nummer == 0) {
        nummer = fehlernummer(erzeugen(&l));
        lauf_freigeben(&l);
    }
    nummer = dateien_schliessen(dateien, ANZAHL, nummer, zusatz);
    const char *pfad = nummer == FEHLER_SPALTE ? Attrdatei : meldungspfad(dateien, ANZAHL, nummer);
    if (nummer == FEHLER_KODIERUNG) pfad = Datei;
    meldung_setzen(err_msg, nummer, pfad);
    return nummer;
}
