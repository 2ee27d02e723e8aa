// SPDX-License-Identifier: MIT
// teile.cpp - the imported parts: notes, columns, fields named by options,
// natural order and the references' short form.
#include "einlesen/einlesen.h"

#include <algorithm>
#include <cctype>

namespace einlesen {

// Every note raises the counter of its kind, even when its text is dropped past NOTIZEN_JE_ART;
// gesamt() and the surplus reported by zeilen() rest on that. A zeile of 0 or less leaves the line
// number out.
void notizen::notieren(notiz_art art, std::int64_t zeile, const std::string &text) {
    if (je_art[art]++ >= NOTIZEN_JE_ART) return;
    std::string z = pfad;
    if (zeile > 0) {
        z += ':';
        z += std::to_string(zeile);
    }
    texte.push_back(z + ": warning: " + text);
}

std::int64_t notizen::gesamt() const {
    std::int64_t n = 0;
    for (std::int64_t a : je_art)
        n += a;
    return n;
}

void notizen::zeilen(const std::function<void(const std::string &)> &aus) const {
    for (const std::string &t : texte)
        aus(t);
    for (std::int64_t a : je_art)
        if (a > NOTIZEN_JE_ART)
            aus(pfad + ": warning: " + std::to_string(a - NOTIZEN_JE_ART) +
                " weitere Hinweise dieser Art");
}

// Quotes at most 60 bytes. If a two-byte character starts at byte 59, the cut moves back to 59.
// Control characters show as '?' so that the message stays on one line.
std::string zitat(std::string_view wert) {
    std::string z = "\"";
    std::size_t n = std::min<std::size_t>(wert.size(), 60);
    // Not in the middle of a UTF-8 sequence.
    while (n < wert.size() && n > 0 && (static_cast<unsigned char>(wert[n]) & 0xC0) == 0x80)
        --n;
    for (std::size_t i = 0; i < n; ++i) {
        unsigned char c = static_cast<unsigned char>(wert[i]);
        z += c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    }
    if (n < wert.size()) z += "...";
    return z + "\"";
}

// Appends a column and returns its index, which is also the place of its values in teil::werte.
// With n null the column is created without a note.
int teileliste::spalte_anlegen(const std::string &roh, notizen *n) {
    // The attribute file holds one word per line: blanks and commas (which
    // end a name in a placeholder definition) become "_"; an empty heading
    // and one named twice get a name of their own.
    std::string name;
    for (char c : roh)
        name += c == ' ' || c == '\t' || c == ',' || c == '\r' || c == '\n' ? '_' : c;
    if (name.empty()) name = "Spalte" + std::to_string(spalten.size() + 1);
    std::string frei = name;
    if (spalten_index.count(frei) != 0) {
        // Each heading's k goes on from where it stopped: linear in the
        // headings, however often one is named.
        int &k = naechste_nummer.emplace(name, 2).first->second;
        // "Wert" given three times yields Wert, Wert_2 and Wert_3; the loop steps over a number
        // whose name another column already has.
        do
            frei = name + "_" + std::to_string(k++);
        while (spalten_index.count(frei) != 0);
    }
    if (n != nullptr && frei != roh)
        n->notieren(NOTIZ_SPALTE, 0,
                    "Spalte " + zitat(roh) + " heisst in der Attributdatei " + zitat(frei));
    spalten.push_back(frei);
    int nr = static_cast<int>(spalten.size() - 1);
    spalten_index.emplace(frei, nr);
    // The input's own name still finds the column (the first of that name).
    if (frei != roh) spalten_index.emplace("\x01" + roh, nr);
    return nr;
}

// An exact column name wins; failing that, the input's spelling is looked up under its \x01
// prefix, so "a b" finds the column a_b. -1 means unknown.
int teileliste::spalte(const std::string &name) const {
    auto i = spalten_index.find(name);
    if (i == spalten_index.end()) i = spalten_index.find("\x01" + name);
    return i == spalten_index.end() ? -1 : i->second;
}

// Turns a comma-separated option into fields, in the order given; an empty list is valid and
// yields none. With spaeter an unknown, non-empty name becomes a new column instead of an error.
// On false, felder may hold the fields before the bad name.
bool felder_lesen(teileliste *l, const std::string &liste, std::vector<feld> *felder,
                  std::string *fehler, bool spaeter) {
    felder->clear();
    if (liste.empty()) return true;
    std::size_t von = 0;
    for (;;) {
        std::size_t komma = liste.find(',', von);
        std::string name =
            liste.substr(von, komma == std::string::npos ? std::string::npos : komma - von);
        feld f{FELD_SPALTE, l->spalte(name), name};
        // A column wins over the built-in words: if there is an attribute named Menge, the name
        // means that column and not t.menge.
        if (f.spalte < 0) {
            if (name == "Teil" || name == "#T" || (!l->titel[0].empty() && name == l->titel[0]))
                f.art = FELD_NAME;
            else if (name == "Menge" || name == "#A" ||
                     (!l->titel[1].empty() && name == l->titel[1]))
                f.art = FELD_MENGE;
            else if (name == "Position" || name == "#P" ||
                     (!l->titel[2].empty() && name == l->titel[2]))
                f.art = FELD_POS;
            else if (spaeter && !name.empty())
                f.spalte = l->spalte_anlegen(name, nullptr);
            else {
                std::string bekannt;
                for (const std::string &s : l->spalten)
                    bekannt += (bekannt.empty() ? "" : ", ") + s;
                *fehler = "\"" + name +
                          "\" is neither an attribute nor Teil, Menge, Position (attributes: " +
                          (bekannt.empty() ? "none" : bekannt) + ")";
                return false;
            }
        }
        felder->push_back(f);
        if (komma == std::string::npos) break;
        von = komma + 1;
    }
    return true;
}

// The view points into t, so it lasts only while t is alive and unchanged.
std::string_view feldwert(const teil &t, const feld &f) {
    switch (f.art) {
        case FELD_NAME:
            return t.name;
        case FELD_MENGE:
            return t.menge;
        case FELD_POS:
            return t.pos;
        case FELD_SPALTE:
            // A part may have fewer values than there are columns; the ones it lacks count as
            // empty.
            return f.spalte >= 0 && static_cast<std::size_t>(f.spalte) < t.werte.size()
                       ? std::string_view(t.werte[static_cast<std::size_t>(f.spalte)])
                       : std::string_view();
    }
    return {};
}

namespace {

bool ziffer(char c) {
    return c >= '0' && c <= '9';
}

char klein(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

} // namespace

// Compares digit runs by value and the rest without regard to ASCII case, so R2 comes before R10.
int natuerlich_vergleichen(std::string_view a, std::string_view b) {
    std::size_t i = 0, j = 0;
    while (i < a.size() && j < b.size()) {
        if (ziffer(a[i]) && ziffer(b[j])) {
            // Leading zeros are skipped but the last digit stays, so "000" is compared as "0" and
            // not as an empty run.
            while (i < a.size() && a[i] == '0' && i + 1 < a.size() && ziffer(a[i + 1]))
                ++i;
            while (j < b.size() && b[j] == '0' && j + 1 < b.size() && ziffer(b[j + 1]))
                ++j;
            std::size_t ie = i, je = j;
            while (ie < a.size() && ziffer(a[ie]))
                ++ie;
            while (je < b.size() && ziffer(b[je]))
                ++je;
            // Without leading zeros the longer run is the larger number, and runs of equal length
            // compare as text. Nothing is converted, so no number of digits can overflow.
            if (ie - i != je - j) return ie - i < je - j ? -1 : 1;
            int v = a.substr(i, ie - i).compare(b.substr(j, je - j));
            if (v != 0) return v < 0 ? -1 : 1;
            i = ie;
            j = je;
            continue;
        }
        char x = klein(a[i]), y = klein(b[j]);
        if (x != y) return static_cast<unsigned char>(x) < static_cast<unsigned char>(y) ? -1 : 1;
        ++i;
        ++j;
    }
    if (i < a.size()) return 1;
    if (j < b.size()) return -1;
    // Strings equal so far can still differ in case or leading zeros, as C01 and C1 do; comparing
    // bytes gives them a fixed order and leaves 0 for identical strings.
    int v = a.compare(b);
    return v < 0 ? -1 : v > 0 ? 1 : 0;
}

// Works on a sorted copy, since ranges are only found between neighbours: C3, C1, C5, C2 becomes
// C1 to C3 joined by an en dash, then C5. A reference given twice stays twice.
std::string referenzen_kuerzen(std::vector<std::string> refs) {
    std::stable_sort(refs.begin(), refs.end(), [](const std::string &x, const std::string &y) {
        return natuerlich_vergleichen(x, y) < 0;
    });
    // A reference is a prefix and a number behind it ("C10"); others stand alone.
    auto zerlegen = [](const std::string &r, std::string *vorn, long long *nummer) {
        std::size_t k = r.size();
        while (k > 0 && ziffer(r[k - 1]))
            --k;
        // Rejects a text without digits at its end, one of digits alone and one with more than 15
        // of them; 15 digits fit a long long, so stoll stays in range.
        if (k == r.size() || k == 0 || r.size() - k > 15) return false;
        *vorn = r.substr(0, k);
        *nummer = std::stoll(r.substr(k));
        return true;
    };
    std::string aus;
    auto anfuegen = [&](const std::string &t) {
        if (!aus.empty()) aus += ", ";
        aus += t;
    };
    for (std::size_t i = 0; i < refs.size();) {
        std::string vorn;
        long long nr = 0;
        std::size_t e = i + 1;
        if (zerlegen(refs[i], &vorn, &nr)) {
            std::string v2;
            long long n2 = 0;
            // The run grows while the prefix is the same byte for byte and the number goes up by
            // one; the comparison with the rebuilt text keeps out C02.
            while (e < refs.size() && zerlegen(refs[e], &v2, &n2) && v2 == vorn &&
                   n2 == nr + static_cast<long long>(e - i) && refs[e] == vorn + std::to_string(n2))
                ++e;
            // Only plain numbers ("C01" stays as it is) form a range.
            if (refs[i] != vorn + std::to_string(nr)) e = i + 1;
        }
        // Two in a row are listed singly: C1 and C2 stay "C1, C2".
        if (e - i >= 3) {
            anfuegen(refs[i] + "\xE2\x80\x93" + refs[e - 1]);
        } else {
            for (std::size_t k = i; k < e; ++k)
                anfuegen(refs[k]);
        }
        i = e;
    }
    return aus;
}

} // namespace einlesen
