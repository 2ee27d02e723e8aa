// csv_befehl.cpp - "stl csv": the parts of a transfer file as CSV
// (RFC 4180) for spreadsheets and ERP imports: a header row, then one row
// per part with every value whole, read as "stl datei" reads the parts.
#include "befehl.h"

#include <cstdio>
#include <cstring>

#include "ausgabe.h"
#include "lauf/meldungen.h"
#include "tabelle/tabelle.h"

namespace {

constexpr const char *VERWENDUNG = "stl csv [--strict] [--quiet] [--spalten=NAME,...] "
                                   "[--trenner=C] TRANSFER ATTRIBUTES SEPARATOR OUTPUT";

constexpr const char *HILFE =
    R"(usage: stl csv [--strict] [--quiet] [--spalten=NAME,...] [--trenner=C]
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
)";

constexpr const char *HILFE_ENDE = R"(
Notes as for "stl datei" where they apply: a part cut short by the end of
TRANSFER, a quantity or position line that shows the four lines of a part
shifted, a line cut at 1023 characters.

Exit status: 0 success, 1 the file could not be written or a column is
unknown (one line "stl: <number>: <message>: <cause>" on stderr), or
--strict and a note; 2 wrong arguments.
)";

} // namespace

int befehl_csv(int argc, char **argv) {
    if (argc == 1 && (std::strcmp(argv[0], "--help") == 0 || std::strcmp(argv[0], "-h") == 0)) {
        std::fputs(HILFE, stdout);
        std::fputs(OPTIONEN_HILFE, stdout);
        std::fputs(HILFE_ENDE, stdout);
        return 0;
    }
    befehl_optionen optionen{};
    tabelle_wahl wahl{',', nullptr};
    for (;;) {
        optionen_lesen(&argc, &argv, &optionen);
        if (argc > 0 && std::strncmp(argv[0], "--spalten=", 10) == 0) {
            wahl.spalten = argv[0] + 10;
            if (wahl.spalten[0] == '\0')
                return verwendung_melden("csv: --spalten needs column names", VERWENDUNG);
        } else if (argc > 0 && std::strncmp(argv[0], "--trenner=", 10) == 0) {
            const char *c = argv[0] + 10;
            if (c[0] == '\0' || c[1] != '\0' || c[0] == '"' || c[0] == '\r' || c[0] == '\n')
                return verwendung_melden("csv: --trenner must be one character other than a "
                                         "double quote or a line break",
                                         VERWENDUNG);
            wahl.csv_trenner = c[0];
        } else {
            break;
        }
        --argc;
        ++argv;
    }
    if (argc < 4) return verwendung_melden("csv: too few arguments", VERWENDUNG);
    if (argc > 4) return verwendung_melden("csv: too many arguments", VERWENDUNG);
    for (int i = 0; i < argc; ++i)
        if (!argument_passt(argv[i]))
            return verwendung_melden("csv: argument longer than 1023 bytes", VERWENDUNG);
    if (argv[2][0] == '\0') return verwendung_melden("csv: empty separator", VERWENDUNG);
    static hinweis_sammler hinweise;
    hinweise_leeren(&hinweise);
    ausgabe_schutz schutz;
    datei_oeffner oeffner = oeffner_fuer(&schutz);
    lauf_zusatz zusatz{&hinweise, &oeffner, ZEICHENSATZ_VORLAGE, abbruch_flag()};
    char err_msg[MELDUNG_GROESSE];
    int nummer = tabelle_erzeugen_mit(argv[0], argv[1], argv[3], argv[2][0], &wahl, nullptr,
                                      err_msg, &zusatz);
    nummer = ausgabe_abschliessen(&schutz, nummer, argv[3], err_msg, &hinweise);
    if (std::strcmp(argv[0], "-") == 0) hinweise.pfade[HDATEI_UEBERGABE] = "<stdin>";
    return lauf_melden(nummer, err_msg, &hinweise, optionen);
}
