// datei_befehl.cpp - "stl datei": writes a parts-list file from a transfer
// file, a template and an attribute file.
#include "befehl.h"

#include <cstdio>
#include <cstring>

#include "vorlage/meldungen.h"
#include "datei/stueckliste.h"

namespace {

constexpr const char *VERWENDUNG = "stl datei TRANSFER TEMPLATE OUTPUT ATTRIBUTES SEPARATOR";

constexpr const char *HILFE =
    R"(usage: stl datei [--zeichensatz=utf-8|bytes] TRANSFER TEMPLATE OUTPUT ATTRIBUTES SEPARATOR

Writes the parts list OUTPUT (created, or emptied when it exists; an OUTPUT
that names one of the input files is refused) from the parts in TRANSFER,
laid out by TEMPLATE. SEPARATOR is one character (only its first byte
counts) that separates the attribute values of a part.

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

Exit status: 0 success, 1 the parts list could not be written (one line
"stl: <number>: <message>" on stderr), 2 wrong arguments.
)";

} // namespace

int befehl_datei(int argc, char **argv) {
    if (argc == 1 && (std::strcmp(argv[0], "--help") == 0 || std::strcmp(argv[0], "-h") == 0)) {
        std::fputs(HILFE, stdout);
        return 0;
    }
    zeichensatz wahl = ZEICHENSATZ_VORLAGE;
    if (zeichensatz_optionen(&argc, &argv, &wahl) != 0)
        return verwendung_melden("datei: --zeichensatz takes utf-8 or bytes", VERWENDUNG);
    if (argc < 5) return verwendung_melden("datei: too few arguments", VERWENDUNG);
    if (argc > 5) return verwendung_melden("datei: too many arguments", VERWENDUNG);
    for (int i = 0; i < argc; ++i)
        if (!argument_passt(argv[i]))
            return verwendung_melden("datei: argument longer than 1023 bytes", VERWENDUNG);
    if (argv[4][0] == '\0') return verwendung_melden("datei: empty separator", VERWENDUNG);

    char err_msg[MELDUNG_GROESSE];
    int nummer =
        stueckliste_erzeugen(argv[0], argv[1], argv[2], argv[3], argv[4][0], err_msg, wahl);
    return nummer == 0 ? 0 : fehler_melden(nummer, err_msg);
}
