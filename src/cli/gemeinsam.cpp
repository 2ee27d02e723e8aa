// gemeinsam.cpp - what the subcommands of the stl command share: the error
// line, the usage line and the argument length check.
#include "befehl.h"

#include <csignal>

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "umschrift.h"
#include "basis/abbruch.h"
#include "str/leser.h"
#include "str/zeichen.h"
#include "lauf/meldungen.h"

int fehler_melden(int nummer, const char *meldung, const char *ursache) {
    wchar_t breit[TEXT_GROESSE];
    char text[4 * TEXT_GROESSE];
    meldung_dekodieren(meldung != nullptr ? meldung : "", breit, TEXT_GROESSE);
    anzeige_kodieren(breit, text, sizeof text);
    std::string zeile = "stl: " + std::to_string(nummer) + ": " + text;
    if (ursache != nullptr && ursache[0] != '\0') {
        zeile += ": ";
        zeile += ursache;
    }
    zeile += '\n';
    std::fputs(zeile.c_str(), stderr);
    return 1;
}

int verwendung_melden(const char *text, const char *verwendung) {
    std::fprintf(stderr, "stl: %s\nusage: %s\n", text, verwendung);
    return 2;
}

bool argument_passt(const char *argument) {
    return argument != nullptr && std::strlen(argument) < TEXT_GROESSE;
}

const char *const OPTIONEN_HILFE = R"(Options (before the arguments):
  --strict     exit status 1 when the run left any note (the output is
               still written)
  --quiet      no notes, and the failure line without its cause
)";

void optionen_lesen(int *argc, char ***argv, befehl_optionen *o) {
    while (*argc > 0) {
        const char *wort = (*argv)[0];
        if (std::strcmp(wort, "--strict") == 0)
            o->streng = true;
        else if (std::strcmp(wort, "--quiet") == 0)
            o->still = true;
        else
            return;
        --*argc;
        ++*argv;
    }
}

namespace {

void hinweis_drucken(void *, const char *text) {
    std::fprintf(stderr, "stl: %s\n", text);
}

} // namespace

namespace {
std::atomic<int> abbruch{LAUF_WEITER};
volatile std::sig_atomic_t abbruch_signal = 0;

void bei_signal(int signal) {
    abbruch_signal = signal;
    abbruch.store(LAUF_ABBRECHEN);
}
} // namespace

std::atomic<int> *abbruch_flag() {
    static bool eingerichtet = false;
    if (!eingerichtet) {
        eingerichtet = true;
        struct sigaction aktion = {};
        aktion.sa_handler = bei_signal;
        sigemptyset(&aktion.sa_mask);
        aktion.sa_flags = 0; // no SA_RESTART: a wait for input ends with EINTR
        // A signal that the program was started with ignored (a shell's
        // background job ignores SIGINT) stays ignored.
        for (int signal : {SIGINT, SIGTERM}) {
            struct sigaction bisher = {};
            if (sigaction(signal, nullptr, &bisher) == 0 && bisher.sa_handler == SIG_IGN) continue;
            sigaction(signal, &aktion, nullptr);
        }
    }
    return &abbruch;
}

int abbruch_status() {
    return 128 + (abbruch_signal != 0 ? static_cast<int>(abbruch_signal) : SIGINT);
}

int lauf_melden(int nummer, const char *err_msg, const hinweis_sammler *hinweise,
                const befehl_optionen &o) {
    if (!o.still) hinweise_zeilen(hinweise, "warning: ", hinweis_drucken, nullptr);
    if (nummer == FEHLER_ABBRUCH) {
        fehler_melden(nummer, err_msg, nullptr);
        return abbruch_status();
    }
    if (nummer != 0)
        return fehler_melden(nummer, err_msg,
                             o.still || hinweise == nullptr ? nullptr : hinweise->ursache);
    return o.streng && hinweise_gesamt(hinweise) > 0 ? 1 : 0;
}
