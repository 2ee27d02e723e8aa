// SPDX-License-Identifier: MIT
// pdf_befehl.cpp - "stl pdf INPUT OUTPUT": the text of a parts list or form
// as a PDF (and page images); and the PDF beside the text output of
// "stl datei" and "stl formular" (see pdf_befehl.h).
#include "pdf_befehl.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <getopt.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lauf/meldungen.h"

namespace {

// Runs "stl pdf" from its arguments to the exit status, and lets two other commands set their text
// output as a PDF as well. option_setzen turns an option into a field of pdf_optionen for both
// ways. befehl_pdf fetches the input as a stream it can reread, opens the output, has
// pdf_setzen_geladen set it and closes it with pdf_schliessen. The other way keeps its state in
// pdf_begleitung and needs its calls in order: the option callback, pdf_begleitung_pruefen, the
// opener from pdf_oeffner, pdf_vorbereiten once the text is written, then pdf_abschliessen, which
// puts the PDF in place or removes it.
constexpr const char *VERWENDUNG = "stl pdf [OPTIONS] INPUT OUTPUT";

constexpr const char *HILFE = R"(usage: stl pdf [OPTIONS] INPUT OUTPUT
       stl pdf [OPTIONS] --png=PREFIX INPUT [OUTPUT]

Sets the text that "stl datei" or "stl formular" wrote (INPUT, "-" standard
input) on paper as the PDF OUTPUT ("-" standard output): one page per form
page (a page ends at a line that holds only a form feed), in a monospace
font (DejaVu Sans Mono) embedded as a subset; characters that font lacks
(CJK names, symbols) come from another font through fontconfig and are
fitted into their columns, so the columns stay aligned. The font size is the
largest at which the widest line and the longest page fit inside the margin
(at most 12 pt; a text without form feeds at most 10 pt, as many lines per
sheet as fit); below 6 pt a note says so. A regular OUTPUT is written beside
the old one and takes its place only when the run succeeds.

