// formular_befehl.cpp - "stl formular": writes a paginated parts-list form
// from a transfer file, a variables file, a form template and an attribute
// file.
#include "befehl.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "ausgabe.h"
#include "formular/formular.h"
#include "lauf/meldungen.h"

namespace {

constexpr const char *VERWENDUNG = "stl formular TRANSFER VARIABLES TEMPLATE OUTPUT ATTRIBUTES "
                                   "SEPARATOR PART_COUNT SUPPRESS";

constexpr const char *HILFE =
    R"(usage: stl formular [--strict] [--quiet] [--zeichensatz=utf-8|bytes|auto] TRANSFER VARIABLES
                    TEMPLATE OUTPUT ATTRIBUTES SEPARATOR PART_COUNT SUPPRESS

Writes the parts-list form OUTPUT: pages of header lines, a fixed number of
body lines and footer lines, separated by a line holding only a form feed.
TRANSFER, OUTPUT ("-", a failed run leaves an old OUTPUT as it was),
ATTRIBUTES and SEPARATOR are as for "stl datei" (see stl datei --help). PART_COUNT is the number of parts in TRANSFER: the
form ends after the page on which the last of them stands, or earlier when
TRANSFER ends; 0 gives one page. SUPPRESS is 0 or 1: with 1, a template line
whose fields all came out empty is left out. Both are decimal integers.

VARIABLES holds one value per line, NAME = VALUE:
    Projekt = Getriebe SG 100
    Zeichnung = SG100-000

TEMPLATE, in this order:
    STUECKLISTE ANZAHL/SEITE
    20                               body lines per page
    STUECKLISTE VARIABLEN
    $1=MACRO,Projekt,1,%-20s         the value of Projekt in VARIABLES
    $2=SEITE,Seite,1,%3.0f           the page number
    $3=SUMME,Gewicht,Anzahl,1,%9.2f  sum of Gewicht * quantity, all pages
    $4=TEILSUMME,Gewicht,Anzahl,1,%9.2f   the same for this page only
    STUECKLISTE KOPF
    Projekt: $1                  Seite $2
    Uebertrag: $3
    Pos|Benennung           |Menge
    STUECKLISTE ZEILE
    #1 |#2                  |#3
    STUECKLISTE PLATZHALTER
    #1=#P,1
    #2=Benennung,-1
    #3=#A,1
    STUECKLISTE ENDE
    Seitengewicht: $4        Gesamt: $3

A variable definition is $N=KIND,NAME,[Anzahl,]FACTOR,FORMAT. KIND is MACRO
(a value of VARIABLES), SEITE (the page number), SUMME (running sum) or
TEILSUMME (page sum); the sums add the attribute NAME of every part times
FACTOR, and with "Anzahl," also times the part's quantity. FORMAT is a printf
format that begins with "%" and holds exactly one conversion (s d i o x X u f
e E g G; "%%" is a literal "%"); what follows a blank behind it is ignored.

In header and footer lines, $N (a "$" and digits) is a reference: the value
of variable N, formatted, takes the columns of the reference and as many of
the characters behind it as it needs, so leave blanks there; a shorter value
is padded with blanks. In the header a sum shows the total of the
pages before (a page sum: the previous page's); in the footer, with this
page. The line template and its placeholder definitions are those of
"stl datei", except that of several definitions of one field the last one
decides.

Columns: by default every byte is one column. A line
"STUECKLISTE ZEICHENSATZ UTF-8" before "STUECKLISTE ANZAHL/SEITE" makes the
texts UTF-8 and every column a display column, as for "stl datei": the
fields, the columns that a reference's value covers, and the width and
precision of "%s" for a MACRO value ("%-20s", "%.10s") count characters
(a wide East Asian character two, a combining mark none).
--zeichensatz=utf-8 or --zeichensatz=bytes overrides the template's line;
--zeichensatz=auto counts characters when the template holds UTF-8 text
(characters of several bytes, no byte that is not UTF-8) and no such line.

Notes: as for "stl datei" (see there), and for the form, for example:
    stl: teile.ueb:8: warning: Teil 2: Gewicht = "0,520" hat ein Dezimalkomma:
      summiert wird 0 (Zahlen mit Punkt schreiben)
    stl: teile.ueb:12: warning: Teil 3: Gewicht = "ca. 2" beginnt nicht mit
      einer Ziffer und wird nicht summiert
    stl: formular.vorlage:6: warning: die Summe $3 ueber "Masse": die
      Attributdatei nennt keinen solchen Namen, die Summe bleibt 0
    stl: formular.vorlage:4: warning: die MACRO-Variable $1: "Projekt" steht
      nicht in der Variablendatei, ihr Wert bleibt leer
    stl: formular.vorlage:9: warning: der Verweis "$7" im Kopf hat keine
      Variable und bleibt stehen, wie er ist
    stl: teile.ueb:41: warning: Teil 11: die Teileanzahl 10 ist erreicht: 5
      weitere Teile ab hier stehen nicht im Formular
"stl pruefen formular TEMPLATE ATTRIBUTES VARIABLES" checks a form template
without parts.

)";

constexpr const char *HILFE_ENDE = R"(
Exit status: 0 success, 1 the form could not be written (one line
"stl: <number>: <message>: <cause>" on stderr), or --strict and a note;
2 wrong arguments.
)";

