// SPDX-License-Identifier: MIT
// dateien.cpp - opening and closing the files of a command run.
//
// Streams get a large buffer from a small static pool (no heap memory, so
// opening a file never fails for lack of memory); a file whose stream finds
// the pool used up keeps the standard buffer. A place of the pool is taken
// with an atomic exchange, so that runs in several threads at once never
// share a buffer.
#include "lauf/dateien.h"

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include "basis/abbruch.h"
#include "lauf/meldungen.h"
#include "lauf/hinweise.h"

namespace {

constexpr std::size_t PUFFER_GROESSE = 256 * 1024;
constexpr int PUFFER_ANZAHL = 16; // five files of a run, for several runs at once

struct puffer_platz {
    std::atomic<std::FILE *> datei;              // stream that uses the buffer; NULL when free
    alignas(4096) char speicher[PUFFER_GROESSE]; // page-aligned: the kernel copies it fastest
};

puffer_platz puffer[PUFFER_ANZAHL];

// Gives datei a buffer of the pool, if one is free.
void puffer_zuteilen(std::FILE *datei) {
    for (puffer_platz &platz : puffer) {
        std::FILE *frei = nullptr;
        if (!platz.datei.compare_exchange_strong(frei, datei, std::memory_order_acquire)) continue;
        if (std::setvbuf(datei, platz.speicher, _IOFBF, PUFFER_GROESSE) != 0)
            platz.datei.store(nullptr, std::memory_order_release);
        return;
    }
}

// The pool place whose buffer datei uses, or NULL.
puffer_platz *puffer_von(std::FILE *datei) {
    for (puffer_platz &platz : puffer)
        if (platz.datei.load(std::memory_order_relaxed) == datei) return &platz;
    return nullptr;
}

// True when the open stream datei refers to a directory.
bool ist_verzeichnis(std::FILE *datei) {
    struct stat info;
    return fstat(fileno(datei), &info) == 0 && S_ISDIR(info.st_mode);
}

// Opens pfad in modus; NULL on failure or for a directory.
std::FILE *oeffnen(const char *pfad, const char *modus) {
    if (pfad == nullptr) return nullptr;
    std::FILE *datei = std::fopen(pfad, modus);
    if (datei == nullptr) return nullptr;
    if (ist_verzeichnis(datei)) {
        std::fclose(datei);
        return nullptr;
    }
    puffer_zuteilen(datei);
    return datei;
}

// The input of the table that the path of the output names, or NULL:
// opening it for writing would empty that input before it is read.
const char *ausgabe_ist_eingabe(const lauf_datei *dateien, int anzahl, const char *ausgabe) {
    for (int i = 0; i < anzahl; ++i)
        if (!dateien[i].ausgabe && dieselbe_datei(ausgabe, dateien[i].pfad)) return dateien[i].pfad;
    return nullptr;
}

// The OS's text for the error number fehler.
const char *os_grund(int fehler, char *text, std::size_t groesse) {
#if defined(__GLIBC__) && defined(_GNU_SOURCE)
    return strerror_r(fehler, text, groesse);
#else
    if (strerror_r(fehler, text, groesse) != 0) std::snprintf(text, groesse, "Fehler %d", fehler);
    return text;
#endif
}

// Sets the cause of a failed open or transfer of d to the OS's reason.
void os_ursache(const lauf_zusatz *zusatz, int fehler) {
    if (zusatz == nullptr || zusatz->hinweise == nullptr || fehler == 0) return;
    char grund[200];
    ursache_setzen(zusatz->hinweise, "%s", os_grund(fehler, grund, sizeof grund));
}

// True when the open streams a and b are the same regular file.
bool dieselbe_offene_datei(std::FILE *a, std::FILE *b) {
    struct stat x, y;
    if (fstat(fileno(a), &x) != 0 || fstat(fileno(b), &y) != 0) return false;
    return S_ISREG(x.st_mode) && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
}

// Removes the output file that the run created at pfad: the file itself,
// or the file that pfad, a link the user made, leads to; the link stays.
void erstellte_ausgabe_entfernen(const char *pfad) {
    struct stat verweis;
    if (lstat(pfad, &verweis) != 0) return;
    if (!S_ISLNK(verweis.st_mode)) {
        unlink(pfad);
        return;
    }
    char ziel[PATH_MAX];
    if (realpath(pfad, ziel) != nullptr) unlink(ziel);
}

} // namespace

