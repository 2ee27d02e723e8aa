// SPDX-License-Identifier: MIT
// dml_bench.cpp - benchmarks of the list library: dml_sort_list beside
// std::list::sort on the same items, dml_merge_lists and dml_append_data.
//
// Items are pointers to int values; both sorts order them by value through
// the pointer. The std::list is a std::pmr::list whose nodes come from a
// monotonic buffer, rebuilt before every run, so that both lists start
// with their nodes laid out in allocation order, as a freshly built list
// has them. After the Google Benchmark runs, main times each sort again
// and prints a table of the ratios.
#include "dml/dml.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <list>
#include <memory_resource>
#include <random>
#include <vector>

namespace {

constexpr int anzahl = 1000000;

enum Muster { zufaellig, sortiert, umgekehrt, gleich };
const char *const muster_namen[] = {"random", "sorted", "reversed", "all equal"};

// The values of one input pattern.
std::vector<int> werte_fuer(int muster, int n) {
    std::vector<int> w(static_cast<std::size_t>(n));
    std::mt19937 z(12345);
    for (int i = 0; i < n; ++i) {
        switch (muster) {
            case zufaellig:
                w[static_cast<std::size_t>(i)] = static_cast<int>(z() >> 1);
                break;
            case sortiert:
                w[static_cast<std::size_t>(i)] = i;
                break;
            case umgekehrt:
                w[static_cast<std::size_t>(i)] = n - i;
                break;
            default:
                w[static_cast<std::size_t>(i)] = 7;
                break;
        }
    }
    return w;
}

bool kleiner(void *a, void *b) {
    return *static_cast<int *>(a) < *static_cast<int *>(b);
}

// A dml list over the values, one node per value, in order.
dml_list *dml_liste(std::vector<int> &werte) {
    dml_list *list = dml_create_list();
    for (int &w : werte)
        dml_append_data(list, &w);
    return list;
}

// Puts the values back into the list's nodes in their original order.
void dml_zuruecksetzen(dml_list *list, std::vector<int> &werte) {
    std::size_t i = 0;
    for (dml_node *n = list->first; n != nullptr; n = n->next)
        n->data = &werte[i++];
}

// A std::list with nodes from a fresh monotonic buffer, holding the values.
struct StdListe {
    std::vector<unsigned char> speicher;
    std::pmr::monotonic_buffer_resource quelle;
    std::pmr::list<void *> liste;
    explicit StdListe(std::vector<int> &werte)
        : speicher(werte.size() * 64 + 4096), quelle(speicher.data(), speicher.size()),
          liste(&quelle) {
        for (int &w : werte)
            liste.push_back(&w);
    }
};

void std_sortieren(std::pmr::list<void *> &liste) {
    liste.sort([](void *a, void *b) { return *static_cast<int *>(a) < *static_cast<int *>(b); });
}

void BM_dml_sort_list(benchmark::State &state) {
    auto werte = werte_fuer(static_cast<int>(state.range(0)), anzahl);
    dml_list *list = dml_liste(werte);
    for (auto _ : state) {
        state.PauseTiming();
        dml_zuruecksetzen(list, werte);
        state.ResumeTiming();
        dml_sort_list(list, kleiner);
        benchmark::ClobberMemory();
    }
    state.SetLabel(muster_namen[state.range(0)]);
    state.SetItemsProcessed(state.iterations() * anzahl);
    dml_free_list(list);
}

void BM_std_list_sort(benchmark::State &state) {
    auto werte = werte_fuer(static_cast<int>(state.range(0)), anzahl);
    for (auto _ : state) {
        state.PauseTiming();
        auto *s = new StdListe(werte);
        state.ResumeTiming();
        std_sortieren(s->liste);
        benchmark::ClobberMemory();
        state.PauseTiming();
        delete s;
        state.ResumeTiming();
    }
    state.SetLabel(muster_namen[state.range(0)]);
    state.SetItemsProcessed(state.iterations() * anzahl);
}

// Relinks the saved nodes into one list over werte, in their original
// order, so that every run merges lists whose nodes lie in allocation
// order (freeing and rebuilding would scatter them run after run).
void dml_neu_verketten(dml_list *list, std::vector<dml_node *> &knoten, std::vector<int> &werte) {
    dml_node *vorher = nullptr;
    for (std::size_t i = 0; i < knoten.size(); ++i) {
        knoten[i]->prev = vorher;
        knoten[i]->next = i + 1 < knoten.size() ? knoten[i + 1] : nullptr;
        knoten[i]->data = &werte[i];
        vorher = knoten[i];
    }
    list->first = knoten.front();
    list->last = knoten.back();
    list->length = static_cast<int>(knoten.size());
}

// The nodes of list, first to last.
std::vector<dml_node *> dml_knoten(dml_list *list) {
    std::vector<dml_node *> v;
    for (dml_node *n = list->first; n != nullptr; n = n->next)
        v.push_back(n);
    return v;
}

// Merges two sorted lists of 500000 items each (random values); restoring
// the two lists is outside the timing.
void BM_dml_merge_lists(benchmark::State &state) {
    constexpr int haelfte = anzahl / 2;
    auto a = werte_fuer(zufaellig, haelfte);
    std::vector<int> b(a.size());
    std::mt19937 z(99);
    for (int &w : b)
        w = static_cast<int>(z() >> 1);
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    dml_list *erste = dml_liste(a);
    dml_list *zweite = dml_liste(b);
    auto knoten_a = dml_knoten(erste);
    auto knoten_b = dml_knoten(zweite);
    for (auto _ : state) {
        state.PauseTiming();
        dml_neu_verketten(erste, knoten_a, a);
        dml_neu_verketten(zweite, knoten_b, b);
        state.ResumeTiming();
        dml_merge_lists(erste, zweite, kleiner);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * anzahl);
    dml_neu_verketten(erste, knoten_a, a);
    dml_neu_verketten(zweite, knoten_b, b);
    dml_free_list(erste);
    dml_free_list(zweite);
}

// 10^6 appends into a new list; releasing the list is outside the timing.
void BM_dml_append_data(benchmark::State &state) {
    int wert = 0;
    for (auto _ : state) {
        dml_list *list = dml_create_list();
        for (int i = 0; i < anzahl; ++i)
            dml_append_data(list, &wert);
        benchmark::DoNotOptimize(list->last);
        state.PauseTiming();
        dml_free_list(list);
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * anzahl);
}

// The same appends with std::list::push_back, for comparison.
void BM_std_list_push_back(benchmark::State &state) {
    int wert = 0;
    for (auto _ : state) {
        auto *list = new std::list<void *>;
        for (int i = 0; i < anzahl; ++i)
            list->push_back(&wert);
        benchmark::DoNotOptimize(list->back());
        state.PauseTiming();
        delete list;
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * anzahl);
}

BENCHMARK(BM_dml_sort_list)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_std_list_sort)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_dml_merge_lists)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_dml_append_data)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_std_list_push_back)->Unit(benchmark::kMillisecond);

