// SPDX-License-Identifier: MIT
// schreiber.h - the stl program's output stream for a file it writes
// beside the old output: a stdio stream whose full buffers are handed to
// one writer thread, which writes them in order while the run formats the
// next ones, and starts the file system's writeback of what it wrote as it
// goes (sync_file_range on Linux), so that the rename at the end finds
// nothing left to start.
#ifndef STL_CLI_SCHREIBER_H
#define STL_CLI_SCHREIBER_H

#include <cstdio>

// A stream writing to the open file fd through a writer thread; the stream
// owns fd and closes it. A write error (a full disk, the file-size limit)
// shows as the stream's error and as fclose's failure, with errno the
// cause. NULL, with errno set and fd left open, when the stream or its
// thread cannot be had.
std::FILE *schreiber_oeffnen(int fd);

#endif
