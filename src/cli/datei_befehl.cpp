// SPDX-License-Identifier: MIT
// datei_befehl.cpp - "stl datei": writes a parts-list file from a transfer
// file, a template and an attribute file.
#include "befehl.h"
#include "pdf_befehl.h"

#include <cstdio>
#include <cstring>

#include "datei/stueckliste.h"
#include "lauf/meldungen.h"

namespace {

// Shared by SYNTAX and the checks in befehl_datei that come after the options are read, so each
// usage error shows the same line.
constexpr const char *VERWENDUNG = "stl datei TRANSFER TEMPLATE OUTPUT ATTRIBUTES SEPARATOR";

// First piece of the help. Some statements are kept by code below: that the first byte of
// SEPARATOR counts by the argument[4][0] in befehl_datei, and which arguments are inputs by the
// last value of SYNTAX. A change there needs one here.
constexpr const char *HILFE =
    R"(usage: stl datei [OPTION...] TRANSFER TEMPLATE OUTPUT ATTRIBUTES SEPARATOR

Writes the parts list OUTPUT from the parts in TRANSFER, laid out by
TEMPLATE. SEPARATOR is one character (only its first byte counts) that
separates the attribute values of a part. TRANSFER "-" is standard input
(one input of a run at most may be "-"), OUTPUT "-" standard output. An
OUTPUT that names one of the input files is refused. A regular OUTPUT file
is written beside the old one and takes its place (with its mode, owner and
group) only when the run succeeds: a failed run leaves it as it was. It is
written in place instead, so that a failed run leaves it cut short, when it
has further hard links, when the user may not create files in its folder or
not give a new file its owner or group (another user's file, a group the
user is not in), and when it is another user's file in a sticky folder (as
/tmp) that the user does not own; so are devices, pipes and a link to a
file not yet there.

TRANSFER holds four lines per part: the part's name, its quantity, its
position number ("-1" for none) and its attribute values, the line beginning
with the separator:
    Antriebswelle
    1
    3
    ;Welle;42CrMo4;DIN 748;1.85

ATTRIBUTES names the attribute columns, one name per line, in the order of
the values in a part's attribute line (only the first word of a line counts):
    Benennung
    Material
    Norm
    Gewicht

TEMPLATE: lines up to "STUECKLISTE KOPF" are ignored; the lines up to
"STUECKLISTE ZEILE" are the header, written once (without leading and
trailing spaces). Then come the line template, written once per part, up to
"STUECKLISTE PLATZHALTER", and the placeholder definitions up to
"STUECKLISTE ENDE". In the line template "#" with digits marks a field,
which also takes the spaces around it. A definition NAME=SOURCE,ALIGNMENT
says what a field shows: an attribute named in ATTRIBUTES, or #T (name),
#A (quantity), #P (position number); ALIGNMENT is 1 right, -1 left, 0
centred. Of several definitions of one field the first non-empty one shows.
"FORTSETZUNG #3" (a field's only definition) shows what the value of field
#3 on an earlier line leaves over: #3 is then cut at its last space or
hyphen, and the rest continues here (stl-vorlage(5)).
A field is as wide as its placeholder with the spaces around it, so the
last one here ends at a bar:
    STUECKLISTE KOPF
    Pos | Menge | Benennung           |
    ----+-------+---------------------+
    STUECKLISTE ZEILE
    #1  | #2    | #3                  |
    STUECKLISTE PLATZHALTER
    #1=#P,1
    #2=#A,1
    #3=Benennung,-1
    #3=#T,-1
    STUECKLISTE ENDE

Columns: by default every byte is one column. A line
"STUECKLISTE ZEICHENSATZ UTF-8" before "STUECKLISTE KOPF" makes the texts
UTF-8 and every column a display column: placeholders stand at the column
of their characters, values are cut at character boundaries and padded to
their field's columns (a wide East Asian character takes two, a combining
mark none; bytes that are not UTF-8 count one each and pass unchanged).
    STUECKLISTE ZEICHENSATZ UTF-8
    STUECKLISTE KOPF
    Pos | Stück | Benennung           |
--zeichensatz=utf-8 or --zeichensatz=bytes overrides the template's line.

Numbers: a definition may carry a number format behind its alignment,
"#7=Gewicht,1 %.3f": a value that reads wholly as a number is written by it
(one conversion %f, %e or %g, no "*"), another stays as it is, with a note.
A line "STUECKLISTE DEZIMALKOMMA" before "STUECKLISTE KOPF" (or
--dezimalkomma) reads "37,68" as 37.68 and "1.234,5" as 1234.5 and writes
the formatted numbers with a decimal comma ("18,870").

