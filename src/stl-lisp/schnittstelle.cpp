// SPDX-License-Identifier: MIT
// schnittstelle.cpp - the plug-in interface of the host runtime over ECL:
// the value stack vs, the conversions between Lisp objects and wide texts
// and integers, packages, and the Lisp entry of every registered command.
//
// A command call runs like this: ECL calls befehl_aufruf with the Lisp
// arguments; with Lisp interrupts deferred it takes the busy flag, puts the
// arguments on vs, runs the plug-in's body with C++ exceptions caught, takes
// the results off vs and releases the flag; then it handles an interrupt
// that came meanwhile and returns the results as multiple values. Faults
// that the body's own calls meet (argument count, argument type) are only
// noted while the body runs; the Lisp error is signalled afterwards from
// befehl_aufruf, which owns nothing, so no Lisp non-local exit ever passes
// through a frame of the plug-in.
#include "laufzeit.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <cwchar>
#include <pthread.h>

LAOBJ *Cnil = laobj(ECL_NIL);
VS vs;

namespace {

// Slots of the value stack: as many as Lisp has multiple values.
constexpr int STAPEL_GROESSE = ECL_MULTIPLE_VALUES_LIMIT;

// What was wrong with the call in progress.
enum class fehlerart { keiner, anzahl, typ, nul, index, werte, ausnahme };

// The state of the call in progress. The object fields are collector roots.
struct aufruf_zustand {
    bool aktiv = false; // a command call is in progress
    int laenge = 0;     // slots in use
    int argumente = 0;  // arguments the call brought
    fehlerart fehler = fehlerart::keiner;
    int stelle = 0; // position (from 1) of the wrong argument, or 0
    std::int64_t erwartet = 0;
    cl_object wert = ECL_NIL;  // the wrong argument
    cl_object typ = ECL_NIL;   // the type it should have had
    cl_object texte = ECL_NIL; // buffers handed out by object_to_string
    LAOBJ *slots[STAPEL_GROESSE] = {};
    LAOBJ *ausserhalb = nullptr; // slot given for an index outside the stack
};

aufruf_zustand zustand;
std::atomic<bool> belegt{false}; // a command runs, on whichever thread
// The command's stop flag (lisp_abbruch) and the thread that runs it.
std::atomic<int> abbruch{ABBRUCH_KEINER};
std::atomic<pthread_t> befehl_faden{};
cl_object typ_string = ECL_NIL;
cl_object typ_int32 = ECL_NIL;

// Notes the first fault of the call in progress.
void fehler_notieren(fehlerart art, int stelle, cl_object wert, cl_object typ) {
    if (!zustand.aktiv || zustand.fehler != fehlerart::keiner) return;
    zustand.fehler = art;
    zustand.stelle = stelle;
    zustand.wert = wert;
    zustand.typ = typ;
}

// Position (from 1) of the argument slot that object refers to, else 0.
int stelle_von(LAOBJ *const *object) {
    for (int i = 0; i < zustand.argumente && i < STAPEL_GROESSE; ++i)
        if (&zustand.slots[i] == object) return i + 1;
    return 0;
}

// Position (from 1) of the first argument that is object itself, else 0.
int stelle_des_werts(LAOBJ *object) {
    for (int i = 0; i < zustand.argumente && i < STAPEL_GROESSE; ++i)
        if (zustand.slots[i] == object) return i + 1;
    return 0;
}

// Fills every slot with nil and forgets the call's fault and buffers.
void stapel_leeren() {
    for (LAOBJ *&slot : zustand.slots)
        slot = Cnil;
    zustand.laenge = 0;
    zustand.ausserhalb = Cnil;
    zustand.fehler = fehlerart::keiner;
    zustand.stelle = 0;
    zustand.wert = ECL_NIL;
    zustand.typ = ECL_NIL;
    zustand.texte = ECL_NIL;
}

// A wide-text buffer of n + 1 characters that stays alive until the call
// ends (it is kept in a rooted list).
wchar_t *text_puffer(cl_index n) {
    cl_object v = ecl_alloc_simple_vector(n + 1, ecl_aet_b32);
    zustand.texte = ecl_cons(v, zustand.texte);
    auto *p = reinterpret_cast<wchar_t *>(v->vector.self.b32);
    p[n] = 0;
    return p;
}

// Runs the body; true when it threw.
bool koerper_ausfuehren(lisp_befehl koerper) {
    try {
        koerper();
    } catch (...) {
        return true;
    }
    return false;
}

// The fault of a call as copied off the state before the state is reset.
struct fehlerbild {
    fehlerart art;
    int stelle;
    std::int64_t erwartet;
    int argumente;
    cl_object wert;
    cl_object typ;
};

// Signals the Lisp error for a refused call of the command name.
[[noreturn]] void fehler_signalisieren(const fehlerbild &f, cl_object name) {
    switch (f.art) {
        case fehlerart::anzahl:
            FEprogram_error("~S takes ~D argument~:P, but was called with ~D.", 3, name,
                            ecl_make_integer(f.erwartet), ecl_make_fixnum(f.argumente));
        case fehlerart::typ:
            if (f.stelle > 0) FEwrong_type_nth_arg(name, f.stelle, f.wert, f.typ);
            FEwrong_type_argument(f.typ, f.wert);
        case fehlerart::nul:
            FEerror("~S: argument ~D, ~S, contains a NUL character.", 3, name,
                    ecl_make_fixnum(f.stelle), f.wert);
        case fehlerart::index:
            FEerror("~S: the command read a value-stack slot outside the stack.", 1, name);
        case fehlerart::werte:
            FEerror("~S: the command left more than ~D results.", 2, name,
                    ecl_make_fixnum(STAPEL_GROESSE));
        case fehlerart::ausnahme:
        case fehlerart::keiner:
            break;
    }
    FEerror("~S: the command failed with a C++ exception.", 1, name);
}

// ECL's unwind-protect macro sets its own frame variable only after the
// jump back, which GCC cannot see.
#pragma GCC diagnostic push
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wclobbered"
#endif

// The Lisp entry of every registered command. The closure environment is
// (symbol . foreign pointer to the body).
cl_object befehl_aufruf(cl_narg narg, ...) {
    cl_env_ptr env = ecl_process_env();
    cl_object umgebung = env->function->cclosure.env;
    cl_object name = cl_car(umgebung);
    auto koerper = reinterpret_cast<lisp_befehl>(ecl_foreign_data_pointer_safe(cl_cdr(umgebung)));
    if (narg > STAPEL_GROESSE)
        FEprogram_error("~S was called with ~D arguments, more than a command can take.", 2, name,
                        ecl_make_fixnum(narg));
    // No interrupt is handled from taking the flag to releasing it, so none
    // can unwind in between and leave it taken; one that comes is queued.
    ecl_bds_bind(env, ECL_INTERRUPTS_ENABLED, ECL_NIL);
    befehl_faden = pthread_self();
    if (belegt.exchange(true)) {
        ecl_bds_unwind1(env);
        ecl_check_pending_interrupts(env);
        FEerror("~S was called while another command is running.", 1, name);
    }
    abbruch = ABBRUCH_KEINER;

    stapel_leeren();
    const int argumente = static_cast<int>(narg); // at most STAPEL_GROESSE, checked above
    ecl_va_list args;
    ecl_va_start(args, narg, argumente, 0);
    for (int i = 0; i < argumente; ++i)
        zustand.slots[i] = laobj(ecl_va_arg(args));
    ecl_va_end(args);
    zustand.laenge = zustand.argumente = argumente;
    zustand.aktiv = true;

    // Results and fault are copied here, onto the C stack, where the
    // collector sees them, before the state is reset.
    cl_object ergebnisse[STAPEL_GROESSE];
    int anzahl = 0;
    fehlerbild fehler{};
    ECL_UNWIND_PROTECT_BEGIN(env) {
        if (koerper_ausfuehren(koerper)) fehler_notieren(fehlerart::ausnahme, 0, ECL_NIL, ECL_NIL);
        fehler = {zustand.fehler,    zustand.stelle, zustand.erwartet,
                  zustand.argumente, zustand.wert,   zustand.typ};
        anzahl = zustand.laenge;
        for (int i = 0; i < anzahl; ++i)
            ergebnisse[i] = lisp_objekt(zustand.slots[i]);
    }
    ECL_UNWIND_PROTECT_EXIT {
        stapel_leeren();
        zustand.aktiv = false;
        belegt = false;
    }
    ECL_UNWIND_PROTECT_END;
    ecl_bds_unwind1(env);

    // A stop request that the body did not take is an interrupt as any
    // other. An interrupt that came during the call is handled now; when its
    // handler unwinds, the results are dropped, the command has completed.
    if (abbruch.exchange(ABBRUCH_KEINER) == ABBRUCH_ANGEFRAGT) sigint_verschieben();
    ecl_check_pending_interrupts(env);
    sigint_nachholen();
    if (fehler.art != fehlerart::keiner) fehler_signalisieren(fehler, name);
    env->nvalues = static_cast<cl_index>(anzahl);
    for (int i = 0; i < anzahl; ++i)
        env->values[i] = ergebnisse[i];
    return anzahl > 0 ? ergebnisse[0] : ECL_NIL;
}

#pragma GCC diagnostic pop

} // namespace

