// SPDX-License-Identifier: MIT
// dml_sortieren.cpp - sorting a list in place.
//
// The chain of nodes stays as it is; the sort exchanges the data pointers
// between nodes. It is a quicksort over node ranges whose lengths are
// known: the pivot is the median of the first, middle and last item, moved
// to the front of the range; the partition scans stop on items equal to
// the pivot and exchange them, so equal items split evenly; the sort
// recurses into the smaller part and loops on the larger, so the stack
// stays at most log2(n) frames deep; short ranges go to an insertion sort.
// Sorted, reversed and all-equal lists all take n log n time. A range that
// is still unsorted after 2 log2(n) partitions (only inputs made to defeat
// the pivot choice get there) is finished by a merge sort, so no input
// takes more than n log n time. The sort is not stable.
#include "dml/dml.h"

#include <cstring>

namespace {

// Ranges of at most this many nodes are sorted by insertion.
constexpr int einfuege_grenze = 12;

// Exchanges the items of two nodes.
void tauschen(dml_node *a, dml_node *b) {
    void *t = a->data;
    a->data = b->data;
    b->data = t;
}

// Sorts the n nodes from lo on by insertion, shifting items to the back.
void einfuegend_sortieren(dml_node *lo, int n, dml_less_fn less) {
    dml_node *k = lo->next;
    for (int i = 1; i < n; ++i, k = k->next) {
        void *wert = k->data;
        dml_node *ziel = k;
        while (ziel != lo && less(wert, ziel->prev->data)) {
            ziel->data = ziel->prev->data;
            ziel = ziel->prev;
        }
        ziel->data = wert;
    }
}

// Orders the items of lo, mitte and hi, then moves the median to lo.
void pivot_waehlen(dml_node *lo, dml_node *mitte, dml_node *hi, dml_less_fn less) {
    if (less(mitte->data, lo->data)) tauschen(lo, mitte);
    if (less(hi->data, mitte->data)) {
        tauschen(mitte, hi);
        if (less(mitte->data, lo->data)) tauschen(lo, mitte);
    }
    tauschen(lo, mitte);
}

// Partitions the n nodes lo..hi around lo's item and moves it to its final
// node j, which is returned with its index in *j_index: no item before j
// sorts after the pivot, no item after j sorts before it. The scans count
// their positions and never leave the range, whatever less answers.
dml_node *zerlegen(dml_node *lo, dml_node *hi, int n, dml_less_fn less, int *j_index) {
    void *pivot = lo->data;
    dml_node *a = lo->next;
    int ia = 1;
    dml_node *b = hi;
    int ib = n - 1;
    for (;;) {
        while (ia < n - 1 && less(a->data, pivot)) {
            a = a->next;
            ++ia;
        }
        while (ib > 0 && less(pivot, b->data)) {
            b = b->prev;
            --ib;
        }
        if (ia >= ib) break;
        tauschen(a, b);
        a = a->next;
        ++ia;
        b = b->prev;
        --ib;
    }
    if (b != lo) tauschen(lo, b);
    *j_index = ib;
    return b;
}

// The merge sort keeps a second item per node in the node's prev field,
// which it restores at the end: items as bytes there, since an item need
// not be aligned as a node is.
static_assert(sizeof(dml_node *) == sizeof(void *), "an item fits the prev field");

void *zweit_lesen(const dml_node *k) {
    void *wert;
    std::memcpy(&wert, &k->prev, sizeof wert);
    return wert;
}

void zweit_schreiben(dml_node *k, void *wert) {
    std::memcpy(&k->prev, &wert, sizeof wert);
}

// One pass of the merge sort over the n nodes from lo on: merges each pair
// of neighbouring runs of breite items, read from the data fields (or,
// with aus_zweit, from the prev fields) into the other fields.
void mischen(dml_node *lo, int n, int breite, bool aus_zweit, dml_less_fn less) {
    auto lesen = [aus_zweit](const dml_node *k) { return aus_zweit ? zweit_lesen(k) : k->data; };
    auto schreiben = [aus_zweit](dml_node *k, void *wert) {
        if (aus_zweit)
            k->data = wert;
        else
            zweit_schreiben(k, wert);
    };
    dml_node *a = lo;
    dml_node *ziel = lo;
    for (int rest = n; rest > 0;) {
        int na = rest < breite ? rest : breite;
        int nb = rest - na < breite ? rest - na : breite;
        rest -= na + nb;
        dml_node *b = a;
        for (int k = 0; k < na; ++k)
            b = b->next;
        while (na > 0 && nb > 0) {
            void *x = lesen(a);
            void *y = lesen(b);
            if (less(y, x)) {
                schreiben(ziel, y);
                b = b->next;
                --nb;
            } else {
                schreiben(ziel, x);
                a = a->next;
                --na;
            }
            ziel = ziel->next;
        }
        for (; na > 0; --na, a = a->next, ziel = ziel->next)
            schreiben(ziel, lesen(a));
        for (; nb > 0; --nb, b = b->next, ziel = ziel->next)
            schreiben(ziel, lesen(b));
        a = b;
    }
}

// Sorts the n nodes from lo on by merging, in at most n ceil(log2 n)
// comparisons whatever less answers: merge passes over runs of 1, 2, 4 ...
// items that move the items between the data and the prev fields, the prev
// fields restored at the end.
void mischend_sortieren(dml_node *lo, int n, dml_less_fn less) {
    dml_node *vor = lo->prev;
    bool in_zweit = false;
    for (int breite = 1; breite < n;) {
        mischen(lo, n, breite, in_zweit, less);
        in_zweit = !in_zweit;
        if (breite > n / 2) break; // one run now; doubling might overflow
        breite *= 2;
    }
    dml_node *k = lo;
    for (int i = 0; i < n; ++i, k = k->next) {
        if (in_zweit) k->data = zweit_lesen(k);
        k->prev = vor;
        vor = k;
    }
}

// The partitions a range of n nodes may take before the merge sort
// finishes it: 2 log2(n).
int tiefe_fuer(int n) {
    int tiefe = 0;
    for (; n > 1; n /= 2)
        tiefe += 2;
    return tiefe;
}

// Sorts the n nodes lo..hi, with tiefe partitions left before the rest
// goes to the merge sort.
void bereich_sortieren(dml_node *lo, dml_node *hi, int n, dml_less_fn less, int tiefe) {
    while (n > einfuege_grenze) {
        if (tiefe-- == 0) {
            mischend_sortieren(lo, n, less);
            return;
        }
        dml_node *mitte = lo;
        for (int k = 0; k < n / 2; ++k)
            mitte = mitte->next;
        pivot_waehlen(lo, mitte, hi, less);
        int ij = 0;
        dml_node *j = zerlegen(lo, hi, n, less, &ij);
        int links = ij;
        int rechts = n - 1 - ij;
        if (links < rechts) {
            if (links > 1) bereich_sortieren(lo, j->prev, links, less, tiefe);
            lo = j->next;
            n = rechts;
        } else {
            if (rechts > 1) bereich_sortieren(j->next, hi, rechts, less, tiefe);
            hi = j->prev;
            n = links;
        }
    }
    if (n > 1) einfuegend_sortieren(lo, n, less);
}

} // namespace

// Sorts the list's items by less; nothing (and no call of less) for a NULL
// list, a NULL less, or up to one node.
void dml_sort_list(dml_list *list, dml_less_fn less) {
    if (list == nullptr || less == nullptr || list->length <= 1) return;
    bereich_sortieren(list->first, list->last, list->length, less, tiefe_fuer(list->length));
}
