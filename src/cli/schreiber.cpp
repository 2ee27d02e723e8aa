// SPDX-License-Identifier: MIT
// schreiber.cpp - the output stream with a writer thread (see schreiber.h).
//
// The stream is a stdio stream of its own (fopencookie) whose buffer is one
// block of BLOCK_GROESSE bytes; BLOECKE blocks circulate between the run's
// thread, which fills them through stdio, and the writer thread, which
// writes them in order. The run waits only when the writer is that many
// blocks behind.
//
//     run's thread:   stdio fills block `aktuell`   (its buffer)
//                        | full: schreiben_roh
//                        v
//     volle:          [ block ][ block ]  ->  writer thread: write(2),
//                                             sync_file_range
//     freie:          [ block ]  <-  written blocks come back
//
// When stdio hands its full buffer to schreiben_roh, the block goes to the
// writer as it is and a free block becomes stdio's buffer: no byte is
// copied on the run's side. glibc takes its put area from the stream's
// buffer fields once a write returns; schreiber_oeffnen checks that once
// per stream with a probe byte, and where the check fails (or on another C
// library) stdio keeps one block and the bytes it hands are copied into
// the others, as they are when stdio writes past its buffer.
//
// The writer blocks every signal: SIGINT and SIGTERM reach the formatting
// thread, and end its waits for input as they always did. After the first
// failed write the writer drops what follows, and the stream reports that
// write's error from then on and at its close.
#include "schreiber.h"

#include <atomic>
#include <algorithm>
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
    std::FILE *datei = nullptr; // the stream
    char *speicher = nullptr;   // BLOECKE blocks of BLOCK_GROESSE
    bool tauschen = false;      // stdio's buffer changes to a free block at each write
    bool probe = false;         // the next write is schreiber_oeffnen's probe
    std::mutex sperre;
    std::condition_variable signal;
    std::deque<int> volle; // blocks handed to the writer, in order
    std::deque<int> freie; // blocks free for filling
    std::size_t laenge[BLOECKE] = {};
    int aktuell = 0;            // the block under stdio's buffer (neither full nor free)
    int sammel = -1;            // the block being filled by copying, or -1
    std::size_t gefuellt = 0;   // bytes in it
    bool ende = false;          // no more blocks come
    std::atomic<int> fehler{0}; // errno of the first failed write (set under sperre)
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

// Hands block i with n bytes to the writer; errno of a failed write, or 0
// while all went well.
int abgeben(schreiber *s, int i, std::size_t n) {
    std::lock_guard<std::mutex> halt(s->sperre);
    s->laenge[i] = n;
    s->volle.push_back(i);
    s->signal.notify_all();
    return s->fehler;
}

// A free block, waiting for one.
int frei_nehmen(schreiber *s) {
    std::unique_lock<std::mutex> halt(s->sperre);
    s->signal.wait(halt, [s] { return !s->freie.empty(); });
    int frei = s->freie.front();
    s->freie.pop_front();
    return frei;
}

// Makes block i stdio's buffer, from the next byte on. Called inside
// stdio's write: glibc sets the put area from these fields as the write
// returns (libio's new_do_write); the probe in schreiber_oeffnen checks it.
void puffer_setzen(schreiber *s, int i) {
#ifdef __GLIBC__
    s->datei->_IO_buf_base = s->block(i);
    s->datei->_IO_buf_end = s->block(i) + BLOCK_GROESSE;
#endif
    s->aktuell = i;
}

// Copies n bytes of text into free blocks and hands them to the writer in
// order; false, with errno the cause, once a write has failed.
bool kopieren(schreiber *s, const char *text, std::size_t n) {
    while (n > 0) {
        if (s->sammel < 0) {
            s->sammel = frei_nehmen(s);
            s->gefuellt = 0;
        }
        std::size_t k = BLOCK_GROESSE - s->gefuellt;
        if (k > n) k = n;
        std::memcpy(s->block(s->sammel) + s->gefuellt, text, k);
        s->gefuellt += k;
        text += k;
        n -= k;
        if (s->gefuellt == BLOCK_GROESSE) {
            int fehler = abgeben(s, s->sammel, s->gefuellt);
            s->sammel = -1;
            if (fehler != 0) {
                errno = fehler;
                return false;
            }
        }
    }
    return true;
}

// Hands the block being filled by copying to the writer, if it holds bytes.
void gesammelte_abgeben(schreiber *s) {
    if (s->sammel < 0) return;
    if (s->gefuellt > 0) {
        abgeben(s, s->sammel, s->gefuellt);
    } else {
        std::lock_guard<std::mutex> halt(s->sperre);
        s->freie.push_back(s->sammel);
    }
    s->sammel = -1;
}