bool dieselbe_datei(const char *pfad, const char *anderer) {
    struct stat a, b;
    if (pfad == nullptr || anderer == nullptr) return false;
    if (stat(pfad, &a) != 0 || stat(anderer, &b) != 0) return false;
    return S_ISREG(a.st_mode) && a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

std::FILE *datei_lesen_oeffnen(const char *pfad) {
    return oeffnen(pfad, "r");
}

std::FILE *datei_schreiben_oeffnen(const char *pfad) {
    return oeffnen(pfad, "w");
}

bool datei_schliessen(std::FILE *datei) {
    if (datei == nullptr) return true;
    bool gut = std::ferror(datei) == 0;
    // The buffer stays the stream's until fclose has written it out.
    puffer_platz *platz = puffer_von(datei);
    if (std::fclose(datei) != 0) gut = false;
    if (platz != nullptr) platz->datei.store(nullptr, std::memory_order_release);
    return gut;
}

int dateien_oeffnen(const lauf_datei *dateien, int anzahl, const lauf_zusatz *zusatz) {
    const datei_oeffner *oeffner = zusatz != nullptr ? zusatz->oeffner : nullptr;
    const lauf_datei *ausgabe = nullptr;
    bool ausgabe_neu = false; // the run created the output file
    for (int i = 0; i < anzahl; ++i) {
        const lauf_datei &d = dateien[i];
        errno = 0;
        if (d.ausgabe) {
            if (const char *eingabe = ausgabe_ist_eingabe(dateien, anzahl, d.pfad)) {
                if (zusatz != nullptr)
                    ursache_setzen(zusatz->hinweise,
                                   "die Ausgabe nennt eine der Eingabedateien (%s)", eingabe);
                return d.fehlernummer;
            }
            struct stat info;
            ausgabe_neu = d.pfad != nullptr && stat(d.pfad, &info) != 0 && errno == ENOENT;
            errno = 0;
            ausgabe = &d;
        }
        if (oeffner != nullptr) {
            *d.datei =
                d.pfad != nullptr ? oeffner->oeffnen(oeffner->kontext, d.pfad, d.ausgabe) : nullptr;
            if (*d.datei != nullptr && ist_verzeichnis(*d.datei)) {
                std::fclose(*d.datei);
                *d.datei = nullptr;
                errno = EISDIR;
            }
            if (*d.datei != nullptr) puffer_zuteilen(*d.datei);
        } else {
            *d.datei = d.ausgabe ? datei_schreiben_oeffnen(d.pfad) : datei_lesen_oeffnen(d.pfad);
            // A folder opened for reading is refused by oeffnen, errno unset.
            if (*d.datei == nullptr && errno == 0) errno = EISDIR;
        }
        if (*d.datei == nullptr) {
            os_ursache(zusatz, errno);
            return d.fehlernummer;
        }
        // An input that did not exist before the output was made may be that
        // new output under another name: refused as any output that names an
        // input, and the file made for it goes again (a caller's own opener
        // that writes elsewhere never meets this).
        if (!d.ausgabe && ausgabe != nullptr && *ausgabe->datei != nullptr &&
            dieselbe_offene_datei(*d.datei, *ausgabe->datei)) {
            datei_schliessen(*d.datei);
            *d.datei = nullptr;
            datei_schliessen(*ausgabe->datei);
            *ausgabe->datei = nullptr;
            if (ausgabe_neu && oeffner == nullptr) erstellte_ausgabe_entfernen(ausgabe->pfad);
            if (zusatz != nullptr)
                ursache_setzen(zusatz->hinweise, "die Ausgabe nennt eine der Eingabedateien (%s)",
                               d.pfad);
            return ausgabe->fehlernummer;
        }
    }
    return 0;
}

int dateien_schliessen(const lauf_datei *dateien, int anzahl, int nummer,
                       const lauf_zusatz *zusatz) {
    int lesefehler = 0;
    int lese_grund = 0;
    bool ausgabe_gut = true;
    int schreib_grund = 0;
    for (int i = 0; i < anzahl; ++i) {
        const lauf_datei &d = dateien[i];
        if (d.ausgabe) continue;
        if (*d.datei != nullptr && std::ferror(*d.datei))
            lese_grund = lese_grund ? lese_grund : errno;
        if (!datei_schliessen(*d.datei) && lesefehler == 0) lesefehler = d.fehlernummer;
        *d.datei = nullptr;
    }
    for (int i = 0; i < anzahl; ++i) {
        const lauf_datei &d = dateien[i];
        if (!d.ausgabe) continue;
        int vorher = errno;
        bool fehler = *d.datei != nullptr && std::ferror(*d.datei);
        errno = 0;
        if (!datei_schliessen(*d.datei)) {
            ausgabe_gut = false;
            schreib_grund = errno != 0 ? errno : (fehler ? vorher : 0);
        }
        *d.datei = nullptr;
    }
    // A run asked to stop ends with that, whatever it met: a wait for input
    // that the stop interrupted looks like an open or read error, and a file
    // cut short like a missing marker.
    if (zusatz != nullptr && zusatz->abbruch != nullptr && zusatz->abbruch->load() != LAUF_WEITER) {
        zusatz->abbruch->store(LAUF_ABGEBROCHEN);
        if (zusatz->hinweise != nullptr) zusatz->hinweise->ursache[0] = '\0';
        return FEHLER_ABBRUCH;
    }
    if (lesefehler != 0)
        os_ursache(zusatz, lese_grund);
    else if (nummer == 0 && !ausgabe_gut)
        os_ursache(zusatz, schreib_grund);
    if (lesefehler != 0) return lesefehler;
    if (nummer != 0) return nummer;
    return ausgabe_gut ? 0 : FEHLER_SCHREIBEN;
}

const char *meldungspfad(const lauf_datei *dateien, int anzahl, int nummer) {
    const char *vorlage = nullptr;
    for (int i = 0; i < anzahl; ++i) {
        const lauf_datei &d = dateien[i];
        if (d.fehlernummer == nummer || (d.ausgabe && nummer == FEHLER_SCHREIBEN)) return d.pfad;
        if (d.fehlernummer == FEHLER_VORLAGE) vorlage = d.pfad;
    }
    return vorlage;
}
