// SPDX-License-Identifier: MIT
// befehle.cpp - "stl einlesen csv", "stl einlesen kicad", "stl gruppieren"
// and "stl kicad": the options, the files, and the notes and errors on
// stderr.
#include "einlesen/befehle.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "ausgabe.h"
#include "befehl.h"
#include "einlesen/einlesen.h"
#include "basis/grenzen.h"
#include "lauf/dateien.h"
#include "lauf/meldungen.h"

using namespace einlesen;

namespace {

// This and the other short usage lines are shown with usage errors; where the options do not fit
// on the line they point to --help.
constexpr const char *VERWENDUNG_CSV =
    "stl einlesen csv [OPTIONS] TABLE TRANSFER ATTRIBUTES (stl einlesen --help)";
constexpr const char *VERWENDUNG_KICAD =
    "stl einlesen kicad [OPTIONS] NETLIST.xml TRANSFER ATTRIBUTES (stl einlesen --help)";
constexpr const char *VERWENDUNG_GRUPPIEREN =
    "stl gruppieren --nach=FIELD,... [OPTIONS] TRANSFER ATTRIBUTES SEPARATOR OUTPUT";
constexpr const char *VERWENDUNG_EIN_SCHRITT =
    "stl kicad NETLIST.xml OUTPUT_BASE --formular=TEMPLATE [OPTIONS] (stl kicad --help)";

// Serves both sources. The defaults it names are set in code: "Wert,Footprint" in importieren,
// "Referenzen" and ";" in befehl_einlesen. Text and code have to change together.
constexpr const char *HILFE_EINLESEN =
    R"(usage: stl einlesen csv [OPTIONS] TABLE TRANSFER ATTRIBUTES
       stl einlesen kicad [OPTIONS] NETLIST.xml TRANSFER ATTRIBUTES

Turns a parts list from elsewhere into a transfer file TRANSFER (four lines
per part: name, quantity, position number, the attribute values behind a
separator) and an attribute file ATTRIBUTES (one attribute name per line),
which "stl datei", "stl formular" and "stl csv" read. Both are UTF-8. A
failed run leaves old output files as they were. "-" as TABLE reads
standard input.

csv: TABLE is a table as spreadsheets export it (RFC 4180: values in double
quotes where they hold the separator, a quote or a line break). Its first
row names the columns. The part's name, quantity and position number come
from the columns so named (without regard to case, umlauts included, "ü"
and "ue" alike, a full stop and a unit in brackets behind ignored):
Benennung, Bezeichnung or Name; Menge, Anzahl, Anz, Stueck, Stueckzahl,
Stk, Stck, Qty, Quantity or Pcs; Pos, Position, Item or PosNr. Without a
quantity column each row counts 1 (a note names the headings), without a
position column a part has none ("-1"). Every other
column is an attribute, in table order, named by its heading (blanks and
commas become "_"). A UTF-8 byte-order mark is skipped.
  --trenner=C          the table's separator (default ","; ";" or "tab")
  --kodierung=K        utf-8 (default), windows-1252 or latin-1
  --name=COLUMN, --menge=COLUMN, --pos=COLUMN
                       the columns of name, quantity and position number
  --spalten=COLUMN,... only these columns as attributes, in this order

kicad: NETLIST.xml is KiCad's intermediate netlist (the file that KiCad's
BOM dialog passes as %I; <export version="D"> of KiCad 5, "E" of KiCad 6
and later). Each component is a part of quantity 1, named by its value; its
attributes are Referenzen (the references, compressed: "C1-C3, C10"), Wert,
Footprint, Datenblatt, Beschreibung (the component's or else its symbol's),
Symbol (library:symbol), then every field of the components, in the order
they first appear. Components marked dnp or exclude_from_bom are left out.
By default the parts are grouped by Wert and Footprint, sorted by
Referenzen and numbered 1, 2, ... A document type declaration is refused:
no DTD or entity is ever read. Errors name the XML's line and column.
  --name=FIELD         the part's name from this field instead of the value
  --mit-dnp            keep dnp and exclude_from_bom components, marked in
                       an attribute DNP (and never grouped with fitted ones)

Both:
  --gruppieren=FIELD,...  parts equal in these fields become one part
                       (kicad: default Wert,Footprint; "" for none)
  --sortieren=FIELD,...   then sort the parts by these fields in natural
                       order ("R2" before "R10"; kicad: default Referenzen)
  --neu-nummerieren    position numbers 1, 2, ... in the new order
                       (kicad: always)
  --trenner-aus=C      the transfer file's separator; without it ";" unless
                       a value holds one, then the first of "|" and tab that
                       none holds (a note says which)
A FIELD is an attribute name, Teil, Menge or Position (also #T, #A, #P), or
a table's heading of the name, quantity or position column.

Grouping: the quantities of the parts are added when they read as numbers
with the same unit ("2", "0,5 m"); a part whose quantity is no number,
holds thousands marks ("1.000,5" is not summed) or counts in another unit
stays apart (a note says why). Of the other fields, a value that all parts
of a group share stays; differing values are joined with ", " in the order
they come, at most 64 of them and one transfer line (a note names the field
and counts the parts with yet other values); of differing position numbers
the first stays (a note says so, unless the parts are numbered anew). The
references of KiCad parts are merged and compressed.
)";

// That OUTPUT may be TRANSFER holds because befehl_gruppieren reads and closes TRANSFER before
// schreiben opens OUTPUT, and leaves TRANSFER out of the comparison of paths.
constexpr const char *HILFE_GRUPPIEREN =
    R"(usage: stl gruppieren --nach=FIELD,... [OPTIONS]
                      TRANSFER ATTRIBUTES SEPARATOR OUTPUT

