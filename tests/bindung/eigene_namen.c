/* SPDX-License-Identifier: MIT */
/* eigene_namen.c - a program that defines its own trim, str, strpos and
 * charpos (fremde_namen.h) and links libstl.so: the library's functions
 * that use these internally must still give their own results. Exits with
 * 0, or with the number of the first failed check. */
#include <stl/str.h>

#include <stdio.h>
#include <string.h>

#include "fremde_namen.h"

int main(void) {
    /* The program's own names are its own. */
    char probe[] = "  x  ";
    if (trim(probe) != probe || strpos("abc", "b") != -1) return 1;

    /* satz_analyse trims the record before it splits it. */
    char satz[] = "  1;2.5;abc  ";
    char f0[30], f1[30], f2[30];
    char *texte[3] = {f0, f1, f2};
    double zahlen[3] = {0.0, 0.0, -1.0};
    if (satz_analyse(satz, texte, zahlen, ';') != 3) return 2;
    if (strcmp(f0, "1") != 0 || strcmp(f1, "2.5") != 0 || strcmp(f2, "abc") != 0) return 3;
    if (zahlen[0] != 1.0 || zahlen[1] != 2.5) return 4;

    /* The same with a capacity bound. */
    char satz_c[] = " 7;8 ";
    if (satz_analyse_c(satz_c, 3, texte, zahlen, ';') != 2 || zahlen[0] != 7.0 || zahlen[1] != 8.0)
        return 5;

    /* Functions built on the others: strtrim, wq_get_extension, strnpos. */
    char text[] = "  Welle  ";
    strtrim(text);
    if (strcmp(text, "Welle  ") != 0) return 6;
    char name[] = "liste.vorlage";
    char *endung = wq_get_extension(name);
    if (endung == NULL || strcmp(endung, "vorlage") != 0) return 7;
    if (strnpos("abcabc", "c", 2) != 5) return 8;
    return 0;
}
