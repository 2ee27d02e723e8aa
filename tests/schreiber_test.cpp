// SPDX-License-Identifier: MIT
// The stl program's output stream with its writer thread (src/cli/schreiber.h)
// on its own: the bytes of every way stdio hands them over, in order, and a
// failed write reported by the stream and at its close.
#include "schreiber.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <unistd.h>

#include <gtest/gtest.h>

#include "hilfen.h"

namespace {

using hilfen::datei_lesen;

// Several MiB in the three ways a run writes: many short lines through the
// stream's buffer, a piece of several MiB at once (which stdio may hand
// over without its buffer) and a flush in the middle of a block.
TEST(Schreiber, TheFileHoldsEveryByteInOrderWhicheverWayStdioHandsThemOver) {
    hilfen::ordner ort;
    const std::string pfad = ort.pfad + "/aus.txt";
    int fd = open(pfad.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    ASSERT_GE(fd, 0);
    std::FILE *datei = schreiber_oeffnen(fd);
    ASSERT_NE(datei, nullptr);
    std::string erwartet;
    auto zeilen = [&](int von, int bis) {
        for (int i = von; i < bis; ++i) {
            std::string zeile = "Zeile " + std::to_string(i) + " " +
                                std::string(static_cast<std::size_t>(i % 97), 'x') + "\n";
            ASSERT_GE(std::fputs(zeile.c_str(), datei), 0);
            erwartet += zeile;
        }
    };
    zeilen(0, 40000);
    std::string gross(2 * 1024 * 1024 + 777, '\0');
    for (std::size_t i = 0; i < gross.size(); ++i)
        gross[i] = static_cast<char>('a' + i % 26);
    ASSERT_EQ(std::fwrite(gross.data(), 1, gross.size(), datei), gross.size());
    erwartet += gross;
    zeilen(40000, 50000);
    ASSERT_EQ(std::fflush(datei), 0);
    zeilen(50000, 90000);
    EXPECT_EQ(std::ferror(datei), 0);
    ASSERT_EQ(std::fclose(datei), 0);
    ASSERT_GT(erwartet.size(), 6u * 1024 * 1024);
    EXPECT_TRUE(datei_lesen(pfad) == erwartet) << "the file differs from what was written";
}

// A descriptor that refuses writes: the error shows as the stream's once a
// block has gone to the writer, and at the close with its errno.
TEST(Schreiber, AFailedWriteIsTheStreamsErrorAndFcloseGivesItsCause) {
    hilfen::ordner ort;
    const std::string pfad = ort.pfad + "/aus.txt";
    hilfen::datei_schreiben(pfad, "");
    for (std::size_t menge : {std::size_t{10}, std::size_t{5} * 1024 * 1024}) {
        SCOPED_TRACE(std::to_string(menge) + " bytes");
        int fd = open(pfad.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        std::FILE *datei = schreiber_oeffnen(fd);
        ASSERT_NE(datei, nullptr);
        const std::string zeile(100, 'z');
        for (std::size_t n = 0; n < menge; n += zeile.size())
            std::fwrite(zeile.data(), 1, zeile.size(), datei);
        errno = 0;
        EXPECT_EQ(std::fclose(datei), EOF);
        EXPECT_EQ(errno, EBADF);
    }
    EXPECT_EQ(datei_lesen(pfad), "");
}

} // namespace
