// SPDX-License-Identifier: MIT
// modul_laden.h - the stl program's modules: the commands that need a large
// library (cairo and pango for the PDF, libxlsxwriter for the spreadsheet)
// find it in a module below the program's prefix (lib/stl/ beside bin/ in
// the build tree, the library folder's stl/ when installed), loaded with
// dlopen for the runs that need it, so that every other run starts without
// those libraries.
#ifndef STL_CLI_MODUL_LADEN_H
#define STL_CLI_MODUL_LADEN_H

#include <string>

// A module: its file name ("stl-pdf.so"), the name of its entry (a C
// function without arguments that returns the module's table), the version
// its table must have (each table begins with its int version) and what it
// is called in a message ("PDF").
struct modul_art {
    const char *datei;
    const char *eintritt;
    int version;
    const char *name;
};

// The module's table from the first of its places that loads; NULL, with
// the reason in *fehler (English: "cannot load the PDF module (PATH: WHY)",
// the dlerror), when none does: the reason of the first place whose file
// is there but does not load, else those of all places. The module
// stays loaded.
const void *modul_laden(const modul_art &art, std::string *fehler);

// The table of the module art, of type Tafel, loaded on the first call and
// kept for the run (a failed load, too: its reason in *fehler every time).
// One cache per instantiation, so per kind of module.
template <typename Tafel> const Tafel *modul_tafel(const modul_art &art, std::string *fehler) {
    static const Tafel *tafel = nullptr;
    static std::string grund;
    if (tafel == nullptr && grund.empty())
        tafel = static_cast<const Tafel *>(modul_laden(art, &grund));
    if (tafel == nullptr) *fehler = grund;
    return tafel;
}

#endif
