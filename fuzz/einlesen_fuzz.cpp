// SPDX-License-Identifier: MIT
// einlesen_fuzz.cpp - fuzz target of the importers (src/cli/einlesen/):
// built twice, as einlesen_csv_fuzz (the CSV reader) and einlesen_kicad_fuzz
// (the KiCad XML reader, -DEINLESEN_KICAD).
//
// Input: two control bytes, then the table or netlist. The first byte is
// the CSV separator, the second selects options: bit 0 groups by the first
// attribute (CSV) or by Wert,Footprint (KiCad), bit 1 sorts by the name,
// bit 2 renumbers, bit 3 reads Windows-1252 (CSV) or keeps dnp parts
// (KiCad), bit 4 fixes the transfer file's separator to ';'.
//
// What is read is written as a transfer file and read back: it must give
// the same parts, every value whole, and no value may hold a line break or
// the separator chosen.
#include <cstdint>
#include <cstdio>
#include <string>

#include "einlesen/einlesen.h"
#include "pruefung.h"

using namespace einlesen;

namespace {

std::string wert(const teil &t, std::size_t i) {
    return i < t.werte.size() ? t.werte[i] : "";
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t groesse) {
    if (groesse < 2) return 0;
    const char trenner = static_cast<char>(daten[0]);
    const std::uint8_t wahl = daten[1];
    std::string eingabe(reinterpret_cast<const char *>(daten) + 2, groesse - 2);
    std::FILE *ein = fmemopen(eingabe.data(), eingabe.size(), "r");
    if (ein == nullptr) {
        // fmemopen refuses a buffer of no bytes.
        ein = std::tmpfile();
    }
    PRUEFEN(ein != nullptr, "no input stream");
    teileliste l;
    notizen n;
    n.pfad = "fuzz";
    std::string fehler;
#ifdef EINLESEN_KICAD
    kicad_wahl kw;
    kw.mit_dnp = (wahl & 8) != 0;
    bool gut = kicad_lesen(ein, kw, (wahl & 1) ? "Wert,Footprint" : "", &l, &n, &fehler);
#else
    csv_wahl cw;
    cw.trenner = trenner == '"' || trenner == '\n' || trenner == '\r' ? ',' : trenner;
    if (wahl & 8) cw.kodierung = "windows-1252";
    bool gut = csv_lesen(ein, cw, "", &l, &n, &fehler);
    if (gut && (wahl & 1) && !l.spalten.empty()) {
        // Again, grouped by the first attribute.
        std::rewind(ein);
        teileliste g;
        notizen gn;
        gut = csv_lesen(ein, cw, l.spalten[0], &g, &gn, &fehler);
        PRUEFEN(gut, "grouping failed where reading did not: %s", fehler.c_str());
        PRUEFEN(g.teile.size() <= l.teile.size(), "grouping made more parts");
        l = std::move(g);
    }
#endif
    std::fclose(ein);
    if (!gut) {
        PRUEFEN(!fehler.empty(), "a failure without a cause");
        return 0;
    }
    ordnung o;
    if (wahl & 2) felder_lesen(&l, "Teil", &o.sortieren, &fehler);
    o.neu_nummerieren = (wahl & 4) != 0;
    ordnen(&l, o);
    char t = trenner_waehlen(l, (wahl & 16) ? ';' : '\0', ';', &n, &fehler);
    if (t == '\0') {
        PRUEFEN(!fehler.empty(), "no separator and no cause");
        return 0;
    }
    for (const teil &x : l.teile) {
        for (const std::string *s : {&x.name, &x.menge, &x.pos})
            PRUEFEN(s->find_first_of("\r\n") == std::string::npos, "a line break in a line");
        for (const std::string &w : x.werte)
            PRUEFEN(w.find_first_of("\r\n") == std::string::npos && w.find(t) == std::string::npos,
                    "a value that breaks the attribute line");
    }
    char *text = nullptr;
    std::size_t laenge = 0;
    std::FILE *aus = open_memstream(&text, &laenge);
    PRUEFEN(aus != nullptr, "no output stream");
    PRUEFEN(uebergabe_schreiben(l, t, aus, nullptr, &n), "write failed");
    std::fclose(aus);
    std::string attribute;
    for (const std::string &s : l.spalten)
        attribute += s + "\n";
    std::FILE *u = fmemopen(text, laenge > 0 ? laenge : 1, "r");
    std::FILE *a = fmemopen(attribute.data(), attribute.size() > 0 ? attribute.size() : 1, "r");
    PRUEFEN(u != nullptr && a != nullptr, "no streams to read back");
    if (laenge == 0) std::fgetc(u);
    if (attribute.empty()) std::fgetc(a);
    teileliste zurueck;
    notizen zn;
    PRUEFEN(uebergabe_lesen(u, a, t, "", &zurueck, &zn, &fehler), "read back: %s", fehler.c_str());
    std::fclose(u);
    std::fclose(a);
    std::free(text);
    PRUEFEN(zurueck.teile.size() == l.teile.size(), "%zu parts written, %zu read back",
            l.teile.size(), zurueck.teile.size());
    for (std::size_t i = 0; i < l.teile.size(); ++i) {
        const teil &x = l.teile[i], &y = zurueck.teile[i];
        PRUEFEN(x.name == y.name && x.menge == y.menge && x.pos == y.pos, "part %zu differs", i);
        for (std::size_t k = 0; k < l.spalten.size(); ++k)
            PRUEFEN(wert(x, k) == wert(y, k), "part %zu, value %zu differs", i, k);
    }
    return 0;
}