  stl formular teile.ueb var.txt form.vorlage form.txt attr.txt ';' 0 0
  stl pdf --linien form.txt form.pdf

Options:
  --papier=A4|A3|letter  the paper (A4)
  --quer, --hoch     landscape or portrait; by default the one in which the
                     font comes out larger (portrait on a tie)
  --zeilen=N         a page holds at most N lines: longer pages, and a text
                     without form feeds, continue on the next sheet
  --rand=MM          the margin on every side in millimetres (10)
  --linien           draws the frame of "+", "-", "=" and "|" as ruled lines
                     (see stl(1) for the rule; "M8-25" or a lone "|" stay text)
  --kodierung=utf-8|windows-1252|latin-1
                     how INPUT is read: UTF-8 (default; a byte that is not
                     UTF-8 is read as Windows-1252, with a note), or every
                     byte as Windows-1252 or Latin-1
  --titel=TEXT       the document title (default: INPUT's file name)
  --png=PREFIX       also writes every page as the image PREFIX-N.png
  --dpi=N            the images' resolution (150)
  --strict           exit status 1 when the run left a note
  --quiet            no notes
  --help             this text

The document's creation date is SOURCE_DATE_EPOCH when that is set, so that
the same input gives the same bytes.

A control character (NUL, ESC, ...) is drawn as U+FFFD in its own column,
with a note.

Exit status: 0 success, 1 the PDF could not be made (one line on stderr, as
"stl: -3: <message>: <cause>" for a file; an old OUTPUT stays as it was) or
--strict and a note, 2 wrong arguments.
)";

// The codes count up from 1000 and must not lie below BEFEHL_EIGENE_OPTION. OPT_PAPIER is the
// lowest, so the assertion on it covers the others; a new code belongs behind it.
enum : int {
    OPT_PAPIER = 1000,
    OPT_QUER,
    OPT_HOCH,
    OPT_ZEILEN,
    OPT_RAND,
    OPT_LINIEN,
    OPT_KODIERUNG,
    OPT_TITEL,
    OPT_PNG,
    OPT_DPI,
    OPT_PDF,
};
static_assert(OPT_PAPIER >= BEFEHL_EIGENE_OPTION);

// The PDF options; --pdf only for datei and formular.
const struct option PDF_OPTIONEN[] = {
    {"papier", required_argument, nullptr, OPT_PAPIER},
    {"quer", no_argument, nullptr, OPT_QUER},
    {"hoch", no_argument, nullptr, OPT_HOCH},
    {"zeilen", required_argument, nullptr, OPT_ZEILEN},
    {"rand", required_argument, nullptr, OPT_RAND},
    {"linien", no_argument, nullptr, OPT_LINIEN},
    {"kodierung", required_argument, nullptr, OPT_KODIERUNG},
    {"titel", required_argument, nullptr, OPT_TITEL},
    {"png", required_argument, nullptr, OPT_PNG},
    {"dpi", required_argument, nullptr, OPT_DPI},
    {"pdf", required_argument, nullptr, OPT_PDF},
    {nullptr, 0, nullptr, 0},
};

// Reads a decimal number that fills the whole text and lies within kleinste to groesste. The first
// character must be a digit, because strtol itself would accept leading blanks and a sign: " 5",
// "+5" and "-1" are refused. *wert is written only on success.
bool zahl_lesen(const char *text, long kleinste, long groesste, long *wert) {
    if (text == nullptr || text[0] < '0' || text[0] > '9') return false;
    char *ende = nullptr;
    errno = 0;
    long zahl = std::strtol(text, &ende, 10);
    // *ende is the first character strtol did not use, so "12x" fails here; a number too large for
    // long sets errno, which is why it was cleared before the call.
    if (*ende != '\0' || errno != 0 || zahl < kleinste || zahl > groesste) return false;
    *wert = zahl;
    return true;
}

bool gleich_ohne_gross(const char *a, const char *b) {
    return strcasecmp(a, b) == 0;
}

// Takes one option (code with its value) into o; an English complaint in
// *fehler when the value does not fit.
bool option_setzen(int code, const char *wert, pdf_optionen *o, std::string *fehler) {
    // A field of o changes only when its value was accepted, and a repeated option overwrites the
    // earlier one: "--quer --hoch" ends as HOCH. The options without an argument do not look at
    // wert.
    long zahl = 0;
    switch (code) {
        case OPT_PAPIER:
            if (gleich_ohne_gross(wert, "A4"))
                o->papier = papier_art::A4;
            else if (gleich_ohne_gross(wert, "A3"))
                o->papier = papier_art::A3;
            else if (gleich_ohne_gross(wert, "letter"))
                o->papier = papier_art::LETTER;
            else {
                *fehler = "--papier takes A4, A3 or letter";
                return false;
            }
            return true;
        case OPT_QUER:
            o->lage = seiten_lage::QUER;
            return true;
        case OPT_HOCH:
            o->lage = seiten_lage::HOCH;
            return true;
        case OPT_ZEILEN:
            if (!zahl_lesen(wert, 1, 100000, &zahl)) {
                *fehler = "--zeilen takes a number of lines from 1";
                return false;
            }
            o->zeilen = static_cast<int>(zahl);
            return true;
        case OPT_RAND: {
            char *ende = nullptr;
            errno = 0;
            double mm = std::strtod(wert, &ende);
            // An empty text needs its own test, since strtod then stops at the end as if all had
            // been read. The comparison is written as !(mm >= 0) because "nan" is a number to
            // strtod, and it would pass a plain mm < 0.
            if (wert[0] == '\0' || *ende != '\0' || errno != 0 || !(mm >= 0) || mm > 100) {
                *fehler = "--rand takes millimetres from 0 to 100";
                return false;
            }
            o->rand_mm = mm;
            return true;
        }
        case OPT_LINIEN:
            o->linien = true;
            return true;
        case OPT_KODIERUNG:
            if (gleich_ohne_gross(wert, "utf-8") || gleich_ohne_gross(wert, "utf8"))
                o->kodierung = text_kodierung::UTF8;
            else if (gleich_ohne_gross(wert, "latin-1") || gleich_ohne_gross(wert, "latin1") ||
                     gleich_ohne_gross(wert, "iso-8859-1"))
                o->kodierung = text_kodierung::LATIN1;
            else if (gleich_ohne_gross(wert, "windows-1252") || gleich_ohne_gross(wert, "cp1252"))
                o->kodierung = text_kodierung::WINDOWS1252;
            else {
                *fehler = "--kodierung takes utf-8, windows-1252 or latin-1";
                return false;
            }
            return true;
        case OPT_TITEL:
            o->titel = wert;
            return true;
        case OPT_PNG:
            // An empty o->png means "no images", so an empty prefix would silently switch the
            // images off.
            if (wert[0] == '\0') {
                *fehler = "--png takes a file name prefix";
                return false;
            }
            o->png = wert;
            return true;
        case OPT_DPI:
            if (!zahl_lesen(wert, 10, 1200, &zahl)) {
                *fehler = "--dpi takes a number from 10 to 1200";
                return false;
            }
            o->dpi = static_cast<int>(zahl);
            return true;
        default:
            *fehler = "unknown option";
            // OPT_PDF also ends here; both callers deal with that code before they call.
            return false;
    }
}

// Copies datei to the end of ziel; false on a read or write error.
bool kopieren(std::FILE *quelle, std::FILE *ziel) {
    // A count of 0 from fread means the end or an error, and ferror tells them apart. The last
    // bytes may still lie in ziel's buffer on return, so the caller has to check its fclose too.
    char puffer[65536];
    std::size_t n;
    while ((n = std::fread(puffer, 1, sizeof puffer, quelle)) > 0)
        if (std::fwrite(puffer, 1, n, ziel) != n) return false;
    return !std::ferror(quelle);
}

void hinweise_drucken(const pdf_bericht &bericht, const char *name) {
    for (const pdf_hinweis &h : bericht.hinweise) {
        if (h.zeile > 0)
            std::fprintf(stderr, "stl: %s:%lld: warning: %s\n", name,
                         static_cast<long long>(h.zeile), h.text.c_str());
        else
            std::fprintf(stderr, "stl: %s: warning: %s\n", name, h.text.c_str());
    }
}

// The PDF's own opener: beside an old regular file, or straight to
// standard output / a device.
struct pdf_datei {
    // The state of the output between opening and closing: oeffner_fuer works on it, and
    // ausgabe_abschliessen needs the same object to finish or remove the file.
    ausgabe_schutz schutz;
    std::FILE *datei = nullptr;
};

std::FILE *pdf_oeffnen_fuer(pdf_datei *d, const char *pfad) {
    datei_oeffner oeffner = oeffner_fuer(&d->schutz);
    // The third argument true asks for an output file. On failure datei is NULL and errno is left
    // for the caller to report.
    d->datei = oeffner.oeffnen(oeffner.kontext, pfad, true);
    return d->datei;
}

// Closes the PDF and lets it take the old one's place (gut) or removes
// it. False, with the write error and its cause in *bericht, when that
// fails.
bool pdf_schliessen(pdf_datei *d, bool gut, pdf_bericht *bericht) {
    // Closing flushes the buffer, so a full disk may show only here. It has to come before
    // ausgabe_abschliessen, or a file with bytes still missing could take the old one's place.
    bool geschlossen = std::fclose(d->datei) == 0;
    d->datei = nullptr;
    // Only a run that was good so far gets the close error; an earlier failure keeps its own
    // number and cause in *bericht.
    if (gut && !geschlossen) {
        bericht->nummer = FEHLER_SCHREIBEN;
        bericht->fehler = std::strerror(errno);
        gut = false;
    }
    char meldung[MELDUNG_GROESSE];
    // Static, so it still holds the texts of an earlier call and is emptied before use.
    static hinweis_sammler sammler;
    hinweise_leeren(&sammler);
    // The 1 tells ausgabe_abschliessen that the run failed. It is called in both cases, because
    // the new file has to be put in place or removed.
    int nummer =
        ausgabe_abschliessen(&d->schutz, gut ? 0 : 1, d->schutz.ziel.c_str(), meldung, &sammler);
    if (gut && nummer != 0) {
        bericht->nummer = FEHLER_SCHREIBEN;
        bericht->fehler = sammler.ursache;
        return false;
    }
    return gut;
}

// The failure line of a file that cannot be opened, read or written, as
// the other commands give it: the message of nummer for pfad and, unless
// still, the cause.
int datei_fehler(int nummer, const char *pfad, const std::string &ursache, bool still) {
    char meldung[MELDUNG_GROESSE];
    meldung_setzen(meldung, nummer, pfad);
    return fehler_melden(nummer, meldung, still ? nullptr : ursache.c_str());
}

// The input as a stream that can be read twice: a regular file as it is,
// standard input or a pipe copied into a temporary file first. NULL after
// the failure line.
std::FILE *eingabe_holen(const char *eingabe, bool still) {
    // The name for messages, kept apart from the argument that is opened.
    const char *anzeige = pfad_anzeige(eingabe);
    std::FILE *quelle = eingabe_oeffnen(eingabe);
    if (quelle == nullptr) {
        datei_fehler(FEHLER_UEBERGABE, anzeige, std::strerror(errno), still);
        return nullptr;
    }
    struct stat info;
    // A regular file is used directly only when it stands at its beginning. Standard input
    // redirected from a file may already be partly read; rewinding it would bring back text that
    // is not part of this input, so it is copied from its present position instead.
    if (fstat(fileno(quelle), &info) == 0 && S_ISREG(info.st_mode) &&
        lseek(fileno(quelle), 0, SEEK_CUR) == 0)
        return quelle;
    // fdopen takes over the descriptor only when it succeeds. After a failure fd is still ours and
    // is closed separately, once errno has gone into the message.
    int fd = zwischendatei_anlegen();
    std::FILE *kopie = fd >= 0 ? fdopen(fd, "w+b") : nullptr;
    if (kopie == nullptr) {
        std::fprintf(stderr, "stl: pdf: cannot keep %s in a temporary file: %s\n", anzeige,
                     std::strerror(errno));
        if (fd >= 0) close(fd);
        std::fclose(quelle);
        return nullptr;
    }
    char puffer[65536];
    std::size_t n;
    bool geschrieben = true;
    while (geschrieben && (n = std::fread(puffer, 1, sizeof puffer, quelle)) > 0)
        geschrieben = std::fwrite(puffer, 1, n, kopie) == n;
    // Flushed now, so that a failed write is noticed before the copy is read back.
    geschrieben = geschrieben && std::fflush(kopie) == 0;
    // Saved at once, because the fclose below may change errno.
    int fehler = errno;
    bool gelesen = !std::ferror(quelle);
    std::fclose(quelle);
    // A read error is reported as a fault of the input, a write error as one of the temporary
    // file; when both are set, the read error wins.
    if (!gelesen) {
        datei_fehler(FEHLER_UEBERGABE, anzeige, std::strerror(fehler), still);
    } else if (!geschrieben) {
        std::fprintf(stderr, "stl: pdf: cannot keep %s in a temporary file: %s\n", anzeige,
                     std::strerror(fehler));
    } else {
        // Back to the first byte. The stream also needs this positioning between writing and
        // reading.
        std::rewind(kopie);
        return kopie;
    }
    std::fclose(kopie);
    return nullptr;
}

} // namespace