Groups the parts of a transfer file that the CAD wrote: parts equal in the
fields of --nach become one part whose quantity is the sum, written into
OUTPUT as a transfer file of the same attributes (ATTRIBUTES stays valid).
TRANSFER, ATTRIBUTES and SEPARATOR are as for "stl datei"; OUTPUT may be
TRANSFER itself ("-" writes standard output). The rules of grouping are
those of "stl einlesen" (see stl einlesen --help).
  --nach=FIELD,...     group by these fields (attribute names, Teil, Menge,
                       Position, also #T, #A, #P)
  --sortieren=FIELD,...  then sort in natural order
  --neu-nummerieren    position numbers 1, 2, ... in the new order
  --trenner-aus=C      OUTPUT's separator; without it SEPARATOR, unless a
                       value holds it, then "|" or tab (a note says which)
)";

// The defaults for grouping, sorting and numbering are the same as for "stl einlesen kicad", but
// befehl_kicad sets sorting and numbering itself, so a change has to be made in both commands.
constexpr const char *HILFE_EIN_SCHRITT =
    R"(usage: stl kicad [OPTIONS] NETLIST.xml OUTPUT_BASE --formular=TEMPLATE

The parts-list form of a KiCad design in one step, for KiCad's BOM dialog:
reads the intermediate netlist as "stl einlesen kicad" does (grouped by Wert
and Footprint, sorted by Referenzen, numbered 1, 2, ...) and writes the form
OUTPUT_BASE.txt with "stl formular" from TEMPLATE. As the command line of a
BOM plugin in KiCad's schematic editor:
    stl kicad "%I" "%O" --formular=/path/to/formular.vorlage
The texts are UTF-8: the form is written in the character mode
(--zeichensatz=utf-8) unless --zeichensatz says otherwise.
  --formular=TEMPLATE  the form template (required)
  --variablen=FILE     the variables file (NAME = VALUE lines; default none)
  --ausgabe=FILE       the form's file instead of OUTPUT_BASE.txt
  --uebergabe=FILE, --attribute=FILE
                       keep the transfer and attribute file there (else
                       they are written to a temporary folder and removed)
  --unterdruecken      leave out template lines whose fields are all empty
  --zeichensatz=utf-8|bytes
  --name, --mit-dnp, --gruppieren, --sortieren, --trenner-aus
                       as for "stl einlesen kicad"
)";

// Last help piece of each command in this file, hence limited to what they have in common.
constexpr const char *HILFE_OPTIONEN =
    R"(Options stand before, between or after the arguments; "--" ends them.
  --strict             exit status 1 when the run left any note
  --quiet              no notes, and the failure line without its cause

Exit status: 0 success, 1 the input could not be read or used, or an output
could not be written (one line "stl: ..." on stderr), or --strict and a
note; 2 wrong arguments.
)";

// One numbering for the options of all commands here, starting behind the shared ones, so that
// eigene_option can serve every table. Which of them a command accepts is decided by its table
// alone.
enum option_nr : int {
    O_TRENNER = BEFEHL_EIGENE_OPTION,
    O_KODIERUNG,
    O_NAME,
    O_MENGE,
    O_POS,
    O_SPALTEN,
    O_GRUPPIEREN,
    O_NACH,
    O_SORTIEREN,
    O_NEU,
    O_TRENNER_AUS,
    O_MIT_DNP,
    O_FORMULAR,
    O_VARIABLEN,
    O_AUSGABE,
    O_UEBERGABE,
    O_ATTRIBUTE,
    O_UNTERDRUECKEN,
};

// What the command line asked for, for all commands here. An empty string or a zero character
// means "not given", so each command can put its own default in place.
struct optionen {
    befehl_optionen gemeinsam; // --strict, --quiet, --zeichensatz
    csv_wahl csv;
    kicad_wahl kicad;
    // Needed because an empty value has a meaning of its own: "--gruppieren=" switches the KiCad
    // default grouping off, while leaving the option out keeps it.
    bool gruppieren_gesetzt = false, sortieren_gesetzt = false;
    std::string gruppieren, sortieren;
    bool neu_nummerieren = false;
    // Zero leaves the choice of the separator to trenner_waehlen.
    char trenner_aus = '\0';
    std::string formular, variablen, ausgabe, uebergabe, attribute;
    bool unterdruecken = false;
};

// One separator character from an option's value: "tab" or "\t" for a tab.
bool zeichen_lesen(const char *wert, char *c) {
    // The second form is a backslash and a "t" as typed, since a shell commonly passes these two
    // characters on unchanged.
    if (std::strcmp(wert, "tab") == 0 || std::strcmp(wert, "\\t") == 0) {
        *c = '\t';
        return true;
    }
    // Exactly one byte is accepted, so an empty value and a UTF-8 character such as "ü" (two
    // bytes) fail. On failure *c keeps its old value.
    if (wert[0] == '\0' || wert[1] != '\0') return false;
    *c = wert[0];
    return true;
}

// The options of the commands, each table with its zero entry.
#define OPTION(name, art, kennung)                                                                 \
    { name, art, nullptr, kennung }
