// main.cpp - the stl command: dispatches "stl datei", "stl formular",
// "stl pruefen", "stl csv" and "stl pdf".
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>

#include "befehl.h"

#ifndef STL_VERSION
#define STL_VERSION "0.0.0"
#endif

namespace {

constexpr const char *HILFE = R"(usage: stl COMMAND ARGUMENTS...

Writes parts lists (bills of materials) as plain text from the parts data of
a CAD model.

Commands:
  datei TRANSFER TEMPLATE OUTPUT ATTRIBUTES SEPARATOR
        a parts-list file: the template's header, then one group of template
        lines per part
  formular ...
        a paginated parts-list form with page headers, footers and sums
  pruefen datei|formular TEMPLATE ...
        checks a template without parts data
  csv TRANSFER ATTRIBUTES SEPARATOR OUTPUT
        the parts as CSV for spreadsheets and ERP imports, every value whole
  pdf INPUT OUTPUT
        the text of a parts list or form as a PDF to print, one page per
        form page ("datei" and "formular" take --pdf=FILE for the same)

"datei", "formular" and "csv" print notes on stderr where they cut, skip or
misread data ("stl: FILE:LINE: warning: text"); --strict makes a run with
notes fail, --quiet hides them. "stl COMMAND --help" shows examples.

Options:
  --help       this text; "stl COMMAND --help" explains a command's files
  --version    the version

Exit status: 0 success, 1 the command failed (one line "stl: <number>:
<message>: <cause>" on stderr) or, with --strict, left notes, 2 wrong
arguments.
)";

// Prints the short usage to stderr; returns 2.
int kurzhilfe(const char *text) {
    std::fprintf(stderr, "stl: %s\nusage: stl datei|formular ARGUMENTS... (stl --help)\n", text);
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    std::setlocale(LC_ALL, "");
    // A write beyond the file-size limit is a write error (-9), not the end.
    std::signal(SIGXFSZ, SIG_IGN);
    if (argc < 2) return kurzhilfe("missing command");
    const char *befehl = argv[1];
    if (std::strcmp(befehl, "datei") == 0) return befehl_datei(argc - 2, argv + 2);
    if (std::strcmp(befehl, "formular") == 0) return befehl_formular(argc - 2, argv + 2);
    if (std::strcmp(befehl, "pruefen") == 0) return befehl_pruefen(argc - 2, argv + 2);
    if (std::strcmp(befehl, "csv") == 0) return befehl_csv(argc - 2, argv + 2);
    if (std::strcmp(befehl, "pdf") == 0) return befehl_pdf(argc - 2, argv + 2);
    if (std::strcmp(befehl, "--help") == 0 || std::strcmp(befehl, "-h") == 0) {
        std::fputs(HILFE, stdout);
        return 0;
    }
    if (std::strcmp(befehl, "--version") == 0) {
        std::puts("stl " STL_VERSION);
        return 0;
    }
    std::fprintf(stderr,
                 "stl: unknown command '%s'\nusage: stl datei|formular ARGUMENTS... (stl --help)\n",
                 befehl);
    return 2;
}
