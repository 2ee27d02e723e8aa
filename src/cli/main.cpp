// SPDX-License-Identifier: MIT
// main.cpp - the stl command: dispatches "stl datei", "stl formular",
// "stl pruefen", "stl csv", "stl xlsx", "stl pdf" and the importers
// "stl einlesen", "stl gruppieren" and "stl kicad".
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>

#include "befehl.h"
#include "einlesen/befehle.h"

#ifndef STL_VERSION
// Picks the subcommand named by the first word and makes its result the exit status of the
// program. The table BEFEHLE drives both the lookup in main and the list of names that kurzhilfe
// prints, so the two cannot drift apart. Words that match no entry are tried as the program's own
// options, and anything else ends as a usage error with status 2. This version is the fallback
// when the build defines none.
#define STL_VERSION "0.0.0"
#endif

namespace {

// Goes to stdout when asked for, while kurzhilfe writes its short usage to stderr.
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
        (--excel for a spreadsheet in German settings)
  xlsx TRANSFER ATTRIBUTES SEPARATOR OUTPUT
        the parts as a spreadsheet file, numbers as numbers, texts as text
  pdf INPUT OUTPUT
        the text of a parts list or form as a PDF to print, one page per
        form page ("datei" and "formular" take --pdf=FILE for the same)
  einlesen csv|kicad INPUT TRANSFER ATTRIBUTES
        a spreadsheet's table (CSV) or KiCad's netlist XML as a transfer file
        and attribute file, identical parts grouped, sorted
  gruppieren --nach=FIELD,... TRANSFER ATTRIBUTES SEPARATOR OUTPUT
        parts of a transfer file equal in the fields grouped into one
  kicad NETLIST.xml OUTPUT_BASE --formular=TEMPLATE
        the form of a KiCad design in one step (for KiCad's BOM dialog)

"datei", "formular", "csv" and "xlsx" print notes on stderr where they cut,
skip or misread data ("stl: FILE:LINE: warning: text"); --strict makes a run
with notes fail, --quiet hides them. "stl COMMAND --help" shows examples.

Options:
  --help       this text; "stl COMMAND --help" explains a command's files
  --version    the version

Exit status: 0 success, 1 the command failed (one line "stl: <number>:
<message>: <cause>" on stderr, or "stl: FILE:LINE: error: <message>
(<number>): <cause>" for an error in a template's line) or, with --strict,
left notes, 2 wrong arguments.
)";

// The commands: a new one needs its line here and in HILFE.
struct befehl_eintrag {
    // Compared whole and case-sensitively with the first word.
    const char *name;
    // Gets the words behind the command's name, not the name itself, and returns the exit status.
    int (*ausfuehren)(int argc, char **argv);
};
// The order here is the order of the names in the short usage.
constexpr befehl_eintrag BEFEHLE[] = {
    {"datei", befehl_datei},       {"formular", befehl_formular},
    {"pruefen", befehl_pruefen},   {"csv", befehl_csv},
    {"xlsx", befehl_xlsx},         {"pdf", befehl_pdf},
    {"einlesen", befehl_einlesen}, {"gruppieren", befehl_gruppieren},
    {"kicad", befehl_kicad},
};

// Prints text and the short usage, which names every command, to stderr;
// returns 2.
int kurzhilfe(const std::string &text) {
    // Grows to "datei|formular|pruefen|..." with the bar put before each name but the first.
    std::string namen;
    for (const befehl_eintrag &b : BEFEHLE)
        namen += std::string(namen.empty() ? "" : "|") + b.name;
    std::fprintf(stderr, "stl: %s\nusage: stl %s ARGUMENTS... (stl --help)\n", text.c_str(),
                 namen.c_str());
    return 2;
}

} // namespace

int main(int argc, char **argv) {
    // Takes the locale from the environment before any command runs; without this call the program
    // would stay in the "C" locale.
    std::setlocale(LC_ALL, "");
    // A write beyond the file-size limit is a write error (-9), not the end.
    std::signal(SIGXFSZ, SIG_IGN);
    // Guards the access to argv[1] below.
    if (argc < 2) return kurzhilfe("missing command");
    const char *befehl = argv[1];
    // For "stl formular A B" argc is 4, and the command gets 2 and the words A and B.
    for (const befehl_eintrag &b : BEFEHLE)
        if (std::strcmp(befehl, b.name) == 0) return b.ausfuehren(argc - 2, argv + 2);
    // Reached when the first word is no command, so "stl formular --help" goes to the command's
    // own help instead.
    if (std::strcmp(befehl, "--help") == 0 || std::strcmp(befehl, "-h") == 0) {
        std::fputs(HILFE, stdout);
        return 0;
    }
    if (std::strcmp(befehl, "--version") == 0) {
        // Joined to the text at compile time, so STL_VERSION has to be a string literal.
        std::puts("stl " STL_VERSION);
        return 0;
    }
    // Quotes the word as typed, which also covers an unknown option in first place.
    return kurzhilfe(std::string("unknown command '") + befehl + "'");
}
