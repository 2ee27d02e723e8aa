// csv_befehl.cpp - "stl csv": the parts of a transfer file as CSV
// (RFC 4180) for spreadsheets and ERP imports: a header row, then one row
// per part with every value whole, read as "stl datei" reads the parts.
#include "befehl.h"

#include "basis/abbruch.h"

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "ausgabe.h"
#include "dml/dml.h"
#include "str/leser.h"
#include "basis/strompuffer.h"
#include "lauf/dateien.h"
#include "vorlage/feld.h"
#include "lauf/meldungen.h"
#include "vorlage/modell.h"
#include "lauf/teil_pruefung.h"

namespace {

constexpr const char *VERWENDUNG = "stl csv [--strict] [--quiet] [--spalten=NAME,...] "
                                   "[--trenner=C] TRANSFER ATTRIBUTES SEPARATOR OUTPUT";

constexpr const char *HILFE =
    R"(usage: stl csv [OPTION...] TRANSFER ATTRIBUTES SEPARATOR OUTPUT

Writes the parts of TRANSFER as CSV (RFC 4180: rows end in CR LF, a value
holding the CSV separator, a double quote or a line break stands in double
quotes, its quotes doubled) into OUTPUT: a header row, then one row per part
with every value whole (neither padded nor cut), its bytes as they stand
(UTF-8 stays UTF-8). TRANSFER, ATTRIBUTES, SEPARATOR and OUTPUT are as for
"stl datei" ("-" for standard input or output; a failed run leaves an old
OUTPUT as it was unless it is written in place). The columns are Position
(the position number, empty for "-1"), Menge (the quantity), Teil (the
part's name), then the attributes in the order of ATTRIBUTES.

)";

constexpr const char *SPALTEN_HILFE = R"(  --spalten=NAME,...
               these columns in this order: attribute names, or Position,
               Menge, Teil (also #P, #A, #T)
  --trenner=C  the CSV separator, one character (default ","; ";" for
               spreadsheets in German settings)
)";

constexpr const char *HILFE_ENDE = R"(
Notes as for "stl datei" where they apply: a part cut short by the end of
TRANSFER, a quantity or position line that shows the four lines of a part
shifted, a line cut at 1023 characters.

Exit status: 0 success, 1 the file could not be written (one line
"stl: <number>: <message>: <cause>" on stderr) or an unknown column, or
--strict and a note; 2 wrong arguments.
)";

// Where a column's value comes from.
enum spalte_art { SPALTE_POSNR, SPALTE_ANZAHL, SPALTE_NAME, SPALTE_ATTRIBUT };
struct spalte {
    spalte_art art;
    long feld_nr; // SPALTE_ATTRIBUT: field of the attribute line (from 2)
    std::string titel;
};

// The bytes that make a value need quotes: the CSV separator, a double
// quote, a carriage return, a line feed.
struct zitat_zeichen {
    bool noetig[256];
};

zitat_zeichen zeichen_fuer(char trenner) {
    zitat_zeichen z{};
    for (char c : {'"', '\n', '\r', trenner})
        z.noetig[static_cast<unsigned char>(c)] = true;
    return z;
}

// True when the laenge bytes of text need quotes.
inline bool braucht_zitat(const zitat_zeichen &z, const char *text, int laenge) {
    bool noetig = false;
    for (int i = 0; i < laenge; ++i)
        noetig |= z.noetig[static_cast<unsigned char>(text[i])];
    return noetig;
}

