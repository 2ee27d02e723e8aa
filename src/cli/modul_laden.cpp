// SPDX-License-Identifier: MIT
// modul_laden.cpp - finds and loads a module of the stl program (see
// modul_laden.h).
#include "modul_laden.h"

#include <climits>
#include <dlfcn.h>
#include <unistd.h>

#ifndef STL_MODUL_ORDNER
#define STL_MODUL_ORDNER "lib/stl"
#endif

namespace {

// The folder above the program's own (the prefix of bin/stl); "" when
// unknown.
std::string praefix() {
    char pfad[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", pfad, sizeof pfad - 1);
    if (n <= 0) return "";
    std::string ort(pfad, static_cast<std::size_t>(n));
    for (int i = 0; i < 2; ++i) {
        std::size_t schnitt = ort.rfind('/');
        if (schnitt == std::string::npos) return "";
        ort.resize(schnitt);
    }
    return ort;
}

} // namespace

const void *modul_laden(const modul_art &art, std::string *fehler) {
    // The folders below the prefix, separated by ":" (the build tree's and
    // the installed one's). The reason given is that of the first place
    // whose file is there but does not load, else those of all places.
    const std::string oben = praefix();
    const std::string ordner = STL_MODUL_ORDNER;
    std::string fehlend, kaputt, versucht = ":";
    std::size_t anfang = 0;
    while (anfang <= ordner.size()) {
        std::size_t ende = ordner.find(':', anfang);
        if (ende == std::string::npos) ende = ordner.size();
        std::string pfad = oben + "/" + ordner.substr(anfang, ende - anfang) + "/" + art.datei;
        anfang = ende + 1;
        // A folder given twice (both the same below this prefix) once.
        if (versucht.find(":" + pfad + ":") != std::string::npos) continue;
        versucht += pfad + ":";
        const bool da = access(pfad.c_str(), F_OK) == 0;
        std::string grund;
        if (void *modul = dlopen(pfad.c_str(), RTLD_NOW | RTLD_LOCAL); modul == nullptr) {
            const char *warum = dlerror();
            grund = warum != nullptr ? warum : pfad + ": cannot be loaded";
        } else {
            auto eintritt = reinterpret_cast<const void *(*)()>(dlsym(modul, art.eintritt));
            const void *tafel = eintritt != nullptr ? eintritt() : nullptr;
            if (tafel != nullptr && *static_cast<const int *>(tafel) == art.version) return tafel;
            // Left loaded: closing a module whose libraries set up state
            // of their own when loaded may leave that state without owner.
            grund = pfad + ": not the " + art.name + " module of this program";
        }
        if (da && kaputt.empty()) kaputt = grund;
        if (!da) fehlend += (fehlend.empty() ? "" : "; ") + grund;
    }
    *fehler = std::string("cannot load the ") + art.name + " module (" +
              (kaputt.empty() ? fehlend : kaputt) + ")";
    return nullptr;
}
