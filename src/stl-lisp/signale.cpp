// SPDX-License-Identifier: MIT
// signale.cpp - Ctrl-C in a program that hosts the runtime: SIGINT becomes
// an interrupt of the thread that booted Lisp, delivered by a Lisp thread of
// the runtime's own, whichever thread the signal reaches.
//
// Lisp's own handler must run in a thread that Lisp knows, and Lisp starts a
// further thread for every signal. But a signal can reach any thread: one
// that a library started, a Lisp thread that is tearing down its Lisp
// state, and, while the collector stops the world, every stopped thread,
// whose mask the collector opens for SIGINT then. Lisp ends a thread it
// does not know, and the collector then aborts at its next stop of the
// world. So Lisp handles no SIGINT itself; the runtime's handler, fit for
// any thread, only writes a byte into a pipe, and a Lisp thread that reads
// the pipe interrupts the booting thread. SIGINT is blocked from before the
// boot on in the booting thread and so in every thread started afterwards
// (the collector's marker threads, Lisp's threads), except the reader: it
// mostly reaches the reader, and the others' system calls are left alone.
// A forked child gets SIGINT unblocked and the pipe closed again.
//
// Lisp runs an interrupt inside the signal handler of the interrupted
// thread, wherever that thread stands, so the interrupt itself does nothing
// that allocates: outside a command it throws to the catch %STRG-C that the
// host puts around each form, file or --eval it runs (%ABGESICHERT), or,
// when there is none, notes the Ctrl-C for the next one. Where the throw
// lands, outside the handler, the Ctrl-C is signalled as Lisp does it (a
// continuable interactive interrupt), which the host reports. One
// interrupt at a time: further SIGINTs merge into the one sent until it
// has been taken, so a storm ends as one Ctrl-C does.
#include "laufzeit.h"

#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace {

// The pipe from the handler to the reader; -1 before it is set up.
int pipe_lesen = -1;
int pipe_schreiben = -1;
// Where the Ctrl-C stands. FREI: the next SIGINT sends an interrupt.
// GESENDET: one was sent and its Ctrl-C is not handled yet; more SIGINTs
// merge into it. GENOMMEN: it ended a form; SIGINTs until the next form
// begins still belong to it (the rest of a storm) and merge into it too.
enum strg_c_stand { FREI, GESENDET, GENOMMEN };
std::atomic<int> stand{FREI};
// The interrupt reached the booting thread during a command or where no
// form of the host runs: it is noted there and taken when the command
// returns or the next form begins.
std::atomic<bool> verschoben{false};
// The catch tag STL-LISP::%STRG-C, once the runtime's helpers are set up.
cl_object strg_c_marke = ECL_NIL;

// SIGINT as a signal set.
sigset_t sigint_menge() {
    sigset_t menge;
    sigemptyset(&menge);
    sigaddset(&menge, SIGINT);
    return menge;
}

// The handler, in whichever thread: a command that runs is asked to stop;
// otherwise one byte into the pipe (when the pipe is full, enough
// interrupts are waiting already).
void bei_sigint(int) {
    int fehler = errno;
    if (abbruch_anfragen()) {
        errno = fehler;
        return;
    }
    char byte = 0;
    if (write(pipe_schreiben, &byte, 1) < 0) {
    }
    errno = fehler;
}

// In a forked child: SIGINT as an exec'd program expects it.
void im_kind_freigeben() {
    sigset_t menge = sigint_menge();
    pthread_sigmask(SIG_UNBLOCK, &menge, nullptr);
}

// Lisp's Ctrl-C in the calling thread, outside any signal handler: a
// continuable interactive interrupt. Once it is handled (continued), the
// next SIGINT sends a new interrupt; when it ends the form, the next form
// frees the state. (ECL's unwind-protect macro sets its own frame
// variable only after the jump back, which GCC cannot see.)
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wclobbered"
#endif
void strg_c() {
    cl_env_ptr env = ecl_process_env();
    verschoben = false;
    bool fortgesetzt = false;
    ECL_UNWIND_PROTECT_BEGIN(env) {
        cl_funcall(1, ecl_make_symbol("SINGLE-THREADED-TERMINAL-INTERRUPT", "SI"));
        fortgesetzt = true;
    }
    ECL_UNWIND_PROTECT_EXIT {
        stand = fortgesetzt ? FREI : GENOMMEN;
    }
    ECL_UNWIND_PROTECT_END;
}
#pragma GCC diagnostic pop

// What the interrupted thread runs, inside Lisp's signal handler: nothing
// that allocates. A throw only unwinds the stacks. Lisp also runs it where
// Lisp code defers interrupts (mp:without-interrupts), when a section of
// its own C code ends: it is noted then, as during a command.
cl_object unterbrechen() {
    cl_env_ptr env = ecl_process_env();
    if (!befehl_laeuft() && ecl_symbol_value(ECL_INTERRUPTS_ENABLED) != ECL_NIL &&
        strg_c_marke != ECL_NIL && frs_sch(strg_c_marke) != nullptr) {
        env->nvalues = 1;
        env->values[0] = strg_c_marke;
        cl_throw(strg_c_marke);
    }
    verschoben = true;
    env->nvalues = 0;
    return ECL_NIL;
}

