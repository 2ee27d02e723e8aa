// SPDX-License-Identifier: MIT
// xlsx_befehl.cpp - "stl xlsx": the parts of a transfer file as a
// spreadsheet file (Office Open XML): the command's options and its run;
// the writer is the module stl-xlsx.so (xlsx_modul.cpp), loaded for the
// run.
#include <cstdio>
#include <cstring>
#include <string>

#include "befehl.h"
#include "tabelle_befehl.h"
#include "xlsx_laden.h"

namespace {

// Turns the command line of "stl xlsx" into a table run whose rows go to the writer in the loaded
// module. Options are gathered in a tabellen_wahl, first by xlsx_option and for the shared ones by
// tabellen_option. befehl_xlsx then checks the sheet name, loads the module, makes the writer,
// runs tabelle_laufen with it as the target, and frees it last.
constexpr const char *VERWENDUNG = "stl xlsx [OPTION...] TRANSFER ATTRIBUTES SEPARATOR OUTPUT";

constexpr const char *HILFE =
    R"(usage: stl xlsx [OPTION...] TRANSFER ATTRIBUTES SEPARATOR OUTPUT

Writes the parts of TRANSFER as a spreadsheet file (.xlsx) into OUTPUT: a
header row, bold and frozen, with an autofilter, then one row per part.
The columns are those of "stl csv" (Position, Menge, Teil and the
attributes, or those of --spalten). Each value that reads wholly as a
number ("18.870", "-3"; with --dezimalkomma also "37,68" and "1.234,5") is
a number; every other value stays the text it is ("04", "1-2", "0.8 l").
Column widths follow the display width of their content. TRANSFER,
ATTRIBUTES, SEPARATOR and OUTPUT are as for "stl csv"; the texts are UTF-8.

)";

constexpr const char *XLSX_OPTIONEN_HILFE = R"(  --spalten=NAME,...
               these columns in this order: attribute names, or Position,
               Menge, Teil (also #P, #A, #T)
  --dezimalkomma
               the data's numbers read with a decimal comma ("37,68",
               "1.234,5")
  --menge-teilen
               the quantity as two columns, Menge and Einheit ("0.8 l": the
               number 0.8 and the text l)
  --zahlen=NAME,...
               accepted as for "stl csv" (every number is one here already)
  --blatt=NAME the sheet's name (default Stueckliste; at most 31
               characters, none of [ ] : * ? / \)
  --titel=TEXT the document's title
)";

// The limit of 1048575 parts is the module's ZEILEN_MAX of 1048576 rows less the header row; one
// part more makes the row function fail with EFBIG.
constexpr const char *HILFE_ENDE = R"(
Notes as for "stl csv". Memory stays the same however many parts TRANSFER
holds (the rows go to a temporary file); a sheet holds at most 1048575
parts.

Exit status: 0 success, 1 the file could not be written or a column is
unknown (one line "stl: <number>: <message>: <cause>" on stderr), or
--strict and a note; 2 wrong arguments.
)";

// Numbering starts where the shared table options end, so xlsx_option can tell its own codes from
// those it passes on.
enum : int { OPTION_BLATT = TABELLE_EIGENE_OPTION, OPTION_TITEL };
const option XLSX_OPTIONEN[] = {TABELLEN_OPTIONEN,
                                {"blatt", required_argument, nullptr, OPTION_BLATT},
                                {"titel", required_argument, nullptr, OPTION_TITEL},
                                {nullptr, 0, nullptr, 0}};

// Takes an option of "stl xlsx" into the tabellen_wahl kontext.
const char *xlsx_option(void *kontext, int kennung, const char *wert) {
    auto *t = static_cast<tabellen_wahl *>(kontext);
    if (kennung == OPTION_BLATT) {
        // Only the pointer is kept; the text must stay valid until the module's neu copies it into
        // the writer.
        t->blatt = wert;
        return nullptr;
    }
    if (kennung == OPTION_TITEL) {
        t->titel = wert;
        return nullptr;
    }
    return tabellen_option(t, kennung, wert);
}

// The parts are listed in reading order, with the null pointer as the end mark.
const char *const XLSX_HILFE[] = {HILFE, OPTIONEN_HILFE, XLSX_OPTIONEN_HILFE, HILFE_ENDE, nullptr};

// TRANSFER ATTRIBUTES SEPARATOR OUTPUT: inputs 0 and 1.
const befehl_syntax XLSX_SYNTAX = {
    "xlsx",        VERWENDUNG, XLSX_HILFE, OPTION_STRENG | OPTION_STILL | OPTION_DEZIMALKOMMA,
    XLSX_OPTIONEN, 4,          4,          0b0011};

// True for a name that a sheet may have.
bool blattname_gut(const char *name) {
    std::size_t n = std::strlen(name);
    // The empty name is ruled out first, since name[n - 1] would otherwise read before the string.
    // An apostrophe is refused only at either end: "Tei'le" passes, "'Teile" does not.
    if (n == 0 || n > 31 || name[0] == '\'' || name[n - 1] == '\'') return false;
    return std::strpbrk(name, "[]:*?/\\") == nullptr;
}

} // namespace

int befehl_xlsx(int argc, char **argv) {
    // Zeroed fields serve as defaults: a null titel makes neu leave the document without a title.
    tabellen_wahl t{};
    t.blatt = "Stueckliste";
    befehl_aufruf a;
    if (int status = befehl_lesen(argc, argv, XLSX_SYNTAX, &a, xlsx_option, &t); status >= 0)
        return status;
    // neu takes the sheet name as valid already, so it is tested before the module is loaded.
    if (!blattname_gut(t.blatt))
        return verwendung_melden("xlsx: --blatt takes 1 to 31 characters, none of [ ] : * ? / \\",
                                 VERWENDUNG);
    // Set after the options are read, so it holds whatever they put into wahl.
    t.wahl.zahlen_je_wert = true;
    // The module before the run, so that a run without it touches no file;
    // an empty SEPARATOR stays a usage error (tabelle_laufen).
    std::string fehler;
    const xlsx_modul_tafel *modul = nullptr;
    // argumente[2] is SEPARATOR; XLSX_SYNTAX demands exactly four arguments, so it is there to
    // read.
    if (a.argumente[2][0] != '\0' && (modul = xlsx_modul(&fehler)) == nullptr) {
        std::fprintf(stderr, "stl: xlsx: %s\n", fehler.c_str());
        return 1;
    }
    void *schreiber = nullptr;
    // neu only stores the names. The temporary file comes with the header row, so a run that fails
    // before its first row has created none.
    if (modul != nullptr && (schreiber = modul->neu(t.blatt, t.titel)) == nullptr) {
        std::fputs("stl: xlsx: out of memory\n", stderr);
        return 1;
    }
    // Without a module the functions are null, but the target itself is still passed, as a null
    // target would mean CSV.
    tabelle_ziel ziel{modul != nullptr ? modul->zeile : nullptr,
                      modul != nullptr ? modul->ende : nullptr, schreiber};
    int status = tabelle_laufen(a, &t, &ziel, VERWENDUNG);
    // Runs after a failed run as well, because weg closes the workbook, removes the temporary file
    // and frees the writer; the status is held until then.
    if (modul != nullptr) modul->weg(schreiber);
    return status;
}
