// SPDX-License-Identifier: MIT
// gemeinsam.cpp - what the subcommands of the stl command share: the run of
// a file command with its report, the failure line, the usage line and the
// stop on a signal.
#include "befehl.h"
#include "pdf_befehl.h"

#include <csignal>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include "ausgabe.h"
#include "umschrift.h"
#include "basis/abbruch.h"
#include "str/leser.h"
#include "str/zeichen.h"
#include "lauf/meldungen.h"

const char *pfad_anzeige(const char *pfad) {
    return pfad != nullptr && std::strcmp(pfad, "-") == 0 ? "<stdin>" : pfad;
}

int fehler_melden(int nummer, const char *meldung, const char *ursache, const char *vorlage) {
    wchar_t breit[TEXT_GROESSE];
    char text[4 * TEXT_GROESSE];
    meldung_dekodieren(meldung != nullptr ? meldung : "", breit, TEXT_GROESSE);
    anzeige_kodieren(breit, text, sizeof text);
    std::string zeile = "stl: ";
    if (nummer < FEHLER_SYNTAX && vorlage != nullptr) {
        // The form editors and CI annotators read: FILE:LINE: error: ...
        zeile += std::string(pfad_anzeige(vorlage)) + ":" + std::to_string(FEHLER_SYNTAX - nummer) +
                 ": error: " + text + " (" + std::to_string(nummer) + ")";
    } else {
        zeile += std::to_string(nummer) + ": " + text;
    }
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

namespace {

void hinweis_drucken(void *, const char *text) {
    std::fprintf(stderr, "stl: %s\n", text);
}

std::atomic<int> abbruch{LAUF_WEITER};
volatile std::sig_atomic_t abbruch_signal = 0;

void bei_signal(int signal) {
    abbruch_signal = signal;
    abbruch.store(LAUF_ABBRECHEN);
}

// A transfer file kept in a temporary file for a command that reads it
// twice, and the opener that hands it out in its place.
struct uebergabe_kopie {
    const char *pfad = nullptr; // TRANSFER as named
    int fd = -1;                // the temporary file; -1: none
    datei_oeffner weiter;       // the opener of every other file
};

std::FILE *kopie_oeffnen(void *kontext, const char *pfad, bool ausgabe) {
    auto *k = static_cast<uebergabe_kopie *>(kontext);
    if (ausgabe || k->fd < 0 || std::strcmp(pfad, k->pfad) != 0)
        return k->weiter.oeffnen(k->weiter.kontext, pfad, ausgabe);
    // Each stream reads the copy from its start (a duplicate shares the
    // offset, and only one stream reads at a time).
    return zwischendatei_lesen(k->fd);
}

// True when pfad names a file that can be read twice: a regular file
// (or one that cannot be opened: the run says so).
bool zweimal_lesbar(const char *pfad) {
    if (std::strcmp(pfad, "-") == 0) return false;
    struct stat info;
    return stat(pfad, &info) != 0 || S_ISREG(info.st_mode);
}

// Copies the transfer file of k (opened by k->weiter) into a temporary
// file. Returns 0, the error number of the failure (err_msg and the cause
// set), or BEFEHL_EIGENER_FEHLER with the line in err_msg.
int kopie_anlegen(uebergabe_kopie *k, hinweis_sammler *hinweise, char *err_msg) {
    std::FILE *quelle = k->weiter.oeffnen(k->weiter.kontext, k->pfad, false);
    if (quelle == nullptr) return 0; // the run reports it
    // In $TMPDIR, without a name: a kill leaves nothing there.
    int fd = zwischendatei_anlegen();
    std::FILE *kopie = fd >= 0 ? fdopen(fd, "w") : nullptr;
    if (kopie == nullptr && fd >= 0) close(fd);
    int nummer = 0;
    if (kopie == nullptr) {
        std::snprintf(err_msg, MELDUNG_GROESSE,
                      "cannot keep %s in a temporary file to count its parts: %s",
                      pfad_anzeige(k->pfad), std::strerror(errno));
        nummer = BEFEHL_EIGENER_FEHLER;
    }
    char puffer[65536];
    while (nummer == 0) {
        std::size_t n = std::fread(puffer, 1, sizeof puffer, quelle);
        if (n > 0 && std::fwrite(puffer, 1, n, kopie) != n) {
            std::snprintf(err_msg, MELDUNG_GROESSE,
                          "cannot keep %s in a temporary file to count its parts: %s",
                          pfad_anzeige(k->pfad), std::strerror(errno));
            nummer = BEFEHL_EIGENER_FEHLER;
        }
        if (abbrechen(&abbruch)) {
            nummer = FEHLER_ABBRUCH;
            meldung_setzen(err_msg, nummer, k->pfad);
        } else if (n < sizeof puffer && std::ferror(quelle)) {
            ursache_setzen(hinweise, "%s", std::strerror(errno));
            nummer = FEHLER_UEBERGABE;
            meldung_setzen(err_msg, nummer, k->pfad);
        } else if (n < sizeof puffer && std::feof(quelle)) {
            break;
        }
    }
    std::fclose(quelle);
    if (kopie != nullptr && nummer == 0 && std::fflush(kopie) == 0) k->fd = dup(fileno(kopie));
    if (kopie != nullptr) std::fclose(kopie);
    return nummer;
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

// SIGINT gives 130 and SIGTERM 143; an abort without a recorded signal counts as SIGINT.
int abbruch_status() {
    return 128 + (abbruch_signal != 0 ? static_cast<int>(abbruch_signal) : SIGINT);
}

int lauf_melden(int nummer, const char *err_msg, const hinweis_sammler *hinweise,
                const befehl_optionen &o, const char *vorlage) {
    if (!o.still) hinweise_zeilen(hinweise, "warning: ", hinweis_drucken, nullptr);
    if (nummer == BEFEHL_EIGENER_FEHLER) {
        std::fprintf(stderr, "stl: %s\n", err_msg);
        return 1;
    }
    if (nummer == FEHLER_ABBRUCH) {
        fehler_melden(nummer, err_msg, nullptr);
        return abbruch_status();
    }
    if (nummer != 0)
        return fehler_melden(nummer, err_msg,
                             o.still || hinweise == nullptr ? nullptr : hinweise->ursache, vorlage);
    return o.streng && hinweise_gesamt(hinweise) > 0 ? 1 : 0;
}

int lauf_ausfuehren(const befehl_optionen &optionen, const lauf_pfade &pfade, const lauf_fn &lauf) {
    char err_msg[MELDUNG_GROESSE] = "";
    static hinweis_sammler hinweise;
    hinweise_leeren(&hinweise);
    ausgabe_schutz schutz;
    uebergabe_kopie kopie;
    kopie.pfad = pfade.uebergabe;
    kopie.weiter = pfade.pdf != nullptr ? pdf_oeffner(pfade.pdf, &schutz) : oeffner_fuer(&schutz);
    datei_oeffner oeffner{kopie_oeffnen, &kopie};
    lauf_zusatz zusatz{&hinweise, &oeffner, optionen.wahl, abbruch_flag(), optionen.dezimalkomma};
    int nummer = 0;
    if (pfade.uebergabe_zweimal && !zweimal_lesbar(pfade.uebergabe))
        nummer = kopie_anlegen(&kopie, &hinweise, err_msg);
    if (nummer == 0) nummer = lauf(&zusatz, err_msg);
    if (kopie.fd >= 0) close(kopie.fd);
    if (pfade.pdf != nullptr)
        nummer = pdf_vorbereiten(pfade.pdf, nummer, pfade.ausgabe, err_msg, &hinweise);
    nummer = ausgabe_abschliessen(&schutz, nummer, pfade.ausgabe, err_msg, &hinweise);
    if (pfade.pdf != nullptr)
        nummer = pdf_abschliessen(pfade.pdf, nummer, err_msg, &hinweise, optionen);
    // Notes name standard input as such.
    for (const char *&pfad : hinweise.pfade)
        pfad = pfad_anzeige(pfad);
    if (pfade.umschreiben) pfade.umschreiben(&hinweise);
    int status = lauf_melden(nummer, err_msg, &hinweise, optionen, pfade.vorlage);
    // The PDF's notes count for --strict as the run's do.
    if (status == 0 && optionen.streng && pfade.pdf != nullptr &&
        !pfade.pdf->bericht.hinweise.empty())
        status = 1;
    return status;
}
