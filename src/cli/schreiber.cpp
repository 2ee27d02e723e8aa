// SPDX-License-Identifier: MIT
// schreiber.cpp - the output stream with a writer thread (see schreiber.h).
//
// The stream is a stdio stream of its own (fopencookie): the library fills
// its buffer as that of any stream, and each time the buffer is full stdio
// hands it to schreiben_roh, which copies it into the block being filled.
// A full block goes to the writer thread; BLOECKE blocks circulate between
// the two threads, so the run waits only when the writer is that many
// blocks behind. The writer blocks every signal: SIGINT and SIGTERM reach
// the formatting thread, and end its waits for input as they always did.
// After the first failed write the writer drops what follows, and the
// stream reports that write's error from then on and at its close.
#include "schreiber.h"

#include <cerrno>
#include <condition_variable>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <unistd.h>

namespace {

constexpr std::size_t BLOCK_GROESSE = 1024 * 1024;
constexpr int BLOECKE = 3;

struct schreiber {
    int fd = -1;
    char *speicher = nullptr; // BLOECKE blocks of BLOCK_GROESSE
    std::mutex sperre;
    std::condition_variable signal;
    std::deque<int> volle; // blocks handed to the writer, in order
    std::deque<int> freie; // blocks free for filling
    std::size_t laenge[BLOECKE] = {};
    int aktuell = 0;          // the block being filled (the run's own)
    std::size_t gefuellt = 0; // bytes in it
    bool ende = false;        // no more blocks come
    int fehler = 0;           // errno of the first failed write
    off_t geschrieben = 0;
    std::thread faden;

    char *block(int i) { return speicher + static_cast<std::size_t>(i) * BLOCK_GROESSE; }
};

// Writes n bytes of text to fd whole; false with errno set.
bool ganz_schreiben(int fd, const char *text, std::size_t n) {
    while (n > 0) {
        ssize_t k = write(fd, text, n);
        if (k < 0 && errno == EINTR) continue;
        if (k < 0) return false;
        if (k == 0) {
            errno = EIO;
            return false;
        }
        text += k;
        n -= static_cast<std::size_t>(k);
    }
    return true;
}

// The writer thread: writes the full blocks in order until the end.
void schreiben_lassen(schreiber *s) {
    std::unique_lock<std::mutex> halt(s->sperre);
    for (;;) {
        s->signal.wait(halt, [s] { return !s->volle.empty() || s->ende; });
        if (s->volle.empty()) return;
        int i = s->volle.front();
        bool schreiben = s->fehler == 0;
        halt.unlock();
        int fehler = 0;
        if (schreiben) {
            if (!ganz_schreiben(s->fd, s->block(i), s->laenge[i])) {
                fehler = errno;
            } else {
#ifdef SYNC_FILE_RANGE_WRITE
                // Starts the writeback of the block, without waiting for it.
                sync_file_range(s->fd, s->geschrieben, static_cast<off_t>(s->laenge[i]),
                                SYNC_FILE_RANGE_WRITE);
#endif
                s->geschrieben += static_cast<off_t>(s->laenge[i]);
            }
        }
        halt.lock();
        if (fehler != 0 && s->fehler == 0) s->fehler = fehler;
        s->volle.pop_front();
        s->freie.push_back(i);
        s->signal.notify_all();
    }
}

// Hands the block being filled to the writer and takes a free one; false,
// with errno the cause, once a write has failed.
bool abgeben(schreiber *s) {
    std::unique_lock<std::mutex> halt(s->sperre);
    if (s->gefuellt > 0) {
        s->laenge[s->aktuell] = s->gefuellt;
        s->volle.push_back(s->aktuell);
        s->signal.notify_all();
        s->signal.wait(halt, [s] { return !s->freie.empty(); });
        s->aktuell = s->freie.front();
        s->freie.pop_front();
        s->gefuellt = 0;
    }
    if (s->fehler != 0) {
        errno = s->fehler;
        return false;
    }
    return true;
}

// stdio's write: the bytes of a full stream buffer (or of its flush).
ssize_t schreiben_roh(void *kontext, const char *text, std::size_t n) {
    schreiber *s = static_cast<schreiber *>(kontext);
    std::size_t rest = n;
    while (rest > 0) {
        std::size_t k = BLOCK_GROESSE - s->gefuellt;
        if (k > rest) k = rest;
        std::memcpy(s->block(s->aktuell) + s->gefuellt, text, k);
        s->gefuellt += k;
        text += k;
        rest -= k;
        if (s->gefuellt == BLOCK_GROESSE && !abgeben(s)) return -1;
    }
    return static_cast<ssize_t>(n);
}

// stdio's close: the last block, the writer's end, the file's close.
int schliessen_roh(void *kontext) {
    schreiber *s = static_cast<schreiber *>(kontext);
    abgeben(s);
    {
        std::lock_guard<std::mutex> halt(s->sperre);
        s->ende = true;
        s->signal.notify_all();
    }
    s->faden.join();
    int fehler = s->fehler;
    if (close(s->fd) != 0 && fehler == 0) fehler = errno;
    std::free(s->speicher);
    delete s;
    if (fehler == 0) return 0;
    errno = fehler;
    return -1;
}

} // namespace

std::FILE *schreiber_oeffnen(int fd) {
#ifdef __GLIBC__
    schreiber *s = new (std::nothrow) schreiber;
    if (s == nullptr) {
        errno = ENOMEM;
        return nullptr;
    }
    s->fd = fd;
    s->speicher = static_cast<char *>(std::malloc(BLOECKE * BLOCK_GROESSE));
    if (s->speicher == nullptr) {
        delete s;
        errno = ENOMEM;
        return nullptr;
    }
    for (int i = 1; i < BLOECKE; ++i)
        s->freie.push_back(i);
    // The thread starts with every signal blocked.
    sigset_t alle, vorher;
    sigfillset(&alle);
    pthread_sigmask(SIG_SETMASK, &alle, &vorher);
    int fehler = 0;
    try {
        s->faden = std::thread(schreiben_lassen, s);
    } catch (const std::system_error &e) {
        fehler = e.code().value();
    }
    pthread_sigmask(SIG_SETMASK, &vorher, nullptr);
    std::FILE *datei = nullptr;
    if (fehler == 0) {
        cookie_io_functions_t funktionen = {};
        funktionen.write = schreiben_roh;
        funktionen.close = schliessen_roh;
        datei = fopencookie(s, "w", funktionen);
        if (datei == nullptr) {
            fehler = errno;
            std::lock_guard<std::mutex> halt(s->sperre);
            s->ende = true;
            s->signal.notify_all();
        }
    }
    if (datei != nullptr) return datei;
    if (s->faden.joinable()) s->faden.join();
    std::free(s->speicher);
    delete s;
    errno = fehler;
    return nullptr;
#else
    (void)fd;
    errno = ENOTSUP;
    return nullptr;
#endif
}
