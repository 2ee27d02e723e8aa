// dml_sortieren.cpp - sorting a list in place.
//
// The chain of nodes stays as it is; the sort exchanges the data pointers
// between nodes. It is a quicksort over node ranges whose lengths are
// known: the pivot is the median of the first, middle and last item, moved
// to the front of the range; the partition scans stop on items equal to
// the pivot and exchange them, so equal items split evenly; the sort
// recurses into the smaller part and loops on the larger, so the stack
// stays at most log2(n) frames deep; short ranges go to an insertion sort.
// Sorted, reversed and all-equal lists all take n log n time. The sort is
// not stable.
#include "dml/dml.h"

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

// Sorts the n nodes lo..hi.
void bereich_sortieren(dml_node *lo, dml_node *hi, int n, dml_less_fn less) {
    while (n > einfuege_grenze) {
        dml_node *mitte = lo;
        for (int k = 0; k < n / 2; ++k)
            mitte = mitte->next;
        pivot_waehlen(lo, mitte, hi, less);
        int ij = 0;
        dml_node *j = zerlegen(lo, hi, n, less, &ij);
        int links = ij;
        int rechts = n - 1 - ij;
        if (links < rechts) {
            if (links > 1) bereich_sortieren(lo, j->prev, links, less);
            lo = j->next;
            n = rechts;
        } else {
            if (rechts > 1) bereich_sortieren(j->next, hi, rechts, less);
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
    bereich_sortieren(list->first, list->last, list->length, less);
}
