// SPDX-License-Identifier: MIT
// csv_lesen.cpp - a spreadsheet's table (RFC 4180) as parts: its first row
// names the columns; the name, quantity and position come from the columns
// so named, every other column is an attribute.
#include "einlesen/einlesen.h"

#include <iconv.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace einlesen {

namespace {

// How a heading is compared with the usual names: letters in lower case
// (ASCII and the Latin-1 letters of UTF-8: "STÜCK" is "stück"), the German
// umlauts and ß spelt out ("stück" is "stueck"), blanks around, a full stop
// behind and a unit in brackets behind ("Menge [Stk]") cut off.
std::string vergleichsform(const std::string &s) {
    // Builds the form in k byte by byte, then trims it. "STÜCK" gives "stueck": the ASCII letters
    // gain 32 and the pair C3 9C becomes C3 BC, which is spelt out. Bytes outside ASCII and the C3
    // pairs pass unchanged, so the text must already be UTF-8 for umlauts to match.
    std::string k;
    for (std::size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c >= 'A' && c <= 'Z') {
            k += static_cast<char>(c - 'A' + 'a');
            continue;
        }
        if (c == 0xC3 && i + 1 < s.size()) {
            unsigned char d = static_cast<unsigned char>(s[i + 1]);
            // U+00C0 ... U+00DE without U+00D7 (the multiplication sign).
            if (d >= 0x80 && d <= 0x9E && d != 0x97) d = static_cast<unsigned char>(d + 0x20);
            const char *aus = d == 0xA4   ? "ae"
                              : d == 0xB6 ? "oe"
                              : d == 0xBC ? "ue"
                              : d == 0x9F ? "ss"
                                          : nullptr;
            if (aus != nullptr) {
                k += aus;
            } else {
                k += static_cast<char>(c);
                k += static_cast<char>(d);
            }
            // The pair's second byte is used up here, in addition to the loop's own step.
            ++i;
            continue;
        }
        k += static_cast<char>(c);
    }
    auto knapp = [&k] {
        std::size_t a = k.find_first_not_of(" \t");
        // Full stops are cut only at the end: "Stk." gives "stk". Text of nothing but blanks and
        // full stops becomes empty.
        std::size_t e = k.find_last_not_of(" \t.");
        k = a == std::string::npos || e == std::string::npos || e < a ? "" : k.substr(a, e - a + 1);
    };
    knapp();
    if (!k.empty() && (k.back() == ']' || k.back() == ')')) {
        std::size_t auf = k.rfind(k.back() == ']' ? '[' : '(');
        // A heading that is bracketed as a whole, such as "[Stk]", keeps its text, since cutting
        // at position 0 would leave nothing. "menge [stk]" is cut to "menge " and needs the second
        // trim.
        if (auf != std::string::npos && auf > 0) {
            k.erase(auf);
            knapp();
        }
    }
    return k;
}

// The record reader: cells of one row, quoted or not; line breaks inside
// quotes stay in the cell.
struct satzleser {
    // Borrowed from the caller and not closed here. The unlocked reads take no lock on the stream,
    // so no other thread may use it meanwhile.
    std::FILE *ein;
    char trenner;
    std::int64_t zeile = 1; // the line the next byte stands in
    bool offen_gemeldet = false;

