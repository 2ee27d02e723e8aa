/* SPDX-License-Identifier: MIT */
/*
 * host_programm.c - a plain C program that hosts the Lisp runtime through
 * stl::stlhost (<stl/stlhost.h>): evaluates Lisp text and reads the result.
 * Exits with 0 when the result is right.
 */
#include <stl/stlhost.h>

#include <stdio.h>
#include <string.h>

int main(int argc, char **argv) {
    char ergebnis[256];
    if (stlhost_starten(argc, argv) != 0) return 1;
    int status = stlhost_auswerten("(values (+ 1 2) \"drei\")", ergebnis, sizeof ergebnis);
    int fehler = status != 0 || strcmp(ergebnis, "3 \"drei\"") != 0;
    if (fehler) fprintf(stderr, "host_programm: got %s (status %d)\n", ergebnis, status);
    stlhost_beenden();
    return fehler;
}