using Uhr = std::chrono::steady_clock;

double ms_seit(Uhr::time_point t0) {
    return std::chrono::duration<double, std::milli>(Uhr::now() - t0).count();
}

// Median of the times of several dml sorts of one pattern, in ms.
double dml_zeit(int muster, int laeufe) {
    auto werte = werte_fuer(muster, anzahl);
    dml_list *list = dml_liste(werte);
    std::vector<double> t;
    for (int k = 0; k < laeufe; ++k) {
        dml_zuruecksetzen(list, werte);
        auto t0 = Uhr::now();
        dml_sort_list(list, kleiner);
        t.push_back(ms_seit(t0));
    }
    dml_free_list(list);
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Median of the times of several std::list sorts of one pattern, in ms.
double std_zeit(int muster, int laeufe) {
    auto werte = werte_fuer(muster, anzahl);
    std::vector<double> t;
    for (int k = 0; k < laeufe; ++k) {
        auto *s = new StdListe(werte);
        auto t0 = Uhr::now();
        std_sortieren(s->liste);
        t.push_back(ms_seit(t0));
        delete s;
    }
    std::sort(t.begin(), t.end());
    return t[t.size() / 2];
}

// Prints dml_sort_list against std::list::sort, and each pattern against
// the random case.
void verhaeltnisse_drucken() {
    constexpr int laeufe = 7;
    double dml[4], stdl[4];
    for (int m = 0; m < 4; ++m) {
        dml[m] = dml_zeit(m, laeufe);
        stdl[m] = std_zeit(m, laeufe);
    }
    std::printf("\nSorting %d items, median of %d runs:\n", anzahl, laeufe);
    std::printf("%-10s %14s %14s %12s %14s\n", "input", "dml_sort ms", "std::list ms", "dml/std",
                "dml/random");
    for (int m = 0; m < 4; ++m)
        std::printf("%-10s %14.1f %14.1f %12.2f %14.2f\n", muster_namen[m], dml[m], stdl[m],
                    dml[m] / stdl[m], dml[m] / dml[zufaellig]);
}

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    verhaeltnisse_drucken();
    return 0;
}