// Has no zero entry on purpose: tabelle puts the options of a command behind these, and a zero
// entry in between would end the list too early.
const option GEMEINSAME_EIGENE[] = {
    OPTION("gruppieren", required_argument, O_GRUPPIEREN),
    OPTION("sortieren", required_argument, O_SORTIEREN),
    OPTION("neu-nummerieren", no_argument, O_NEU),
    OPTION("trenner-aus", required_argument, O_TRENNER_AUS),
};
// Builds the option table of a command: the common options, its own, then the zero entry that ends
// it.
std::vector<option> tabelle(std::initializer_list<option> eigene) {
    std::vector<option> t(std::begin(GEMEINSAME_EIGENE), std::end(GEMEINSAME_EIGENE));
    t.insert(t.end(), eigene);
    t.push_back({nullptr, 0, nullptr, 0});
    return t;
}
// Kept as a constant vector, so the pointer that data() gives to befehl_syntax stays valid for the
// whole run.
const std::vector<option> CSV_OPTIONEN = tabelle({
    OPTION("trenner", required_argument, O_TRENNER),
    OPTION("kodierung", required_argument, O_KODIERUNG),
    OPTION("name", required_argument, O_NAME),
    OPTION("menge", required_argument, O_MENGE),
    OPTION("pos", required_argument, O_POS),
    OPTION("spalten", required_argument, O_SPALTEN),
});
// The columns of quantity and position number cannot be chosen here, as a netlist has no table
// columns: each component counts 1 and the parts are numbered anew.
const std::vector<option> KICAD_OPTIONEN = tabelle({
    OPTION("name", required_argument, O_NAME),
    OPTION("mit-dnp", no_argument, O_MIT_DNP),
});
// --gruppieren comes in with the common options and fills the same field as --nach; if both are
// given, the later one counts.
const std::vector<option> GRUPPIEREN_OPTIONEN = tabelle({
    OPTION("nach", required_argument, O_NACH),
});
// The import options of KiCad plus the files for the form command, which befehl_kicad runs itself.
const std::vector<option> EIN_SCHRITT_OPTIONEN = tabelle({
    OPTION("name", required_argument, O_NAME),
    OPTION("mit-dnp", no_argument, O_MIT_DNP),
    OPTION("formular", required_argument, O_FORMULAR),
    OPTION("variablen", required_argument, O_VARIABLEN),
    OPTION("ausgabe", required_argument, O_AUSGABE),
    OPTION("uebergabe", required_argument, O_UEBERGABE),
    OPTION("attribute", required_argument, O_ATTRIBUTE),
    OPTION("unterdruecken", no_argument, O_UNTERDRUECKEN),
});
#undef OPTION

// Takes one of the importers' own options into the optionen at kontext;
// NULL, or the usage error.
const char *eigene_option(void *kontext, int kennung, const char *w) {
    // kontext has to be the optionen that the command passes to befehl_lesen along with this
    // function.
    optionen *o = static_cast<optionen *>(kontext);
    switch (kennung) {
        case O_TRENNER:
            // The character is looked at after zeichen_lesen has accepted it. A double quote or a
            // line break is refused because the table uses them for quoting and for its row ends.
            if (!zeichen_lesen(w, &o->csv.trenner) || o->csv.trenner == '"' ||
                o->csv.trenner == '\n' || o->csv.trenner == '\r')
                return "--trenner must be one character other than a double quote or a line "
                       "break, or \"tab\"";
            return nullptr;
        case O_KODIERUNG: {
            // A reference, so the spelling is made uniform directly in the options: "CP1252"
            // becomes "cp1252", then "windows-1252". The reader of the table thus gets one of
            // three names.
            std::string &k = o->csv.kodierung;
            k = w;
            // tolower is undefined for negative values, which a plain char above 127 may have;
            // hence the cast to unsigned char.
            for (char &c : k)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (k == "utf8") k = "utf-8";
            if (k == "cp1252") k = "windows-1252";
            if (k == "latin1" || k == "iso-8859-1") k = "latin-1";
            if (k != "utf-8" && k != "windows-1252" && k != "latin-1")
                return "--kodierung takes utf-8, windows-1252 or latin-1";
            return nullptr;
        }
        case O_NAME:
            // Stored for both importers, since the option reader does not know which one will run:
            // a column heading for a table, a field name for a netlist.
            o->csv.name = o->kicad.name = w;
            return nullptr;
        case O_MENGE:
            o->csv.menge = w;
            return nullptr;
        case O_POS:
            o->csv.pos = w;
            return nullptr;
        case O_SPALTEN:
            // Refused here because an empty text in csv.spalten would look the same as the option
            // not being given.
            if (w[0] == '\0') return "--spalten needs column names";
            o->csv.spalten = w;
            return nullptr;
        case O_GRUPPIEREN:
        // Both spellings share one field, so the code behind it need not know which command was
        // called.
        case O_NACH:
            o->gruppieren = w;
            o->gruppieren_gesetzt = true;
            return nullptr;
        case O_SORTIEREN:
            o->sortieren = w;
            o->sortieren_gesetzt = true;
            return nullptr;
        case O_NEU:
            o->neu_nummerieren = true;
            return nullptr;
        case O_TRENNER_AUS:
            // A double quote is allowed here, unlike for --trenner, as a transfer file has no
            // quoting. A line break would tear the attribute line apart and shift the four lines
            // of each part.
            if (!zeichen_lesen(w, &o->trenner_aus) || o->trenner_aus == '\n' ||
                o->trenner_aus == '\r')
                return "--trenner-aus must be one character other than a line break, or \"tab\"";
            return nullptr;
        case O_MIT_DNP:
            o->kicad.mit_dnp = true;
            return nullptr;
        case O_FORMULAR:
            o->formular = w;
            return nullptr;
        case O_VARIABLEN:
            o->variablen = w;
            return nullptr;
        case O_AUSGABE:
            o->ausgabe = w;
            return nullptr;
        case O_UEBERGABE:
            o->uebergabe = w;
            return nullptr;
        case O_ATTRIBUTE:
            o->attribute = w;
            return nullptr;
        case O_UNTERDRUECKEN:
            o->unterdruecken = true;
            return nullptr;
    }
    // Reached by a number without a case above, for instance when an option is added to a table
    // but not here.
    return "unknown option";
}

// Prints the notes; returns the exit code of a run that succeeded.
int notizen_melden(const notizen &n, const optionen &o) {
    if (!o.gemeinsam.still)
        n.zeilen([](const std::string &z) { std::fprintf(stderr, "stl: %s\n", z.c_str()); });
    // --quiet hides the notes but does not change the count: with --strict and --quiet a single
    // note still gives exit status 1, without a line on stderr.
    return o.gemeinsam.streng && n.gesamt() > 0 ? 1 : 0;
}

