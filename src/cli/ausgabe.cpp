// ausgabe.cpp - opening a run's files for the stl command (see ausgabe.h).
//
// A regular output file is written to a new file beside it (".stl-XXXXXX"
// in the same folder, so that the rename stays on one file system) with the
// old file's mode, or the mode a new file gets; a file that has further
// hard links, a device, a pipe or a link to a file not yet there is written
// directly, as before.
#include "ausgabe.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "lauf/meldungen.h"

namespace {

// The folder part of pfad ("." for none), with its trailing slash.
std::string ordner_von(const std::string &pfad) {
    std::size_t schnitt = pfad.rfind('/');
    if (schnitt == std::string::npos) return "./";
    return pfad.substr(0, schnitt + 1);
}

// The mode a new file gets: 0666 without the bits of the umask.
mode_t neuer_modus() {
    mode_t maske = umask(0);
    umask(maske);
    return 0666 & ~maske;
}

// Creates the new file beside ziel with modus; NULL with errno set.
std::FILE *daneben_anlegen(ausgabe_schutz *schutz, const std::string &ziel, mode_t modus) {
    std::string muster = ordner_von(ziel) + ".stl-XXXXXX";
    int fd = mkstemp(muster.data());
    if (fd < 0) return nullptr;
    if (fchmod(fd, modus) != 0) {
        int fehler = errno;
        close(fd);
        unlink(muster.c_str());
        errno = fehler;
        return nullptr;
    }
    std::FILE *datei = fdopen(fd, "w");
    if (datei == nullptr) {
        int fehler = errno;
        close(fd);
        unlink(muster.c_str());
        errno = fehler;
        return nullptr;
    }
    schutz->ziel = ziel;
    schutz->neu = muster;
    return datei;
}

// Opens the output pfad (see the file comment).
std::FILE *ausgabe_oeffnen(ausgabe_schutz *schutz, const char *pfad) {
    if (std::strcmp(pfad, "-") == 0) {
        int fd = dup(STDOUT_FILENO);
        std::FILE *datei = fd >= 0 ? fdopen(fd, "w") : nullptr;
        if (datei == nullptr && fd >= 0) close(fd);
        return datei;
    }
    if (pfad[0] == '\0') {
        errno = ENOENT;
        return nullptr;
    }
    struct stat info;
    if (stat(pfad, &info) != 0) {
        if (errno != ENOENT) return nullptr;
        struct stat verweis;
        // A link to a file that is not there yet: fopen creates that file.
        if (lstat(pfad, &verweis) == 0) return std::fopen(pfad, "w");
        return daneben_anlegen(schutz, pfad, neuer_modus());
    }
    if (!S_ISREG(info.st_mode) || info.st_nlink > 1) return std::fopen(pfad, "w");
    // Writable as fopen would find it, without emptying it.
    int fd = open(pfad, O_WRONLY | O_NOCTTY);
    if (fd < 0) return nullptr;
    close(fd);
    char *echt = realpath(pfad, nullptr);
    if (echt == nullptr) return nullptr;
    std::string ziel = echt;
    std::free(echt);
    return daneben_anlegen(schutz, ziel, info.st_mode & 07777);
}

std::FILE *oeffnen(void *kontext, const char *pfad, bool ausgabe) {
    if (ausgabe) return ausgabe_oeffnen(static_cast<ausgabe_schutz *>(kontext), pfad);
    return eingabe_oeffnen(pfad);
}

} // namespace

std::FILE *eingabe_oeffnen(const char *pfad) {
    if (std::strcmp(pfad, "-") != 0) return std::fopen(pfad, "r");
    int fd = dup(STDIN_FILENO);
    std::FILE *datei = fd >= 0 ? fdopen(fd, "r") : nullptr;
    if (datei == nullptr && fd >= 0) close(fd);
    return datei;
}

datei_oeffner oeffner_fuer(ausgabe_schutz *schutz) {
    return datei_oeffner{oeffnen, schutz};
}

int ausgabe_abschliessen(ausgabe_schutz *schutz, int nummer, const char *pfad, char *err_msg,
                         hinweis_sammler *hinweise) {
    if (schutz->neu.empty()) return nummer;
    std::string neu = schutz->neu;
    schutz->neu.clear();
    if (nummer != 0) {
        unlink(neu.c_str());
        return nummer;
    }
    if (std::rename(neu.c_str(), schutz->ziel.c_str()) == 0) return 0;
    int fehler = errno;
    unlink(neu.c_str());
    meldung_setzen(err_msg, FEHLER_SCHREIBEN, pfad);
    ursache_setzen(hinweise, "%s", std::strerror(fehler));
    return FEHLER_SCHREIBEN;
}
