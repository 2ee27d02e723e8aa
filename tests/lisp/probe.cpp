// SPDX-License-Identifier: MIT
// probe.cpp - a test plug-in for the Lisp host runtime: commands that show
// what the runtime does with arguments, results and faults, registered in
// "stl_ai_package" by its init_load_init.
#include "lisp_schnittstelle.h"

#include <cwchar>
#include <stdexcept>

namespace {

// PROBE_TEXT (string): the string's text as a new string, and its length.
void probe_text() {
    vs.check(1);
    wchar_t *text = object_to_string(vs[0]);
    LAOBJ *kopie = make_simple_string(text);
    LAOBJ *laenge = make_fixnum(static_cast<int>(std::wcslen(text)));
    vs.clear();
    vs.set(kopie);
    vs.push(laenge);
}

// PROBE_ZAHL (integer): the integer, through object_to_int and make_fixnum.
void probe_zahl() {
    vs.check(1);
    int wert = object_to_int(vs[0]);
    vs.clear();
    vs.set(make_fixnum(wert));
}

// PROBE_UMKEHREN (a b c): the three arguments in reverse order.
void probe_umkehren() {
    vs.check(3);
    LAOBJ *a = vs[0], *b = vs[1], *c = vs[2];
    vs.clear();
    vs.set(c);
    vs.push(b);
    vs.push(a);
}

// PROBE_LASSEN (a b): leaves the stack as it found it.
void probe_lassen() {
    vs.check(2);
}

// PROBE_VIELE (): pushes one result more than Lisp can return.
void probe_viele() {
    vs.check(0);
    vs.clear();
    for (int i = 0; i < 65; ++i)
        vs.push(make_fixnum(i));
}

// PROBE_WURF (): throws a C++ exception.
void probe_wurf() {
    vs.check(0);
    throw std::runtime_error("probe");
}

// PROBE_AUSSERHALB (): reads a slot far outside the stack.
void probe_ausserhalb() {
    vs.check(0);
    LAOBJ *x = vs[1000];
    vs.clear();
    vs.set(x);
}

// PROBE_GESCHEITERT (x): reports whether the runtime refused the call.
void probe_gescheitert() {
    vs.check(1);
    bool gescheitert = vs.failed();
    vs.clear();
    vs.set(make_fixnum(gescheitert ? 1 : 0));
}

} // namespace

extern "C" __attribute__((visibility("default"))) void init_load_init() {
    LAOBJ *name = make_simple_string(L"stl_ai_package");
    LAOBJ *paket = find_package(name);
    if (paket == Cnil) return;
    make_package_function(L"PROBE_TEXT", probe_text, paket, SYM_EXTERNAL);
    make_package_function(L"PROBE_ZAHL", probe_zahl, paket, SYM_EXTERNAL);
    make_package_function(L"PROBE_UMKEHREN", probe_umkehren, paket, SYM_EXTERNAL);
    make_package_function(L"PROBE_LASSEN", probe_lassen, paket, SYM_EXTERNAL);
    make_package_function(L"PROBE_VIELE", probe_viele, paket, SYM_EXTERNAL);
    make_package_function(L"PROBE_WURF", probe_wurf, paket, SYM_EXTERNAL);
    make_package_function(L"PROBE_AUSSERHALB", probe_ausserhalb, paket, SYM_EXTERNAL);
    make_package_function(L"PROBE_GESCHEITERT", probe_gescheitert, paket, SYM_EXTERNAL);
    make_package_function(L"probe_intern", probe_zahl, paket, SYM_INTERNAL);
}

extern "C" __attribute__((visibility("default"))) void exit_unload_exit() {}