// The same table that "stl pdf" uses, so an option added there reaches the other commands as well.
// The extern declaration in the header gives this const object external linkage.
const option *const PDF_BEGLEIT_OPTIONEN = PDF_OPTIONEN;

const char *const PDF_OPTIONEN_HILFE = R"(PDF:
  --pdf=FILE   also sets the output as the PDF FILE, as "stl pdf OUTPUT FILE"
               does; OUTPUT "-" then writes no text file. The options of
               "stl pdf" (--papier, --quer, --hoch, --zeilen, --rand,
               --linien, --kodierung, --titel, --png, --dpi) go with it. A
               failed run writes no PDF and leaves an old one as it was.
)";

namespace {

// "stl pdf": its own options set the PDF's (kontext).
const char *pdf_option(void *kontext, int kennung, const char *wert) {
    // Static, because the returned pointer must outlive the call; the text holds until the next
    // complaint replaces it.
    static std::string fehler;
    fehler.clear();
    // The table is shared, so --pdf gets through the parser here too and has to be refused by
    // hand.
    if (kennung == OPT_PDF) return "--pdf belongs to datei and formular";
    return option_setzen(kennung, wert, static_cast<pdf_optionen *>(kontext), &fehler)
               ? nullptr
               : fehler.c_str();
}

// The parts of the help text, ended by a null pointer.
const char *const HILFE_TEILE[] = {HILFE, nullptr};

// INPUT [OUTPUT]: input 0.
const befehl_syntax SYNTAX = {"pdf",        VERWENDUNG, HILFE_TEILE, OPTION_STRENG | OPTION_STILL,
                              PDF_OPTIONEN, 1,          2,           0b01};

} // namespace

