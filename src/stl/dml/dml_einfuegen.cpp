// SPDX-License-Identifier: MIT
// dml_einfuegen.cpp - inserting a node at a given position and removing
// nodes from a list.
//
// Every insertion allocates exactly one node and every removal releases
// exactly one node (or none); items are never released here.
#include "dml/dml.h"
#include "basis/speicher.h"

namespace {

// A fresh unlinked node holding data; NULL when allocation fails.
dml_node *knoten_holen(void *data) {
    auto *node = static_cast<dml_node *>(speicher_holen(sizeof(dml_node)));
    if (node == nullptr) return nullptr;
    node->prev = nullptr;
    node->next = nullptr;
    node->data = data;
    return node;
}

// Unlinks a node from the middle or either end of list and releases it.
void knoten_ausketten(dml_list *list, dml_node *node) {
    if (node->prev != nullptr)
        node->prev->next = node->next;
    else
        list->first = node->next;
    if (node->next != nullptr)
        node->next->prev = node->prev;
    else
        list->last = node->prev;
    --list->length;
    speicher_freigeben(node);
}

} // namespace

// Inserts item right after node, or at the head when node is NULL; the new
// node, or NULL (list unchanged) on allocation failure or without a list.
dml_node *dml_insert_after(dml_list *list, dml_node *node, void *data) {
    if (list == nullptr) return nullptr;
    dml_node *neu = knoten_holen(data);
    if (neu == nullptr) return nullptr;
    neu->prev = node;
    neu->next = node != nullptr ? node->next : list->first;
    if (neu->next != nullptr)
        neu->next->prev = neu;
    else
        list->last = neu;
    if (node != nullptr)
        node->next = neu;
    else
        list->first = neu;
    ++list->length;
    return neu;
}

// Inserts item right before node, or at the tail when node is NULL (as
// dml_append_data); the new node, or NULL with the list unchanged.
dml_node *dml_insert_prior(dml_list *list, dml_node *node, void *data) {
    if (list == nullptr) return nullptr;
    if (node == nullptr) return dml_append_data(list, data);
    dml_node *neu = knoten_holen(data);
    if (neu == nullptr) return nullptr;
    neu->next = node;
    neu->prev = node->prev;
    if (neu->prev != nullptr)
        neu->prev->next = neu;
    else
        list->first = neu;
    node->prev = neu;
    ++list->length;
    return neu;
}

// Removes node from list; nothing when either is NULL.
void dml_remove_item(dml_list *list, dml_node *node) {
    if (list == nullptr || node == nullptr || list->length <= 0) return;
    knoten_ausketten(list, node);
}

// Removes the first node whose item is data: true, or false when none.
bool dml_remove_data(dml_list *list, void *data) {
    dml_node *node = dml_find_data(list, data);
    if (node == nullptr) return false;
    knoten_ausketten(list, node);
    return true;
}

// Removes the head node; nothing for a NULL or empty list.
void dml_remove_first(dml_list *list) {
    if (list == nullptr || list->length <= 0 || list->first == nullptr) return;
    knoten_ausketten(list, list->first);
}

// Removes the tail node; nothing for a NULL or empty list.
void dml_remove_last(dml_list *list) {
    if (list == nullptr || list->length <= 0 || list->last == nullptr) return;
    knoten_ausketten(list, list->last);
}
