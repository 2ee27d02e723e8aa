// SPDX-License-Identifier: MIT
// befehle.cpp - the bodies of the Lisp commands WQ_STL_ERZ_STLDATEI and
// WQ_STL_ERZ_STLFORMULAR: arguments off the host's value stack into 8-bit
// texts and integers, the generator, then the error number and the message
// back as the command's two results; and WQ_STL_HINWEISE, which gives the
// notes of the last of them as a list of strings.
//
// The notes of the last command are the one thing the plug-in keeps between
// calls (the host runs one command at a time): each command empties them
// and its run fills them; the commands' results do not depend on them.
//
// A path whose 8-bit form does not fit the TEXT_GROESSE-byte buffers is refused, not
// cut (a cut path could name another file): the generator gets the empty
// path, which cannot be opened, and reports that file's error at its turn;
// the message then names the path's first bytes instead of the empty text.
//
// While the generator runs, the calling thread blocks SIGXFSZ: a write
// beyond the process's file-size limit then fails like any other write and
// the command returns -9, where the signal would end the host's process.
#include "host/host.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <iterator>
#include <pthread.h>

#include "datei/stueckliste.h"
#include "formular/formular.h"
#include "basis/abbruch.h"
#include "lauf/meldungen.h"

// The library's stop flag has the values of the host interface's.
static_assert(int{LAUF_WEITER} == int{ABBRUCH_KEINER} &&
              int{LAUF_ABBRECHEN} == int{ABBRUCH_ANGEFRAGT} &&
              int{LAUF_ABGEBROCHEN} == int{ABBRUCH_ERFOLGT});

namespace {

// The notes of the last command (see the file comment).
hinweis_sammler letzte_hinweise;

// A path argument: its place on the value stack and the error number that
// the generator gives when that file cannot be opened.
struct pfad_argument {
    int stelle;
    int fehlernummer;
};

// The path arguments of each command, in the order of the stack (and of the
// generator's parameters), and the stack's arguments in all.
constexpr pfad_argument DATEI_PFADE[] = {
    {0, FEHLER_UEBERGABE}, {1, FEHLER_VORLAGE}, {2, FEHLER_AUSGABE}, {3, FEHLER_ATTRIBUTE}};
constexpr int DATEI_ARGUMENTE = 5; // the paths, the separator
constexpr pfad_argument FORMULAR_PFADE[] = {{0, FEHLER_UEBERGABE},
                                            {1, FEHLER_VARIABLEN},
                                            {2, FEHLER_VORLAGE},
                                            {3, FEHLER_AUSGABE},
                                            {4, FEHLER_ATTRIBUTE}};
constexpr int FORMULAR_ARGUMENTE = 8; // the paths, the separator, the part count, the flag

// The paths of a command as 8-bit texts, in the order of its table, and
// which of them were refused.
template <std::size_t N> struct pfad_texte {
    char text[N][TEXT_GROESSE];
    bool abgewiesen[N];
};

// Reads the path arguments that pfade names off the value stack into texte.
template <std::size_t N> void pfade_lesen(const pfad_argument (&pfade)[N], pfad_texte<N> *texte) {
    for (std::size_t i = 0; i < N; ++i) {
        texte->abgewiesen[i] = false;
        object_to_text(texte->text[i], TEXT_GROESSE, vs[pfade[i].stelle], &texte->abgewiesen[i]);
    }
}

// The separator: the first byte of the argument's text; the rest of a long
// separator string is ignored, an empty one gives the zero character.
char trenner_holen(LAOBJ *const &object) {
    char buf[TEXT_GROESSE];
    text_umwandeln(buf, TEXT_GROESSE, object, true);
    return buf[0];
}

// When nummer is the open error of a refused path, writes the message again,
// naming the path's first bytes, as many as the message has room for.
template <std::size_t N>
void abgewiesen_melden(char *err_msg, int nummer, const pfad_argument (&pfade)[N],
                       const bool (&abgewiesen)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (pfade[i].fehlernummer != nummer || !abgewiesen[i]) continue;
        meldung_setzen(err_msg, nummer, "");
        std::size_t rest = MELDUNG_GROESSE - std::strlen(err_msg);
        char anfang[TEXT_GROESSE];
        text_umwandeln(anfang, rest, vs[pfade[i].stelle], true);
        meldung_setzen(err_msg, nummer, anfang);
        return;
    }
}

// The calling thread's signal mask before a run, and whether a SIGXFSZ was
// pending already (that one is not the run's).
struct dateigrenze_sperre {
    sigset_t vorher;
    bool schon_anhaengig;
};

sigset_t sigxfsz_menge() {
    sigset_t menge;
    sigemptyset(&menge);
    sigaddset(&menge, SIGXFSZ);
    return menge;
}

// Blocks SIGXFSZ in the calling thread for a run.
dateigrenze_sperre dateigrenze_sperren() {
    dateigrenze_sperre sperre{};
    const sigset_t menge = sigxfsz_menge();
    pthread_sigmask(SIG_BLOCK, &menge, &sperre.vorher);
    sigset_t anhaengig;
    sigemptyset(&anhaengig);
    sigpending(&anhaengig);
    sperre.schon_anhaengig = sigismember(&anhaengig, SIGXFSZ) == 1;
    return sperre;
}