int befehl_pdf(int argc, char **argv) {
    pdf_optionen o;
    befehl_aufruf a;
    // A status of 0 or more ends the command here with that exit status; a negative one means the
    // arguments are read and the run goes on.
    if (int status = befehl_lesen(argc, argv, SYNTAX, &a, pdf_option, &o); status >= 0)
        return status;
    const bool streng = a.optionen.streng, still = a.optionen.still;
    // One argument is enough only with --png, where the images are the output.
    if (a.anzahl < 2 && o.png.empty())
        return verwendung_melden("pdf: too few arguments (OUTPUT, or --png=PREFIX)", VERWENDUNG);
    const char *eingabe = a.argumente[0];
    const char *ausgabe = a.anzahl == 2 ? a.argumente[1] : nullptr;
    // Compares device and inode, not the names, so a link or another spelling of the same path
    // ("a.txt" and "./a.txt") is recognised too. An OUTPUT that does not exist yet fails its stat
    // and passes. The PDF would otherwise take the place of its own text.
    if (ausgabe != nullptr && std::strcmp(ausgabe, "-") != 0 && std::strcmp(eingabe, "-") != 0) {
        struct stat x, y;
        if (stat(eingabe, &x) == 0 && stat(ausgabe, &y) == 0 && x.st_dev == y.st_dev &&
            x.st_ino == y.st_ino)
            return verwendung_melden("pdf: OUTPUT names INPUT", VERWENDUNG);
    }

    // The input is read twice.
    std::FILE *quelle = eingabe_holen(eingabe, still);
    if (quelle == nullptr) return 1;
    const char *anzeige = pfad_anzeige(eingabe);

    // pdf.datei stays NULL when no OUTPUT was given; the typesetter then writes images only, and
    // nothing has to be closed below.
    pdf_datei pdf;
    if (ausgabe != nullptr && pdf_oeffnen_fuer(&pdf, ausgabe) == nullptr) {
        // Kept before fclose can change it.
        int fehler = errno;
        std::fclose(quelle);
        return datei_fehler(FEHLER_AUSGABE, ausgabe, std::strerror(fehler), still);
    }
    pdf_bericht bericht;
    bool gut = pdf_setzen_geladen(quelle, anzeige, pdf.datei, o, abbruch_flag(), &bericht);
    std::fclose(quelle);
    // Called after a failed run as well, so that the unfinished file is removed and the old PDF
    // stays.
    if (pdf.datei != nullptr && !pdf_schliessen(&pdf, gut, &bericht)) gut = false;
    // Printed before any failure line, and also when the run failed.
    if (!still) hinweise_drucken(bericht, anzeige);
    // Tested before the other failures: a stopped run also has gut false, but gets an exit status
    // of its own.
    if (bericht.abgebrochen) {
        std::fputs("stl: pdf: stopped\n", stderr);
        return abbruch_status();
    }
    // A number means that a file failed. The report carries a path for the input or an image;
    // without one it is the PDF itself.
    if (!gut && bericht.nummer != 0) {
        const char *pfad = !bericht.pfad.empty() ? bericht.pfad.c_str() : ausgabe;
        return datei_fehler(bericht.nummer, pfad, bericht.fehler, still);
    }
    // What is left has no file to name, such as a module that cannot be loaded or a margin that
    // leaves no room.
    if (!gut) {
        std::fprintf(stderr, "stl: pdf: %s\n", bericht.fehler.c_str());
        return 1;
    }
    return streng && !bericht.hinweise.empty() ? 1 : 0;
}

