// SPDX-License-Identifier: MIT
// strompuffer.h - direct access to a stdio stream's buffer (internal).
//
// The line reader, the part reader and the line writers work in the
// stream's own buffer where the C library lets them: on glibc a stream
// that is reading holds its unread bytes from _IO_read_ptr to _IO_read_end,
// and a fully buffered stream that is writing has room from _IO_write_ptr
// to _IO_write_end, which is what getc_unlocked and putc_unlocked use.
// Elsewhere every function here reports an empty buffer and no room, and
// the callers take their portable paths (getc_unlocked, fwrite_unlocked),
// which give the same bytes.
#ifndef STL_BASIS_STROMPUFFER_H
#define STL_BASIS_STROMPUFFER_H

#include <cstdio>

#ifdef __GLIBC__
#define STL_STROMPUFFER 1
#endif

// The unread bytes of the reading stream datei: from *anfang, *ende minus
// *anfang of them (none where the buffer cannot be seen).
inline void lesepuffer(std::FILE *datei, const char **anfang, const char **ende) {
#ifdef STL_STROMPUFFER
    *anfang = datei->_IO_read_ptr;
    *ende = datei->_IO_read_end;
#else
    (void)datei;
    *anfang = *ende = nullptr;
#endif
}

// Consumes the unread bytes of datei up to bis, a place inside the range
// that lesepuffer gave.
inline void lesepuffer_verbrauchen(std::FILE *datei, const char *bis) {
#ifdef STL_STROMPUFFER
    datei->_IO_read_ptr = const_cast<char *>(bis);
#else
    (void)datei;
    (void)bis;
#endif
}

// Where more than n bytes can be filled straight into the buffer of the
// writing stream ausgabe, their place there; otherwise NULL (always for a
// line-buffered or unbuffered stream, which never shows room).
// schreibpuffer_belegen then counts the bytes filled in as written.
inline char *schreibpuffer(std::FILE *ausgabe, long n) {
#ifdef STL_STROMPUFFER
    if (ausgabe->_IO_write_end - ausgabe->_IO_write_ptr > n) return ausgabe->_IO_write_ptr;
#else
    (void)ausgabe;
    (void)n;
#endif
    return nullptr;
}

inline void schreibpuffer_belegen(std::FILE *ausgabe, int n) {
#ifdef STL_STROMPUFFER
    ausgabe->_IO_write_ptr += n;
#else
    (void)ausgabe;
    (void)n;
#endif
}

#endif
