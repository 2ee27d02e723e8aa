// gemeinsam.cpp - what the subcommands of the stl command share: the error
// line, the usage line and the argument length check.
#include "befehl.h"

#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "str/leser.h"
#include "str/zeichen.h"
#include "vorlage/meldungen.h"

int fehler_melden(int nummer, const char *meldung) {
    wchar_t breit[TEXT_GROESSE];
    char text[4 * TEXT_GROESSE];
    meldung_dekodieren(meldung != nullptr ? meldung : "", breit, TEXT_GROESSE);
    anzeige_kodieren(breit, text, sizeof text);
    std::string zeile = "stl: " + std::to_string(nummer) + ": " + text + "\n";
    std::fputs(zeile.c_str(), stderr);
    return 1;
}

int verwendung_melden(const char *text, const char *verwendung) {
    std::fprintf(stderr, "stl: %s\nusage: %s\n", text, verwendung);
    return 2;
}

bool argument_passt(const char *argument) {
    return argument != nullptr && std::strlen(argument) < TEXT_GROESSE;
}