// Collects the options into the pdf_begleitung behind kontext. Returns NULL when the option was
// taken, otherwise the complaint, which stays readable until the next call.
const char *pdf_begleit_option(void *kontext, int kennung, const char *wert) {
    auto *b = static_cast<pdf_begleitung *>(kontext);
    if (kennung == OPT_PDF) {
        // An empty ziel stands for "no PDF", so an empty name must not get that far.
        if (wert[0] == '\0') return "--pdf takes a file name";
        b->ziel = wert;
        return nullptr;
    }
    static std::string fehler;
    fehler.clear();
    if (!option_setzen(kennung, wert, &b->optionen, &fehler)) return fehler.c_str();
    // Only remembered here, since --pdf may still follow on the command line;
    // pdf_begleitung_pruefen judges it when all options are read.
    b->andere = true;
    return nullptr;
}

int pdf_begleitung_pruefen(const pdf_begleitung &b, const char *befehl, const char *verwendung) {
    if (!b.andere || !b.ziel.empty()) return -1;
    return verwendung_melden((std::string(befehl) + ": the PDF options go with --pdf=FILE").c_str(),
                             verwendung);
}

namespace {

std::FILE *begleit_oeffnen(void *kontext, const char *pfad, bool ausgabe) {
    auto *b = static_cast<pdf_begleitung *>(kontext);
    datei_oeffner innen = oeffner_fuer(b->schutz);
    // Inputs go straight through to the ordinary opener; only outputs are looked at.
    if (!ausgabe) return innen.oeffnen(innen.kontext, pfad, false);
    struct stat info;
    // A path that does not exist yet fails its stat, does not count as eigene, and is created as
    // an ordinary file. A pipe or a device counts, because its text could not be read back for the
    // PDF.
    bool eigene = std::strcmp(pfad, "-") == 0 || (stat(pfad, &info) == 0 && !S_ISREG(info.st_mode));
    if (!eigene) return innen.oeffnen(innen.kontext, pfad, true);
    // For "-" geraet stays empty, and pdf_abschliessen then sends the text nowhere.
    if (std::strcmp(pfad, "-") != 0) {
        // Writable as it will be written at the end.
        if (access(pfad, W_OK) != 0) return nullptr;
        b->geraet = pfad;
    }
    // Kept in a temporary file without a name, read back through its
    // descriptor.
    int fd = zwischendatei_anlegen();
    if (fd < 0) return nullptr;
    // Two descriptors for one file: the caller closes the stream on the duplicate when the text is
    // written, while fd keeps the nameless file alive for reading. The duplicate is closed on
    // exec.
    int schreiben = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    std::FILE *datei = schreiben >= 0 ? fdopen(schreiben, "w") : nullptr;
    if (datei == nullptr) {
        // The caller reads the cause from errno, so it is carried past the two close calls.
        int fehler = errno;
        if (schreiben >= 0) close(schreiben);
        close(fd);
        errno = fehler;
        return nullptr;
    }
    // From here b owns the descriptor; pdf_abschliessen closes it.
    b->zwischen = fd;
    return datei;
}

} // namespace

