// seiten_eingabe.cpp - standard input kept in a file of ours when a form
// counts its pages (SEITEN): the library reads the transfer file twice, which
// a pipe does not allow.
#include "befehl.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "basis/abbruch.h"

namespace {

// True when the form template at pfad defines a SEITEN variable (a line
// with "=SEITEN,", as the template reader finds the kind); false also when
// it cannot be read (the run then reports that).
bool vorlage_zaehlt_seiten(const char *pfad) {
    std::FILE *datei = std::fopen(pfad, "r");
    if (datei == nullptr) return false;
    char zeile[4096];
    bool gefunden = false;
    while (!gefunden && std::fgets(zeile, sizeof zeile, datei) != nullptr)
        gefunden = std::strstr(zeile, "=SEITEN,") != nullptr;
    std::fclose(datei);
    return gefunden;
}

} // namespace

int eingabe_fuer_seiten(const char *uebergabe, const char *vorlage) {
    if (std::strcmp(uebergabe, "-") != 0 || std::strcmp(vorlage, "-") == 0) return 0;
    if (lseek(STDIN_FILENO, 0, SEEK_CUR) >= 0) return 0; // a file: read again where it stands
    if (!vorlage_zaehlt_seiten(vorlage)) return 0;
    const char *ordner = std::getenv("TMPDIR");
    std::string muster = std::string(ordner != nullptr && ordner[0] != '\0' ? ordner : "/tmp") +
                         "/stl-eingabe-XXXXXX";
    int fd = mkstemp(muster.data());
    if (fd < 0) return errno;
    unlink(muster.c_str());
    char puffer[65536];
    for (;;) {
        ssize_t n = read(STDIN_FILENO, puffer, sizeof puffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) {
                if (abbrechen(abbruch_flag())) break; // the run then stops at once
                continue;
            }
            int fehler = errno;
            close(fd);
            return fehler;
        }
        for (ssize_t geschrieben = 0; geschrieben < n;) {
            ssize_t m = write(fd, puffer + geschrieben, static_cast<std::size_t>(n - geschrieben));
            if (m < 0) {
                int fehler = errno;
                close(fd);
                return fehler;
            }
            geschrieben += m;
        }
    }
    if (lseek(fd, 0, SEEK_SET) != 0 || dup2(fd, STDIN_FILENO) < 0) {
        int fehler = errno;
        close(fd);
        return fehler;
    }
    close(fd);
    return 0;
}