bool befehl_laeuft() {
    return belegt;
}

bool abbruch_anfragen() {
    if (!belegt) return false;
    abbruch = ABBRUCH_ANGEFRAGT;
    pthread_kill(befehl_faden, SIGNAL_WECKEN);
    return true;
}

std::atomic<int> *lisp_abbruch() {
    return &abbruch;
}

void schnittstelle_wurzeln_anmelden() {
    static bool angemeldet = false;
    if (angemeldet) return;
    angemeldet = true;
    for (LAOBJ *&slot : zustand.slots) {
        slot = Cnil;
        ecl_register_root(reinterpret_cast<cl_object *>(&slot));
    }
    zustand.ausserhalb = Cnil;
    ecl_register_root(reinterpret_cast<cl_object *>(&zustand.ausserhalb));
    ecl_register_root(&zustand.wert);
    ecl_register_root(&zustand.typ);
    ecl_register_root(&zustand.texte);
    ecl_register_root(&typ_string);
    ecl_register_root(&typ_int32);
    typ_string = ecl_make_symbol("STRING", "CL");
    typ_int32 = ecl_read_from_cstring("(SIGNED-BYTE 32)");
}

cl_object befehl_eintrag_machen(cl_object symbol, cl_object koerper) {
    return ecl_make_cclosure_va(befehl_aufruf, ecl_cons(symbol, koerper), ECL_NIL, 0);
}

