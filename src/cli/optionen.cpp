// SPDX-License-Identifier: MIT
// optionen.cpp - reading a subcommand's command line: one getopt_long table
// of the shared options the command takes and its own (see befehl.h).
#include "befehl.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "basis/grenzen.h"

namespace {

// The codes of the shared options in option::val.
enum : int {
    OPTION_HILFE = 'h',
    KENNUNG_STRENG = 0x100,
    KENNUNG_STILL,
    KENNUNG_ZEICHENSATZ,
    KENNUNG_DEZIMALKOMMA,
};

// The shared options, each with the bit that a command takes it by (0:
// every command).
struct gemeinsame_option {
    option eintrag;
    unsigned bit;
};
constexpr gemeinsame_option GEMEINSAM[] = {
    {{"help", no_argument, nullptr, OPTION_HILFE}, 0},
    {{"strict", no_argument, nullptr, KENNUNG_STRENG}, OPTION_STRENG},
    {{"quiet", no_argument, nullptr, KENNUNG_STILL}, OPTION_STILL},
    {{"zeichensatz", required_argument, nullptr, KENNUNG_ZEICHENSATZ}, OPTION_ZEICHENSATZ},
    {{"dezimalkomma", no_argument, nullptr, KENNUNG_DEZIMALKOMMA}, OPTION_DEZIMALKOMMA},
};

// The table getopt_long reads: the shared options of syntax, then its own,
// then the zero entry.
std::vector<option> tabelle(const befehl_syntax &syntax) {
    std::vector<option> t;
    for (const gemeinsame_option &g : GEMEINSAM)
        if (g.bit == 0 || (syntax.gemeinsam & g.bit) != 0) t.push_back(g.eintrag);
    for (const option *o = syntax.eigene; o != nullptr && o->name != nullptr; ++o)
        t.push_back(*o);
    t.push_back({nullptr, 0, nullptr, 0});
    return t;
}

// Reads the value of --zeichensatz into *wahl; false for an unknown one.
bool zeichensatz_lesen(const char *wert, zeichensatz *wahl) {
    if (std::strcmp(wert, "utf-8") == 0 || std::strcmp(wert, "UTF-8") == 0)
        *wahl = ZEICHENSATZ_UTF8;
    else if (std::strcmp(wert, "bytes") == 0)
        *wahl = ZEICHENSATZ_BYTES;
    else if (std::strcmp(wert, "auto") == 0)
        *wahl = ZEICHENSATZ_AUTO;
    else
        return false;
    return true;
}

// True when wort is an argument although it begins with "-": "-" itself
// (standard input or output) and a negative number ("-1").
bool ist_argument(const char *wort) {
    return wort[0] != '-' || wort[1] == '\0' || (wort[1] >= '0' && wort[1] <= '9');
}

// Prints "stl: NAME: text" and the usage line; returns 2.
int fehler(const befehl_syntax &syntax, const std::string &text) {
    return verwendung_melden((std::string(syntax.name) + ": " + text).c_str(), syntax.verwendung);
}

constexpr const char *HINTER_STRICHEN = " (an argument that begins with \"-\" goes behind \"--\")";

// The usage error of getopt_long's result code (':' or '?') for the word
// it stopped at (t: its table).
int optionsfehler(const befehl_syntax &syntax, const std::vector<option> &t, int code,
                  const char *wort, int kurz) {
    if (std::strncmp(wort, "--", 2) != 0) {
        std::string name = std::string("-") + static_cast<char>(kurz);
        if (code == ':') return fehler(syntax, "option " + name + " needs a value");
        return fehler(syntax, "unknown option " + name + HINTER_STRICHEN);
    }
    std::string name = wort;
    std::size_t gleich = name.find('=');
    if (gleich != std::string::npos) name.resize(gleich);
    if (code == ':') return fehler(syntax, "option " + name + " needs a value");
    std::vector<const option *> passend;
    for (const option &o : t)
        if (o.name != nullptr && std::strncmp(o.name, name.c_str() + 2, name.size() - 2) == 0)
            passend.push_back(&o);
    if (passend.size() == 1 && passend[0]->has_arg == no_argument)
        return fehler(syntax, "option --" + std::string(passend[0]->name) + " takes no value");
    if (passend.size() > 1) {
        std::string namen;
        for (const option *o : passend)
            namen += std::string(namen.empty() ? "" : ", ") + "--" + o->name;
        return fehler(syntax, "option " + name + " is ambiguous: " + namen);
    }
    return fehler(syntax, "unknown option " + name + HINTER_STRICHEN);
}

// Takes a shared option into o; NULL, or the usage error.
const char *gemeinsam_setzen(befehl_optionen *o, int kennung, const char *wert) {
    switch (kennung) {
        case KENNUNG_STRENG:
            o->streng = true;
            return nullptr;
        case KENNUNG_STILL:
            o->still = true;
            return nullptr;
        case KENNUNG_ZEICHENSATZ:
            return zeichensatz_lesen(wert, &o->wahl) ? nullptr
                                                     : "--zeichensatz takes utf-8, bytes or auto";
        case KENNUNG_DEZIMALKOMMA:
            o->dezimalkomma = true;
            return nullptr;
        default:
            return "unknown option";
    }
}

} // namespace

