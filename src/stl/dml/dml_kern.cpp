// SPDX-License-Identifier: MIT
// dml_kern.cpp - the list core: creating a list, appending to it, the
// accessors, and the three ways of tearing a list down.
//
// Headers and nodes come from speicher_holen and go back with
// speicher_freigeben; items are never read or released here, except by the
// caller's function in dml_destroy_list.
#include "dml/dml.h"
#include "basis/speicher.h"

// A new empty list; NULL when no header could be allocated.
dml_list *dml_create_list(void) {
    auto *list = static_cast<dml_list *>(speicher_holen(sizeof(dml_list)));
    if (list == nullptr) return nullptr;
    list->first = nullptr;
    list->last = nullptr;
    list->length = 0;
    return list;
}

// Appends item at the tail; the new node, or NULL (list unchanged) when no
// node could be allocated or there is no list.
dml_node *dml_append_data(dml_list *list, void *data) {
    if (list == nullptr) return nullptr;
    auto *node = static_cast<dml_node *>(speicher_holen(sizeof(dml_node)));
    if (node == nullptr) return nullptr;
    node->prev = list->last;
    node->next = nullptr;
    node->data = data;
    if (list->first == nullptr)
        list->first = node;
    else
        list->last->next = node;
    list->last = node;
    ++list->length;
    return node;
}

// The first node; NULL for a NULL or empty list.
dml_node *dml_first(dml_list *list) {
    return list != nullptr ? list->first : nullptr;
}

// The last node; NULL for a NULL or empty list.
dml_node *dml_last(dml_list *list) {
    return list != nullptr ? list->last : nullptr;
}

// The following node; NULL for the last node and for NULL.
dml_node *dml_next(dml_node *node) {
    return node != nullptr ? node->next : nullptr;
}

// The preceding node; NULL for the first node and for NULL.
dml_node *dml_prev(dml_node *node) {
    return node != nullptr ? node->prev : nullptr;
}

// The node's item; NULL for NULL.
void *dml_record(dml_node *node) {
    return node != nullptr ? node->data : nullptr;
}

// The stored number of nodes; 0 for NULL.
int dml_length(dml_list *list) {
    return list != nullptr ? list->length : 0;
}

// Releases every node, leaving the items alone and the header empty and
// usable. Nothing happens for NULL.
void dml_clear_list(dml_list *list) {
    if (list == nullptr) return;
    dml_node *node = list->first;
    while (node != nullptr) {
        dml_node *next = node->next;
        speicher_freigeben(node);
        node = next;
    }
    list->first = nullptr;
    list->last = nullptr;
    list->length = 0;
}

// Releases the nodes and the header; the items stay. Nothing for NULL.
void dml_free_list(dml_list *list) {
    if (list == nullptr) return;
    dml_clear_list(list);
    speicher_freigeben(list);
}

// Hands every item, first to last, to fn, then releases nodes and header.
// Nothing for NULL; a NULL fn releases the list without calling anything.
void dml_destroy_list(dml_list *list, dml_item_fn fn) {
    if (list == nullptr) return;
    if (fn != nullptr) dml_apply(list, fn);
    dml_free_list(list);
}
