// SPDX-License-Identifier: MIT
// ausgabe.cpp - opening a run's files for the stl command (see ausgabe.h).
//
// A regular output file is written to a new file in the same folder (so
// that the rename stays on one file system) with the old file's mode, owner
// and group, or the mode a new file gets. On Linux the new file has no name
// while it is written (O_TMPFILE): a run killed meanwhile leaves nothing
// behind. At the end it gets a fresh hidden name (".stl-XXXXXX", as link()
// cannot replace a name) and is renamed over the old file at once, so that
// only a kill between those two calls leaves that file; a new output gets
// its own name directly. Where the file system has no unnamed files the new
// file is named ".stl-XXXXXX" from the start.
//
// The output is written in place, as it always was, when the new file
// could not take the old one's place: a file with further hard links, a
// file in a folder where the user may not create files, a file whose owner
// or group the user may not give the new file, and a file in a sticky
// folder (as /tmp) that neither the user nor the folder's owner owns. So
// are a device, a pipe and a link to a file not yet there.
#include "ausgabe.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/random.h>
#endif

#include "lauf/meldungen.h"
#include "schreiber.h"

namespace {

// The folder part of pfad ("./" for none), with its trailing slash.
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

// Whether a rename over the file ziel (info) is allowed: in a sticky folder
// only for the file's owner, the folder's owner and root.
bool umbenennen_erlaubt(const std::string &ziel, const struct stat &info) {
    struct stat ordner;
    if (stat(ordner_von(ziel).c_str(), &ordner) != 0 || (ordner.st_mode & S_ISVTX) == 0)
        return true;
    uid_t ich = geteuid();
    return ich == 0 || ich == info.st_uid || ich == ordner.st_uid;
}

// Whether errno says that the user lacks the right (to create a file in a
// folder, to give a file an owner or group).
bool kein_recht() {
    return errno == EACCES || errno == EPERM;
}

// The file name of the descriptor fd for linkat, or "" when there is none.
std::string fd_name(int fd) {
#ifdef __linux__
    return "/proc/self/fd/" + std::to_string(fd);
#else
    (void)fd;
    return "";
#endif
}

// A descriptor of a new file without a name in the folder ordner, or -1
// (errno set; EOPNOTSUPP where the file system or system has none).
int unbenannt_anlegen(const std::string &ordner, mode_t modus) {
#if defined(__linux__) && defined(O_TMPFILE)
    int fd = open(ordner.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, modus);
    // Kernels without O_TMPFILE take it for O_DIRECTORY (EISDIR).
    if (fd < 0 && (errno == EISDIR || errno == EINVAL)) errno = EOPNOTSUPP;
    // linkat gives it a name through /proc; without its entry there it
    // would stay nameless.
    if (fd >= 0 && access(fd_name(fd).c_str(), F_OK) != 0) {
        close(fd);
        errno = EOPNOTSUPP;
        return -1;
    }
    return fd;
#else
    (void)ordner;
    (void)modus;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

// Six characters for a hidden name, from the system's random source.
std::string zufall() {
    static const char ZEICHEN[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char bytes[6] = {};
#ifdef __linux__
    if (getrandom(bytes, sizeof bytes, 0) != static_cast<ssize_t>(sizeof bytes))
#endif
    {
        unsigned long wert = static_cast<unsigned long>(getpid()) * 2654435761UL ^
                             static_cast<unsigned long>(std::rand());
        for (unsigned char &b : bytes) {
            b = static_cast<unsigned char>(wert);
            wert = wert >> 8 | wert << 56;
        }
    }
    std::string name;
    for (unsigned char b : bytes)
        name += ZEICHEN[b % (sizeof ZEICHEN - 1)];
    return name;
}

// Gives the unnamed file fd the name pfad; false with errno set.
bool benennen(int fd, const std::string &pfad) {
    return linkat(AT_FDCWD, fd_name(fd).c_str(), AT_FDCWD, pfad.c_str(), AT_SYMLINK_FOLLOW) == 0;
}

// What daneben_anlegen found.
enum class anlage { gut, am_ort, fehler };

// Creates the new file beside ziel with modus (and, when it replaces ziel,
// ziel's owner and group besitzer, gruppe) into *datei. am_ort: the user
// may not create it there or not give it that owner or group.
anlage daneben_anlegen(ausgabe_schutz *schutz, const std::string &ziel, mode_t modus, bool ersetzt,
                       uid_t besitzer, gid_t gruppe, std::FILE **datei) {
    const std::string ordner = ordner_von(ziel);
    std::string name;
    int fd = unbenannt_anlegen(ordner, modus);
    if (fd < 0 && errno == EOPNOTSUPP) {
        name = ordner + ".stl-XXXXXX";
        fd = mkstemp(name.data());
    }
    if (fd < 0) return ersetzt && kein_recht() ? anlage::am_ort : anlage::fehler;
    auto aufgeben = [&](anlage was) {
        int fehler = errno;
        close(fd);
        if (!name.empty()) unlink(name.c_str());
        errno = fehler;
        return was;
    };
    // The owner first: a change of owner clears the set-user-ID bits.
    if (ersetzt && fchown(fd, besitzer, gruppe) != 0)
        return aufgeben(kein_recht() ? anlage::am_ort : anlage::fehler);
    if (fchmod(fd, modus) != 0) return aufgeben(anlage::fehler);
    int behalten = -1;
    if (name.empty()) {
        behalten = fcntl(fd, F_DUPFD_CLOEXEC, 0);
        if (behalten < 0) return aufgeben(anlage::fehler);
    }
    *datei = schreiber_oeffnen(fd);
    if (*datei == nullptr) *datei = fdopen(fd, "w");
    if (*datei == nullptr) {
        if (behalten >= 0) close(behalten);
        return aufgeben(anlage::fehler);
    }
    schutz->ziel = ziel;
    schutz->neu = name;
    schutz->unbenannt = behalten;
    schutz->ersetzt = ersetzt;
    return anlage::gut;
}

// Opens pfad for writing in place; a file it creates is noted in schutz.
std::FILE *am_ort_oeffnen(ausgabe_schutz *schutz, const char *pfad, bool erstellt) {
    std::FILE *datei = std::fopen(pfad, "w");
    if (datei != nullptr && erstellt) {
        if (char *echt = realpath(pfad, nullptr)) {
            schutz->erstellt = echt;
            std::free(echt);
        }
    }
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
    std::FILE *datei = nullptr;
    struct stat info;
    if (stat(pfad, &info) != 0) {
        if (errno != ENOENT) return nullptr;
        struct stat verweis;
        // A link to a file that is not there yet: fopen creates that file.
        if (lstat(pfad, &verweis) == 0) return am_ort_oeffnen(schutz, pfad, true);
        daneben_anlegen(schutz, pfad, neuer_modus(), false, 0, 0, &datei);
        return datei;
    }
    if (!S_ISREG(info.st_mode) || info.st_nlink > 1) return am_ort_oeffnen(schutz, pfad, false);
    // Writable as fopen would find it, without emptying it.
    int fd = open(pfad, O_WRONLY | O_NOCTTY);
    if (fd < 0) return nullptr;
    close(fd);
    char *echt = realpath(pfad, nullptr);
    if (echt == nullptr) return nullptr;
    std::string ziel = echt;
    std::free(echt);
    if (!umbenennen_erlaubt(ziel, info)) return am_ort_oeffnen(schutz, pfad, false);
    switch (daneben_anlegen(schutz, ziel, info.st_mode & 07777, true, info.st_uid, info.st_gid,
                            &datei)) {
        case anlage::gut:
            return datei;
        case anlage::am_ort:
            return am_ort_oeffnen(schutz, pfad, false);
        case anlage::fehler:
            break;
    }
    return nullptr;
}

std::FILE *oeffnen(void *kontext, const char *pfad, bool ausgabe) {
    if (ausgabe) return ausgabe_oeffnen(static_cast<ausgabe_schutz *>(kontext), pfad);
    return eingabe_oeffnen(pfad);
}

// Puts the unnamed file of schutz in place of its target; false with errno
// set (nothing left behind then).
bool unbenannt_einsetzen(const ausgabe_schutz *schutz) {
    // A new output takes its name directly, unless one appeared meanwhile.
    if (!schutz->ersetzt && benennen(schutz->unbenannt, schutz->ziel)) return true;
    if (!schutz->ersetzt && errno != EEXIST) return false;
    const std::string ordner = ordner_von(schutz->ziel);
    for (int versuch = 0; versuch < 100; ++versuch) {
        std::string name = ordner + ".stl-" + zufall();
        if (!benennen(schutz->unbenannt, name)) {
            if (errno == EEXIST) continue;
            return false;
        }
        // A kill between these two calls leaves the named file.
        if (std::rename(name.c_str(), schutz->ziel.c_str()) == 0) return true;
        int fehler = errno;
        unlink(name.c_str());
        errno = fehler;
        return false;
    }
    return false;
}

} // namespace

std::FILE *eingabe_oeffnen(const char *pfad) {
    if (std::strcmp(pfad, "-") != 0) return std::fopen(pfad, "r");
    int fd = dup(STDIN_FILENO);
    std::FILE *datei = fd >= 0 ? fdopen(fd, "r") : nullptr;
    if (datei == nullptr && fd >= 0) close(fd);
    return datei;
}

int zwischendatei_anlegen() {
    const char *tmp = std::getenv("TMPDIR");
    const std::string ordner = tmp != nullptr && tmp[0] != '\0' ? tmp : "/tmp";
#if defined(__linux__) && defined(O_TMPFILE)
    int fd = open(ordner.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    if (fd >= 0 || (errno != EISDIR && errno != EINVAL && errno != EOPNOTSUPP)) return fd;
#endif
    // Named for the moment between mkstemp and unlink only.
    std::string name = ordner + "/stl-XXXXXX";
    int benannt = mkostemp(name.data(), O_CLOEXEC);
    if (benannt >= 0) unlink(name.c_str());
    return benannt;
}

std::FILE *zwischendatei_lesen(int fd) {
    int eigener = fcntl(fd, F_DUPFD_CLOEXEC, 0);
    if (eigener < 0) return nullptr;
    std::FILE *datei = lseek(eigener, 0, SEEK_SET) == 0 ? fdopen(eigener, "rb") : nullptr;
    if (datei == nullptr) {
        int fehler = errno;
        close(eigener);
        errno = fehler;
    }
    return datei;
}

std::string ausgabe_neue_datei(const ausgabe_schutz *schutz) {
    if (schutz->unbenannt >= 0) return fd_name(schutz->unbenannt);
    return schutz->neu;
}

bool ausgabe_ausstehend(const ausgabe_schutz *schutz) {
    return schutz->unbenannt >= 0 || !schutz->neu.empty() || !schutz->erstellt.empty();
}

datei_oeffner oeffner_fuer(ausgabe_schutz *schutz) {
    return datei_oeffner{oeffnen, schutz};
}

int ausgabe_abschliessen(ausgabe_schutz *schutz, int nummer, const char *pfad, char *err_msg,
                         hinweis_sammler *hinweise) {
    std::string erstellt = schutz->erstellt;
    schutz->erstellt.clear();
    if (nummer != 0 && !erstellt.empty()) unlink(erstellt.c_str());
    int unbenannt = schutz->unbenannt;
    std::string neu = schutz->neu;
    if (unbenannt < 0 && neu.empty()) return nummer;
    bool gut = true;
    int fehler = 0;
    if (unbenannt >= 0) {
        gut = nummer == 0 && unbenannt_einsetzen(schutz);
        fehler = errno;
        close(unbenannt);
        schutz->unbenannt = -1;
    } else if (nummer == 0) {
        gut = std::rename(neu.c_str(), schutz->ziel.c_str()) == 0;
        fehler = errno;
        if (!gut) unlink(neu.c_str());
    } else {
        unlink(neu.c_str());
    }
    schutz->neu.clear();
    if (nummer != 0 || gut) return nummer;
    meldung_setzen(err_msg, FEHLER_SCHREIBEN, pfad);
    ursache_setzen(hinweise, "%s", std::strerror(fehler));
    return FEHLER_SCHREIBEN;
}