    // False at the end of the input. beginn: the row's first line; zitiert:
    // per cell, whether it stood in quotes.
    bool lesen(std::vector<std::string> *zellen, std::int64_t *beginn, bool *offen) {
        zellen->clear();
        *offen = false;
        *beginn = zeile;
        // Only an end before the row's first byte means that there is no row. A last row without a
        // line break still comes back with true, and the next call then returns false.
        int c = getc_unlocked(ein);
        if (c == EOF) return false;
        std::string zelle;
        for (;;) {
            // A quote opens a quoted cell only as the cell's first byte. In a cell such as 5" pipe
            // it is an ordinary character.
            if (c == '"' && zelle.empty()) {
                // A quoted cell: up to the quote that is not doubled.
                for (;;) {
                    c = getc_unlocked(ein);
                    if (c == EOF) {
                        *offen = true;
                        break;
                    }
                    // Line breaks inside quotes are counted too, so that the next row's beginn
                    // still names the line where that row starts in the table.
                    if (c == '\n') ++zeile;
                    if (c == '"') {
                        // The byte behind a quote decides: a second quote adds one quote to the
                        // cell, anything else closes it. "a ""b""" thus yields a "b". After
                        // closing, c already holds the next byte, which the code below handles
                        // without another read.
                        c = getc_unlocked(ein);
                        if (c != '"') break;
                    }
                    zelle += static_cast<char>(c);
                }
                // Text behind the closing quote belongs to the cell.
                while (c != EOF && c != trenner && c != '\n' && c != '\r') {
                    zelle += static_cast<char>(c);
                    c = getc_unlocked(ein);
                }
            }
            if (c == EOF || c == '\n' || c == '\r') {
                zellen->push_back(std::move(zelle));
                // CR LF counts as one line break. Behind a lone CR the byte read ahead belongs to
                // the next row and is put back.
                if (c == '\r') {
                    int d = getc_unlocked(ein);
                    if (d != '\n' && d != EOF) ungetc(d, ein);
                }
                if (c != EOF) ++zeile;
                return true;
            }
            if (c == trenner) {
                zellen->push_back(std::move(zelle));
                // A moved-from string has no specified content, and the test for an opening quote
                // relies on the new cell being empty.
                zelle.clear();
            } else {
                zelle += static_cast<char>(c);
            }
            c = getc_unlocked(ein);
        }
    }
};

// Bytes of another encoding as UTF-8, through iconv.
struct umkodierer {
    // The value -1 is what iconv_open returns on failure; here it also stands for "nothing open",
    // so that the destructor closes only a real descriptor, on whichever path csv_lesen returns.
    iconv_t cd = reinterpret_cast<iconv_t>(-1);
    ~umkodierer() {
        if (cd != reinterpret_cast<iconv_t>(-1)) iconv_close(cd);
    }
    // False when a byte has no character (it becomes U+FFFD).
    bool umkodieren(std::string *text) {
        if (cd == reinterpret_cast<iconv_t>(-1) || text->empty()) return true;
        bool gut = true;
        // One input byte of the single-byte encodings used here becomes at most three bytes of
        // UTF-8, and the replacement U+FFFD takes three as well, so three times the length is
        // enough.
        std::string aus(text->size() * 3 + 4, '\0');
        char *ein = text->data();
        std::size_t ein_rest = text->size();
        char *ziel = aus.data();
        std::size_t ziel_rest = aus.size();
        while (ein_rest > 0) {
            // iconv advances both pointers and both remainders up to the byte it rejects. The loop
            // replaces that single byte and lets iconv go on behind it, so one bad byte does not
            // cost the rest of the cell.
            if (iconv(cd, &ein, &ein_rest, &ziel, &ziel_rest) != static_cast<std::size_t>(-1))
                break;
            if (errno != EILSEQ && errno != EINVAL) break;
            gut = false;
            if (ziel_rest < 3) break;
            std::memcpy(ziel, "\xEF\xBF\xBD", 3);
            ziel += 3;
            ziel_rest -= 3;
            ++ein;
            --ein_rest;
        }
        // ziel_rest counts the bytes not written; cutting them off leaves just the converted text.
        aus.resize(aus.size() - ziel_rest);
        *text = std::move(aus);
        return gut;
    }
};

// True when text is valid UTF-8.
bool utf8_gueltig(const std::string &text) {
    std::size_t i = 0, n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // The first byte tells how many continuation bytes follow. 80 to C1 and F5 upwards cannot
        // begin a character: a Windows-1252 "ü" (FC) fails here.
        int folge = c < 0x80                ? 0
                    : c >= 0xC2 && c < 0xE0 ? 1
                    : c >= 0xE0 && c < 0xF0 ? 2
                    : c >= 0xF0 && c < 0xF5 ? 3
                                            : -1;
        // A sequence cut off by the end of the cell is refused before its missing bytes are read:
        // with C3 as the last of three bytes, 2 + 1 >= 3.
        if (folge < 0 || i + static_cast<std::size_t>(folge) >= n) return false;
        for (int k = 1; k <= folge; ++k)
            if ((static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0xC0) != 0x80)
                return false;
        i += static_cast<std::size_t>(folge) + 1;
    }
    return true;
}

