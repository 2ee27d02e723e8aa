// zeichensatz_option.cpp - the options --zeichensatz=utf-8|bytes and
// --dezimalkomma of "stl datei" and "stl formular".
#include <cstring>

#include "befehl.h"

int zeichensatz_optionen(int *argc, char ***argv, zeichensatz *wahl, bool *dezimalkomma) {
    constexpr const char *OPTION = "--zeichensatz=";
    const std::size_t laenge = std::strlen(OPTION);
    for (; *argc > 0; --*argc, ++*argv) {
        if (dezimalkomma != nullptr && std::strcmp((*argv)[0], "--dezimalkomma") == 0) {
            *dezimalkomma = true;
            continue;
        }
        if (std::strncmp((*argv)[0], OPTION, laenge) != 0) break;
        const char *wert = (*argv)[0] + laenge;
        if (std::strcmp(wert, "utf-8") == 0 || std::strcmp(wert, "UTF-8") == 0)
            *wahl = ZEICHENSATZ_UTF8;
        else if (std::strcmp(wert, "bytes") == 0)
            *wahl = ZEICHENSATZ_BYTES;
        else
            return -1;
    }
    return 0;
}
