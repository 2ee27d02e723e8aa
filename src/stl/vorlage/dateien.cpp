// dateien.cpp - opening and closing the files of a command run.
//
// Streams get a large buffer from a small static pool (no heap memory, so
// opening a file never fails for lack of memory); a file whose stream finds
// the pool used up keeps the standard buffer. A place of the pool is taken
// with an atomic exchange, so that runs in several threads at once never
// share a buffer.
#include "vorlage/dateien.h"

#include <atomic>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

#include "vorlage/meldungen.h"

namespace {

constexpr std::size_t PUFFER_GROESSE = 256 * 1024;
constexpr int PUFFER_ANZAHL = 16; // five files of a run, for several runs at once

struct puffer_platz {
    std::atomic<std::FILE *> datei; // stream that uses the buffer; NULL when free
    char speicher[PUFFER_GROESSE];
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

// True when the path of the output names one of the inputs of the table:
// opening it for writing would empty that input before it is read.
bool ausgabe_ist_eingabe(const lauf_datei *dateien, int anzahl, const char *ausgabe) {
    for (int i = 0; i < anzahl; ++i)
        if (!dateien[i].ausgabe && dieselbe_datei(ausgabe, dateien[i].pfad)) return true;
    return false;
}

// True when the open streams a and b are the same regular file.
bool dieselbe_offene_datei(std::FILE *a, std::FILE *b) {
    struct stat x, y;
    if (fstat(fileno(a), &x) != 0 || fstat(fileno(b), &y) != 0) return false;
    return S_ISREG(x.st_mode) && x.st_dev == y.st_dev && x.st_ino == y.st_ino;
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

int dateien_oeffnen(const lauf_datei *dateien, int anzahl) {
    const lauf_datei *ausgabe = nullptr;
    bool ausgabe_neu = false; // the run created the output file
    for (int i = 0; i < anzahl; ++i) {
        const lauf_datei &d = dateien[i];
        if (d.ausgabe) {
            if (ausgabe_ist_eingabe(dateien, anzahl, d.pfad)) return d.fehlernummer;
            struct stat info;
            ausgabe_neu = d.pfad != nullptr && stat(d.pfad, &info) != 0 && errno == ENOENT;
            *d.datei = datei_schreiben_oeffnen(d.pfad);
            ausgabe = &d;
        } else {
            *d.datei = datei_lesen_oeffnen(d.pfad);
            // An input that did not exist before the output was made may be
            // that new output under another name: refused as any output
            // that names an input, and the file made for it goes again.
            if (*d.datei != nullptr && ausgabe != nullptr &&
                dieselbe_offene_datei(*d.datei, *ausgabe->datei)) {
                datei_schliessen(*d.datei);
                *d.datei = nullptr;
                datei_schliessen(*ausgabe->datei);
                *ausgabe->datei = nullptr;
                if (ausgabe_neu) unlink(ausgabe->pfad);
                return ausgabe->fehlernummer;
            }
        }
        if (*d.datei == nullptr) return d.fehlernummer;
    }
    return 0;
}

int dateien_schliessen(const lauf_datei *dateien, int anzahl, int nummer) {
    int lesefehler = 0;
    bool ausgabe_gut = true;
    for (int i = 0; i < anzahl; ++i) {
        const lauf_datei &d = dateien[i];
        if (d.ausgabe) continue;
        if (!datei_schliessen(*d.datei) && lesefehler == 0) lesefehler = d.fehlernummer;
        *d.datei = nullptr;
    }
    for (int i = 0; i < anzahl; ++i) {
        const lauf_datei &d = dateien[i];
        if (!d.ausgabe) continue;
        if (!datei_schliessen(*d.datei)) ausgabe_gut = false;
        *d.datei = nullptr;
    }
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
