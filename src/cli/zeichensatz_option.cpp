// zeichensatz_option.cpp - the option --zeichensatz=utf-8|bytes|auto of
// "stl datei" and "stl formular".
#include <cstring>

#include "befehl.h"

int zeichensatz_optionen(int *argc, char ***argv, zeichensatz *wahl) {
    constexpr const char *OPTION = "--zeichensatz=";
    const std::size_t laenge = std::strlen(OPTION);
    while (*argc > 0 && std::strncmp((*argv)[0], OPTION, laenge) == 0) {
        const char *wert = (*argv)[0] + laenge;
        if (std::strcmp(wert, "utf-8") == 0 || std::strcmp(wert, "UTF-8") == 0)
            *wahl = ZEICHENSATZ_UTF8;
        else if (std::strcmp(wert, "bytes") == 0)
            *wahl = ZEICHENSATZ_BYTES;
        else if (std::strcmp(wert, "auto") == 0)
            *wahl = ZEICHENSATZ_AUTO;
        else
            return -1;
        --*argc;
        ++*argv;
    }
    return 0;
}