// The column of the heading given, or of the first of the usual ones; -1.
int spalte_suchen(const std::vector<std::string> &titel, const std::string &gegeben,
                  std::initializer_list<const char *> uebliche) {
    // A heading the user named is searched exactly first, so that "Pos" and "POS" can be told
    // apart, then by its comparison form. If neither finds it the result is -1, without falling
    // back to the usual names.
    if (!gegeben.empty()) {
        for (std::size_t i = 0; i < titel.size(); ++i)
            if (titel[i] == gegeben) return static_cast<int>(i);
        for (std::size_t i = 0; i < titel.size(); ++i)
            if (vergleichsform(titel[i]) == vergleichsform(gegeben)) return static_cast<int>(i);
        return -1;
    }
    // The order of the names outranks the order of the columns: with "Name" before "Benennung" in
    // the table, "benennung" still wins. The names must be written in comparison form ("stueck"),
    // as only the heading is converted. Among equal headings the leftmost is taken.
    for (const char *u : uebliche)
        for (std::size_t i = 0; i < titel.size(); ++i)
            if (vergleichsform(titel[i]) == u) return static_cast<int>(i);
    return -1;
}

std::string titelliste(const std::vector<std::string> &titel) {
    std::string s;
    for (const std::string &t : titel)
        s += (s.empty() ? "" : ", ") + zitat(t);
    return s;
}

} // namespace