// Reads argument as a decimal integer of the int range into wert.
bool ganzzahl_lesen(const char *argument, int *wert) {
    char erstes = argument[0];
    if (!(erstes == '-' || erstes == '+' || (erstes >= '0' && erstes <= '9'))) return false;
    char *ende = nullptr;
    errno = 0;
    long zahl = std::strtol(argument, &ende, 10);
    if (*ende != '\0' || errno == ERANGE || zahl < INT_MIN || zahl > INT_MAX) return false;
    *wert = static_cast<int>(zahl);
    return true;
}

} // namespace

int befehl_formular(int argc, char **argv) {
    befehl_optionen optionen{};
    optionen_lesen(&argc, &argv, &optionen);
    if (argc == 1 && (std::strcmp(argv[0], "--help") == 0 || std::strcmp(argv[0], "-h") == 0)) {
        std::fputs(HILFE, stdout);
        std::fputs(OPTIONEN_HILFE, stdout);
        std::fputs(HILFE_ENDE, stdout);
        return 0;
    }
    zeichensatz wahl = ZEICHENSATZ_VORLAGE;
    if (zeichensatz_optionen(&argc, &argv, &wahl) != 0)
        return verwendung_melden("formular: --zeichensatz takes utf-8, bytes or auto", VERWENDUNG);
    if (argc < 8) return verwendung_melden("formular: too few arguments", VERWENDUNG);
    if (argc > 8) return verwendung_melden("formular: too many arguments", VERWENDUNG);
    for (int i = 0; i < argc; ++i)
        if (!argument_passt(argv[i]))
            return verwendung_melden("formular: argument longer than 1023 bytes", VERWENDUNG);
    if (argv[5][0] == '\0') return verwendung_melden("formular: empty separator", VERWENDUNG);
    int teileanzahl = 0;
    if (!ganzzahl_lesen(argv[6], &teileanzahl))
        return verwendung_melden("formular: PART_COUNT must be a decimal integer", VERWENDUNG);
    int unterdruecken = 0;
    if (!ganzzahl_lesen(argv[7], &unterdruecken))
        return verwendung_melden("formular: SUPPRESS must be a decimal integer", VERWENDUNG);

    char err_msg[MELDUNG_GROESSE];
    static hinweis_sammler hinweise;
    hinweise_leeren(&hinweise);
    ausgabe_schutz schutz;
    datei_oeffner oeffner = oeffner_fuer(&schutz);
    lauf_zusatz zusatz{&hinweise, &oeffner, wahl, abbruch_flag()};
    int nummer = formular_erzeugen_mit(argv[0], argv[1], argv[2], argv[3], argv[4], argv[5][0],
                                       teileanzahl, unterdruecken, err_msg, &zusatz);
    nummer = ausgabe_abschliessen(&schutz, nummer, argv[3], err_msg, &hinweise);
    if (std::strcmp(argv[0], "-") == 0) hinweise.pfade[HDATEI_UEBERGABE] = "<stdin>";
    return lauf_melden(nummer, err_msg, &hinweise, optionen);
}
