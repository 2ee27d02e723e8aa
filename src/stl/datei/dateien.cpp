// dateien.cpp - opening and closing the files of a command run.
//
// Streams get a large buffer from a small static pool (no heap memory, so
// opening a file never fails for lack of memory); a file whose stream finds
// the pool used up keeps the standard buffer.
#include "dateien.h"

#include <sys/stat.h>

#include "meldungen.h"

namespace {

constexpr std::size_t PUFFER_GROESSE = 256 * 1024;
constexpr int PUFFER_ANZAHL = 6; // more than the five files of one run

struct puffer_platz {
    std::FILE *datei; // stream that uses the buffer; NULL when free
    char speicher[PUFFER_GROESSE];
};

puffer_platz puffer[PUFFER_ANZAHL];

// Gives datei a buffer of the pool, if one is free.
void puffer_zuteilen(std::FILE *datei) {
    for (puffer_platz &platz : puffer) {
        if (platz.datei == nullptr) {
            if (std::setvbuf(datei, platz.speicher, _IOFBF, PUFFER_GROESSE) == 0)
                platz.datei = datei;
            return;
        }
    }
}

// The pool place whose buffer datei uses, or NULL.
puffer_platz *puffer_von(std::FILE *datei) {
    for (puffer_platz &platz : puffer)
        if (platz.datei == datei) return &platz;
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
    if (platz != nullptr) platz->datei = nullptr;
    return gut;
}

int lauf_schliessen(const eingabe_datei *eingaben, int anzahl, std::FILE *ausgabe, int nummer) {
    int lesefehler = 0;
    for (int i = 0; i < anzahl; ++i)
        if (!datei_schliessen(eingaben[i].datei) && lesefehler == 0)
            lesefehler = eingaben[i].fehlernummer;
    bool ausgabe_gut = datei_schliessen(ausgabe);
    if (lesefehler != 0) return lesefehler;
    if (nummer != 0) return nummer;
    return ausgabe_gut ? 0 : FEHLER_SCHREIBEN;
}
