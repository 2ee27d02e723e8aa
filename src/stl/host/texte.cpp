// SPDX-License-Identifier: MIT
// texte.cpp - conversions between the host's Lisp strings and the library's
// 8-bit texts: a Lisp string becomes the bytes of a file name in the current
// locale (which the plug-in never sets), UTF-8 where the locale cannot hold
// it; a message goes back with its words read as Roman-8 and its path as
// the file name it is.
#include "host/host.h"

#include <cwchar>

#include "lauf/meldungen.h"
#include "str/zeichen.h"

kodierung text_umwandeln(char *target, std::size_t size, LAOBJ *const &object, bool kuerzen) {
    if (size == 0) return kodierung::zu_lang;
    target[0] = 0;
    const wchar_t *text = object_to_string(object);
    return dateiname_kodieren(text, std::wcslen(text), target, size, kuerzen);
}

char *object_to_text(char *target, std::size_t size, LAOBJ *const &object, bool *abgewiesen) {
    kodierung k = text_umwandeln(target, size, object, false);
    if (abgewiesen != nullptr) *abgewiesen = k == kodierung::zu_lang;
    return target;
}

LAOBJ *make_text_string(const char *text, std::size_t count) {
    wchar_t wc[TEXT_GROESSE];
    if (count > TEXT_GROESSE) count = TEXT_GROESSE;
    if (count == 0) return make_simple_string(L"");
    text_zu_wide(text, wc, count);
    return make_simple_string(wc);
}

LAOBJ *make_meldung_string(const char *err_msg) {
    wchar_t wc[TEXT_GROESSE];
    meldung_dekodieren(err_msg, wc, TEXT_GROESSE);
    return make_simple_string(wc);
}

LAOBJ *make_text_package_function(const char *name, lisp_befehl function, LAOBJ *const &package,
                                  SYM_STATUS status) {
    wchar_t wc[TEXT_GROESSE];
    text_zu_wide(name, wc, TEXT_GROESSE);
    return make_package_function(wc, function, package, status);
}
