// SPDX-License-Identifier: MIT
// formular_befehl.cpp - "stl formular": writes a paginated parts-list form
// from a transfer file, a variables file, a form template and an attribute
// file.
#include "befehl.h"
#include "pdf_befehl.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "formular/formular.h"
#include "lauf/meldungen.h"
#include "lauf/teil.h"

namespace {

// Turns the eight arguments of one command line into a run that writes a paginated form. Wrong
// arguments end it with status 2 before any part is read. What remains is packed into paths and a
// lambda for lauf_ausfuehren, which prepares the file opener, calls the lambda and turns its
// result into the exit status. The lambda first counts the parts if "alle" was given, then hands
// everything to formular_erzeugen_mit. Both readings go through the opener in zusatz, because
// standard input can be read once and the opener may put a temporary copy in its place.
constexpr const char *VERWENDUNG = "stl formular TRANSFER VARIABLES TEMPLATE OUTPUT ATTRIBUTES "
                                   "SEPARATOR PART_COUNT SUPPRESS";

// Ends with a blank line because befehl_lesen prints the shared option texts directly behind it.
constexpr const char *HILFE =
    R"(usage: stl formular [OPTION...] TRANSFER VARIABLES TEMPLATE OUTPUT
                    ATTRIBUTES SEPARATOR PART_COUNT SUPPRESS

Writes the parts-list form OUTPUT: pages of header lines, a fixed number of
body lines and footer lines, separated by a line holding only a form feed.
TRANSFER, OUTPUT ("-", a failed run leaves an old OUTPUT as it was unless
it is written in place), ATTRIBUTES and SEPARATOR are as for "stl datei"
(see stl datei --help). PART_COUNT is the number of parts in TRANSFER, 0 or
more, or "alle" for all of them (counted first; TRANSFER "-" is kept in a
temporary file for that): the form ends after the page on which the last of
them stands, or earlier when TRANSFER ends; 0 gives one page. SUPPRESS is 0
or 1: with 1, a template line whose fields all came out empty is left out.
Both are decimal integers.

VARIABLES holds one value per line, NAME = VALUE:
    Projekt = Getriebe SG 100
    Zeichnung = SG100-000

TEMPLATE, in this order:
    STUECKLISTE ANZAHL/SEITE
    20                               body lines per page
    STUECKLISTE VARIABLEN
    $1=MACRO,Projekt,1,%-20s         the value of Projekt in VARIABLES
    $2=SEITE,Seite,1,%3.0f           the page number
    $5=SEITEN,Seiten,1,%-3.0f        the number of pages of the form
    $3=SUMME,Gewicht,Anzahl,1,%9.2f  sum of Gewicht * quantity, all pages
    $4=TEILSUMME,Gewicht,Anzahl,1,%9.2f   the same for this page only
    STUECKLISTE KOPF
    Projekt: $1                  Seite $2 von $5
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
(a value of VARIABLES), SEITE (the page number), SEITEN (the number of
pages; TRANSFER is then read twice, standard input kept in a temporary
file), SUMME (running sum) or TEILSUMME (page sum); the sums add the
attribute NAME of every part times FACTOR, and with "Anzahl," also times the
part's quantity. FORMAT is a printf
format that begins with "%" and holds exactly one conversion (s d i o x X u f
e E g G; "%%" is a literal "%"); what follows a blank behind it is ignored.

In header and footer lines, $N (a "$" and digits) is a reference: the value
of variable N, formatted, takes the columns of the reference and as many of
the characters behind it as it needs, so leave blanks there; a shorter value
is padded with blanks. In the header a sum shows the total of the
pages before (a page sum: the previous page's); in the footer, with this
page. The line template and its placeholder definitions are those of
"stl datei", except that of several definitions of one field the last one
decides. A continuation ("FORTSETZUNG #3") that its value leaves empty
counts as an empty field where empty lines are left out.

Columns: by default every byte is one column. A line
"STUECKLISTE ZEICHENSATZ UTF-8" before "STUECKLISTE ANZAHL/SEITE" makes the
texts UTF-8 and every column a display column, as for "stl datei": the
fields, the columns that a reference's value covers, and the width and
precision of "%s" for a MACRO value ("%-20s", "%.10s") count characters
(a wide East Asian character two, a combining mark none).
--zeichensatz=utf-8 or --zeichensatz=bytes overrides the template's line.

Numbers: summed values and quantities are read with a decimal point. A line
"STUECKLISTE DEZIMALKOMMA" before "STUECKLISTE ANZAHL/SEITE" (or
--dezimalkomma) reads them with a decimal comma ("37,68" is 37.68, "-3,5"
-3.5, "1.234,5" 1234.5; "18.870" still 18.87) and writes the page numbers
and sums with one ("%.3f" gives "150,979"), whatever the locale. Number
formats of fields ("#7=Gewicht,1 %.3f") as for "stl datei".

Notes: as for "stl datei" (see there), and for the form, for example:
    stl: teile.ueb:8: warning: Teil 2: Gewicht = "0,520" hat ein Dezimalkomma:
      summiert wird 0 (die Zeile "STUECKLISTE DEZIMALKOMMA" vor der ersten
      Kennung der Vorlage liest es als Komma)
    stl: teile.ueb:6: warning: Teil 2: die Menge "4,5" hat ein Dezimalkomma:
      die Summen werden mit 4 gewichtet (die Zeile ...)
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

// The leading line break sets the exit statuses off from the option texts printed before them.
constexpr const char *HILFE_ENDE = R"(
Exit status: 0 success, 1 the form could not be written (one line
"stl: <number>: <message>: <cause>" on stderr; for an error in a line of
TEMPLATE "stl: TEMPLATE:LINE: error: <message> (<number>): <cause>"), or
--strict and a note; 2 wrong arguments.
)";

// Reads argument as a decimal integer of the int range into wert.
bool ganzzahl_lesen(const char *argument, int *wert) {
    char erstes = argument[0];
    // strtol would skip leading blanks and turn an empty word into 0, so the first byte is checked
    // by hand: " 5" and "" are refused, "+5" and "-1" go on.
    if (!(erstes == '-' || erstes == '+' || (erstes >= '0' && erstes <= '9'))) return false;
    char *ende = nullptr;
    // strtol sets errno on overflow but does not clear it, so an older ERANGE would make a good
    // number look too large.
    errno = 0;
    long zahl = std::strtol(argument, &ende, 10);
    // The whole word must be used up: "4,5" stops at the comma and "0x10" at the x, so both are
    // refused, as is a lone "-". The int limits are compared too because long can be wider:
    // 3000000000 fits a 64-bit long without ERANGE. A refused word leaves wert unchanged.
    if (*ende != '\0' || errno == ERANGE || zahl < INT_MIN || zahl > INT_MAX) return false;
    *wert = static_cast<int>(zahl);
    return true;
}

// The parts of the transfer file pfad as the form reads them (opened by
// zusatz's opener; 0 when it cannot be opened: the run then says so). A
// stop asked for ends the count, and the run then stops too.
int teile_zaehlen(const char *pfad, const lauf_zusatz *zusatz) {
    // The false asks for reading. If the run keeps a copy of TRANSFER, this stream starts at the
    // copy's beginning and takes nothing away from the form's own reading.
    std::FILE *datei = zusatz->oeffner->oeffnen(zusatz->oeffner->kontext, pfad, false);
    if (datei == nullptr) return 0;
    // Static, so calls share this one record and two counts must not run at the same time.
    static teil_daten teil;
    long anzahl = 0;
    // Stopping at INT_MAX keeps the conversion to int in the return lossless.
    while (anzahl < INT_MAX && teil_lesen(datei, &teil, nullptr, zusatz->abbruch))
        ++anzahl;
    std::fclose(datei);
    return static_cast<int>(anzahl);
}

// befehl_lesen prints these in order up to the null pointer, so a further text has to stand before
// it.
const char *const HILFE_TEILE[] = {
    HILFE,      OPTIONEN_HILFE, ZEICHENSATZ_HILFE, DEZIMALKOMMA_HILFE, PDF_OPTIONEN_HILFE,
    HILFE_ENDE, nullptr};

// TRANSFER VARIABLES TEMPLATE OUTPUT ATTRIBUTES SEPARATOR PART_COUNT
// SUPPRESS: inputs 0, 1, 2 and 4.
const befehl_syntax SYNTAX = {"formular",
                              VERWENDUNG,
                              HILFE_TEILE,
                              OPTION_STRENG | OPTION_STILL | OPTION_ZEICHENSATZ |
                                  OPTION_DEZIMALKOMMA,
                              PDF_BEGLEIT_OPTIONEN,
                              8,
                              8,
                              0b010111};

} // namespace

