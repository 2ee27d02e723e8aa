// formular_befehl.cpp - "stl formular" (placeholder until the form command
// is built).
#include "befehl.h"

#include <cstdio>

int befehl_formular(int, char **) {
    std::fputs("stl: formular: not built yet\n", stderr);
    return 2;
}
