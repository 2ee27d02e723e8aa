// SPDX-License-Identifier: MIT
// str_bench.cpp - speed of the string functions and readers on typical
// input: 80-character lines, a 20-field attribute line, and a 64 MB file
// read line by line beside a plain fgets loop.
#include <benchmark/benchmark.h>

#include <atomic>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>

#include "str/leser.h"
#include "str/leser_intern.h"
#include "str/str.h"

namespace {

// A typical template line of 80 characters.
const char ZEILE_80[] =
    "   <BENENNUNG          > <MATERIAL     > <NORM         > <GEWICHT  >  STUECK    ";

void BM_strpos(benchmark::State &state) {
    for (auto _ : state) {
        benchmark::DoNotOptimize(strpos(ZEILE_80, "<GEWICHT"));
        benchmark::DoNotOptimize(strpos(ZEILE_80, "STUECKLISTE"));
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_strpos);

void BM_strnpos(benchmark::State &state) {
    for (auto _ : state)
        benchmark::DoNotOptimize(strnpos(ZEILE_80, "<", 4));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_strnpos);

// trim changes its text, so every round copies the line first.
void BM_trim(benchmark::State &state) {
    char puffer[sizeof ZEILE_80];
    for (auto _ : state) {
        std::memcpy(puffer, ZEILE_80, sizeof ZEILE_80);
        benchmark::DoNotOptimize(trim(puffer));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_trim);

// All 20 fields of an attribute line of the transfer file.
void BM_feld_holen_20(benchmark::State &state) {
    std::string zeile;
    for (int i = 1; i <= 20; ++i)
        zeile += "Wert" + std::to_string(i) + (i < 20 ? ";" : "");
    char feld[TEXT_GROESSE];
    for (auto _ : state)
        for (int n = 1; n <= 20; ++n)
            benchmark::DoNotOptimize(feld_holen(zeile.c_str(), feld, ';', n));
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_feld_holen_20);

// A temporary file of 64 MB of lines of 20 to 120 characters, removed at
// the end of the program.
struct grosse_datei {
    char pfad[64] = "/tmp/stl_str_bench_XXXXXX";
    long groesse = 0;
    grosse_datei() {
        int fd = mkstemp(pfad);
        std::FILE *f = fdopen(fd, "w");
        std::string zeile;
        unsigned zufall = 12345;
        while (groesse < 64L * 1024 * 1024) {
            zufall = zufall * 1103515245u + 12345u;
            zeile.assign(20 + (zufall >> 16) % 100, 'x');
            zeile += '\n';
            std::fwrite(zeile.data(), 1, zeile.size(), f);
            groesse += static_cast<long>(zeile.size());
        }
        std::fclose(f);
    }
    ~grosse_datei() { std::remove(pfad); }
};

const grosse_datei &datei() {
    static grosse_datei d;
    return d;
}

template <int (*LESER)(std::FILE *, char *, const std::atomic<int> *)>
void BM_zeilen(benchmark::State &state) {
    const grosse_datei &d = datei();
    char puffer[TEXT_GROESSE];
    for (auto _ : state) {
        std::FILE *f = std::fopen(d.pfad, "r");
        long zeilen = 0;
        while (LESER(f, puffer, nullptr) == 0)
            ++zeilen;
        benchmark::DoNotOptimize(zeilen);
        std::fclose(f);
    }
    state.SetBytesProcessed(state.iterations() * d.groesse);
}
BENCHMARK_TEMPLATE(BM_zeilen, zeile_lesen)
    ->Name("BM_zeile_lesen_64MB")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_TEMPLATE(BM_zeilen, zeile_lesen_portabel)
    ->Name("BM_zeile_lesen_portabel_64MB")
    ->Unit(benchmark::kMillisecond);

// The same file with a plain fgets loop into the same buffer.
void BM_fgets_64MB(benchmark::State &state) {
    const grosse_datei &d = datei();
    char puffer[TEXT_GROESSE];
    for (auto _ : state) {
        std::FILE *f = std::fopen(d.pfad, "r");
        long zeilen = 0;
        while (std::fgets(puffer, sizeof puffer, f))
            ++zeilen;
        benchmark::DoNotOptimize(zeilen);
        std::fclose(f);
    }
    state.SetBytesProcessed(state.iterations() * d.groesse);
}
BENCHMARK(BM_fgets_64MB)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
