// csv_befehl.cpp - "stl csv": the parts of a transfer file as CSV
// (RFC 4180) for spreadsheets and ERP imports: a header row, then one row
// per part with every value whole, read as "stl datei" reads the parts;
// and the column options it shares with "stl xlsx".
#include "befehl.h"

#include <cstdio>
#include <cstring>

#include "ausgabe.h"
#include "lauf/meldungen.h"
#include "tabelle/tabelle.h"
#include "tabelle_befehl.h"

namespace {

constexpr const char *VERWENDUNG = "stl csv [--strict] [--quiet] [--spalten=NAME,...] "
                                   "[--trenner=C] [--excel] [--bom] [--dezimalkomma] "
                                   "[--kodierung=windows-1252|latin-1] [--menge-teilen] "
                                   "[--zahlen=NAME,...] TRANSFER ATTRIBUTES SEPARATOR OUTPUT";

constexpr const char *HILFE =
    R"(usage: stl csv [--strict] [--quiet] [--spalten=NAME,...] [--trenner=C] [--excel]
               [--bom] [--dezimalkomma] [--kodierung=windows-1252|latin-1]
               [--menge-teilen] [--zahlen=NAME,...]
               TRANSFER ATTRIBUTES SEPARATOR OUTPUT

Writes the parts of TRANSFER as CSV (RFC 4180: rows end in CR LF, a value
holding the CSV separator, a double quote or a line break stands in double
quotes, its quotes doubled) into OUTPUT: a header row, then one row per part
with every value whole (neither padded nor cut), its bytes as they stand
(UTF-8 stays UTF-8). TRANSFER, ATTRIBUTES, SEPARATOR and OUTPUT are as for
"stl datei" ("-" for standard input or output; a failed run leaves an old
OUTPUT as it was). The columns are Position (the position number, empty
for "-1"), Menge (the quantity), Teil (the part's name), then the
attributes in the order of ATTRIBUTES.

  --spalten=NAME,...   these columns in this order: attribute names, or
                       Position, Menge, Teil (also #P, #A, #T)
  --trenner=C          the CSV separator, one character (default ","; ";"
                       for spreadsheets in German settings)
  --excel              for a spreadsheet in German settings: ";" as the
                       separator, a UTF-8 byte-order mark, and the numbers
                       of number columns with a decimal comma (a column is
                       one when every value reads as a number, "18.870" or
                       "-3"; a text such as "04" keeps the column text);
                       a note names each text column with values that a
                       spreadsheet would take for a number or a date
  --bom                a UTF-8 byte-order mark in front
  --dezimalkomma       the data's numbers read with a decimal comma ("37,68",
                       "1.234,5"), and numbers written with one
  --kodierung=windows-1252|latin-1
                       the file in that charset instead of UTF-8; a
                       character it lacks fails the run (error -13, the
                       cause names part and column)
  --menge-teilen       the quantity as two columns, Menge and Einheit
                       ("0.8 l": 0.8 and l)
  --zahlen=NAME,...    these columns hold numbers, whatever their values
)";

constexpr const char *HILFE_ENDE = R"(
Notes as for "stl datei" where they apply: a part cut short by the end of
TRANSFER, a quantity or position line that shows the four lines of a part
shifted, a line cut at 1023 characters. Number columns need TRANSFER read
twice: from a pipe only the columns of --zahlen are number columns (a note
says so).

Exit status: 0 success, 1 the file could not be written, a column is
unknown or a character lacks in the charset (one line
"stl: <number>: <message>: <cause>" on stderr), or --strict and a note;
2 wrong arguments.
)";

// The value of the option name ("--name=") in wort, or NULL.
const char *wert_von(const char *wort, const char *name) {
    std::size_t n = std::strlen(name);
    return std::strncmp(wort, name, n) == 0 ? wort + n : nullptr;
}

} // namespace

int tabellen_optionen(const char *befehl, int *argc, char ***argv, tabellen_wahl *t,
                      const char *verwendung, bool csv) {
    char text[128];
    for (;;) {
        optionen_lesen(argc, argv, &t->optionen);
        if (*argc == 0) return 0;
        const char *wort = (*argv)[0];
        const char *wert = nullptr;
        if ((wert = wert_von(wort, "--spalten=")) != nullptr) {
            t->wahl.spalten = wert;
            if (wert[0] == '\0') {
                std::snprintf(text, sizeof text, "%s: --spalten needs column names", befehl);
                return verwendung_melden(text, verwendung);
            }
        } else if ((wert = wert_von(wort, "--zahlen=")) != nullptr) {
            t->wahl.zahlen = wert;
            if (wert[0] == '\0') {
                std::snprintf(text, sizeof text, "%s: --zahlen needs column names", befehl);
                return verwendung_melden(text, verwendung);
            }
        } else if (std::strcmp(wort, "--dezimalkomma") == 0) {
            t->wahl.komma_lesen = true;
            t->wahl.komma_schreiben = true;
            t->wahl.zahlen_erkennen = true;
        } else if (std::strcmp(wort, "--menge-teilen") == 0) {
            t->wahl.menge_teilen = true;
        } else if (csv && (wert = wert_von(wort, "--trenner=")) != nullptr) {
            if (wert[0] == '\0' || wert[1] != '\0' || wert[0] == '"' || wert[0] == '\r' ||
                wert[0] == '\n')
                return verwendung_melden("csv: --trenner must be one character other than a "
                                         "double quote or a line break",
                                         verwendung);
            t->wahl.csv_trenner = wert[0];
            t->trenner_gewaehlt = true;
        } else if (csv && std::strcmp(wort, "--excel") == 0) {
            t->excel = true;
        } else if (csv && std::strcmp(wort, "--bom") == 0) {
            t->wahl.bom = true;
        } else if (csv && (wert = wert_von(wort, "--kodierung=")) != nullptr) {
            if (std::strcmp(wert, "windows-1252") == 0 || std::strcmp(wert, "cp1252") == 0)
                t->wahl.kodierung = "WINDOWS-1252";
            else if (std::strcmp(wert, "latin-1") == 0 || std::strcmp(wert, "iso-8859-1") == 0)
                t->wahl.kodierung = "ISO-8859-1";
            else if (std::strcmp(wert, "utf-8") == 0)
                t->wahl.kodierung = nullptr;
            else
                return verwendung_melden("csv: --kodierung takes windows-1252, latin-1 or utf-8",
                                         verwendung);
        } else if (!csv && (wert = wert_von(wort, "--blatt=")) != nullptr) {
            t->blatt = wert;
        } else if (!csv && (wert = wert_von(wort, "--titel=")) != nullptr) {
            t->titel = wert;
        } else {
            break;
        }
        --*argc;
        ++*argv;
    }
    if (t->excel) {
        if (!t->trenner_gewaehlt) t->wahl.csv_trenner = ';';
        if (t->wahl.kodierung == nullptr) t->wahl.bom = true;
        t->wahl.komma_schreiben = true;
        t->wahl.zahlen_erkennen = true;
    }
    if (*argc < 4) {
        std::snprintf(text, sizeof text, "%s: too few arguments", befehl);
        return verwendung_melden(text, verwendung);
    }
    if (*argc > 4) {
        std::snprintf(text, sizeof text, "%s: too many arguments", befehl);
        return verwendung_melden(text, verwendung);
    }
    for (int i = 0; i < *argc; ++i)
        if (!argument_passt((*argv)[i])) {
            std::snprintf(text, sizeof text, "%s: argument longer than 1023 bytes", befehl);
            return verwendung_melden(text, verwendung);
        }
    if ((*argv)[2][0] == '\0') {
        std::snprintf(text, sizeof text, "%s: empty separator", befehl);
        return verwendung_melden(text, verwendung);
    }
    return 0;
}

int tabelle_laufen(char **argv, tabellen_wahl *t, const tabelle_ziel *ziel) {
    static hinweis_sammler hinweise;
    hinweise_leeren(&hinweise);
    ausgabe_schutz schutz;
    datei_oeffner oeffner = oeffner_fuer(&schutz);
    lauf_zusatz zusatz{&hinweise, &oeffner, ZEICHENSATZ_VORLAGE, abbruch_flag()};
    char err_msg[MELDUNG_GROESSE];
    int nummer = tabelle_erzeugen_mit(argv[0], argv[1], argv[3], argv[2][0], &t->wahl, ziel,
                                      err_msg, &zusatz);
    nummer = ausgabe_abschliessen(&schutz, nummer, argv[3], err_msg, &hinweise);
    if (std::strcmp(argv[0], "-") == 0) hinweise.pfade[HDATEI_UEBERGABE] = "<stdin>";
    return lauf_melden(nummer, err_msg, &hinweise, t->optionen);
}

int befehl_csv(int argc, char **argv) {
    if (argc == 1 && (std::strcmp(argv[0], "--help") == 0 || std::strcmp(argv[0], "-h") == 0)) {
        std::fputs(HILFE, stdout);
        std::fputs(OPTIONEN_HILFE, stdout);
        std::fputs(HILFE_ENDE, stdout);
        return 0;
    }
    tabellen_wahl t{};
    if (int status = tabellen_optionen("csv", &argc, &argv, &t, VERWENDUNG, true); status != 0)
        return status;
    return tabelle_laufen(argv, &t, nullptr);
}
