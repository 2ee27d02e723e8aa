// SPDX-License-Identifier: MIT
/*
 * dml.h - the doubly linked list of the stl library.
 *
 * A list is a header (dml_list) and a chain of nodes (dml_node), each node
 * holding one untyped item pointer. The library allocates and releases the
 * header and the nodes; the items always belong to the caller. Callers may
 * walk a list by reading first/next (or last/prev) directly.
 *
 * Valid C and C++. All functions are exported under these plain names.
 */
#ifndef STL_DML_H
#define STL_DML_H

#if defined(__GNUC__)
#pragma GCC visibility push(default)
#endif
#ifdef __cplusplus
extern "C" {
#else
#include <stdbool.h>
#endif

typedef struct dml_node {
    struct dml_node *prev; /* preceding node; NULL for the first node */
    struct dml_node *next; /* following node; NULL for the last node */
    void *data;            /* the caller's item */
} dml_node;

typedef struct dml_list {
    dml_node *first; /* first node; NULL when the list is empty */
    dml_node *last;  /* last node; NULL when the list is empty */
    int length;      /* number of nodes */
} dml_list;

/* Called with one item; the result, if any, is ignored. */
typedef void (*dml_item_fn)(void *item);
/* Called with one item and the caller's extra argument. */
typedef void (*dml_item_arg_fn)(void *item, void *arg);
/* Answers whether item a must stand before item b (a strict ordering). */
typedef bool (*dml_less_fn)(void *a, void *b);

/* Every function accepts NULL for a list, node or function pointer and then
 * does nothing (or answers NULL, 0 or false), unless said otherwise. The
 * library allocates and releases headers and nodes only; items are never
 * touched, copied or released except by the caller's fn. Allocation failure
 * leaves the list as it was and is answered with NULL. Not thread-safe on
 * one list; separate lists may be used from separate threads. */

/* List core */
/* A new empty list; NULL when no header could be allocated. Release it
 * with dml_free_list or dml_destroy_list. */
dml_list *dml_create_list(void);
/* Appends data at the tail; the new node, or NULL (list unchanged). */
dml_node *dml_append_data(dml_list *list, void *data);
/* The first / last node; NULL for an empty list. */
dml_node *dml_first(dml_list *list);
dml_node *dml_last(dml_list *list);
/* The following / preceding node; NULL at the end / start. */
dml_node *dml_next(dml_node *node);
dml_node *dml_prev(dml_node *node);
/* The node's item. */
void *dml_record(dml_node *node);
/* The number of nodes. */
int dml_length(dml_list *list);
/* Releases every node; the header stays, empty and usable; items stay. */
void dml_clear_list(dml_list *list);
/* Releases the nodes and the header; the items stay. */
void dml_free_list(dml_list *list);
/* Calls fn with every item, first to last (to release them), then releases
 * nodes and header; with a NULL fn as dml_free_list. */
void dml_destroy_list(dml_list *list, dml_item_fn fn);

/* List operations. A node passed in must belong to the list passed with it. */
/* Inserts data right after node (at the head when node is NULL); the new
 * node, or NULL (list unchanged). */
dml_node *dml_insert_after(dml_list *list, dml_node *node, void *data);
/* Inserts data right before node (at the tail when node is NULL); the new
 * node, or NULL (list unchanged). */
dml_node *dml_insert_prior(dml_list *list, dml_node *node, void *data);
/* Removes and releases node; pointers to it are invalid afterwards. */
void dml_remove_item(dml_list *list, dml_node *node);
/* Removes the first node whose item is data (the same pointer): true, or
 * false when there is none. */
bool dml_remove_data(dml_list *list, void *data);
/* Removes the head / tail node; nothing for an empty list. */
void dml_remove_first(dml_list *list);
void dml_remove_last(dml_list *list);
/* Moves all nodes of source, in order, to the end of dest; source is left
 * empty (not released). Nothing when both are the same list. */
void dml_append_list(dml_list *dest, dml_list *source);
/* Splices the nodes of second into first, both already ordered by less,
 * so that first stays ordered (of equal items those of first come first);
 * second is left empty. Nothing when both are the same list. */
void dml_merge_lists(dml_list *first, dml_list *second, dml_less_fn less);
/* Reverses the order of the nodes. */
void dml_reverse_list(dml_list *list);
/* Sorts by less, in n log n steps; not stable (equal items may change
 * their order). less must be a strict ordering. */
void dml_sort_list(dml_list *list, dml_less_fn less);
/* The first node whose item is data (the same pointer); NULL when none. */
dml_node *dml_find_data(dml_list *list, void *data);
/* Calls fn(item) / fn(item, arg) for every item, first to last; fn may
 * release the item but must not change the list. */
void dml_apply(dml_list *list, dml_item_fn fn);
void dml_apply_data(dml_list *list, dml_item_arg_fn fn, void *arg);

/* Lists and arrays: size is the size of one element in bytes. */
/* A new list with one node per element of array (count elements), whose
 * item is the element's address (array + k * size): the elements are not
 * copied, so array must outlive the list. NULL when no list could be
 * created; an element whose node cannot be allocated is left out. */
dml_list *dml_create_array_to_list(void *array, int count, int size);
/* As dml_create_array_to_list, appending to list. */
void dml_copy_array_to_list(void *array, int count, int size, dml_list *list);
/* A new array (released by the caller with free) of length * size bytes,
 * the first size bytes of every item in list order (a NULL item gives
 * zero bytes). NULL for an empty list, a size below 1, a total beyond
 * INT_MAX, or when the allocation fails. */
void *dml_create_list_to_array(dml_list *list, int size);
/* As dml_create_list_to_array, into array, which must hold length * size
 * bytes. Nothing for a size below 1. */
void dml_copy_list_to_array(dml_list *list, void *array, int size);

#ifdef __cplusplus
}
#endif
#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif
