// xlsx_befehl.cpp - "stl xlsx": the parts of a transfer file as a
// spreadsheet file (Office Open XML, through libxlsxwriter in its
// constant-memory mode): a bold, frozen header row with an autofilter,
// numbers as numbers and texts as text, column widths from their content.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>

#include <xlsxwriter.h>

#include "befehl.h"
#include "tabelle_befehl.h"
#include "vorlage/spalten.h"

namespace {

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

constexpr const char *HILFE_ENDE = R"(
Notes as for "stl csv". Memory stays the same however many parts TRANSFER
holds (the rows go to a temporary file); a sheet holds at most 1048575
parts.

Exit status: 0 success, 1 the file could not be written or a column is
unknown (one line "stl: <number>: <message>: <cause>" on stderr), or
--strict and a note; 2 wrong arguments.
)";

constexpr lxw_row_t ZEILEN_MAX = 1048576;

// The workbook being written, in a temporary file.
struct xlsx_ziel {
    const tabellen_wahl *wahl;
    std::string pfad; // the temporary file
    lxw_workbook *buch = nullptr;
    lxw_worksheet *blatt = nullptr;
    lxw_format *fett = nullptr;
    std::vector<long> breiten; // display columns of each column's widest value
    std::string text;          // a value with its zero
    lxw_row_t zeilen = 0;

    ~xlsx_ziel() {
        if (buch != nullptr) workbook_close(buch);
        if (!pfad.empty()) unlink(pfad.c_str());
    }
};

// Valid UTF-8 bytes of text (laenge of them) into z.text, other bytes as
// "?": a spreadsheet file holds UTF-8 only.
const char *utf8_text(xlsx_ziel *z, const char *text, int laenge) {
    z->text.assign(text, static_cast<std::size_t>(laenge));
    for (std::size_t i = 0; i < z->text.size();) {
        auto c = static_cast<unsigned char>(z->text[i]);
        std::size_t n = c < 0x80         ? 1
                        : (c >> 5) == 6  ? 2
                        : (c >> 4) == 14 ? 3
                        : (c >> 3) == 30 ? 4
                                         : 0;
        bool gut = n > 0 && i + n <= z->text.size();
        for (std::size_t k = 1; gut && k < n; ++k)
            gut = (static_cast<unsigned char>(z->text[i + k]) & 0xC0) == 0x80;
        if (!gut) {
            z->text[i++] = '?';
            continue;
        }
        i += n;
    }
    return z->text.c_str();
}

// Opens the workbook in a temporary file.
bool anlegen(xlsx_ziel *z, int spalten) {
    const char *ordner = std::getenv("TMPDIR");
    std::string muster =
        std::string(ordner != nullptr && ordner[0] != '\0' ? ordner : "/tmp") + "/stl-xlsx-XXXXXX";
    int fd = mkstemp(muster.data());
    if (fd < 0) return false;
    close(fd);
    z->pfad = muster;
    lxw_workbook_options optionen{};
    optionen.constant_memory = LXW_TRUE;
    optionen.tmpdir = ordner != nullptr && ordner[0] != '\0' ? const_cast<char *>(ordner) : nullptr;
    z->buch = workbook_new_opt(z->pfad.c_str(), &optionen);
    if (z->buch == nullptr) return false;
    z->blatt = workbook_add_worksheet(z->buch, z->wahl->blatt);
    if (z->blatt == nullptr) return false;
    z->fett = workbook_add_format(z->buch);
    format_set_bold(z->fett);
    worksheet_freeze_panes(z->blatt, 1, 0);
    z->breiten.assign(static_cast<std::size_t>(spalten), 0);
    if (z->wahl->titel != nullptr) {
        lxw_doc_properties eigenschaften{};
        eigenschaften.title = const_cast<char *>(z->wahl->titel);
        workbook_set_properties(z->buch, &eigenschaften);
    }
    return true;
}

bool zeile(void *kontext, const tabelle_wert *werte, int anzahl, std::int64_t teil) {
    auto *z = static_cast<xlsx_ziel *>(kontext);
    if (teil == 0 && !anlegen(z, anzahl)) return false;
    if (z->zeilen >= ZEILEN_MAX) return false;
    for (int i = 0; i < anzahl; ++i) {
        const tabelle_wert &w = werte[i];
        auto spalte = static_cast<lxw_col_t>(i);
        long breite = w.laenge;
        lxw_error fehler = LXW_NO_ERROR;
        if (w.zahl) {
            fehler = worksheet_write_number(z->blatt, z->zeilen, spalte, w.wert, nullptr);
        } else if (w.laenge > 0) {
            const char *text = utf8_text(z, w.text, w.laenge);
            breite = spalten_zaehlen(text, static_cast<long>(z->text.size()));
            fehler = worksheet_write_string(z->blatt, z->zeilen, spalte, text,
                                            teil == 0 ? z->fett : nullptr);
        }
        if (fehler != LXW_NO_ERROR) return false;
        long &b = z->breiten[static_cast<std::size_t>(i)];
        if (breite > b) b = breite;
    }
    ++z->zeilen;
    return true;
}