// Ends a failed run: first the notes gathered so far, which may explain the failure, then the
// failure line. It returns 1 in every case, so a caller can write "return scheitern(...)".
int scheitern(const notizen &n, const optionen &o, const std::string &text) {
    if (!o.gemeinsam.still)
        n.zeilen([](const std::string &z) { std::fprintf(stderr, "stl: %s\n", z.c_str()); });
    std::fprintf(stderr, "stl: %s\n", text.c_str());
    return 1;
}

// The output files of a run: written beside the old ones and put in their
// place only when all are written (ausgabe.h).
struct ausgaben {
    // One output with the guard that knows how it is being written. datei is null before opening,
    // after a failed opening and once schliessen has closed it.
    struct eine {
        std::string pfad;
        ausgabe_schutz schutz;
        std::FILE *datei = nullptr;
    };
    // May move its elements when it grows, so no pointer or reference to one may be kept from one
    // call of oeffnen to the next.
    std::vector<eine> dateien;
    hinweis_sammler ursache{};

    // Opens pfad for writing and returns the stream, which stays owned by this object; a failure
    // gives null and sets fehler. After the calls of oeffnen, schliessen must be called once, on
    // success and on failure alike.
    std::FILE *oeffnen(const std::string &pfad, std::string *fehler) {
        // The entry is made before the opening, so that schliessen also completes the guard of a
        // file that could not be opened.
        dateien.emplace_back();
        eine &e = dateien.back();
        e.pfad = pfad;
        datei_oeffner o = oeffner_fuer(&e.schutz);
        e.datei = o.oeffnen(o.kontext, pfad.c_str(), true);
        // errno is read right behind the opening, before another call can change it.
        if (e.datei == nullptr)
            *fehler = pfad + ": cannot be opened for writing: " + std::strerror(errno);
        return e.datei;
    }
    // Closes the files; with gut, the new ones take the old ones' place.
    bool schliessen(bool gut, std::string *fehler) {
        // The files are all flushed and closed before the first takes its place. A full disk
        // noticed at the second file thus still leaves the old version of the first.
        for (eine &e : dateien) {
            if (e.datei != nullptr) {
                // fflush brings out errors of the data still in the buffer, ferror those of
                // earlier writes. Just the first error is reported, because gut is false from then
                // on, and an error the caller has already set is kept.
                if (std::fflush(e.datei) != 0 || std::ferror(e.datei)) {
                    if (gut) *fehler = e.pfad + ": write error: " + std::strerror(errno);
                    gut = false;
                }
                std::fclose(e.datei);
                e.datei = nullptr;
            }
        }
        // Goes through every entry after a failure too: the guard is then told 1 instead of 0, so
        // the new file does not take the place of the old one.
        for (eine &e : dateien) {
            char meldung[1024] = "";
            // The call stands before the test of gut so that it runs for each file; with the order
            // swapped, the guards would not be completed once gut is false.
            if (ausgabe_abschliessen(&e.schutz, gut ? 0 : 1, e.pfad.c_str(), meldung, &ursache) !=
                    0 &&
                gut) {
                *fehler = e.pfad + ": cannot take the old file's place: " + ursache.ursache;
                gut = false;
            }
        }
        return gut;
    }
};

// The file a path names for comparison: device and inode when it exists,
// else its folder's real path and its own name (two outputs not yet there).
struct datei_kennung {
    // With da set, device and inode count and pfad is empty. Without it pfad counts, and if that
    // is empty too, the path cannot be compared and equals nothing.
    bool da = false;
    dev_t geraet = 0;
    ino_t knoten = 0;
    std::string pfad;
};

// Finds out what a path stands for without opening it. Something that exists is known by device
// and inode, so a symbolic or hard link to a file is recognised as that file.
datei_kennung kennung(const std::string &pfad) {
    datei_kennung k;
    struct stat info;
    // "-" is looked at as standard input: with "< teile.csv" on the command line it is a regular
    // file that an output could overwrite. A pipe or terminal gives an empty result.
    if (pfad == "-") {
        if (fstat(STDIN_FILENO, &info) == 0 && S_ISREG(info.st_mode)) {
            k.da = true;
            k.geraet = info.st_dev;
            k.knoten = info.st_ino;
        }
        return k;
    }
    if (stat(pfad.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) return k; // a device or pipe is never the same
        k.da = true;
        k.geraet = info.st_dev;
        k.knoten = info.st_ino;
        return k;
    }
    // The slash stays with the folder, so that "/liste" gives the folder "/" and not an empty
    // name. A path without a slash lies in ".".
    std::size_t schnitt = pfad.rfind('/');
    std::string ordner = schnitt == std::string::npos ? "." : pfad.substr(0, schnitt + 1);
    // Makes "aus/x.ueb" and "./aus/../aus/x.ueb" the same text, although the file itself does not
    // exist yet. realpath allocates the result, which has to be freed. If the folder is missing,
    // pfad stays empty.
    if (char *echt = realpath(ordner.c_str(), nullptr)) {
        k.pfad = std::string(echt) + "/" +
                 (schnitt == std::string::npos ? pfad : pfad.substr(schnitt + 1));
        std::free(echt);
    }
    return k;
}

// An existing file and one that does not exist are different. The test for an empty pfad keeps two
// paths that could not be determined from passing as equal.
bool dieselbe(const datei_kennung &a, const datei_kennung &b) {
    if (a.da && b.da) return a.geraet == b.geraet && a.knoten == b.knoten;
    return !a.da && !b.da && !a.pfad.empty() && a.pfad == b.pfad;
}