// After the run: takes the SIGXFSZ that the run's writes raised, then
// restores the mask.
void dateigrenze_freigeben(const dateigrenze_sperre &sperre) {
    if (!sperre.schon_anhaengig) {
        const sigset_t menge = sigxfsz_menge();
        const timespec sofort = {0, 0};
        int s;
        do {
            s = sigtimedwait(&menge, nullptr, &sofort);
        } while (s == SIGXFSZ || (s < 0 && errno == EINTR));
    }
    pthread_sigmask(SIG_SETMASK, &sperre.vorher, nullptr);
}

// The paths of the notes point into the command's buffers, which end with
// the call: the texts are made now, and the cause of a failure kept only
// when there was one.
char hinweis_texte[HINWEISE_JE_ART * HINWEIS_ARTEN + HINWEIS_ARTEN + 1][MELDUNG_GROESSE];
int hinweis_texte_anzahl = 0;

void text_merken(void *, const char *text) {
    constexpr int PLAETZE = sizeof hinweis_texte / sizeof hinweis_texte[0];
    if (hinweis_texte_anzahl >= PLAETZE) return;
    std::snprintf(hinweis_texte[hinweis_texte_anzahl++], MELDUNG_GROESSE, "%s", text);
}

void hinweise_abschliessen(int nummer) {
    hinweis_texte_anzahl = 0;
    hinweise_zeilen(&letzte_hinweise, "", text_merken, nullptr);
    if (nummer != 0 && letzte_hinweise.ursache[0] != '\0') {
        char text[MELDUNG_GROESSE];
        std::snprintf(text, sizeof text, "Ursache: %s", letzte_hinweise.ursache);
        text_merken(nullptr, text);
    }
    hinweise_leeren(&letzte_hinweise);
}

// Hands the error number and the message back as the command's results:
// clear, the number as first result, the message as second.
void ergebnis_abgeben(int nummer, const char *err_msg) {
    vs.clear();
    LAOBJ *lnum = make_fixnum(nummer);
    vs.set(lnum);
    vs.push(make_meldung_string(err_msg));
}

// The run of a command whose arguments are read: empties the notes of the
// last command, runs erzeugen(err_msg, zusatz) (the generator) with SIGXFSZ
// blocked, keeps its notes and hands its results back; a refused path of
// texte is named in the message.
template <std::size_t N, typename Erzeugen>
void befehl_ausfuehren(const pfad_argument (&pfade)[N], const pfad_texte<N> &texte,
                       Erzeugen erzeugen) {
    char err_msg[MELDUNG_GROESSE];
    hinweise_leeren(&letzte_hinweise);
    lauf_zusatz zusatz{};
    zusatz.hinweise = &letzte_hinweise;
    zusatz.abbruch = lisp_abbruch();
    const dateigrenze_sperre sperre = dateigrenze_sperren();
    int nummer = erzeugen(err_msg, &zusatz);
    dateigrenze_freigeben(sperre);
    hinweise_abschliessen(nummer);
    abgewiesen_melden(err_msg, nummer, pfade, texte.abgewiesen);
    ergebnis_abgeben(nummer, err_msg);
}

} // namespace

void wq_stl_erz_stldatei() {
    vs.check(DATEI_ARGUMENTE);
    pfad_texte<std::size(DATEI_PFADE)> p;
    pfade_lesen(DATEI_PFADE, &p);
    constexpr int hinter = static_cast<int>(std::size(DATEI_PFADE)); // behind the paths
    char trenner = trenner_holen(vs[hinter]);
    if (vs.failed()) return; // the host signals the wrong call
    befehl_ausfuehren(DATEI_PFADE, p, [&](char *err_msg, const lauf_zusatz *zusatz) {
        return stueckliste_erzeugen_mit(p.text[0], p.text[1], p.text[2], p.text[3], trenner,
                                        err_msg, zusatz);
    });
}

void wq_stl_erz_stlformular() {
    vs.check(FORMULAR_ARGUMENTE);
    pfad_texte<std::size(FORMULAR_PFADE)> p;
    pfade_lesen(FORMULAR_PFADE, &p);
    constexpr int hinter = static_cast<int>(std::size(FORMULAR_PFADE)); // behind the paths
    char trenner = trenner_holen(vs[hinter]);
    int teileanzahl = object_to_int(vs[hinter + 1]);
    int unterdruecken = object_to_int(vs[hinter + 2]);
    if (vs.failed()) return; // the host signals the wrong call
    befehl_ausfuehren(FORMULAR_PFADE, p, [&](char *err_msg, const lauf_zusatz *zusatz) {
        return formular_erzeugen_mit(p.text[0], p.text[1], p.text[2], p.text[3], p.text[4], trenner,
                                     teileanzahl, unterdruecken, err_msg, zusatz);
    });
}

void wq_stl_hinweise() {
    vs.check(0);
    if (vs.failed()) return; // the host signals the wrong call
    vs.clear();
    LAOBJ *liste = Cnil;
    for (int i = hinweis_texte_anzahl - 1; i >= 0; --i) {
        LAOBJ *text = make_text_string(hinweis_texte[i], TEXT_GROESSE);
        liste = make_cons(text, liste);
    }
    vs.set(liste);
}