// Passes an empty function, for which lauf_ausfuehren skips the step that rewrites the notes.
int befehl_formular(int argc, char **argv) {
    return befehl_formular_mit(argc, argv, {});
}

// argv holds the words behind the command's name. A non-empty umschreiben gets the collected notes
// after the output is finished and before they are printed.
int befehl_formular_mit(int argc, char **argv, const hinweise_umschreiben_fn &umschreiben) {
    befehl_aufruf a;
    pdf_begleitung pdf;
    // A negative status means go on. From befehl_lesen, 0 says that the help was printed and 2
    // that the arguments are wrong, and either is the exit status.
    if (int status = befehl_lesen(argc, argv, SYNTAX, &a, pdf_begleit_option, &pdf); status >= 0)
        return status;
    if (int status = pdf_begleitung_pruefen(pdf, "formular", VERWENDUNG); status >= 0)
        return status;
    // befehl_lesen has accepted exactly eight words, so indexes 0 to 7 are filled.
    char **argument = a.argumente;
    // Just the first byte is handed on as the separator, and for an empty word that would be the
    // terminating zero.
    if (argument[5][0] == '\0') return verwendung_melden("formular: empty separator", VERWENDUNG);
    // The comparison is exact: "Alle" is not this word and fails below as a number. With "alle",
    // teileanzahl stays 0 and passes the check for negative counts.
    const bool alle = std::strcmp(argument[6], "alle") == 0;
    int teileanzahl = 0;
    if (!alle && !ganzzahl_lesen(argument[6], &teileanzahl))
        return verwendung_melden("formular: PART_COUNT must be a decimal integer", VERWENDUNG);
    // A word such as "-1" does arrive here, because befehl_lesen takes a "-" followed by a digit
    // as an argument and not as an option.
    if (teileanzahl < 0)
        return verwendung_melden("formular: PART_COUNT must not be negative (0 gives one page, "
                                 "\"alle\" all parts)",
                                 VERWENDUNG);
    int unterdruecken = 0;
    // Any int passes here and goes to formular_erzeugen_mit as it is.
    if (!ganzzahl_lesen(argument[7], &unterdruecken))
        return verwendung_melden("formular: SUPPRESS must be a decimal integer", VERWENDUNG);

    // TRANSFER, TEMPLATE and OUTPUT, which the run needs for the copy, for naming a template line
    // in an error and for finishing the output.
    lauf_pfade pfade{argument[0], argument[2], argument[3]};
    // "alle" counts the parts, SEITEN the pages, first.
    pfade.uebergabe_zweimal = alle || vorlage_zaehlt_seiten(argument[2]);
    // Points to the local pdf, which outlives the call below. Without a target the pointer stays
    // unset and the PDF steps are skipped.
    if (!pdf.ziel.empty()) pfade.pdf = &pdf;
    pfade.umschreiben = umschreiben;
    // Capturing by reference works because the lambda is called before lauf_ausfuehren returns. It
    // is not called if making the temporary copy failed.
    return lauf_ausfuehren(a.optionen, pfade, [&](const lauf_zusatz *zusatz, char *err_msg) {
        // Counting has to wait until here, where zusatz brings the opener that knows the copy.
        // Counting earlier would use up standard input.
        const int anzahl = alle ? teile_zaehlen(argument[0], zusatz) : teileanzahl;
        // The result is the run's error number, 0 for success, which decides how the output is
        // finished and what is reported.
        return formular_erzeugen_mit(argument[0], argument[1], argument[2], argument[3],
                                     argument[4], argument[5][0], anzahl, unterdruecken, err_msg,
                                     zusatz);
    });
}
