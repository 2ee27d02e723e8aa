// datei_hilfen.h - small helpers of the parts-list file tests: temporary
// streams and files, whole-file reads, a fresh directory per test.
#ifndef STL_TESTS_DATEI_HILFEN_H
#define STL_TESTS_DATEI_HILFEN_H

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>

namespace datei_test {

struct datei_zu {
    void operator()(std::FILE *datei) const {
        if (datei != nullptr) std::fclose(datei);
    }
};
using datei_ptr = std::unique_ptr<std::FILE, datei_zu>;

// An anonymous temporary file holding text, standing at its start.
inline datei_ptr lesedatei(std::string_view text) {
    std::FILE *datei = std::tmpfile();
    if (datei == nullptr) return nullptr;
    std::fwrite(text.data(), 1, text.size(), datei);
    std::rewind(datei);
    return datei_ptr(datei);
}

// An empty anonymous temporary file for writing.
inline datei_ptr schreibdatei() {
    return datei_ptr(std::tmpfile());
}

// Everything written to datei so far.
inline std::string inhalt(std::FILE *datei) {
    std::fflush(datei);
    std::rewind(datei);
    std::string text;
    char puffer[4096];
    std::size_t n;
    while ((n = std::fread(puffer, 1, sizeof puffer, datei)) > 0)
        text.append(puffer, n);
    return text;
}

// The whole file at pfad.
inline std::string datei_lesen(const std::string &pfad) {
    std::ifstream ein(pfad, std::ios::binary);
    std::ostringstream text;
    text << ein.rdbuf();
    return text.str();
}

// Writes text as the whole file at pfad.
inline void datei_schreiben(const std::string &pfad, std::string_view text) {
    std::ofstream aus(pfad, std::ios::binary | std::ios::trunc);
    aus.write(text.data(), static_cast<std::streamsize>(text.size()));
}

inline bool gibt_es(const std::string &pfad) {
    return std::ifstream(pfad).good();
}

// A new empty directory under the temporary directory.
inline std::string arbeitsordner() {
    std::string muster = "/tmp/stl-datei-XXXXXX";
    if (const char *tmp = std::getenv("TMPDIR"); tmp != nullptr && *tmp != '\0')
        muster = std::string(tmp) + "/stl-datei-XXXXXX";
    const char *ordner = mkdtemp(muster.data());
    return ordner != nullptr ? std::string(ordner) : std::string("/tmp");
}

// Removes the directory ordner with everything in it.
inline void ordner_loeschen(const std::string &ordner) {
    std::string befehl = "rm -rf '" + ordner + "'";
    if (std::system(befehl.c_str()) != 0)
        std::fprintf(stderr, "could not remove %s\n", ordner.c_str());
}

} // namespace datei_test

#endif
