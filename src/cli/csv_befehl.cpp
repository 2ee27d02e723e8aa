// SPDX-License-Identifier: MIT
// csv_befehl.cpp - "stl csv": the parts of a transfer file as CSV
// (RFC 4180) for spreadsheets and ERP imports: a header row, then one row
// per part with every value whole, read as "stl datei" reads the parts.
#include "befehl.h"

#include <cstring>

#include "tabelle_befehl.h"

namespace {

// Stands both in CSV_SYNTAX and in the call of tabelle_laufen, so a usage error found while the
// options are read and one found afterwards quote the same line.
constexpr const char *VERWENDUNG = "stl csv [OPTION...] TRANSFER ATTRIBUTES SEPARATOR OUTPUT";

// First piece of the help text. Its closing empty line sets off the option list, which follows it
// in CSV_HILFE.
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

// Has no line break in front because it carries on the list that OPTIONEN_HILFE begins. The
// defaults named here are put into effect by csv_option and befehl_csv, so text and code must
// change together.
constexpr const char *SPALTEN_HILFE = R"(  --spalten=NAME,...
               these columns in this order: attribute names, or Position,
               Menge, Teil (also #P, #A, #T)
  --trenner=C  the CSV separator, one character (default ","; ";" for
               spreadsheets in German settings)
  --excel      for a spreadsheet in German settings: ";" as the separator,
               a UTF-8 byte-order mark, and the numbers of number columns
               with a decimal comma (a column is one when every value reads
               as a number, "18.870" or "-3"; a text such as "04" keeps the
               column text); a note names each text column with values that
               a spreadsheet would take for a number or a date
  --bom        a UTF-8 byte-order mark in front
  --dezimalkomma
               the data's numbers read with a decimal comma ("37,68",
               "1.234,5"), and the numbers of number columns written with
               one
  --kodierung=windows-1252|latin-1
               the file in that charset instead of UTF-8; a character it
               lacks fails the run (error -13, the cause names part and
               column) and leaves no output
  --menge-teilen
               the quantity as two columns, Menge and Einheit ("0.8 l": 0.8
               and l)
  --zahlen=NAME,...
               these columns hold numbers, whatever their values
)";

// The line break right after the opening bracket gives the empty line between the options and the
// notes.
constexpr const char *HILFE_ENDE = R"(
Notes as for "stl datei" where they apply: a part cut short by the end of
TRANSFER, a quantity or position line that shows the four lines of a part
shifted, a line cut at 1023 characters.

Number columns need TRANSFER read twice: standard input is first kept in a
temporary file.

Exit status: 0 success, 1 the file could not be written, a column is
unknown (-12) or a character lacks in the charset (-13), with one line
"stl: <number>: <message>: <cause>" on stderr, or --strict and a note;
2 wrong arguments.
)";

// Numbering starts at TABELLE_EIGENE_OPTION to keep these values apart from those of the shared
// table options. csv_option tests its own cases first, so an equal number would hide the shared
// option.
enum : int {
    OPTION_TRENNER = TABELLE_EIGENE_OPTION,
    OPTION_EXCEL,
    OPTION_BOM,
    OPTION_KODIERUNG,
};
// The shared entries come first, then those of "stl csv". The entry of zeros ends the table, as
// getopt_long expects, and has to stay last.
const option CSV_OPTIONEN[] = {TABELLEN_OPTIONEN,
                               {"trenner", required_argument, nullptr, OPTION_TRENNER},
                               {"excel", no_argument, nullptr, OPTION_EXCEL},
                               {"bom", no_argument, nullptr, OPTION_BOM},
                               {"kodierung", required_argument, nullptr, OPTION_KODIERUNG},
                               {nullptr, 0, nullptr, 0}};

// Takes an option of "stl csv" into the tabellen_wahl kontext.
const char *csv_option(void *kontext, int kennung, const char *wert) {
    // kontext is the address of the tabellen_wahl that befehl_csv hands to befehl_lesen together
    // with this function; the two arguments must be changed together.
    auto *t = static_cast<tabellen_wahl *>(kontext);
    switch (kennung) {
        case OPTION_TRENNER:
            // The first byte is tested before the second is read, so an empty value is not read
            // past its end. One character means one byte: a UTF-8 character of two bytes, such as
            // "§", is refused. A quote or line break would clash with the quoting and the row ends
            // of the CSV.
            if (wert[0] == '\0' || wert[1] != '\0' || wert[0] == '"' || wert[0] == '\r' ||
                wert[0] == '\n')
                return "--trenner must be one character other than a double quote or a line break";
            t->wahl.csv_trenner = wert[0];
            // Remembered so that --excel does not replace the chosen separator, whichever option
            // comes first: "--trenner=, --excel" keeps the comma.
            t->trenner_gewaehlt = true;
            return nullptr;
        case OPTION_EXCEL:
            // Just a mark here. What it entails depends on --trenner and --kodierung, which may
            // still follow, so befehl_csv works it out after the last option.
            t->excel = true;
            return nullptr;
        case OPTION_BOM:
            t->wahl.bom = true;
            return nullptr;
        case OPTION_KODIERUNG:
            // The names are compared with regard to case, so "Latin-1" is refused. A null
            // kodierung stands for UTF-8, which lets a later --kodierung=utf-8 undo an earlier
            // charset.
            if (std::strcmp(wert, "windows-1252") == 0 || std::strcmp(wert, "cp1252") == 0)
                t->wahl.kodierung = "WINDOWS-1252";
            else if (std::strcmp(wert, "latin-1") == 0 || std::strcmp(wert, "iso-8859-1") == 0)
                t->wahl.kodierung = "ISO-8859-1";
            else if (std::strcmp(wert, "utf-8") == 0)
                t->wahl.kodierung = nullptr;
            else
                return "--kodierung takes windows-1252, latin-1 or utf-8";
            return nullptr;
        default:
            // What is not an option of "stl csv" itself goes to the handler of the shared table
            // options, which also reports unknown ones.
            return tabellen_option(t, kennung, wert);
    }
}

