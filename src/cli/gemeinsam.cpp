// gemeinsam.cpp - what the subcommands of the stl command share: the error
// line, the usage line and the argument length check.
#include "befehl.h"

#include <climits>
#include <cstdio>
#include <cstring>
#include <cwchar>
#include <string>

#include "str/leser.h"
#include "str/zeichen.h"

namespace {

// Appends the wide text to aus in the locale's multibyte charset; a
// character the locale cannot show becomes "?".
void breit_anhaengen(std::string &aus, const wchar_t *text) {
    std::mbstate_t zustand{};
    char mb[MB_LEN_MAX];
    for (const wchar_t *z = text; *z != L'\0'; ++z) {
        std::size_t n = std::wcrtomb(mb, *z, &zustand);
        if (n == static_cast<std::size_t>(-1)) {
            aus += '?';
            zustand = std::mbstate_t{};
        } else {
            aus.append(mb, n);
        }
    }
}

} // namespace

int fehler_melden(int nummer, const char *meldung) {
    static wchar_t breit[TEXT_GROESSE];
    text_zu_wide(meldung != nullptr ? meldung : "", breit, TEXT_GROESSE);
    std::string zeile = "stl: " + std::to_string(nummer) + ": ";
    breit_anhaengen(zeile, breit);
    zeile += '\n';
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
