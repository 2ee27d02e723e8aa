// SPDX-License-Identifier: MIT
// laden.cpp - the plug-in's load and unload entries, called by the host by
// name: registration of the Lisp commands in the package "stl_ai_package".
#include "host/host.h"

#include <cstdio>

extern "C" {
__attribute__((visibility("default"))) void init_load_init();
__attribute__((visibility("default"))) void exit_unload_exit();
}

// Registers the commands in "stl_ai_package"; without that package, or in
// a process without the host's Lisp runtime, it registers nothing and
// reports nothing.
void init_load_init() {
    if (!stlhost_vorhanden()) return;
    char pack_name[TEXT_GROESSE];
    std::snprintf(pack_name, sizeof pack_name, "%s", "stl_ai_package");
    LAOBJ *sym = make_text_string(pack_name, TEXT_GROESSE);
    LAOBJ *package = find_package(sym);
    if (package == Cnil) return;
    make_text_package_function("WQ_STL_ERZ_STLDATEI", wq_stl_erz_stldatei, package, SYM_EXTERNAL);
    make_text_package_function("WQ_STL_ERZ_STLFORMULAR", wq_stl_erz_stlformular, package,
                               SYM_EXTERNAL);
    make_text_package_function("WQ_STL_HINWEISE", wq_stl_hinweise, package, SYM_EXTERNAL);
}

// Between calls the plug-in holds only the texts of the last command's
// notes, in static memory: there is nothing to release.
void exit_unload_exit() {}
