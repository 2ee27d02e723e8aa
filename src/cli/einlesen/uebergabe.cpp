// SPDX-License-Identifier: MIT
// uebergabe.cpp - the transfer file: its separator chosen, written four
// lines a part, and read back for "stl gruppieren".
#include "einlesen/einlesen.h"

#include <cstring>

namespace einlesen {

namespace {

// The longest line the commands read whole.
constexpr std::size_t ZEILE_MAX = 1023;

std::string zeichen_name(char c) {
    if (c == '\t') return "Tabulator";
    return std::string("'") + c + "'";
}

std::string teil_name(const teileliste &l, std::size_t i) {
    const teil &t = l.teile[i];
    std::string s = "part " + std::to_string(i + 1);
    if (!t.name.empty()) s += " (" + zitat(t.name) + ")";
    return s;
}

} // namespace

// Picks a separator found in no feld1 and no value, since the fields are written without quoting.
// name, menge and pos have lines of their own and are not checked. A fest of '\0' means no fixed
// choice; a result of '\0' means failure, with fehler set.
char trenner_waehlen(const teileliste &l, char fest, char vorgabe, notizen *n,
                     std::string *fehler) {
    // Which bytes the attribute values hold, and the first part that holds
    // each.
    std::size_t erster[256];
    for (std::size_t &e : erster)
        e = SIZE_MAX;
    auto pruefen = [&](const std::string &w, std::size_t i) {
        // SIZE_MAX marks a byte not seen yet, and only the first hit is stored. The test for '\0'
        // passes over an unset fest.
        for (char c : {';', '|', '\t', fest, vorgabe}) {
            std::size_t &e = erster[static_cast<unsigned char>(c)];
            if (e == SIZE_MAX && c != '\0' && w.find(c) != std::string::npos) e = i;
        }
    };
    for (std::size_t i = 0; i < l.teile.size(); ++i) {
        pruefen(l.teile[i].feld1, i);
        for (const std::string &w : l.teile[i].werte)
            pruefen(w, i);
    }
    if (fest != '\0') {
        std::size_t e = erster[static_cast<unsigned char>(fest)];
        if (e != SIZE_MAX) {
            *fehler = teil_name(l, e) + ": a value holds the separator " + zeichen_name(fest) +
                      " given by --trenner-aus";
            return '\0';
        }
        return fest;
    }
    if (erster[static_cast<unsigned char>(vorgabe)] == SIZE_MAX) return vorgabe;
    // If vorgabe is ';' and part 3 is the first to hold one, its entry in erster is 2; '|' is
    // taken if no value has it, and the note names part 3.
    for (char c : {';', '|', '\t'})
        if (c != vorgabe && erster[static_cast<unsigned char>(c)] == SIZE_MAX) {
            n->notieren(NOTIZ_TRENNER, 0,
                        "Trennzeichen der Uebergabedatei ist " + zeichen_name(c) + ", weil " +
                            "Teil " +
                            std::to_string(erster[static_cast<unsigned char>(vorgabe)] + 1) + " " +
                            zeichen_name(vorgabe) + " in einem Wert enthaelt");
            return c;
        }
    *fehler = "the values hold every separator the transfer file can use (" +
              zeichen_name(vorgabe) + (vorgabe == ';' ? "" : ", ';'") + ", '|' and tab; " +
              teil_name(l, erster[static_cast<unsigned char>(vorgabe)]) + " holds " +
              zeichen_name(vorgabe) + "); choose another with --trenner-aus";
    return '\0';
}

// trenner must not occur in feld1 or a value, which is what trenner_waehlen checks, and no text
// may hold a line break, or the four lines a part get out of step. Neither stream is flushed or
// closed here; attribute may be null.
bool uebergabe_schreiben(const teileliste &l, char trenner, std::FILE *aus, std::FILE *attribute,
                         notizen *n) {
    std::string zeile;
    for (std::size_t i = 0; i < l.teile.size(); ++i) {
        const teil &t = l.teile[i];
        zeile = t.feld1;
        // Each column gets a field even where the part has no value, so positions agree between
        // parts: feld1 "x", the value "a" and three columns give "x;a;;".
        for (std::size_t k = 0; k < l.spalten.size(); ++k) {
            zeile += trenner;
            if (k < t.werte.size()) zeile += t.werte[k];
        }
        const std::string *zeilen[4] = {&t.name, &t.menge, &t.pos, &zeile};
        for (int z = 0; z < 4; ++z) {
            if (zeilen[z]->size() > ZEILE_MAX)
                n->notieren(NOTIZ_ZU_LANG, 0,
                            "Teil " + std::to_string(i + 1) + ": Zeile " +
                                std::to_string(4 * i + 1 + static_cast<std::size_t>(z)) +
                                " der Uebergabedatei hat " + std::to_string(zeilen[z]->size()) +
                                " Bytes; die Befehle lesen davon 1023");
            fwrite_unlocked(zeilen[z]->data(), 1, zeilen[z]->size(), aus);
            putc_unlocked('\n', aus);
        }
    }
    if (attribute != nullptr)
        for (const std::string &s : l.spalten) {
            std::fputs(s.c_str(), attribute);
            std::fputc('\n', attribute);
        }
    return !std::ferror(aus) && (attribute == nullptr || !std::ferror(attribute));
}

// CR LF becomes one blank, a lone CR or LF one each; a value without them is left alone and gives
// no note. The note comes before the assignment so that it quotes the old value.
void zeile_bereinigen(std::string *wert, notizen *n, std::int64_t zeile, const char *wer) {
    if (wert->find_first_of("\r\n") == std::string::npos) return;
    std::string neu;
    for (std::size_t i = 0; i < wert->size(); ++i) {
        char c = (*wert)[i];
        if (c == '\r' && i + 1 < wert->size() && (*wert)[i + 1] == '\n') continue;
        neu += c == '\r' || c == '\n' ? ' ' : c;
    }
    n->notieren(NOTIZ_ZEILENUMBRUCH, zeile,
                std::string(wer) + ": Zeilenumbruch im Wert " + zitat(*wert) +
                    " durch ein Leerzeichen ersetzt");
    *wert = std::move(neu);
}

namespace {

// One line without its line feed (and a carriage return before it); false
// at the end. offen: the last line had no line feed.
bool zeile_holen(std::FILE *f, std::string *z, bool *ende_ohne_lf) {
    z->clear();
    int c;
    while ((c = getc_unlocked(f)) != EOF && c != '\n')
        *z += static_cast<char>(c);
    // An empty line that ended with a line feed still counts; only end of file with nothing read
    // stops the caller.
    if (c == EOF && z->empty()) return false;
    *ende_ohne_lf = c == EOF;
    if (!z->empty() && z->back() == '\r') z->pop_back();
    return true;
}

} // namespace

// The attribute names come first because gruppieren is resolved against them; then each part goes
// to g as soon as its lines are read. On false, l may already have been changed.
bool uebergabe_lesen(std::FILE *uebergabe, std::FILE *attribute, char trenner,
                     const std::string &gruppieren, teileliste *l, notizen *n,
                     std::string *fehler) {
    std::string z;
    bool ohne_lf = false;
    while (zeile_holen(attribute, &z, &ohne_lf)) {
        std::size_t a = z.find_first_not_of(" \t");
        if (a == std::string::npos) continue;
        std::size_t e = z.find_first_of(" \t", a);
        std::string name = z.substr(a, e == std::string::npos ? std::string::npos : e - a);
        // A name given twice is still a column of its own.
        l->spalten.push_back(name);
        // emplace keeps an existing entry, so a repeated name finds the first of its columns.
        l->spalten_index.emplace(name, static_cast<int>(l->spalten.size() - 1));
    }
    std::vector<feld> nach;
    if (!felder_lesen(l, gruppieren, &nach, fehler)) return false;
    gruppierer g(l, &nach, n);
    std::int64_t zeile_nr = 0;
    for (;;) {
        teil t;
        std::string *ziele[3] = {&t.name, &t.menge, &t.pos};
        int gelesen = 0;
        for (; gelesen < 4; ++gelesen) {
            if (!zeile_holen(uebergabe, &z, &ohne_lf)) break;
            ++zeile_nr;
            if (gelesen < 3) {
                *ziele[gelesen] = z;
                continue;
            }
            // Field 1 is not shown; the fields behind it are the attributes.
            std::size_t von = z.find(trenner);
            // The reverse of uebergabe_schreiben: "x;a;;" gives feld1 "x" and the values "a", ""
            // and "". Without a separator von is npos, so the whole line is feld1 and there are no
            // values.
            t.feld1 = z.substr(0, von);
            while (von != std::string::npos) {
                std::size_t bis = z.find(trenner, von + 1);
                t.werte.push_back(z.substr(von + 1, bis == std::string::npos ? std::string::npos
                                                                             : bis - von - 1));
                von = bis;
            }
        }
        if (gelesen == 0) break;
        // zeile_nr stands at the last line read: after a complete second part it is 8, and the
        // part began at 5.
        t.zeile = zeile_nr - gelesen + 1;
        if (gelesen < 4)
            n->notieren(NOTIZ_SONST, t.zeile,
                        "die Uebergabedatei endet im Teil, das hier beginnt; die fehlenden "
                        "Zeilen sind leer");
        // With one column and three values, Spalte2 and Spalte3 are added, unless those names are
        // taken, before the part is handed on, so each value has a column.
        if (t.werte.size() > l->spalten.size())
            while (l->spalten.size() < t.werte.size())
                l->spalte_anlegen("", nullptr);
        g.hinzu(std::move(t));
        if (gelesen < 4) break;
    }
    g.abschliessen();
    // A read error also shows up as EOF and ends the loops like a normal end; only ferror tells
    // the two apart.
    if (std::ferror(uebergabe) || std::ferror(attribute)) {
        *fehler = "cannot read the transfer file";
        return false;
    }
    return true;
}

} // namespace einlesen
