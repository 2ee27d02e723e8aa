// SPDX-License-Identifier: MIT
// leser_zeile.cpp - the line reader of the generators.
//
// A line is delivered without its line feed and one carriage return
// directly before it. A physical line keeps its first ZEILE_MAX characters
// in the TEXT_GROESSE-byte buffer; the rest of it is skipped, so one physical line
// stays one line and the grouping of the following lines is kept. Bytes
// are stored as read, zero bytes included.
//
// Where the stream's own buffer can be seen (basis/strompuffer.h), the reader
// scans it with memchr and copies a line with memcpy; where that buffer is
// empty, getc_unlocked refills it. Elsewhere it reads character by
// character with getc_unlocked. The
// streams are not shared between threads during a call, so the unlocked
// calls are safe.
#include "str/leser.h"
#include "str/leser_intern.h"

#include <cstring>

#include "basis/abbruch.h"
#include "basis/strompuffer.h"

namespace {

// The state of one line while it is read.
struct zeile_zustand {
    char *puffer;
    std::size_t gespeichert;                   // characters in the buffer
    bool abgeschnitten;                        // characters were dropped behind the ZEILE_MAX-th
    int letztes;                               // last character of the physical line, or -1
    const std::atomic<int> *abbruch = nullptr; // the run's stop flag
};

// Stores n characters of the line, as far as the buffer has room.
void zeile_anhaengen(zeile_zustand &z, const char *text, std::size_t n) {
    if (n == 0) return;
    std::size_t platz = static_cast<std::size_t>(ZEILE_MAX) - z.gespeichert;
    std::size_t k = n < platz ? n : platz;
    std::memcpy(z.puffer + z.gespeichert, text, k);
    z.gespeichert += k;
    if (k < n) z.abgeschnitten = true;
    z.letztes = static_cast<unsigned char>(text[n - 1]);
}

// Ends the line at its line feed: drops a carriage return directly in front
// of it (if that was stored) and terminates the text. Returns LESER_GUT.
int zeile_beenden(zeile_zustand &z) {
    if (z.letztes == '\r' && !z.abgeschnitten) --z.gespeichert;
    z.puffer[z.gespeichert] = '\0';
    return LESER_GUT;
}

// Ends the text at the end of the file: nothing is removed. Returns
// LESER_ENDE.
int zeile_dateiende(zeile_zustand &z) {
    z.puffer[z.gespeichert] = '\0';
    return LESER_ENDE;
}

// Handles one character read by getc_unlocked: fertig false when the line
// goes on, otherwise the reader's result.
int zeichen_verarbeiten(zeile_zustand &z, int c, bool &fertig) {
    fertig = true;
    if (c == EOF) return zeile_dateiende(z);
    if (c == '\n') return zeile_beenden(z);
    char zeichen = static_cast<char>(c);
    zeile_anhaengen(z, &zeichen, 1);
    fertig = false;
    return 1;
}

// Reads one line character by character; *gespeichert (may be NULL): the
// bytes stored.
int portabel_lesen(std::FILE *datei, char *puffer, const std::atomic<int> *abbruch,
                   std::size_t *gespeichert) {
    zeile_zustand z{puffer, 0, false, -1, abbruch};
    bool fertig = false;
    for (unsigned long gelesen = 0;; ++gelesen) {
        int ergebnis = 0;
        if (gelesen % 65536 == 65535 && abbrechen(abbruch)) {
            ergebnis = zeile_dateiende(z);
            fertig = true;
        } else {
            ergebnis = zeichen_verarbeiten(z, getc_unlocked(datei), fertig);
        }
        if (fertig) {
            if (gespeichert != nullptr) *gespeichert = z.gespeichert;
            return ergebnis;
        }
    }
}
} // namespace

int zeile_lesen_portabel(std::FILE *datei, char *puffer, const std::atomic<int> *abbruch) {
    return portabel_lesen(datei, puffer, abbruch, nullptr);
}

#ifdef STL_STROMPUFFER
namespace {

// Reads one line out of the stream's buffer: one memchr and one memcpy per
// buffer's worth of the line.
int puffer_lesen(std::FILE *datei, zeile_zustand &z) {
    bool fertig = false;
    for (;;) {
        const char *anfang;
        const char *ende;
        lesepuffer(datei, &anfang, &ende);
        if (anfang >= ende) {
            // The buffer is refilled: once per buffer's worth the run may stop.
            if (abbrechen(z.abbruch)) return zeile_dateiende(z);
            int ergebnis = zeichen_verarbeiten(z, getc_unlocked(datei), fertig);
            if (fertig) return ergebnis;
            continue;
        }
        std::size_t verfuegbar = static_cast<std::size_t>(ende - anfang);
        auto *zeilenende = static_cast<const char *>(std::memchr(anfang, '\n', verfuegbar));
        std::size_t stueck =
            zeilenende ? static_cast<std::size_t>(zeilenende - anfang) : verfuegbar;
        zeile_anhaengen(z, anfang, stueck);
        if (zeilenende) {
            lesepuffer_verbrauchen(datei, zeilenende + 1);
            return zeile_beenden(z);
        }
        lesepuffer_verbrauchen(datei, ende);
    }
}

} // namespace

int zeile_lesen(std::FILE *datei, char *puffer, const std::atomic<int> *abbruch) {
    zeile_zustand z{puffer, 0, false, -1, abbruch};
    return puffer_lesen(datei, z);
}

int zeile_lesen_gekuerzt(std::FILE *datei, char *puffer, bool *abgeschnitten,
                         const std::atomic<int> *abbruch, std::size_t *gespeichert) {
    zeile_zustand z{puffer, 0, false, -1, abbruch};
    int ergebnis = puffer_lesen(datei, z);
    *abgeschnitten = z.abgeschnitten;
    if (gespeichert != nullptr) *gespeichert = z.gespeichert;
    return ergebnis;
}
#else
// Without access to the stream's buffer, the portable reader.
int zeile_lesen(std::FILE *datei, char *puffer, const std::atomic<int> *abbruch) {
    return zeile_lesen_portabel(datei, puffer, abbruch);
}

// The portable reader cannot tell a line of exactly ZEILE_MAX characters
// from a longer one; such a line counts as cut.
int zeile_lesen_gekuerzt(std::FILE *datei, char *puffer, bool *abgeschnitten,
                         const std::atomic<int> *abbruch, std::size_t *gespeichert) {
    int ergebnis = portabel_lesen(datei, puffer, abbruch, gespeichert);
    *abgeschnitten = strnlen(puffer, TEXT_GROESSE) >= static_cast<std::size_t>(ZEILE_MAX);
    return ergebnis;
}
#endif
