// SPDX-License-Identifier: MIT
// dml_felder.cpp - searching a list, applying a function to its items, and
// the conversions between a list and a contiguous array.
#include "dml/dml.h"
#include "basis/speicher.h"

#include <climits>
#include <cstring>

// The first node, from the head on, whose item is data (pointer identity);
// NULL when none or without a list.
dml_node *dml_find_data(dml_list *list, void *data) {
    if (list == nullptr) return nullptr;
    for (dml_node *node = list->first; node != nullptr; node = node->next)
        if (node->data == data) return node;
    return nullptr;
}

// Calls fn with every item, first to last; fn may release the item but
// must leave the nodes alone. Nothing for a NULL list or fn.
void dml_apply(dml_list *list, dml_item_fn fn) {
    if (list == nullptr || fn == nullptr) return;
    for (dml_node *node = list->first; node != nullptr; node = node->next)
        fn(node->data);
}

// As dml_apply, calling fn(item, arg).
void dml_apply_data(dml_list *list, dml_item_arg_fn fn, void *arg) {
    if (list == nullptr || fn == nullptr) return;
    for (dml_node *node = list->first; node != nullptr; node = node->next)
        fn(node->data, arg);
}

// Appends one node per array element whose item is the element's address
// (array + k * size); the elements are not copied. An element whose node
// cannot be allocated is left out. Nothing without a list or an array.
void dml_copy_array_to_list(void *array, int count, int size, dml_list *list) {
    if (list == nullptr || array == nullptr) return;
    auto *start = static_cast<char *>(array);
    for (int k = 0; k < count; ++k)
        dml_append_data(list, start + static_cast<long long>(k) * size);
}

// A new list over the array's elements, as dml_copy_array_to_list; NULL
// when the list cannot be created.
dml_list *dml_create_array_to_list(void *array, int count, int size) {
    dml_list *list = dml_create_list();
    if (list == nullptr) return nullptr;
    dml_copy_array_to_list(array, count, size, list);
    return list;
}

// Copies the first size bytes of every item, in list order and without
// gaps, into array. A NULL item gives size zero bytes. Nothing without a
// list or an array, or for a size below 1.
void dml_copy_list_to_array(dml_list *list, void *array, int size) {
    if (list == nullptr || array == nullptr || size <= 0) return;
    auto *ziel = static_cast<char *>(array);
    for (dml_node *node = list->first; node != nullptr; node = node->next, ziel += size) {
        if (node->data != nullptr)
            std::memcpy(ziel, node->data, static_cast<std::size_t>(size));
        else
            std::memset(ziel, 0, static_cast<std::size_t>(size));
    }
}

// A new array of length * size bytes (released by the caller with free)
// holding the items' bytes as dml_copy_list_to_array; NULL for a NULL or
// empty list, a size below 1, a product beyond INT_MAX, or when the
// allocation fails.
void *dml_create_list_to_array(dml_list *list, int size) {
    if (list == nullptr || list->length <= 0 || size <= 0) return nullptr;
    long long bytes = static_cast<long long>(list->length) * size;
    if (bytes > INT_MAX) return nullptr;
    void *array = speicher_holen(static_cast<std::size_t>(bytes));
    if (array == nullptr) return nullptr;
    dml_copy_list_to_array(list, array, size);
    return array;
}