// Refuses, before anything is read or written, an output that names one of
// the run's inputs or an output before it, as the file commands refuse an
// output that names an input: the failure line of error -3 with its cause.
// Outputs "-" (standard output) are not compared. 0, or the exit code 1.
int ausgaben_pruefen(const std::vector<std::string> &eingaben,
                     const std::vector<std::string> &ausgaben, const befehl_optionen &o) {
    // Holds one entry per input at the same index, so that the message can name the path the user
    // wrote.
    std::vector<datei_kennung> ein;
    for (const std::string &e : eingaben)
        ein.push_back(kennung(e));
    std::vector<datei_kennung> aus;
    for (const std::string &a : ausgaben) {
        datei_kennung k = kennung(a);
        std::string ursache;
        // For "-" kennung describes standard input, which says nothing about an output; comparing
        // it would refuse outputs wrongly.
        if (a != "-") {
            // An input that does not exist is passed over, since there is nothing an output could
            // overwrite.
            for (std::size_t i = 0; i < ein.size() && ursache.empty(); ++i)
                if (ein[i].da && dieselbe(k, ein[i]))
                    ursache = "die Ausgabe nennt eine der Eingabedateien (" +
                              std::string(pfad_anzeige(eingaben[i].c_str())) + ")";
            // aus holds just the outputs before this one, so a pair is compared once and the later
            // path is the one reported.
            for (std::size_t i = 0; i < aus.size() && ursache.empty(); ++i)
                if (ausgaben[i] != "-" && dieselbe(k, aus[i]))
                    ursache =
                        "die Ausgabe nennt eine andere Ausgabe des Laufs (" + ausgaben[i] + ")";
        }
        // The first clash ends the check. With --quiet the cause is left out, and the message
        // names the output alone.
        if (!ursache.empty()) {
            char meldung[MELDUNG_GROESSE];
            meldung_setzen(meldung, FEHLER_AUSGABE, a.c_str());
            return fehler_melden(FEHLER_AUSGABE, meldung, o.still ? nullptr : ursache.c_str());
        }
        // Added for "-" as well, so that aus[i] and ausgaben[i] keep belonging together.
        aus.push_back(k);
    }
    return 0;
}

// Sorts and renumbers, chooses the separator, writes the two files (the
// streams u_fest, a_fest in the place of the paths where given; the
// caller closes them). Returns 0, or 1 with fehler set.
int schreiben(teileliste *l, const optionen &o, bool neu_nummerieren, char vorgabe,
              const std::string &uebergabe, const std::string &attribute, notizen *n,
              std::string *fehler, char *trenner, std::FILE *u_fest = nullptr,
              std::FILE *a_fest = nullptr) {
    ordnung ord;
    // Field names are resolved against the list that was read, because the attributes are not
    // known before. An unknown name ends the run while no output has been opened.
    if (!felder_lesen(l, o.sortieren, &ord.sortieren, fehler)) {
        *fehler = "--sortieren: " + *fehler;
        return 1;
    }
    // Comes as a parameter and not from o, as the KiCad commands renumber even without the option.
    ord.neu_nummerieren = neu_nummerieren;
    ordnen(l, ord);
    *trenner = trenner_waehlen(*l, o.trenner_aus, vorgabe, n, fehler);
    // Zero means that no separator could be chosen, with the reason in fehler. This too comes
    // before the files are opened, so old outputs stay as they are.
    if (*trenner == '\0') return 1;
    ausgaben aus;
    // A stream given by the caller is not entered in aus and is therefore not closed by it. Its
    // owner remains responsible for it.
    std::FILE *u = u_fest != nullptr ? u_fest : aus.oeffnen(uebergabe, fehler);
    // There is no second file when the first failed to open or when attribute is empty, as for
    // "stl gruppieren", where the attribute file stays valid.
    std::FILE *a = u == nullptr || attribute.empty() ? nullptr
                   : a_fest != nullptr               ? a_fest
                                                     : aus.oeffnen(attribute, fehler);
    // A null a is an error just when an attribute file was asked for.
    bool gut = u != nullptr && (attribute.empty() || a != nullptr);
    if (gut && !uebergabe_schreiben(*l, *trenner, u, a, n)) {
        *fehler = "write error: " + std::string(std::strerror(errno));
        gut = false;
    }
    // The caller's streams stay open, so their buffers must be emptied here: the form command
    // reads the files through a path of their own and would otherwise miss the end of the data.
    for (std::FILE *fest : {u_fest, a_fest})
        if (gut && fest != nullptr && std::fflush(fest) != 0) {
            *fehler = "write error: " + std::string(std::strerror(errno));
            gut = false;
        }
    // Called after a failure as well, to close the files and discard the new ones. An error set
    // above survives, since schliessen sets one just while gut is true.
    return aus.schliessen(gut, fehler) ? 0 : 1;
}

// Reads an importer's input into l. 0, or 1 with fehler set ("PATH: ...").
int importieren(bool kicad, const char *pfad, const optionen &o, teileliste *l, notizen *n,
                std::string *fehler) {
    std::FILE *ein = eingabe_oeffnen(pfad);
    if (ein == nullptr) {
        *fehler = std::string(pfad) + ": cannot be opened for reading: " + std::strerror(errno);
        return 1;
    }
    // A copy, because the default and the DNP field are added below while the options stay as they
    // were given.
    std::string gruppieren = o.gruppieren;
    // The flag is asked and not the text: "--gruppieren=" sets an empty text and means no
    // grouping.
    if (kicad && !o.gruppieren_gesetzt) gruppieren = "Wert,Footprint";
    // Keeps fitted and unfitted components apart: "Wert,Footprint" becomes "Wert,Footprint,DNP".
    // An empty list stays empty, since adding the field would switch on a grouping the user did
    // not want.
    if (kicad && o.kicad.mit_dnp && !gruppieren.empty()) gruppieren += ",DNP";
    std::string f;
    bool gut = kicad ? kicad_lesen(ein, o.kicad, gruppieren, l, n, &f)
                     : csv_lesen(ein, o.csv, gruppieren, l, n, &f);
    std::fclose(ein);
    // An XML error that begins with its line number follows the path after a bare colon, the usual
    // form for positions: "12:5: text" gives "netz.xml:12:5: text". Other messages get a colon and
    // a space.
    if (!gut) {
        // A message that begins with a double quote is taken to be about a field name in the
        // grouping list, so the option is put in front of it.
        if (f.rfind("\"", 0) == 0) f = "--gruppieren: " + f;
        *fehler =
            n->pfad +
            (kicad && !f.empty() && std::isdigit(static_cast<unsigned char>(f[0])) ? ":" : ": ") +
            f;
        return 1;
    }
    return 0;
}

} // namespace