// Works in a fixed order: encoding, byte-order mark, headings, choice of columns, then row by row
// into the gruppierer. False comes with a text in fehler; notes go to n and do not stop the
// reading. After a failure l may already hold headings, columns or parts.
bool csv_lesen(std::FILE *ein, const csv_wahl &w, const std::string &gruppieren, teileliste *l,
               notizen *n, std::string *fehler) {
    umkodierer kod;
    bool utf8 = w.kodierung == "utf-8";
    if (!utf8) {
        const char *von = w.kodierung == "windows-1252" ? "WINDOWS-1252"
                          : w.kodierung == "latin-1"    ? "ISO-8859-1"
                                                        : nullptr;
        if (von == nullptr) {
            *fehler = "unknown encoding \"" + w.kodierung + "\"";
            return false;
        }
        kod.cd = iconv_open("UTF-8", von);
        if (kod.cd == reinterpret_cast<iconv_t>(-1)) {
            *fehler = std::string("iconv cannot convert ") + von + " to UTF-8";
            return false;
        }
    }
    // A byte-order mark: UTF-8's is skipped, UTF-16's refused.
    int b0 = getc_unlocked(ein);
    if (b0 == 0xFF || b0 == 0xFE) {
        *fehler = "the table is UTF-16; save it as CSV in UTF-8 or Windows-1252";
        return false;
    }
    // The mark has to be consumed before the reader starts: left in place it would stick to the
    // first heading, and a quote behind it would no longer open a quoted cell. ungetc guarantees
    // only one byte, so a begun but different sequence cannot be handed back.
    if (b0 == 0xEF) {
        int b1 = getc_unlocked(ein), b2 = b1 == 0xBB ? getc_unlocked(ein) : EOF;
        if (b1 != 0xBB || b2 != 0xBF) {
            *fehler = "the table begins with bytes that are neither text nor a byte-order mark";
            return false;
        }
        if (!utf8)
            n->notieren(NOTIZ_KODIERUNG, 1,
                        "die Tabelle beginnt mit der Byte-Order-Mark "
                        "von UTF-8, gelesen wird sie als " +
                            w.kodierung);
    } else if (b0 != EOF) {
        ungetc(b0, ein);
    }

    satzleser leser{ein, w.trenner};
    std::vector<std::string> zellen;
    std::int64_t beginn = 0;
    bool offen = false;
    std::int64_t kodierung_gemeldet = 0;
    // Runs on cells already split. That works because the quotes and line breaks are ASCII bytes,
    // which occur in none of the encodings accepted here as part of another character. Converted
    // text replaces the cell; an invalid UTF-8 cell is noted but keeps its bytes.
    auto zellen_pruefen = [&](std::int64_t zeile) {
        for (std::string &z : zellen) {
            // A zero byte would end the transfer line early for the commands.
            if (z.find('\0') != std::string::npos) {
                std::size_t vorher = z.size();
                z.erase(std::remove(z.begin(), z.end(), '\0'), z.end());
                n->notieren(NOTIZ_NULLBYTE, zeile,
                            std::to_string(vorher - z.size()) + " Nullbyte(s) aus dem Wert " +
                                zitat(z) + " entfernt");
            }
            bool gut = utf8 ? utf8_gueltig(z) : kod.umkodieren(&z);
            // The counter rises only for a bad cell, as the test before it short-circuits. The
            // first one gets the long note with the hint, later ones the short note.
            if (!gut && kodierung_gemeldet++ == 0)
                n->notieren(NOTIZ_KODIERUNG, zeile,
                            utf8 ? "keine gueltige UTF-8-Folge im Wert " + zitat(z) +
                                       " (eine Tabelle in Windows-1252? --kodierung=windows-1252)"
                                 : "ein Byte ohne Zeichen in " + w.kodierung +
                                       ", ersetzt durch U+FFFD: " + zitat(z));
            else if (!gut)
                n->notieren(NOTIZ_KODIERUNG, zeile, "ungueltige Bytes im Wert " + zitat(z));
        }
        if (offen)
            n->notieren(NOTIZ_SONST, zeile,
                        "das Anfuehrungszeichen wird bis zum Ende der Tabelle nicht geschlossen");
    };
    // A blank line arrives as one empty cell. A row of separators only has several cells and is no
    // blank line. An unclosed quote at the very end also gives one empty cell, but must get
    // through for its note.
    auto leer = [&] { return zellen.size() == 1 && zellen[0].empty() && !offen; };
    // The headings.
    do {
        if (!leser.lesen(&zellen, &beginn, &offen)) {
            *fehler = "the table is empty: its first row must name the columns";
            return false;
        }
    } while (leer());
    // Before the copy into titel, because the comparison of headings expects UTF-8.
    zellen_pruefen(beginn);
    std::vector<std::string> titel = zellen;
    for (std::string &t : titel) {
        zeile_bereinigen(&t, n, beginn, "Spaltentitel");
        std::size_t a = t.find_first_not_of(" \t"), e = t.find_last_not_of(" \t");
        t = a == std::string::npos ? "" : t.substr(a, e - a + 1);
    }
    int s_name = spalte_suchen(titel, w.name, {"benennung", "bezeichnung", "name"});
    int s_menge = spalte_suchen(titel, w.menge,
                                {"menge", "anzahl", "anz", "stueck", "stueckzahl", "stk", "stck",
                                 "qty", "quantity", "pcs"});
    int s_pos = spalte_suchen(titel, w.pos, {"pos", "position", "item", "pos-nr", "posnr"});
    auto fehlt = [&](const char *option, const std::string &gegeben) {
        *fehler = "no column " +
                  (gegeben.empty() ? std::string("for ") + option + " among"
                                   : zitat(gegeben) + " among") +
                  " the headings " + titelliste(titel);
        // A single heading containing ';' suggests a wrong separator: "Name;Menge" read with ','
        // is one column.
        if (titel.size() == 1 && w.trenner != ';' && titel[0].find(';') != std::string::npos)
            *fehler += " (a table separated by ';'? --trenner=';')";
        else if (gegeben.empty())
            *fehler += std::string("; name it with --") + option + "=COLUMN";
    };
    if (s_name < 0) {
        fehlt("name", w.name);
        return false;
    }
    // Quantity and position may be missing, but not when the user named a column for them; the
    // name column is required in either case.
    if (s_menge < 0 && !w.menge.empty()) {
        fehlt("menge", w.menge);
        return false;
    }
    if (s_pos < 0 && !w.pos.empty()) {
        fehlt("pos", w.pos);
        return false;
    }
    if (s_menge < 0)
        n->notieren(NOTIZ_SPALTE, beginn,
                    "keine Mengenspalte: jede Zeile zaehlt 1 (Spalten: " + titelliste(titel) +
                        "; --menge=SPALTE nennt sie)");
    l->titel[0] = titel[static_cast<std::size_t>(s_name)];
    if (s_menge >= 0) l->titel[1] = titel[static_cast<std::size_t>(s_menge)];
    if (s_pos >= 0) l->titel[2] = titel[static_cast<std::size_t>(s_pos)];
    // The attribute columns and which cell each takes.
    std::vector<std::size_t> quellen;
    if (w.spalten.empty()) {
        for (std::size_t i = 0; i < titel.size(); ++i)
            if (static_cast<int>(i) != s_name && static_cast<int>(i) != s_menge &&
                static_cast<int>(i) != s_pos) {
                quellen.push_back(i);
                l->spalte_anlegen(titel[i], n);
            }
    } else {
        std::size_t von = 0;
        for (;;) {
            std::size_t komma = w.spalten.find(',', von);
            std::string name =
                w.spalten.substr(von, komma == std::string::npos ? std::string::npos : komma - von);
            // With no usual names given, an empty entry, as in "a,,b" or behind a trailing comma,
            // finds nothing and ends in the error below.
            int s = spalte_suchen(titel, name, {});
            if (s < 0) {
                *fehler = "--spalten: no column " + zitat(name) + " among the headings " +
                          titelliste(titel);
                return false;
            }
            quellen.push_back(static_cast<std::size_t>(s));
            l->spalte_anlegen(titel[static_cast<std::size_t>(s)], n);
            if (komma == std::string::npos) break;
            von = komma + 1;
        }
    }
    std::vector<feld> nach;
    // Stands behind the loops above so that l already has its columns when the grouping fields are
    // read.
    if (!felder_lesen(l, gruppieren, &nach, fehler)) return false;
    gruppierer g(l, &nach, n);
    while (leser.lesen(&zellen, &beginn, &offen)) {
        if (leer()) continue;
        zellen_pruefen(beginn);
        // After this block each row has as many cells as there are headings, which keeps the
        // column indices below in range. The surplus cells are quoted, three at most, before
        // resize drops them.
        if (zellen.size() != titel.size()) {
            std::string text =
                std::to_string(zellen.size()) + " Zellen statt " + std::to_string(titel.size());
            if (zellen.size() < titel.size())
                text += "; die fehlenden sind leer";
            else {
                text += "; ueberzaehlig und nicht uebernommen:";
                for (std::size_t i = titel.size(); i < zellen.size() && i < titel.size() + 3; ++i)
                    text += " " + zitat(zellen[i]);
            }
            n->notieren(NOTIZ_ZELLEN, beginn, text);
            zellen.resize(titel.size());
        }
        for (std::string &z : zellen)
            zeile_bereinigen(&z, n, beginn, "Zelle");
        teil t;
        t.zeile = beginn;
        auto knapp = [](const std::string &s) {
            std::size_t a = s.find_first_not_of(" \t"), e = s.find_last_not_of(" \t");
            return a == std::string::npos ? std::string() : s.substr(a, e - a + 1);
        };
        t.name = zellen[static_cast<std::size_t>(s_name)];
        // The quantity stays text here. "1" stands in only when the table has no quantity column;
        // an empty cell in an existing column remains empty.
        t.menge = s_menge >= 0 ? knapp(zellen[static_cast<std::size_t>(s_menge)]) : "1";
        t.pos = s_pos >= 0 ? knapp(zellen[static_cast<std::size_t>(s_pos)]) : "";
        // Covers both a missing position column and a blank cell.
        if (t.pos.empty()) t.pos = "-1";
        t.werte.reserve(quellen.size());
        for (std::size_t q : quellen)
            t.werte.push_back(zellen[q]);
        g.hinzu(std::move(t));
    }
    g.abschliessen();
    // A read error ends the loop just as the end of the table does, since getc_unlocked returns
    // EOF for both; only ferror tells them apart. The rows before it have been handed to g by
    // then.
    if (std::ferror(ein)) {
        *fehler = std::string("cannot read the table: ") + std::strerror(errno);
        return false;
    }
    return true;
}

} // namespace einlesen