Notes: what the run changed in the data or could not use is printed on
stderr after the run, one line each, "stl: FILE:LINE: warning: text" (the
first five of a kind, then their count). For example:
    stl: teile.ueb:5: warning: Teil 2: Wert "VR-001" passt nicht in Feld #1
      (Vorlage Zeile 6, 3 Zeichen breit), gekuerzt auf "VR-"
    stl: teile.ueb:10: warning: Teil 3: die Menge "Deckel" ist keine Zahl:
      stehen die vier Zeilen je Teil verschoben (eine Leerzeile zu viel, eine
      Zeile zu wenig)?
    stl: teile.ueb:13: warning: Teil 4: die Datei endet mitten im Teil; seine
      fehlenden Zeilen gelten als leer
    stl: teile.ueb:17: warning: Teil 5: Zeile laenger als 1023 Zeichen, der
      Rest ist abgeschnitten
    stl: liste.vorlage:6: warning: der Platzhalter #4 hat keine Definition:
      sein Feld bleibt leer
    stl: liste.vorlage:10: warning: die Ausrichtung "rechts" ist keine Zahl:
      das Feld #2 wird zentriert (1 rechts, -1 links, 0 zentriert)
    stl: liste.vorlage:1: warning: "STUECKLISTE ANZAHL/SEITE" gehoert zu
      einer Formularvorlage: die Stueckliste liest keine Variablen und
      schreibt ihre Verweise ($1 ...) wie sie dastehen
"stl pruefen datei TEMPLATE ATTRIBUTES" checks a template without parts.

)";

// Begins with a line break to stand apart from the option lists before it, and closes the help
// with the exit codes.
constexpr const char *HILFE_ENDE = R"(
Exit status: 0 success, 1 the parts list could not be written (one line
"stl: <number>: <message>: <cause>" on stderr; for an error in a line of
TEMPLATE "stl: TEMPLATE:LINE: error: <message> (<number>): <cause>"), or
--strict and a note; 2 wrong arguments.
)";

// The pieces in the order in which they are read, with the null pointer as the end. The option
// pieces match the flags and the option table in SYNTAX: an option added there needs its help text
// here.
const char *const HILFE_TEILE[] = {
    HILFE,      OPTIONEN_HILFE, ZEICHENSATZ_HILFE, DEZIMALKOMMA_HILFE, PDF_OPTIONEN_HILFE,
    HILFE_ENDE, nullptr};

// TRANSFER TEMPLATE OUTPUT ATTRIBUTES SEPARATOR: inputs 0, 1 and 3.
const befehl_syntax SYNTAX = {"datei",
                              VERWENDUNG,
                              HILFE_TEILE,
                              OPTION_STRENG | OPTION_STILL | OPTION_ZEICHENSATZ |
                                  OPTION_DEZIMALKOMMA,
                              PDF_BEGLEIT_OPTIONEN,
                              5,
                              5,
                              0b01011};

} // namespace

// Reads options and arguments, checks the options of the accompanying PDF and the separator, then
// has stueckliste_erzeugen_mit write the list within lauf_ausfuehren. The arguments are numbered
// from 0 in the order of the usage line. In the mask 0b01011 of SYNTAX the bits 0, 1 and 3
// therefore mark TRANSFER, TEMPLATE and ATTRIBUTES as inputs, while OUTPUT (2) and SEPARATOR (4)
// have none.
int befehl_datei(int argc, char **argv) {
    befehl_aufruf a;
    // Filled by pdf_begleit_option while the options are read. pfade.pdf points to it later, so it
    // has to live until lauf_ausfuehren has returned.
    pdf_begleitung pdf;
    // A status of 0 or more ends the command with that exit code, a negative one lets it go on.
    // The address of pdf must match the type that pdf_begleit_option expects behind its context
    // pointer.
    if (int status = befehl_lesen(argc, argv, SYNTAX, &a, pdf_begleit_option, &pdf); status >= 0)
        return status;
    // Has to wait until the whole command line is read, since the PDF options may come in any
    // order. The status works as above: 0 or more ends the command before a file is touched.
    if (int status = pdf_begleitung_pruefen(pdf, "datei", VERWENDUNG); status >= 0) return status;
    char **argument = a.argumente;
    // An empty argument passes the count of five, but its first byte is the zero that ends the
    // string. It is refused here, before that byte could be used as the separator.
    if (argument[4][0] == '\0') return verwendung_melden("datei: empty separator", VERWENDUNG);
    // The order is transfer file, template, output, which here equals the order of the first three
    // arguments. ATTRIBUTES and SEPARATOR go directly to stueckliste_erzeugen_mit.
    lauf_pfade pfade{argument[0], argument[1], argument[2]};
    // pfade.pdf is set just when a PDF target was given; an empty target leaves the run without a
    // PDF.
    if (!pdf.ziel.empty()) pfade.pdf = &pdf;
    // The lambda holds argument by reference and is meant for use during this call. zusatz and
    // err_msg come from lauf_ausfuehren and are handed through, so that the work reports into the
    // places the run has set up.
    return lauf_ausfuehren(a.optionen, pfade, [&](const lauf_zusatz *zusatz, char *err_msg) {
        // The separator is passed as a single byte: of ";;" the first ";" is used and the rest is
        // ignored.
        return stueckliste_erzeugen_mit(argument[0], argument[1], argument[2], argument[3],
                                        argument[4][0], err_msg, zusatz);
    });
}