// Turns a table or a netlist into a transfer and an attribute file. The first word chooses the
// source, and with it the option table and the defaults; then the paths are checked, importieren
// fills the list and schreiben orders and writes it.
int befehl_einlesen(int argc, char **argv) {
    static const char *const HILFE_TEILE[] = {HILFE_EINLESEN, HILFE_OPTIONEN, nullptr};
    if (argc < 1)
        return verwendung_melden("einlesen: csv or kicad?",
                                 "stl einlesen csv|kicad ... (stl einlesen --help)");
    std::string art = argv[0];
    // Tested here because the first word is the source: befehl_lesen sees just the words behind it
    // and would not get this --help.
    if (art == "--help" || art == "-h") {
        std::fputs(HILFE_EINLESEN, stdout);
        std::fputs(HILFE_OPTIONEN, stdout);
        return 0;
    }
    if (art != "csv" && art != "kicad")
        return verwendung_melden(("einlesen: unknown source '" + art + "' (csv or kicad)").c_str(),
                                 "stl einlesen csv|kicad ... (stl einlesen --help)");
    const bool kicad = art == "kicad";
    // Exactly three arguments are taken. The mask 0b001 marks the first, the table or netlist, as
    // input; the other two are outputs.
    const befehl_syntax syntax = {kicad ? "einlesen kicad" : "einlesen csv",
                                  kicad ? VERWENDUNG_KICAD : VERWENDUNG_CSV,
                                  HILFE_TEILE,
                                  OPTION_STRENG | OPTION_STILL,
                                  kicad ? KICAD_OPTIONEN.data() : CSV_OPTIONEN.data(),
                                  3,
                                  3,
                                  0b001};
    optionen o;
    befehl_aufruf a;
    // One word is skipped, the source, so that befehl_lesen begins with the options and arguments
    // themselves.
    if (int status = befehl_lesen(argc - 1, argv + 1, syntax, &a, eigene_option, &o); status >= 0)
        return status;
    // Brings the shared options into the one structure that the helpers above are given.
    o.gemeinsam = a.optionen;
    char **arg = a.argumente;
    if (int status = ausgaben_pruefen({arg[0]}, {arg[1], arg[2]}, o.gemeinsam); status != 0)
        return status;
    notizen n;
    n.pfad = pfad_anzeige(arg[0]);
    teileliste l;
    // Set before the import, because the parts are already grouped there, and whether differing
    // position numbers deserve a note depends on it.
    l.positionen_neu = kicad || o.neu_nummerieren;
    std::string fehler;
    if (importieren(kicad, arg[0], o, &l, &n, &fehler) != 0) return scheitern(n, o, fehler);
    // The default sorting goes into a copy. The flag is asked so that "--sortieren=" can switch it
    // off and keep the order of the netlist.
    optionen o2 = o;
    if (kicad && !o.sortieren_gesetzt) o2.sortieren = "Referenzen";
    // Required by schreiben, but of no further use here; befehl_kicad passes it on to the form
    // command.
    char trenner = 0;
    if (schreiben(&l, o2, kicad || o.neu_nummerieren, ';', arg[1], arg[2], &n, &fehler, &trenner) !=
        0)
        return scheitern(n, o, fehler);
    return notizen_melden(n, o);
}

// Reads a transfer file with its attribute file, groups the parts while reading and writes a new
// transfer file. The attributes remain the same, so no second file is written.
int befehl_gruppieren(int argc, char **argv) {
    static const char *const HILFE_TEILE[] = {HILFE_GRUPPIEREN, HILFE_OPTIONEN, nullptr};
    // Four arguments, of which the mask 0b0011 marks TRANSFER and ATTRIBUTES as inputs.
    const befehl_syntax syntax = {"gruppieren",
                                  VERWENDUNG_GRUPPIEREN,
                                  HILFE_TEILE,
                                  OPTION_STRENG | OPTION_STILL,
                                  GRUPPIEREN_OPTIONEN.data(),
                                  4,
                                  4,
                                  0b0011};
    optionen o;
    befehl_aufruf a;
    if (int status = befehl_lesen(argc, argv, syntax, &a, eigene_option, &o); status >= 0)
        return status;
    o.gemeinsam = a.optionen;
    // The option is compulsory, which the option table cannot express. An empty value counts as
    // missing, since there would be nothing to group by.
    if (!o.gruppieren_gesetzt || o.gruppieren.empty())
        return verwendung_melden("gruppieren: --nach=FIELD,... is missing", VERWENDUNG_GRUPPIEREN);
    char **arg = a.argumente;
    // Without this check the zero byte of an empty argument would be taken as the separator.
    if (arg[2][0] == '\0')
        return verwendung_melden("gruppieren: empty separator", VERWENDUNG_GRUPPIEREN);
    // OUTPUT may be TRANSFER itself: it is read whole before OUTPUT is written.
    if (int status = ausgaben_pruefen({arg[1]}, {arg[3]}, o.gemeinsam); status != 0) return status;
    notizen n;
    n.pfad = pfad_anzeige(arg[0]);
    std::FILE *u = eingabe_oeffnen(arg[0]);
    if (u == nullptr)
        return scheitern(
            n, o, std::string(arg[0]) + ": cannot be opened for reading: " + std::strerror(errno));
    std::FILE *attr = eingabe_oeffnen(arg[1]);
    if (attr == nullptr) {
        // fclose may change errno, so the reason of the failed opening is saved first.
        int e = errno;
        std::fclose(u);
        return scheitern(
            n, o, std::string(arg[1]) + ": cannot be opened for reading: " + std::strerror(e));
    }
    teileliste l;
    l.positionen_neu = o.neu_nummerieren;
    std::string fehler;
    bool gut = uebergabe_lesen(u, attr, arg[2][0], o.gruppieren, &l, &n, &fehler);
    // Both inputs are closed before the result is judged, which covers success and failure, and
    // before schreiben may replace TRANSFER.
    std::fclose(u);
    std::fclose(attr);
    if (!gut) return scheitern(n, o, "gruppieren: " + fehler);
    char trenner = 0;
    // The empty attribute path tells schreiben to write the transfer file alone. The separator of
    // the input is the preferred one for the output.
    if (schreiben(&l, o, o.neu_nummerieren, arg[2][0], arg[3], "", &n, &fehler, &trenner) != 0)
        return scheitern(n, o, fehler);
    return notizen_melden(n, o);
}

