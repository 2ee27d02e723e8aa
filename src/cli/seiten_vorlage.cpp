// SPDX-License-Identifier: MIT
// seiten_vorlage.cpp - whether a form template counts its pages (SEITEN),
// for which the form command reads its transfer file twice.
#include "befehl.h"

#include <cstdio>
#include <cstring>

bool vorlage_zaehlt_seiten(const char *pfad) {
    if (std::strcmp(pfad, "-") == 0) return false;
    std::FILE *datei = std::fopen(pfad, "r");
    if (datei == nullptr) return false;
    char zeile[4096];
    bool gefunden = false;
    while (!gefunden && std::fgets(zeile, sizeof zeile, datei) != nullptr)
        gefunden = std::strstr(zeile, "=SEITEN,") != nullptr;
    std::fclose(datei);
    return gefunden;
}
