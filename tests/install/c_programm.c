/* SPDX-License-Identifier: MIT */
/*
 * c_programm.c - a plain C11 user of the installed plug-in: builds a list,
 * sorts and walks it, and calls strpos and satz_analyse. Exits with 0 when
 * every result is right, else with the number of the first failed check.
 *
 * The installed headers live in PREFIX/include/stl/; both the pkg-config
 * file and the CMake target stl::stl put PREFIX/include on the include
 * path, so users write <stl/str.h>. PREFIX/include/stl is on it as well,
 * so the older form <dml.h> keeps working.
 */
#include <stl/dml.h>
#include <stl/stl_version.h>
#include <stl/str.h>

#include <dml.h> /* the older form: the same header */

#if !defined(STL_VERSION_MAJOR) || STL_VERSION_MAJOR < 1 || STL_VERSION < 10000
#error "stl_version.h gives no version"
#endif

#include <stdbool.h>
#include <stdio.h>
#include <string.h>

static bool kleiner(void *a, void *b) {
    return *(int *)a < *(int *)b;
}

static int summe = 0;
static void addieren(void *item) {
    summe += *(int *)item;
}

/* The list functions: create, append, sort, walk, apply, free. */
static int liste_pruefen(void) {
    int werte[] = {5, 3, 9, 1, 7, 3};
    int n = (int)(sizeof werte / sizeof werte[0]);
    dml_list *list = dml_create_list();
    if (list == NULL) return 1;
    for (int i = 0; i < n; ++i)
        if (dml_append_data(list, &werte[i]) == NULL) return 2;
    if (dml_length(list) != n) return 3;
    dml_sort_list(list, kleiner);
    const int erwartet[] = {1, 3, 3, 5, 7, 9};
    int k = 0;
    for (dml_node *node = dml_first(list); node != NULL; node = dml_next(node), ++k)
        if (k >= n || *(int *)dml_record(node) != erwartet[k]) return 4;
    if (k != n || dml_prev(dml_first(list)) != NULL) return 5;
    dml_apply(list, addieren);
    if (summe != 28) return 6;
    dml_free_list(list);
    return 0;
}

/* strpos and satz_analyse. */
static int text_pruefen(void) {
    if (strpos("abcabc", "c") != 3 || strpos("abc", "x") != -1) return 11;
    char satz[64] = "1;2.5;abc";
    char f0[30], f1[30], f2[30];
    char *texte[3] = {f0, f1, f2};
    double zahlen[3] = {0.0, 0.0, -1.0};
    if (satz_analyse(satz, texte, zahlen, ';') != 3) return 12;
    if (strcmp(f0, "1") != 0 || strcmp(f1, "2.5") != 0 || strcmp(f2, "abc") != 0) return 13;
    if (zahlen[0] != 1.0 || zahlen[1] != 2.5 || zahlen[2] != -1.0) return 14;
    return 0;
}

int main(void) {
    int fehler = liste_pruefen();
    if (fehler == 0) fehler = text_pruefen();
    if (fehler != 0) fprintf(stderr, "c_programm: check %d failed\n", fehler);
    return fehler;
}