// Joins import and form: the netlist is read and written as transfer and attribute file, in
// temporary files unless paths are given, and befehl_formular_mit makes the form from them. The
// temporary files belong to local objects, so they last until the form is done and go away on each
// way out.
int befehl_kicad(int argc, char **argv) {
    static const char *const HILFE_TEILE[] = {HILFE_EIN_SCHRITT, HILFE_OPTIONEN, nullptr};
    const befehl_syntax syntax = {"kicad",
                                  VERWENDUNG_EIN_SCHRITT,
                                  HILFE_TEILE,
                                  OPTION_STRENG | OPTION_STILL | OPTION_ZEICHENSATZ,
                                  EIN_SCHRITT_OPTIONEN.data(),
                                  2,
                                  2,
                                  0b01};
    optionen o;
    befehl_aufruf a;
    if (int status = befehl_lesen(argc, argv, syntax, &a, eigene_option, &o); status >= 0)
        return status;
    o.gemeinsam = a.optionen;
    if (o.formular.empty())
        return verwendung_melden("kicad: --formular=TEMPLATE is missing", VERWENDUNG_EIN_SCHRITT);
    char **arg = a.argumente;
    {
        // The template and the variables file are inputs of the form step, yet they are compared
        // now, before the import could overwrite one of them.
        std::vector<std::string> eingaben = {arg[0], o.formular};
        if (!o.variablen.empty()) eingaben.push_back(o.variablen);
        // The same rule as for ausgabe further down: "platine" gives "platine.txt" unless
        // --ausgabe names a file. Both places must agree, or the path checked is not the one
        // written.
        std::vector<std::string> ausgaben = {!o.ausgabe.empty() ? o.ausgabe
                                                                : std::string(arg[1]) + ".txt"};
        if (!o.uebergabe.empty()) ausgaben.push_back(o.uebergabe);
        if (!o.attribute.empty()) ausgaben.push_back(o.attribute);
        if (int status = ausgaben_pruefen(eingaben, ausgaben, o.gemeinsam); status != 0)
            return status;
    }
    notizen n;
    n.pfad = pfad_anzeige(arg[0]);
    teileliste l;
    l.positionen_neu = true;
    std::string fehler;
    if (importieren(true, arg[0], o, &l, &n, &fehler) != 0) return scheitern(n, o, fehler);

    // The transfer, attribute and variables file: where asked, else
    // temporary files without a name that the form command reads by their
    // descriptors (/proc/self/fd/N), so that a killed run leaves nothing
    // behind; without /proc in a folder of their own, removed at the end.
    struct zwischen {
        // Has to stay open until the form command has read the file, because the path under /proc
        // exists just as long as the descriptor does.
        int fd = -1;
        std::FILE *datei = nullptr;
        // Closes stream and descriptor separately, as each has a descriptor of its own.
        ~zwischen() {
            if (datei != nullptr) std::fclose(datei);
            if (fd >= 0) close(fd);
        }
        // The file as the form command opens it; "" when there is none.
        std::string anlegen() {
            fd = zwischendatei_anlegen();
            if (fd < 0) return "";
            std::string pfad = "/proc/self/fd/" + std::to_string(fd);
            // Fails where /proc is not mounted. The empty result leads to the temporary folder
            // below, and the destructor closes fd.
            if (access(pfad.c_str(), R_OK) != 0) return "";
            // The stream gets a duplicate because fclose closes the descriptor it was made from.
            // With fd itself it would be closed twice.
            int schreiben = dup(fd);
            datei = schreiben >= 0 ? fdopen(schreiben, "w") : nullptr;
            // If fdopen fails it does not take over the duplicate, which then has to be closed
            // here.
            if (datei == nullptr && schreiben >= 0) close(schreiben);
            return datei != nullptr ? pfad : "";
        }
    } u_zwischen, a_zwischen, v_zwischen;
    // An empty path now means that a file is wanted but could not be made without a name. With a
    // path from the user, anlegen is not called and the stream in the object stays null.
    std::string u_pfad = o.uebergabe.empty() ? u_zwischen.anlegen() : o.uebergabe;
    std::string a_pfad = o.attribute.empty() ? a_zwischen.anlegen() : o.attribute;
    std::string v_pfad = o.variablen.empty() ? v_zwischen.anlegen() : o.variablen;
    std::string ordner;
    // One folder serves whichever of the three files is still without a path.
    if (u_pfad.empty() || a_pfad.empty() || v_pfad.empty()) {
        const char *tmp = std::getenv("TMPDIR");
        std::string muster =
            std::string(tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp") + "/stl-kicad-XXXXXX";
        // mkdtemp writes the chosen name over the six X, which is why it needs the string's own
        // memory and why muster holds the real path afterwards.
        if (mkdtemp(muster.data()) == nullptr)
            return scheitern(n, o,
                             "kicad: cannot make a temporary folder: " +
                                 std::string(std::strerror(errno)));
        // Set after mkdtemp has succeeded, so the clean-up below can remove just a folder made by
        // this run.
        ordner = muster;
    }
    struct aufraeumen {
        std::string ordner;
        ~aufraeumen() {
            // The overload with an error code is used because an exception must not leave a
            // destructor. A folder that cannot be removed does not change the result of the run.
            std::error_code e;
            if (!ordner.empty()) std::filesystem::remove_all(ordner, e);
        }
    } raeumer{ordner};
    std::string uebergabe = !u_pfad.empty() ? u_pfad : ordner + "/teile.ueb";
    std::string attribute = !a_pfad.empty() ? a_pfad : ordner + "/teile.attr";
    std::string variablen = v_pfad;
    // Without --variablen the form command still needs a file in that place, so it gets an empty
    // one. The nameless file of v_zwischen does that as it is; in the folder one has to be made.
    if (variablen.empty()) {
        variablen = ordner + "/leer.var";
        std::FILE *v = std::fopen(variablen.c_str(), "w");
        if (v == nullptr || std::fclose(v) != 0)
            return scheitern(n, o,
                             "kicad: cannot write " + variablen + ": " + std::strerror(errno));
    }
    optionen o2 = o;
    if (!o.sortieren_gesetzt) o2.sortieren = "Referenzen";
    char trenner = 0;
    // For a path given by the user the stream is null, and schreiben opens the file itself with
    // the protection of the old one. The nameless files are written through their open streams.
    if (schreiben(&l, o2, true, ';', uebergabe, attribute, &n, &fehler, &trenner,
                  !u_pfad.empty() ? u_zwischen.datei : nullptr,
                  !a_pfad.empty() ? a_zwischen.datei : nullptr) != 0)
        return scheitern(n, o, fehler);
    // The notes of the import appear before the form is made. Their status is kept for the end,
    // since with --strict a note does not stop the form from being written.
    int import_status = notizen_melden(n, o);

    // The form, by the form command itself.
    std::string ausgabe = !o.ausgabe.empty() ? o.ausgabe : std::string(arg[1]) + ".txt";
    // The texts are UTF-8: the character mode unless --zeichensatz says otherwise.
    std::string zeichensatz =
        o.gemeinsam.wahl == ZEICHENSATZ_BYTES ? "--zeichensatz=bytes" : "--zeichensatz=utf-8";
    // The separator that schreiben really chose: if a value holds ";", it may be "|", and the form
    // command has to split the lines by that one.
    std::string trenner_text(1, trenner);
    std::string anzahl = std::to_string(l.teile.size());
    std::vector<std::string> worte;
    if (o.gemeinsam.streng) worte.push_back("--strict");
    if (o.gemeinsam.still) worte.push_back("--quiet");
    // The "--" ends the options, so a path that begins with a hyphen is still taken as an
    // argument. The order of the eight words behind it is that of the form command.
    worte.insert(worte.end(), {zeichensatz, "--", uebergabe, variablen, o.formular, ausgabe,
                               attribute, trenner_text, anzahl, o.unterdruecken ? "1" : "0"});
    // Points into the strings of worte. From here on worte must not change, since a string that
    // moves would leave a dangling pointer.
    std::vector<char *> formular_argv;
    for (std::string &w : worte)
        formular_argv.push_back(w.data());
    // Ends the list as in any argv. It is not counted: the number passed below is that of worte.
    formular_argv.push_back(nullptr);
    // The transfer file of a temporary folder is gone after the run: the
    // form's notes name the netlist's component (its line) and the part.
    hinweise_umschreiben_fn umschreiben;
    // A named string, because the function below stores pointers to its characters and the form
    // command uses them later.
    const std::string netz = pfad_anzeige(arg[0]);
    // With --uebergabe the transfer file remains after the run, so its notes can name it and are
    // left unchanged; the function then stays empty.
    if (o.uebergabe.empty())
        umschreiben = [&](hinweis_sammler *h) {
            h->pfade[HDATEI_UEBERGABE] = netz.c_str();
            if (o.attribute.empty()) h->pfade[HDATEI_ATTRIBUTE] = netz.c_str();
            if (o.variablen.empty()) h->pfade[HDATEI_VARIABLEN] = netz.c_str();
            for (int i = 0; i < h->anzahl; ++i) {
                hinweis &e = h->eintraege[i];
                // The line number belongs to a file that is gone after the run and would mislead
                // next to the name of the netlist. Zero removes it.
                if (e.datei == HDATEI_ATTRIBUTE && o.attribute.empty()) e.zeile = 0;
                if (e.datei == HDATEI_VARIABLEN && o.variablen.empty()) e.zeile = 0;
                if (e.datei != HDATEI_UEBERGABE) continue;
                std::int64_t nr = e.teil > 0 ? e.teil : e.zeile > 0 ? (e.zeile - 1) / 4 + 1 : 0;
                e.zeile = 0;
                // Part numbers count from 1, the list from 0. A number outside the list leaves the
                // note without a line instead of reading past the end.
                if (nr <= 0 || static_cast<std::size_t>(nr) > l.teile.size()) continue;
                const teil &t = l.teile[static_cast<std::size_t>(nr - 1)];
                e.zeile = t.zeile;
                std::string refs;
                // A negative column means that there are no references, and a part may have fewer
                // values than columns; in both cases the note names just the number.
                if (l.referenzen_spalte >= 0 &&
                    static_cast<std::size_t>(l.referenzen_spalte) < t.werte.size())
                    refs = t.werte[static_cast<std::size_t>(l.referenzen_spalte)];
                std::string text = "Teil " + std::to_string(nr) +
                                   (refs.empty() ? "" : " (" + zitat(refs) + ")") + ": " + e.text;
                // The text is put together in a string first, because snprintf must not read from
                // the buffer it writes to. What does not fit into e.text is cut off.
                std::snprintf(e.text, sizeof e.text, "%s", text.c_str());
                // The text now names the part itself, so the number is cleared to keep it from
                // being named twice.
                e.teil = 0;
            }
        };
    int formular_status =
        befehl_formular_mit(static_cast<int>(worte.size()), formular_argv.data(), umschreiben);
    // A failure of the form comes first. If the form succeeded, the import can still give 1, when
    // --strict is set and it left a note.
    return formular_status != 0 ? formular_status : import_status;
}
