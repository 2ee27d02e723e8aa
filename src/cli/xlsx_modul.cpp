// SPDX-License-Identifier: MIT
// xlsx_modul.cpp - the spreadsheet module stl-xlsx.so: the writer of "stl
// xlsx", the parts as an Office Open XML workbook through libxlsxwriter in
// its constant-memory mode (a bold, frozen header row with an autofilter,
// numbers as numbers and texts as text, column widths from their content).
// The stl program loads it only for that command (xlsx_laden.h), so that
// its other runs start without libxlsxwriter and what it brings.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <new>
#include <string>
#include <unistd.h>
#include <vector>

#include <xlsxwriter.h>

#include "vorlage/spalten.h"
#include "xlsx_laden.h"

namespace {

constexpr lxw_row_t ZEILEN_MAX = 1048576;

// The workbook being written, in a temporary file.
struct xlsx_ziel {
    std::string blatt_name;
    std::string titel;
    bool hat_titel = false;
    std::string pfad;   // the temporary file, or /proc/self/fd/N of an unnamed one
    int unbenannt = -1; // the descriptor of the unnamed file (O_TMPFILE), else -1
    lxw_workbook *buch = nullptr;
    lxw_worksheet *blatt = nullptr;
    lxw_format *fett = nullptr;
    std::vector<long> breiten; // display columns of each column's widest value
    std::string text;          // a value with its zero
    lxw_row_t zeilen = 0;

    ~xlsx_ziel() {
        if (buch != nullptr) workbook_close(buch);
        if (unbenannt >= 0)
            close(unbenannt);
        else if (!pfad.empty())
            unlink(pfad.c_str());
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

// Opens the workbook in a temporary file. The library writes the workbook
// by a file name; on Linux that is the name in /proc of a file without a
// name of its own (O_TMPFILE), so that a killed run leaves nothing behind;
// elsewhere, or where the folder's file system has no unnamed files, a
// named temporary file that the run removes.
bool anlegen(xlsx_ziel *z, int spalten) {
    const char *ordner = std::getenv("TMPDIR");
    const std::string ort = ordner != nullptr && ordner[0] != '\0' ? ordner : "/tmp";
#ifdef O_TMPFILE
    int unbenannt = open(ort.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (unbenannt >= 0) {
        std::string name = "/proc/self/fd/" + std::to_string(unbenannt);
        if (access(name.c_str(), W_OK) == 0) {
            z->unbenannt = unbenannt;
            z->pfad = name;
        } else {
            close(unbenannt);
        }
    }
#endif
    if (z->pfad.empty()) {
        std::string muster = ort + "/stl-xlsx-XXXXXX";
        int fd = mkstemp(muster.data());
        if (fd < 0) return false;
        close(fd);
        z->pfad = muster;
    }
    lxw_workbook_options optionen{};
    optionen.constant_memory = LXW_TRUE;
    optionen.tmpdir = ordner != nullptr && ordner[0] != '\0' ? const_cast<char *>(ordner) : nullptr;
    z->buch = workbook_new_opt(z->pfad.c_str(), &optionen);
    if (z->buch == nullptr) return false;
    z->blatt = workbook_add_worksheet(z->buch, z->blatt_name.c_str());
    if (z->blatt == nullptr) return false;
    z->fett = workbook_add_format(z->buch);
    format_set_bold(z->fett);
    worksheet_freeze_panes(z->blatt, 1, 0);
    z->breiten.assign(static_cast<std::size_t>(spalten), 0);
    if (z->hat_titel) {
        lxw_doc_properties eigenschaften{};
        eigenschaften.title = z->titel.data();
        workbook_set_properties(z->buch, &eigenschaften);
    }
    return true;
}

bool zeile_schreiben(xlsx_ziel *z, const tabelle_wert *werte, int anzahl, std::int64_t teil) {
    if (teil == 0 && !anlegen(z, anzahl)) return false;
    if (z->buch == nullptr) return false;
    if (z->zeilen >= ZEILEN_MAX) {
        errno = EFBIG; // a sheet holds no more rows
        return false;
    }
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
bool ende_schreiben(xlsx_ziel *z, std::FILE *ausgabe) {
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

// The table's functions: none lets an exception out to the caller.

void *neu(const char *blatt, const char *titel) {
    try {
        auto *z = new xlsx_ziel;
        z->blatt_name = blatt;
        if (titel != nullptr) {
            z->titel = titel;
            z->hat_titel = true;
        }
        return z;
    } catch (const std::bad_alloc &) {
        errno = ENOMEM;
        return nullptr;
    } catch (...) {
        return nullptr;
    }
}

bool zeile(void *kontext, const tabelle_wert *werte, int anzahl, std::int64_t teil) {
    try {
        return zeile_schreiben(static_cast<xlsx_ziel *>(kontext), werte, anzahl, teil);
    } catch (const std::bad_alloc &) {
        errno = ENOMEM;
        return false;
    } catch (...) {
        return false;
    }
}

bool ende(void *kontext, std::FILE *ausgabe) {
    try {
        return ende_schreiben(static_cast<xlsx_ziel *>(kontext), ausgabe);
    } catch (const std::bad_alloc &) {
        errno = ENOMEM;
        return false;
    } catch (...) {
        return false;
    }
}

void weg(void *kontext) {
    delete static_cast<xlsx_ziel *>(kontext);
}

const xlsx_modul_tafel TAFEL = {XLSX_MODUL_VERSION, neu, zeile, ende, weg};

} // namespace

extern "C" [[gnu::visibility("default")]] const xlsx_modul_tafel *stl_xlsx_modul() {
    return &TAFEL;
}
