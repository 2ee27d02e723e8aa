// SPDX-License-Identifier: MIT
// dml_verbinden.cpp - joining two lists, merging two ordered lists, and
// reversing a list.
//
// All three relink the existing nodes: nothing is allocated or released,
// and every item stays in its node.
#include "dml/dml.h"

namespace {

// Makes list empty without touching its nodes (they now belong elsewhere).
void leeren(dml_list *list) {
    list->first = nullptr;
    list->last = nullptr;
    list->length = 0;
}

} // namespace

// Moves all nodes of source, in order, to the end of dest; source is left
// empty. Nothing when either is NULL, source is empty, or both are the
// same list.
void dml_append_list(dml_list *dest, dml_list *source) {
    if (dest == nullptr || source == nullptr || dest == source || source->length <= 0) return;
    if (dest->length <= 0) {
        dest->first = source->first;
    } else {
        dest->last->next = source->first;
        source->first->prev = dest->last;
    }
    dest->last = source->last;
    dest->length += source->length;
    leeren(source);
}

// Splices the nodes of second into first, both ordered by less, so that
// first stays ordered; among equal items those of first come first.
// second is left empty. Nothing when first or less is NULL (unless first
// is empty) or both are the same list.
void dml_merge_lists(dml_list *first, dml_list *second, dml_less_fn less) {
    if (first == nullptr || second == nullptr || first == second || second->length <= 0) return;
    if (first->length <= 0) {
        dml_append_list(first, second);
        return;
    }
    if (less == nullptr) return;
    dml_node *a = first->first;
    dml_node *b = second->first;
    while (a != nullptr && b != nullptr) {
        if (!less(b->data, a->data)) {
            a = a->next;
            continue;
        }
        // The run of second's nodes that sort before a.
        dml_node *ende = b;
        while (ende->next != nullptr && less(ende->next->data, a->data))
            ende = ende->next;
        dml_node *weiter = ende->next;
        b->prev = a->prev;
        if (a->prev != nullptr)
            a->prev->next = b;
        else
            first->first = b;
        ende->next = a;
        a->prev = ende;
        b = weiter;
    }
    if (b != nullptr) {
        b->prev = first->last;
        first->last->next = b;
        first->last = second->last;
    }
    first->length += second->length;
    leeren(second);
}

// Reverses the order of the nodes; nothing for NULL or up to one node.
void dml_reverse_list(dml_list *list) {
    if (list == nullptr || list->length <= 1) return;
    dml_node *node = list->first;
    while (node != nullptr) {
        dml_node *next = node->next;
        node->next = node->prev;
        node->prev = next;
        node = next;
    }
    dml_node *alt_first = list->first;
    list->first = list->last;
    list->last = alt_first;
}