const char *const OPTIONEN_HILFE =
    R"(Options (before, between or after the arguments; "--" ends them):
  --strict     exit status 1 when the run left any note (the output is
               still written)
  --quiet      no notes, and the failure line without its cause
)";

const char *const ZEICHENSATZ_HILFE = R"(  --zeichensatz=utf-8|bytes|auto
               columns count characters (UTF-8) or bytes, whatever the
               template says; auto: characters when the template holds
               UTF-8 text and no byte that is not UTF-8
)";

const char *const DEZIMALKOMMA_HILFE = R"(  --dezimalkomma
               numbers of the data read with a decimal comma ("37,68",
               "1.234,5"), whatever the template says; the form's page
               numbers and sums written with one
)";

int befehl_lesen(int argc, char **argv, const befehl_syntax &syntax, befehl_aufruf *aufruf,
                 eigene_option_fn eigene, void *kontext) {
    const std::vector<option> t = tabelle(syntax);
    // getopt_long counts from argv[1]: the words behind a name.
    std::vector<char *> woerter{const_cast<char *>(syntax.name)};
    woerter.insert(woerter.end(), argv, argv + argc);
    woerter.push_back(nullptr);
    const int n = argc + 1;
    char **w = woerter.data();
    auto argument = [&](char *wort) {
        if (aufruf->anzahl < BEFEHL_ARGUMENTE_MAX) aufruf->argumente[aufruf->anzahl] = wort;
        ++aufruf->anzahl;
    };
    opterr = 0;
    // A fresh scan: optind 0 makes getopt_long begin anew (glibc), here on
    // no words, for the loop below takes the arguments before it looks.
    char *keine[] = {w[0], nullptr};
    optind = 0;
    getopt_long(1, keine, "-:h", t.data(), nullptr);
    optind = 1;
    // The arguments are taken before getopt_long sees them, so that a
    // negative number stays one; "-": getopt_long would return any other
    // in order (code 1); ":": a missing value gives ':'.
    for (;;) {
        if (optind < n && ist_argument(w[optind])) {
            argument(w[optind++]);
            continue;
        }
        const int wort = optind; // the word it reads (no clusters: 'h' is the only letter)
        int code = getopt_long(n, w, "-:h", t.data(), nullptr);
        if (code == -1) break;
        if (code == 1) {
            argument(optarg);
        } else if (code == OPTION_HILFE) {
            for (const char *const *teil = syntax.hilfe; *teil != nullptr; ++teil)
                std::fputs(*teil, stdout);
            return 0;
        } else if (code == '?' || code == ':') {
            return optionsfehler(syntax, t, code, w[wort], optopt);
        } else {
            const char *text = code >= BEFEHL_EIGENE_OPTION && eigene != nullptr
                                   ? eigene(kontext, code, optarg)
                                   : gemeinsam_setzen(&aufruf->optionen, code, optarg);
            if (text != nullptr) return fehler(syntax, text);
        }
    }
    while (optind < n)
        argument(w[optind++]); // behind "--"

    if (aufruf->anzahl < syntax.mindestens) return fehler(syntax, "too few arguments");
    if (aufruf->anzahl > syntax.hoechstens) return fehler(syntax, "too many arguments");
    bool standardeingabe = false;
    for (int i = 0; i < aufruf->anzahl && i < BEFEHL_ARGUMENTE_MAX; ++i) {
        if (std::strlen(aufruf->argumente[i]) >= TEXT_GROESSE)
            return fehler(syntax, "argument longer than 1023 bytes");
        if ((syntax.eingaben >> i & 1u) == 0 || std::strcmp(aufruf->argumente[i], "-") != 0)
            continue;
        if (standardeingabe)
            return fehler(syntax, "\"-\" (standard input) names more than one input");
        standardeingabe = true;
    }
    return -1;
}
