// texte.cpp - conversions between the host's Lisp strings and the library's
// 8-bit texts, in the current locale (which the plug-in never sets).
#include "host/host.h"

#include <cwchar>

#include "str/zeichen.h"

umwandlung text_umwandeln(char *target, std::size_t size, LAOBJ *const &object, bool kuerzen) {
    if (size == 0) return umwandlung::zu_lang;
    target[0] = 0;
    const wchar_t *wc = object_to_string(object);
    std::mbstate_t zustand{};
    std::size_t n = std::wcsrtombs(target, &wc, size, &zustand);
    if (n == static_cast<std::size_t>(-1)) {
        target[0] = 0;
        return umwandlung::unwandelbar;
    }
    if (wc == nullptr) return umwandlung::ganz; // converted with its terminating zero
    // The text did not fit: either cut it at the last whole character that
    // leaves room for the zero, or refuse it.
    if (!kuerzen) {
        target[0] = 0;
        return umwandlung::zu_lang;
    }
    wc = object_to_string(object);
    zustand = std::mbstate_t{};
    n = std::wcsrtombs(target, &wc, size - 1, &zustand);
    target[n == static_cast<std::size_t>(-1) ? 0 : n] = 0;
    return umwandlung::zu_lang;
}

char *object_to_text(char *target, std::size_t size, LAOBJ *const &object, bool *abgewiesen) {
    umwandlung u = text_umwandeln(target, size, object, false);
    if (abgewiesen != nullptr) *abgewiesen = u == umwandlung::zu_lang;
    return target;
}

LAOBJ *make_text_string(const char *text, std::size_t count) {
    wchar_t wc[TEXT_GROESSE];
    if (count > TEXT_GROESSE) count = TEXT_GROESSE;
    if (count == 0) return make_simple_string(L"");
    text_zu_wide(text, wc, count);
    return make_simple_string(wc);
}

LAOBJ *make_text_package_function(const char *name, lisp_befehl function, LAOBJ *const &package,
                                  SYM_STATUS status) {
    wchar_t wc[TEXT_GROESSE];
    text_zu_wide(name, wc, TEXT_GROESSE);
    return make_package_function(wc, function, package, status);
}
