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

/* List core */
dml_list *dml_create_list(void);
dml_node *dml_append_data(dml_list *list, void *data);
dml_node *dml_first(dml_list *list);
dml_node *dml_last(dml_list *list);
dml_node *dml_next(dml_node *node);
dml_node *dml_prev(dml_node *node);
void *dml_record(dml_node *node);
int dml_length(dml_list *list);
void dml_clear_list(dml_list *list);
void dml_free_list(dml_list *list);
void dml_destroy_list(dml_list *list, dml_item_fn fn);

/* List operations */
dml_node *dml_insert_after(dml_list *list, dml_node *node, void *data);
dml_node *dml_insert_prior(dml_list *list, dml_node *node, void *data);
void dml_remove_item(dml_list *list, dml_node *node);
bool dml_remove_data(dml_list *list, void *data);
void dml_remove_first(dml_list *list);
void dml_remove_last(dml_list *list);
void dml_append_list(dml_list *dest, dml_list *source);
void dml_merge_lists(dml_list *first, dml_list *second, dml_less_fn less);
void dml_reverse_list(dml_list *list);
void dml_sort_list(dml_list *list, dml_less_fn less);
dml_node *dml_find_data(dml_list *list, void *data);
void dml_apply(dml_list *list, dml_item_fn fn);
void dml_apply_data(dml_list *list, dml_item_arg_fn fn, void *arg);
dml_list *dml_create_array_to_list(void *array, int count, int size);
void dml_copy_array_to_list(void *array, int count, int size, dml_list *list);
void *dml_create_list_to_array(dml_list *list, int size);
void dml_copy_list_to_array(dml_list *list, void *array, int size);

#ifdef __cplusplus
}
#endif
#if defined(__GNUC__)
#pragma GCC visibility pop
#endif

#endif