// The pieces in reading order, ended by the null pointer. The two option lists must stay
// neighbours, as the second continues the first.
const char *const CSV_HILFE[] = {HILFE, OPTIONEN_HILFE, SPALTEN_HILFE, HILFE_ENDE, nullptr};

// TRANSFER ATTRIBUTES SEPARATOR OUTPUT: inputs 0 and 1.
const befehl_syntax CSV_SYNTAX = {
    "csv",        VERWENDUNG, CSV_HILFE, OPTION_STRENG | OPTION_STILL | OPTION_DEZIMALKOMMA,
    CSV_OPTIONEN, 4,          4,         0b0011};

} // namespace

// Reads the command line into t and a, turns --excel and --dezimalkomma into the single switches
// of t.wahl, and leaves the run to tabelle_laufen.
int befehl_csv(int argc, char **argv) {
    tabellen_wahl t{};
    befehl_aufruf a;
    // A status of 0 or more is the exit code of a command that ends here; a negative one means
    // that the run goes on.
    if (int status = befehl_lesen(argc, argv, CSV_SYNTAX, &a, csv_option, &t); status >= 0)
        return status;
    if (t.excel) {
        if (!t.trenner_gewaehlt) t.wahl.csv_trenner = ';';
        // The mark is set for UTF-8 output alone; in a windows-1252 or latin-1 file its three
        // bytes would show as stray characters. A --bom given by the user stays as it is.
        if (t.wahl.kodierung == nullptr) t.wahl.bom = true;
        t.wahl.komma_schreiben = true;
        t.wahl.zahlen_erkennen = true;
    }
    // Writing and finding numbers is switched on as for --excel. The difference lies in the
    // reading: tabelle_laufen sets komma_lesen for this option, while --excel alone leaves it
    // unset.
    if (a.optionen.dezimalkomma) {
        t.wahl.komma_schreiben = true;
        t.wahl.zahlen_erkennen = true;
    }
    // The null target selects CSV.
    return tabelle_laufen(a, &t, nullptr, VERWENDUNG);
}

// Handles the options shared by the table commands. The result is null when the option is taken,
// else the text of the usage error; an empty column list is such an error.
const char *tabellen_option(tabellen_wahl *t, int kennung, const char *wert) {
    switch (kennung) {
        case OPTION_SPALTEN:
            t->wahl.spalten = wert;
            return wert[0] == '\0' ? "--spalten needs column names" : nullptr;
        case OPTION_ZAHLEN:
            t->wahl.zahlen = wert;
            return wert[0] == '\0' ? "--zahlen needs column names" : nullptr;
        case OPTION_MENGE_TEILEN:
            t->wahl.menge_teilen = true;
            return nullptr;
        default:
            return "unknown option";
    }
}

// Common end of the table commands: ziel is null for CSV and set for xlsx. Checks the separator,
// names the files of the run and calls tabelle_erzeugen_mit within lauf_ausfuehren, whose result
// is the exit code.
int tabelle_laufen(const befehl_aufruf &a, tabellen_wahl *t, const tabelle_ziel *ziel,
                   const char *verwendung) {
    char *const *argv = a.argumente;
    // An empty argument still counts as one of the four, so it has to be caught here; otherwise
    // the zero byte would be passed on as the separator.
    if (argv[2][0] == '\0')
        return verwendung_melden(ziel != nullptr ? "xlsx: empty separator" : "csv: empty separator",
                                 verwendung);
    if (a.optionen.dezimalkomma) t->wahl.komma_lesen = true;
    // The order is transfer file, template, output. A table has no template, hence the null in the
    // middle.
    lauf_pfade pfade{argv[0], nullptr, argv[3]};
    // Number columns are found in a first reading of TRANSFER.
    pfade.uebergabe_zweimal = t->wahl.zahlen_erkennen;
    return lauf_ausfuehren(a.optionen, pfade, [&](const lauf_zusatz *zusatz, char *err_msg) {
        // Just the first byte of the separator is used, so ";x" works like ";".
        return tabelle_erzeugen_mit(argv[0], argv[1], argv[3], argv[2][0], &t->wahl, ziel, err_msg,
                                    zusatz);
    });
}
