// SPDX-License-Identifier: MIT
// lisp_schnittstelle.h - the Lisp runtime interface that the host offers to
// its plug-ins: a C++ interface (C++11 or later), for plug-ins written in
// C++. Programs that host plug-ins use the C interface of stlhost.h.
//
// A plug-in sees Lisp values only as pointers to the opaque LAOBJ, looks up
// packages, registers command bodies, reads the arguments of a command call
// from the value stack vs and leaves its results there. The runtime behind
// this interface (libstlhost.so) runs on Embeddable Common-Lisp; a plug-in
// links it and needs nothing else of Lisp.
//
// A command body runs inside a Lisp call. It must not keep LAOBJ pointers
// beyond the call, and it never sees a Lisp error: a wrong argument count or
// an argument of the wrong type is noted by the runtime (the arguments then
// read as empty texts and 0, and vs.failed() turns true), and the runtime
// signals the Lisp error in the caller once the body has returned.
#ifndef STL_LISP_SCHNITTSTELLE_H
#define STL_LISP_SCHNITTSTELLE_H

#ifndef __cplusplus
#error "lisp_schnittstelle.h is the C++ interface for plug-ins; C programs use stlhost.h"
#endif

#include <atomic>
#include <cstdint>

#if defined(__GNUC__)
#define STLHOST_API __attribute__((visibility("default")))
#else
#define STLHOST_API
#endif

// A plug-in compiled with STLHOST_SCHWACH binds the interface weakly: it
// links without the runtime library and takes the interface from the
// process that loads it (a host that runs it has it), so that a program
// that links the plug-in for other reasons does not load the Lisp runtime.
// Such a plug-in asks stlhost_vorhanden() before its first call.
#if defined(__GNUC__) && defined(STLHOST_SCHWACH)
#define STLHOST_BINDUNG __attribute__((weak))
#else
#define STLHOST_BINDUNG
#endif

// A Lisp object; only ever handled through pointers.
struct LAOBJ;

// The nil object.
STLHOST_API STLHOST_BINDUNG extern LAOBJ *Cnil;

// How a registered function's symbol stands in its package.
enum SYM_STATUS : int {
    SYM_INTERNAL = 1, // interned only
    SYM_EXTERNAL = 2, // interned and exported
};

// The value stack of the Lisp command call in progress: it holds the call's
// arguments when the body starts and the results when it returns.
class STLHOST_API VS {
  public:
    // Notes a wrong call when the call did not bring exactly count arguments.
    STLHOST_BINDUNG void check(std::int64_t count);
    // The slot at index: the argument there, the first at 0. An index outside
    // the stack gives a slot holding nil (and notes a fault of the body).
    STLHOST_BINDUNG LAOBJ *&operator[](int index);
    // Empties the stack, so that results can be set.
    STLHOST_BINDUNG void clear();
    // Makes object the call's first result.
    STLHOST_BINDUNG void set(LAOBJ *const &object);
    // Makes object the call's next result; returns it.
    STLHOST_BINDUNG LAOBJ *push(LAOBJ *const &object);
    // True once the runtime has refused the call in progress (wrong argument
    // count or type); the body should then return without doing its work.
    STLHOST_BINDUNG bool failed() const;
};

// The value stack.
STLHOST_API STLHOST_BINDUNG extern VS vs;

// The command body type: no arguments, no result; it works on vs.
using lisp_befehl = void (*)();

// The package named by the Lisp string name, or Cnil when there is none.
STLHOST_API STLHOST_BINDUNG LAOBJ *find_package(LAOBJ *const &name);

// Defines a Lisp function named name (exactly as given) in package, whose
// call runs function with the call's arguments on vs and returns what the
// body left on vs as multiple values. Status SYM_EXTERNAL exports the name.
// Returns the symbol, or Cnil when the registration failed.
STLHOST_API STLHOST_BINDUNG LAOBJ *make_package_function(wchar_t const *name, lisp_befehl function,
                                                         LAOBJ *const &package, SYM_STATUS status);

// A new Lisp string holding a copy of the zero-terminated text.
STLHOST_API STLHOST_BINDUNG LAOBJ *make_simple_string(wchar_t const *text);

// The text of a Lisp string, zero-terminated, readable until the call in
// progress returns. Anything else (or a string holding a NUL character) is
// noted as a wrong argument and gives the empty text.
STLHOST_API STLHOST_BINDUNG wchar_t *object_to_string(LAOBJ *const &object);

// The value of a Lisp integer in the 32-bit signed range. Anything else is
// noted as a wrong argument and gives 0.
STLHOST_API STLHOST_BINDUNG int object_to_int(LAOBJ *object);

// A Lisp integer of that value.
STLHOST_API STLHOST_BINDUNG LAOBJ *make_fixnum(int value);

// A new cons of car and cdr: the way to build a list (from its end, the
// last cdr Cnil).
STLHOST_API STLHOST_BINDUNG LAOBJ *make_cons(LAOBJ *const &car, LAOBJ *const &cdr);

// Stopping a command that runs. The flag that lisp_abbruch gives is
// ABBRUCH_KEINER when a command starts; the host sets it to
// ABBRUCH_ANGEFRAGT when its user wants the command in progress to stop
// (stl-lisp: Ctrl-C during a command), and interrupts a wait of the command
// for input. A body that looks at the flag as it works stops early on a
// request and sets ABBRUCH_ERFOLGT; a request that the body did not take is
// handled after the call as the host handles it outside a command (stl-lisp:
// an interactive interrupt). Never NULL.
enum : int { ABBRUCH_KEINER = 0, ABBRUCH_ANGEFRAGT = 1, ABBRUCH_ERFOLGT = 2 };
STLHOST_API STLHOST_BINDUNG std::atomic<int> *lisp_abbruch();

// True when the process holds the runtime behind this interface: always
// for a plug-in bound as usual, and for one compiled with STLHOST_SCHWACH
// when the process that loaded it has the runtime.
inline bool stlhost_vorhanden() {
#if defined(__GNUC__) && defined(STLHOST_SCHWACH)
    return &find_package != nullptr && &make_package_function != nullptr && &vs != nullptr;
#else
    return true;
#endif
}

#endif