// Writes one value at ziel, quoted where it needs it (at most 2 * laenge + 2
// bytes); returns the bytes written.
inline int wert_setzen(char *ziel, const zitat_zeichen &z, const char *text, int laenge) {
    if (!braucht_zitat(z, text, laenge)) {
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

// The column named name: an attribute of namen first, then the part's own
// lines. False when there is none.
bool spalte_finden(const dml_list *namen, const std::string &name, spalte *s) {
    long nr = 2;
    for (const dml_node *k = namen->first; k != nullptr; k = k->next, ++nr)
        if (name == static_cast<const char *>(k->data)) {
            *s = {SPALTE_ATTRIBUT, nr, name};
            return true;
        }
    if (name == "Position" || name == "#P")
        *s = {SPALTE_POSNR, 0, "Position"};
    else if (name == "Menge" || name == "#A")
        *s = {SPALTE_ANZAHL, 0, "Menge"};
    else if (name == "Teil" || name == "#T")
        *s = {SPALTE_NAME, 0, "Teil"};
    else
        return false;
    return true;
}

// The value of column s for the part in sicht.
const char *spaltenwert(const spalte &s, const teil_sicht *sicht, int *laenge) {
    switch (s.art) {
        case SPALTE_POSNR: {
            const char *p = sicht->zeile[TEIL_POSNR];
            *laenge = sicht->laenge[TEIL_POSNR];
            if (*laenge == 2 && p[0] == '-' && p[1] == '1') *laenge = 0;
            return p;
        }
        case SPALTE_ANZAHL:
            *laenge = sicht->laenge[TEIL_ANZAHL];
            return sicht->zeile[TEIL_ANZAHL];
        case SPALTE_NAME:
            *laenge = sicht->laenge[TEIL_NAME];
            return sicht->zeile[TEIL_NAME];
        case SPALTE_ATTRIBUT:
            return sicht_feld(sicht, s.feld_nr, laenge);
    }
    *laenge = 0;
    return nullptr;
}

struct csv_lauf {
    std::FILE *uebergabe = nullptr;
    std::FILE *attribute = nullptr;
    std::FILE *ausgabe = nullptr;
    char trenner = ';';
    char csv_trenner = ',';
    const char *spalten_wahl = nullptr; // NULL: all columns
    hinweis_sammler *hinweise = nullptr;
    std::atomic<int> *abbruch = nullptr; // the stop flag, looked at once per part
    std::string spaltenfehler;           // an unknown column, with its cause
};

// Writes the rows; false for an unknown column (spaltenfehler says which).
bool schreiben(csv_lauf *l, dml_list *namen) {
    std::vector<spalte> spalten;
    if (l->spalten_wahl == nullptr) {
        spalten.push_back({SPALTE_POSNR, 0, "Position"});
        spalten.push_back({SPALTE_ANZAHL, 0, "Menge"});
        spalten.push_back({SPALTE_NAME, 0, "Teil"});
        long nr = 2;
        for (const dml_node *k = namen->first; k != nullptr; k = k->next, ++nr)
            spalten.push_back({SPALTE_ATTRIBUT, nr, static_cast<const char *>(k->data)});
    } else {
        std::string wahl = l->spalten_wahl;
        std::size_t von = 0;
        for (;;) {
            std::size_t komma = wahl.find(',', von);
            std::string name = wahl.substr(von, komma == std::string::npos ? komma : komma - von);
            spalte s{};
            if (!spalte_finden(namen, name, &s)) {
                char naechste[200];
                naechste_namen(namen, name.c_str(), naechste, sizeof naechste);
                l->spaltenfehler = "csv: --spalten: \"" + name +
                                   "\" is neither an attribute name nor Position, Menge, Teil";
                if (naechste[0] != '\0')
                    l->spaltenfehler += std::string(" (nearest: ") + naechste + ")";
                return false;
            }
            spalten.push_back(s);
            if (komma == std::string::npos) break;
            von = komma + 1;
        }
    }
    int bedarf = 0;
    for (const spalte &s : spalten)
        if (s.art == SPALTE_ATTRIBUT && s.feld_nr > bedarf)
            bedarf = s.feld_nr < TEXT_GROESSE ? static_cast<int>(s.feld_nr) : TEXT_GROESSE;

    const zitat_zeichen z = zeichen_fuer(l->csv_trenner);
    std::FILE *aus = l->ausgabe;
    // A row is filled straight into the stream's buffer where it has room
    // for the longest the row can be, else into zeile and then written.
    std::vector<char> zeile;
    const std::size_t n_spalten = spalten.size();
    std::vector<const char *> texte(n_spalten);
    std::vector<int> laengen(n_spalten);
    auto zeile_schreiben = [&](auto wert_von) {
        long groesste = 2;
        int laengen_summe = 0;
        for (std::size_t i = 0; i < n_spalten; ++i) {
            texte[i] = wert_von(i, &laengen[i]);
            laengen_summe += laengen[i];
            groesste += 2L * laengen[i] + 3;
        }
        char *platz = schreibpuffer(aus, groesste);
        if (platz == nullptr) {
            if (zeile.size() < static_cast<std::size_t>(groesste))
                zeile.resize(static_cast<std::size_t>(groesste));
            platz = zeile.data();
        }
        char *p = platz;
        for (std::size_t i = 0; i < n_spalten; ++i) {
            if (i > 0) *p++ = l->csv_trenner;
            p += wert_setzen(p, z, texte[i], laengen[i]);
        }
        // A row of one empty value would read as no value at all.
        if (n_spalten == 1 && laengen_summe == 0) {
            *p++ = '"';
            *p++ = '"';
        }
        *p++ = '\r';
        *p++ = '\n';
        int n = static_cast<int>(p - platz);
        if (platz == zeile.data())
            fwrite_unlocked(platz, 1, static_cast<std::size_t>(n), aus);
        else
            schreibpuffer_belegen(aus, n);
    };
    zeile_schreiben([&](std::size_t i, int *laenge) {
        *laenge = static_cast<int>(spalten[i].titel.size());
        return spalten[i].titel.data();
    });
    static teil_sicht sicht;
    sicht.abbruch = l->abbruch;
    std::int64_t nummer = 0;
    while (!abbrechen(l->abbruch) && teil_sicht_lesen(l->uebergabe, l->trenner, bedarf, &sicht)) {
        sicht.nummer = ++nummer;
        teil_pruefen(l->hinweise, &sicht, l->trenner);
        zeile_schreiben(
            [&](std::size_t i, int *laenge) { return spaltenwert(spalten[i], &sicht, laenge); });
    }
    uebergabe_ende_pruefen(l->hinweise, &sicht, nummer);
    return true;
}

enum : int { OPTION_SPALTEN = BEFEHL_EIGENE_OPTION, OPTION_TRENNER };
const option CSV_OPTIONEN[] = {{"spalten", required_argument, nullptr, OPTION_SPALTEN},
                               {"trenner", required_argument, nullptr, OPTION_TRENNER},
                               {nullptr, 0, nullptr, 0}};

// Takes --spalten or --trenner into the csv_lauf kontext.
const char *csv_option(void *kontext, int kennung, const char *wert) {
    auto *l = static_cast<csv_lauf *>(kontext);
    if (kennung == OPTION_SPALTEN) {
        l->spalten_wahl = wert;
        return wert[0] == '\0' ? "--spalten needs column names" : nullptr;
    }
    if (wert[0] == '\0' || wert[1] != '\0' || wert[0] == '"' || wert[0] == '\r' || wert[0] == '\n')
        return "--trenner must be one character other than a double quote or a line break";
    l->csv_trenner = wert[0];
    return nullptr;
}

const char *const CSV_HILFE[] = {HILFE, OPTIONEN_HILFE, SPALTEN_HILFE, HILFE_ENDE, nullptr};

// TRANSFER ATTRIBUTES SEPARATOR OUTPUT: inputs 0 and 1.
const befehl_syntax CSV_SYNTAX = {"csv",        VERWENDUNG, CSV_HILFE, OPTION_STRENG | OPTION_STILL,
                                  CSV_OPTIONEN, 4,          4,         0b0011};

} // namespace

int befehl_csv(int argc, char **argv) {
    csv_lauf l;
    befehl_aufruf a;
    if (int status = befehl_lesen(argc, argv, CSV_SYNTAX, &a, csv_option, &l); status >= 0)
        return status;
    argv = a.argumente;
    if (argv[2][0] == '\0') return verwendung_melden("csv: empty separator", VERWENDUNG);
    l.trenner = argv[2][0];

    l.abbruch = abbruch_flag();
    const lauf_pfade pfade{argv[0], nullptr, argv[3]};
    return lauf_ausfuehren(a.optionen, pfade, [&](const lauf_zusatz *zusatz, char *err_msg) {
        l.hinweise = zusatz->hinweise;
        l.hinweise->pfade[HDATEI_UEBERGABE] = argv[0];
        l.hinweise->pfade[HDATEI_ATTRIBUTE] = argv[1];
        const lauf_datei dateien[] = {{argv[0], &l.uebergabe, FEHLER_UEBERGABE, false},
                                      {argv[1], &l.attribute, FEHLER_ATTRIBUTE, false},
                                      {argv[3], &l.ausgabe, FEHLER_AUSGABE, true}};
        constexpr int ANZAHL = sizeof dateien / sizeof dateien[0];
        int nummer = dateien_oeffnen(dateien, ANZAHL, zusatz);
        bool spalten_gut = true;
        if (nummer == 0) {
            dml_list *namen = dml_create_list();
            if (namen == nullptr || liste_lesen(l.attribute, namen, l.abbruch) != LESER_GUT)
                nummer = FEHLER_SPEICHER;
            else
                spalten_gut = schreiben(&l, namen);
            if (namen != nullptr) dml_destroy_list(namen, eintrag_freigeben);
        }
        nummer = dateien_schliessen(dateien, ANZAHL, nummer, zusatz);
        meldung_setzen(err_msg, nummer, meldungspfad(dateien, ANZAHL, nummer));
        // An unknown column fails the run like an error of its own.
        if (!spalten_gut) {
            std::snprintf(err_msg, MELDUNG_GROESSE, "%s", l.spaltenfehler.c_str());
            return BEFEHL_EIGENER_FEHLER;
        }
        return nummer;
    });
}