// The opener and b keep plain pointers, so b and schutz must both live until the run is finished.
datei_oeffner pdf_oeffner(pdf_begleitung *b, ausgabe_schutz *schutz) {
    b->schutz = schutz;
    return datei_oeffner{begleit_oeffnen, b};
}

int pdf_vorbereiten(pdf_begleitung *b, int nummer, const char *ausgabe, char *err_msg,
                    hinweis_sammler *hinweise) {
    // Without --pdf or after a failed run there is nothing to set; the result is passed on
    // unchanged.
    if (b->ziel.empty() || nummer != 0) return nummer;
    // The text just written: a file of ours, the new file beside the old
    // output, or the output itself (written directly).
    std::string neu = ausgabe_neue_datei(b->schutz);
    // The temporary file comes first, then the new file that still waits beside the old output.
    // Opening ausgabe in that second case would read the old text.
    std::FILE *text = b->zwischen >= 0 ? zwischendatei_lesen(b->zwischen)
                      : !neu.empty()   ? std::fopen(neu.c_str(), "rb")
                                       : std::fopen(ausgabe, "rb");
    if (text == nullptr) {
        int fehler = errno;
        meldung_setzen(err_msg, FEHLER_SCHREIBEN, b->ziel.c_str());
        ursache_setzen(hinweise, "%s", std::strerror(fehler));
        return FEHLER_SCHREIBEN;
    }
    pdf_datei pdf;
    if (pdf_oeffnen_fuer(&pdf, b->ziel.c_str()) == nullptr) {
        int fehler = errno;
        std::fclose(text);
        meldung_setzen(err_msg, FEHLER_AUSGABE, b->ziel.c_str());
        ursache_setzen(hinweise, "%s", std::strerror(fehler));
        return FEHLER_AUSGABE;
    }
    // The PDF's title and its notes name the text output, or without one
    // ("-") the PDF.
    b->text_name = std::strcmp(ausgabe, "-") == 0 ? b->ziel : std::string(ausgabe);
    bool gut = pdf_setzen_geladen(text, b->text_name.c_str(), pdf.datei, b->optionen,
                                  abbruch_flag(), &b->bericht);
    std::fclose(text);
    // A copy, so that a close error below can replace the cause without touching the report.
    std::string fehler = b->bericht.fehler;
    // Written beside the old PDF; in place once the text output is.
    b->pdf_schutz = pdf.schutz;
    bool geschrieben = std::fclose(pdf.datei) == 0;
    if (gut && !geschrieben) {
        fehler = std::strerror(errno);
        gut = false;
    }
    // Asked before gut, which is false after a stop as well, so that the stop is not reported as a
    // write error.
    if (b->bericht.abgebrochen) {
        meldung_setzen(err_msg, FEHLER_ABBRUCH, b->ziel.c_str());
        return FEHLER_ABBRUCH;
    }
    if (!gut) {
        // An image that cannot be written names itself; anything else the PDF.
        meldung_setzen(err_msg, FEHLER_SCHREIBEN,
                       b->bericht.nummer == FEHLER_SCHREIBEN && !b->bericht.pfad.empty()
                           ? b->bericht.pfad.c_str()
                           : b->ziel.c_str());
        ursache_setzen(hinweise, "%s", fehler.c_str());
        return FEHLER_SCHREIBEN;
    }
    return 0;
}