// stdio's write: the bytes of a full stream buffer (or of its flush), or
// bytes it writes past its buffer.
ssize_t schreiben_roh(void *kontext, const char *text, std::size_t n) {
    schreiber *s = static_cast<schreiber *>(kontext);
    if (s->probe) {
        // The probe byte is not output: only the change of buffer counts.
        s->probe = false;
        puffer_setzen(s, frei_nehmen(s));
        return static_cast<ssize_t>(n);
    }
    if (s->fehler != 0) {
        errno = s->fehler;
        return -1;
    }
    if (s->tauschen && text == s->block(s->aktuell) && n <= BLOCK_GROESSE) {
        // The bytes before it, copied from elsewhere, go first.
        gesammelte_abgeben(s);
        int fehler = abgeben(s, s->aktuell, n);
        puffer_setzen(s, frei_nehmen(s));
        if (fehler == 0) fehler = s->fehler;
        if (fehler != 0) {
            errno = fehler;
            return -1;
        }
        return static_cast<ssize_t>(n);
    }
    if (!kopieren(s, text, n)) return -1;
    return static_cast<ssize_t>(n);
}

// Ends the writer thread and frees what the stream holds (the file stays
// open); the first write's error, or 0.
int aufloesen(schreiber *s) {
    {
        std::lock_guard<std::mutex> halt(s->sperre);
        s->ende = true;
        s->signal.notify_all();
    }
    if (s->faden.joinable()) s->faden.join();
    int fehler = s->fehler;
    std::free(s->speicher);
    delete s;
    return fehler;
}

// stdio's close: the last block, the writer's end, the file's close.
int schliessen_roh(void *kontext) {
    schreiber *s = static_cast<schreiber *>(kontext);
    gesammelte_abgeben(s);
    int fd = s->fd;
    int fehler = aufloesen(s);
    if (close(fd) != 0 && fehler == 0) fehler = errno;
    if (fehler == 0) return 0;
    errno = fehler;
    return -1;
}

// Gives the stream block 0 as its buffer and checks with a probe byte
// that a change of buffer inside its write takes effect: then stdio fills
// a free block after each write (s->tauschen). Otherwise the blocks stdio
// may still use stay out of circulation, and what it hands is copied.
void puffer_pruefen(schreiber *s) {
    {
        std::lock_guard<std::mutex> halt(s->sperre);
        for (int i = 1; i < BLOECKE; ++i)
            s->freie.push_back(i);
    }
    s->aktuell = 0;
    if (std::setvbuf(s->datei, s->block(0), _IOFBF, BLOCK_GROESSE) != 0) return;
#ifdef __GLIBC__
    s->probe = true;
    if (std::fputc('\0', s->datei) == EOF || std::fflush(s->datei) != 0 || s->probe) {
        s->probe = false;
        std::clearerr(s->datei);
        return;
    }
    char *neu = s->block(s->aktuell);
    std::FILE *d = s->datei;
    if (d->_IO_write_base == neu && d->_IO_write_ptr == neu &&
        d->_IO_write_end == neu + BLOCK_GROESSE && d->_IO_read_end == neu) {
        std::lock_guard<std::mutex> halt(s->sperre);
        s->freie.push_back(0);
        s->tauschen = true;
        return;
    }
    // stdio may fill block 0 or the probe's block: neither circulates.
    std::lock_guard<std::mutex> halt(s->sperre);
    s->freie.erase(std::remove(s->freie.begin(), s->freie.end(), 0), s->freie.end());
#endif
}

} // namespace

std::FILE *schreiber_oeffnen(int fd) {
    schreiber *s = new (std::nothrow) schreiber;
    if (s == nullptr) {
        errno = ENOMEM;
        return nullptr;
    }
    s->fd = fd;
    s->speicher = static_cast<char *>(std::malloc(BLOECKE * BLOCK_GROESSE));
    if (s->speicher == nullptr) {
        aufloesen(s);
        errno = ENOMEM;
        return nullptr;
    }
    // The thread starts with every signal blocked.
    int fehler = 0;
    sigset_t alle, vorher;
    sigfillset(&alle);
    pthread_sigmask(SIG_SETMASK, &alle, &vorher);
    try {
        s->faden = std::thread(schreiben_lassen, s);
    } catch (const std::system_error &e) {
        fehler = e.code().value();
    }
    pthread_sigmask(SIG_SETMASK, &vorher, nullptr);
    if (fehler == 0) {
        cookie_io_functions_t funktionen = {};
        funktionen.write = schreiben_roh;
        funktionen.close = schliessen_roh;
        s->datei = fopencookie(s, "w", funktionen);
        if (s->datei == nullptr) fehler = errno;
    }
    if (s->datei == nullptr) {
        aufloesen(s);
        errno = fehler;
        return nullptr;
    }
    // The stream's buffer is a block (a stream of this kind gets no other:
    // lauf/dateien.cpp gives its buffers to streams on a file only).
    puffer_pruefen(s);
    return s->datei;
}