void VS::check(std::int64_t count) {
    if (!zustand.aktiv || zustand.fehler != fehlerart::keiner) return;
    if (count != zustand.argumente) {
        fehler_notieren(fehlerart::anzahl, 0, ECL_NIL, ECL_NIL);
        zustand.erwartet = count;
    }
}

LAOBJ *&VS::operator[](int index) {
    if (index < 0 || index >= STAPEL_GROESSE) {
        fehler_notieren(fehlerart::index, 0, ECL_NIL, ECL_NIL);
        zustand.ausserhalb = Cnil;
        return zustand.ausserhalb;
    }
    return zustand.slots[index];
}

void VS::clear() {
    for (LAOBJ *&slot : zustand.slots)
        slot = Cnil;
    zustand.laenge = 0;
}

void VS::set(LAOBJ *const &object) {
    zustand.slots[0] = object;
    if (zustand.laenge < 1) zustand.laenge = 1;
}

LAOBJ *VS::push(LAOBJ *const &object) {
    if (zustand.laenge >= STAPEL_GROESSE) {
        fehler_notieren(fehlerart::werte, 0, ECL_NIL, ECL_NIL);
        return object;
    }
    zustand.slots[zustand.laenge++] = object;
    return object;
}

bool VS::failed() const {
    return zustand.aktiv && zustand.fehler != fehlerart::keiner;
}

LAOBJ *find_package(LAOBJ *const &name) {
    laufzeit_sichern();
    cl_object n = lisp_objekt(name);
    if (!ecl_stringp(n)) return Cnil;
    return laobj(cl_find_package(n));
}

LAOBJ *make_package_function(wchar_t const *name, lisp_befehl function, LAOBJ *const &package,
                             SYM_STATUS status) {
    laufzeit_sichern();
    cl_object registrieren = laufzeit_funktion("%REGISTRIEREN");
    if (name == nullptr || function == nullptr || registrieren == ECL_NIL) return Cnil;
    cl_object koerper = ecl_make_pointer(reinterpret_cast<void *>(function));
    cl_object symbol = cl_funcall(5, registrieren, lisp_objekt(make_simple_string(name)),
                                  lisp_objekt(package), ecl_make_fixnum(status), koerper);
    return laobj(symbol);
}

LAOBJ *make_simple_string(wchar_t const *text) {
    laufzeit_sichern();
    if (text == nullptr) text = L"";
    cl_index n = std::wcslen(text);
    cl_object s = ecl_alloc_simple_extended_string(n);
    for (cl_index i = 0; i < n; ++i) {
        auto c = static_cast<std::uint32_t>(text[i]);
        if (c >= 0x110000 || (c >= 0xD800 && c <= 0xDFFF)) c = 0xFFFD;
        ecl_char_set(s, i, static_cast<ecl_character>(c));
    }
    return laobj(s);
}

wchar_t *object_to_string(LAOBJ *const &object) {
    laufzeit_sichern();
    cl_object s = lisp_objekt(object);
    if (vs.failed()) return text_puffer(0);
    if (!ecl_stringp(s)) {
        fehler_notieren(fehlerart::typ, stelle_von(&object), s, typ_string);
        return text_puffer(0);
    }
    cl_index n = static_cast<cl_index>(ecl_length(s));
    wchar_t *text = text_puffer(n);
    for (cl_index i = 0; i < n; ++i) {
        text[i] = static_cast<wchar_t>(ecl_char(s, i));
        if (text[i] == 0) {
            fehler_notieren(fehlerart::nul, stelle_von(&object), s, typ_string);
            return text_puffer(0);
        }
    }
    return text;
}

int object_to_int(LAOBJ *object) {
    laufzeit_sichern();
    cl_object x = lisp_objekt(object);
    if (vs.failed()) return 0;
    if (ECL_FIXNUMP(x)) {
        cl_fixnum v = ecl_fixnum(x);
        if (v >= INT_MIN && v <= INT_MAX) return static_cast<int>(v);
    }
    fehler_notieren(fehlerart::typ, stelle_des_werts(object), x, typ_int32);
    return 0;
}

LAOBJ *make_fixnum(int value) {
    return laobj(ecl_make_fixnum(value));
}

LAOBJ *make_cons(LAOBJ *const &car, LAOBJ *const &cdr) {
    laufzeit_sichern();
    return laobj(ecl_cons(lisp_objekt(car), lisp_objekt(cdr)));
}