int pdf_abschliessen(pdf_begleitung *b, int nummer, char *err_msg, hinweis_sammler *hinweise,
                     const befehl_optionen &o) {
    if (b->ziel.empty()) return nummer;
    // Runs only when all went well, so a failed run sends nothing to the device. It comes before
    // the PDF is put in place: if the device fails, nummer is set and the old PDF stays.
    if (nummer == 0 && !b->geraet.empty()) {
        // The text of a device or pipe, written to it now.
        std::FILE *quelle = zwischendatei_lesen(b->zwischen);
        std::FILE *ziel = quelle != nullptr ? std::fopen(b->geraet.c_str(), "w") : nullptr;
        // Each step runs only if the one before succeeded, so errno on the next line belongs to
        // the step that failed.
        bool gut = ziel != nullptr && kopieren(quelle, ziel);
        int fehler = errno;
        // ziel is closed in any case, but its error counts only when the copy was good; otherwise
        // the first cause stands.
        if (ziel != nullptr && std::fclose(ziel) != 0 && gut) {
            gut = false;
            fehler = errno;
        }
        if (quelle != nullptr) std::fclose(quelle);
        if (!gut) {
            meldung_setzen(err_msg, FEHLER_SCHREIBEN, b->geraet.c_str());
            ursache_setzen(hinweise, "%s", std::strerror(fehler));
            nummer = FEHLER_SCHREIBEN;
        }
    }
    // This was the last descriptor of the temporary file, which has no name and disappears with
    // it.
    if (b->zwischen >= 0) close(b->zwischen);
    b->zwischen = -1;
    // Reached with nummer 0 while a PDF still waits to be put in place, and after each failure so
    // that a new one is removed.
    if (ausgabe_ausstehend(&b->pdf_schutz) || nummer != 0) {
        char meldung[MELDUNG_GROESSE];
        static hinweis_sammler sammler;
        hinweise_leeren(&sammler);
        int ergebnis = ausgabe_abschliessen(&b->pdf_schutz, nummer == 0 ? 0 : 1, b->ziel.c_str(),
                                            meldung, &sammler);
        // A run that had failed before keeps its own message.
        if (nummer == 0 && ergebnis != 0) {
            meldung_setzen(err_msg, FEHLER_SCHREIBEN, b->ziel.c_str());
            ursache_setzen(hinweise, "%s", sammler.ursache);
            nummer = FEHLER_SCHREIBEN;
        }
    }
    if (!o.still) hinweise_drucken(b->bericht, b->text_name.c_str());
    return nummer;
}
