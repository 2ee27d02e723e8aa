// pdf_laden.cpp - finds and loads the PDF module stl-pdf.so (see pdf_laden.h).
#include "pdf_laden.h"

#include <cerrno>
#include <climits>
#include <cstring>
#include <dlfcn.h>
#include <unistd.h>

#ifndef STL_PDF_MODUL_ORTE
#define STL_PDF_MODUL_ORTE "lib/stl/stl-pdf.so"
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

const pdf_modul_tafel *pdf_modul(std::string *fehler) {
    static const pdf_modul_tafel *tafel = nullptr;
    static std::string grund;
    if (tafel != nullptr) return tafel;
    if (grund.empty()) {
        // The places below the prefix, separated by ":" (the build tree's
        // and the installed one's).
        const std::string oben = praefix();
        std::string orte = STL_PDF_MODUL_ORTE;
        std::size_t anfang = 0;
        while (tafel == nullptr && anfang <= orte.size()) {
            std::size_t ende = orte.find(':', anfang);
            if (ende == std::string::npos) ende = orte.size();
            std::string pfad = oben + "/" + orte.substr(anfang, ende - anfang);
            anfang = ende + 1;
            if (access(pfad.c_str(), R_OK) != 0) {
                if (grund.empty()) grund = pfad + ": " + std::strerror(errno);
                continue;
            }
            void *modul = dlopen(pfad.c_str(), RTLD_NOW | RTLD_LOCAL);
            if (modul == nullptr) {
                grund = dlerror();
                continue;
            }
            auto eintritt =
                reinterpret_cast<const pdf_modul_tafel *(*)()>(dlsym(modul, "stl_pdf_modul"));
            const pdf_modul_tafel *t = eintritt != nullptr ? eintritt() : nullptr;
            if (t == nullptr || t->version != PDF_MODUL_VERSION) {
                grund = pfad + ": not the PDF module of this program";
                continue;
            }
            tafel = t;
        }
        if (tafel != nullptr) return tafel;
    }
    *fehler = "cannot load the PDF module (" + grund + ")";
    return nullptr;
}

bool pdf_setzen_geladen(std::FILE *eingabe, const char *name, std::FILE *ziel,
                        const pdf_optionen &optionen, const std::atomic<int> *abbruch,
                        pdf_bericht *bericht) {
    const pdf_modul_tafel *tafel = pdf_modul(&bericht->fehler);
    if (tafel == nullptr) return false;
    return tafel->setzen(eingabe, name, ziel, optionen, abbruch, bericht);
}