// Closes the workbook and copies it into ausgabe.
bool ende(void *kontext, std::FILE *ausgabe) {
    auto *z = static_cast<xlsx_ziel *>(kontext);
    if (z->buch == nullptr) return false;
    auto letzte = static_cast<lxw_col_t>(z->breiten.size() > 0 ? z->breiten.size() - 1 : 0);
    worksheet_autofilter(z->blatt, 0, 0, z->zeilen > 0 ? z->zeilen - 1 : 0, letzte);
    for (std::size_t i = 0; i < z->breiten.size(); ++i) {
        double breite = static_cast<double>(z->breiten[i]) + 2.0; // room for the filter button
        if (breite > 80.0) breite = 80.0;
        worksheet_set_column(z->blatt, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i), breite,
                             nullptr);
    }
    lxw_error fehler = workbook_close(z->buch);
    z->buch = nullptr;
    if (fehler != LXW_NO_ERROR) return false;
    std::FILE *datei = std::fopen(z->pfad.c_str(), "rb");
    if (datei == nullptr) return false;
    char puffer[65536];
    std::size_t n = 0;
    bool gut = true;
    while (gut && (n = std::fread(puffer, 1, sizeof puffer, datei)) > 0)
        gut = std::fwrite(puffer, 1, n, ausgabe) == n;
    gut = gut && !std::ferror(datei);
    std::fclose(datei);
    return gut;
}

enum : int { OPTION_BLATT = TABELLE_EIGENE_OPTION, OPTION_TITEL };
const option XLSX_OPTIONEN[] = {TABELLEN_OPTIONEN,
                                {"blatt", required_argument, nullptr, OPTION_BLATT},
                                {"titel", required_argument, nullptr, OPTION_TITEL},
                                {nullptr, 0, nullptr, 0}};

// Takes an option of "stl xlsx" into the tabellen_wahl kontext.
const char *xlsx_option(void *kontext, int kennung, const char *wert) {
    auto *t = static_cast<tabellen_wahl *>(kontext);
    if (kennung == OPTION_BLATT) {
        t->blatt = wert;
        return nullptr;
    }
    if (kennung == OPTION_TITEL) {
        t->titel = wert;
        return nullptr;
    }
    return tabellen_option(t, kennung, wert);
}

const char *const XLSX_HILFE[] = {HILFE, OPTIONEN_HILFE, XLSX_OPTIONEN_HILFE, HILFE_ENDE, nullptr};

// TRANSFER ATTRIBUTES SEPARATOR OUTPUT: inputs 0 and 1.
const befehl_syntax XLSX_SYNTAX = {
    "xlsx",        VERWENDUNG, XLSX_HILFE, OPTION_STRENG | OPTION_STILL | OPTION_DEZIMALKOMMA,
    XLSX_OPTIONEN, 4,          4,          0b0011};

// True for a name that a sheet may have.
bool blattname_gut(const char *name) {
    std::size_t n = std::strlen(name);
    if (n == 0 || n > 31 || name[0] == '\'' || name[n - 1] == '\'') return false;
    return std::strpbrk(name, "[]:*?/\\") == nullptr;
}

} // namespace

int befehl_xlsx(int argc, char **argv) {
    tabellen_wahl t{};
    t.blatt = "Stueckliste";
    befehl_aufruf a;
    if (int status = befehl_lesen(argc, argv, XLSX_SYNTAX, &a, xlsx_option, &t); status >= 0)
        return status;
    if (!blattname_gut(t.blatt))
        return verwendung_melden("xlsx: --blatt takes 1 to 31 characters, none of [ ] : * ? / \\",
                                 VERWENDUNG);
    t.wahl.zahlen_je_wert = true;
    xlsx_ziel z;
    z.wahl = &t;
    tabelle_ziel ziel{zeile, ende, &z};
    return tabelle_laufen(a, &t, &ziel, VERWENDUNG);
}