// STL-LISP::%STRG-C-NACHHOLEN, as a form begins: frees the state after a
// Ctrl-C that ended the form before, and takes one noted meanwhile.
cl_object lisp_nachholen() {
    int genommen = GENOMMEN;
    stand.compare_exchange_strong(genommen, FREI);
    sigint_nachholen();
    ecl_process_env()->nvalues = 0;
    return ECL_NIL;
}

// STL-LISP::%STRG-C-MELDEN: the Ctrl-C whose throw landed in %STRG-C.
cl_object lisp_melden() {
    strg_c();
    ecl_process_env()->nvalues = 0;
    return ECL_NIL;
}

// STL-LISP::%STRG-C-OFFEN: T when a Ctrl-C came that was not taken yet.
cl_object lisp_offen() {
    cl_object offen = stand == GESENDET || verschoben ? ECL_T : ECL_NIL;
    ecl_process_env()->nvalues = 1;
    return offen;
}

// A C function as ECL's fixed-argument function type.
template <typename F> cl_objectfn_fixed als_lisp_funktion(F f) {
    return reinterpret_cast<cl_objectfn_fixed>(reinterpret_cast<void (*)()>(f));
}

// The reader, a Lisp thread: each byte interrupts the process ziel unless
// an interrupt is still outstanding. It ends with ziel, or when Lisp ends
// it.
cl_object sigint_dienst(cl_object ziel) {
    cl_env_ptr env = ecl_process_env();
    sigset_t menge = sigint_menge();
    pthread_sigmask(SIG_UNBLOCK, &menge, nullptr);
    cl_object unterbrechung = ecl_make_cfun(als_lisp_funktion(unterbrechen), ECL_NIL, ECL_NIL, 0);
    cl_object fehler = ecl_list1(ecl_make_symbol("ERROR", "CL"));
    for (;;) {
        char bytes[64];
        ssize_t n = read(pipe_lesen, bytes, sizeof bytes);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || mp_process_active_p(ziel) == ECL_NIL) break;
        int frei = FREI;
        if (!stand.compare_exchange_strong(frei, GESENDET)) continue;
        // ziel may end just now: the error that says so is dropped.
        ECL_HANDLER_CASE_BEGIN(env, fehler) {
            mp_interrupt_process(ziel, unterbrechung);
        }
        ECL_HANDLER_CASE(1, bedingung) {
            (void)bedingung;
            stand = FREI;
        }
        ECL_HANDLER_CASE_END;
    }
    env->nvalues = 0;
    return ECL_NIL;
}

// The handler of the wake-up signal: nothing; it only ends the wait it
// interrupts.
void bei_wecken(int) {}

} // namespace

void sigint_lisp_einrichten() {
    strg_c_marke = ecl_make_symbol("%STRG-C", "STL-LISP");
    ecl_def_c_function(ecl_make_symbol("%STRG-C-NACHHOLEN", "STL-LISP"),
                       als_lisp_funktion(lisp_nachholen), 0);
    ecl_def_c_function(ecl_make_symbol("%STRG-C-MELDEN", "STL-LISP"),
                       als_lisp_funktion(lisp_melden), 0);
    ecl_def_c_function(ecl_make_symbol("%STRG-C-OFFEN", "STL-LISP"), als_lisp_funktion(lisp_offen),
                       0);
}

void sigint_verschieben() {
    verschoben = true;
}

void sigint_nachholen() {
    if (verschoben.exchange(false)) strg_c();
}

void lisp_booten_mit_sigint(int argc, char **argv) {
    int enden[2];
    if (pipe2(enden, O_CLOEXEC) != 0) {
        cl_boot(argc, argv); // Lisp's own handling, then
        return;
    }
    pipe_lesen = enden[0];
    pipe_schreiben = enden[1];
    fcntl(pipe_schreiben, F_SETFL, fcntl(pipe_schreiben, F_GETFL) | O_NONBLOCK);

    const sigset_t menge = sigint_menge();
    sigset_t vorher;
    pthread_sigmask(SIG_BLOCK, &menge, &vorher);
    if (!sigismember(&vorher, SIGINT)) pthread_atfork(nullptr, nullptr, im_kind_freigeben);
    ecl_set_option(ECL_OPT_TRAP_SIGINT, 0);
    cl_boot(argc, argv);

    struct sigaction aktion = {};
    aktion.sa_handler = bei_sigint;
    sigfillset(&aktion.sa_mask);
    aktion.sa_flags = SA_RESTART;
    sigaction(SIGINT, &aktion, nullptr);
    struct sigaction wecken = {};
    wecken.sa_handler = bei_wecken;
    sigemptyset(&wecken.sa_mask);
    wecken.sa_flags = 0; // no SA_RESTART: a wait for input ends with EINTR
    sigaction(SIGNAL_WECKEN, &wecken, nullptr);
    cl_object dienst = ecl_make_cfun(als_lisp_funktion(sigint_dienst), ECL_NIL, ECL_NIL, 1);
    mp_process_run_function(3, ecl_make_simple_base_string("SIGINT", -1), dienst,
                            mp_current_process());
}
