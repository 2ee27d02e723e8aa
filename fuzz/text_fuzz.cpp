// SPDX-License-Identifier: MIT
// text_fuzz.cpp - fuzz target of the string functions, the record analysis,
// the readers (the part reader of the line writers compared with the
// copying one) and the form's number reader.
//
// Input: three control bytes (a character, two small numbers), then a text
// and a pattern separated by TRENNFOLGE (pruefung.h). Every function runs
// on buffers of exactly the size its callers guarantee, so that the address
// sanitizer sees any write past them; where the result is easy to state it
// is compared with a plain reference written here with std::string.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "stuetze/teil_block16.h"
#include "stuetze/zahl_einfach.h"
#include "dml/dml.h"
#include "formular/formular_intern.h"
#include "str/leser.h"
#include "pruefung.h"
#include "basis/speicher.h"
#include "str/str.h"

namespace {

// A heap copy of text in a buffer of exactly groesse bytes (at least the
// text and its zero), so that ASan guards its end.
std::unique_ptr<char[]> puffer(const std::string &text, std::size_t groesse = 0) {
    groesse = std::max(groesse, text.size() + 1);
    std::unique_ptr<char[]> p(new char[groesse]);
    std::memset(p.get(), 0, groesse);
    std::memcpy(p.get(), text.data(), text.size());
    return p;
}

// The text with the spaces at both ends removed.
std::string ohne_leerzeichen(const std::string &text) {
    std::size_t anfang = text.find_first_not_of(' ');
    if (anfang == std::string::npos) return "";
    return text.substr(anfang, text.find_last_not_of(' ') - anfang + 1);
}

void trim_pruefen(const std::string &text) {
    auto p = puffer(text);
    char *ergebnis = trim(p.get());
    PRUEFEN(ergebnis >= p.get() && ergebnis <= p.get() + text.size(), "trim pointer");
    PRUEFEN(ergebnis == ohne_leerzeichen(text), "trim gave '%s'", ergebnis);

    auto q = puffer(text);
    PRUEFEN(strtrim(q.get()) == 1, "strtrim result");
    std::size_t anfang = std::min(text.find_first_not_of(' '), text.size());
    PRUEFEN(q.get() == text.substr(anfang), "strtrim gave '%s'", q.get());
}

void suche_pruefen(const std::string &text, const std::string &muster, int n, char c) {
    std::size_t stelle = muster.empty() ? std::string::npos : text.find(muster);
    int erwartet = stelle == std::string::npos ? -1 : static_cast<int>(stelle) + 1;
    PRUEFEN(strpos(text.c_str(), muster.c_str()) == erwartet, "strpos");

    if (!muster.empty()) {
        // Occurrences may overlap: the search goes on one character behind
        // the start of the last one.
        int index = -1;
        std::size_t ab = 0;
        for (int i = 1; i <= n; ++i) {
            std::size_t s = text.find(muster, ab);
            if (s == std::string::npos) {
                index = -1;
                break;
            }
            index = static_cast<int>(s);
            ab = s + 1;
        }
        if (n < 1) index = -1;
        PRUEFEN(strnpos(text.c_str(), muster.c_str(), n) == index, "strnpos n=%d", n);
    }

    if (c == '\0') return;
    std::size_t letzte = text.rfind(c);
    PRUEFEN(rightpos(text.c_str(), c) == (letzte == std::string::npos ? -1 : int(letzte) + 1),
            "rightpos");
    std::size_t ab = n < 1 ? std::string::npos : text.find(c, std::size_t(n) - 1);
    PRUEFEN(charpos(text.c_str(), c, n) == (ab == std::string::npos ? 0 : int(ab) + 1),
            "charpos start=%d", n);
    PRUEFEN(char_count(text.c_str(), c) == int(std::count(text.begin(), text.end(), c)),
            "char_count");

    auto p = puffer(text);
    std::string getauscht = text;
    std::size_t erste = getauscht.find(c);
    if (erste != std::string::npos) getauscht[erste] = '_';
    PRUEFEN(charexch(p.get(), c, '_') == (erste == std::string::npos ? -1 : 1), "charexch");
    PRUEFEN(p.get() == getauscht, "charexch text");

    auto q = puffer(text);
    std::string ohne = text;
    ohne.erase(std::remove(ohne.begin(), ohne.end(), c), ohne.end());
    rm_char(q.get(), c);
    PRUEFEN(q.get() == ohne, "rm_char");
}

void aendern_pruefen(const std::string &text, const std::string &einfuegen, int index, int anzahl) {
    // str: at most 1023 characters come back in the shared result buffer.
    auto p = puffer(text);
    std::size_t von = std::size_t(std::max(index, 1) - 1);
    std::string genommen =
        anzahl < 1 || von >= text.size() ? "" : text.substr(von, std::size_t(anzahl));
    char *ergebnis = str(p.get(), index, anzahl);
    PRUEFEN(std::strlen(ergebnis) <= 1023, "str result too long");
    PRUEFEN(genommen.compare(0, std::strlen(ergebnis), ergebnis) == 0, "str '%s'", ergebnis);
    PRUEFEN(std::strcmp(p.get(), ergebnis) == 0, "str text '%s'", p.get());

    // insert_string: the text buffer holds 256 bytes; a result over 255
    // characters is refused.
    std::string kurz = text.substr(0, 255);
    auto q = puffer(kurz, 256);
    int r = insert_string(q.get(), einfuegen.c_str(), index);
    bool verweigert = index >= int(kurz.size()) || kurz.size() + einfuegen.size() > 255;
    if (verweigert) {
        PRUEFEN(r == -1 && q.get() == kurz, "insert_string at %d refused", index);
    } else {
        std::size_t stelle = std::size_t(std::max(index, 0));
        PRUEFEN(r != -1, "insert_string at %d", index);
        PRUEFEN(q.get() == kurz.substr(0, stelle) + einfuegen + kurz.substr(stelle),
                "insert_string text");
    }

    // remove_substring: index and count are not negative.
    auto s = puffer(text);
    int ab = std::abs(index % 2048), wie_viele = std::abs(anzahl % 2048);
    r = remove_substring(s.get(), ab, wie_viele);
    if (ab >= int(text.size())) {
        PRUEFEN(r == -1 && s.get() == text, "remove_substring at %d", ab);
    } else {
        std::string rest = text;
        rest.erase(std::size_t(ab), std::size_t(wie_viele));
        PRUEFEN(r == 0 && s.get() == rest, "remove_substring text");
    }

    auto t = puffer(text);
    char *endung = wq_get_extension(t.get());
    std::size_t punkt = text.rfind('.');
    if (punkt == std::string::npos || punkt == 0)
        PRUEFEN(endung == nullptr, "wq_get_extension");
    else
        PRUEFEN(endung == t.get() + punkt + 1, "wq_get_extension");
}

void zahl_pruefen(const std::string &text, int auswahl) {
    static const char *const formate[] = {"%lf", "%f", "%.3f", "%10.2f", "%g", "%e", "%.0f"};
    double wert = 0;
    std::memcpy(&wert, text.data(), std::min(text.size(), sizeof wert));
    const char *format = formate[std::size_t(auswahl) % std::size(formate)];
    char voll[1024], ergebnis[1024];
    std::snprintf(voll, sizeof voll, format, wert);
    PRUEFEN(wq_double_nullen_abschneiden(wert, format, ergebnis) == ergebnis, "result pointer");
    PRUEFEN(std::strlen(ergebnis) <= std::strlen(voll), "'%s' from '%s'", ergebnis, voll);
    if (std::isfinite(wert))
        PRUEFEN(std::strtod(ergebnis, nullptr) == std::strtod(voll, nullptr),
                "'%s' from '%s' changed the value", ergebnis, voll);
}

// The form's number reader (a fast path for plain decimals) gives exactly
// what the simple twin (strtod on the decimal number at the start) gives
// for the same characters, and never a value that is not finite.
void zahl_lesen_pruefen(const std::string &roh) {
    std::string kopie = roh.substr(0, 1023);
    double schnell = zahl_lesen(roh.data(), kopie.size());
    double genau = zahl_einfach_lesen(roh.data(), kopie.size(), false).wert;
    PRUEFEN(std::memcmp(&schnell, &genau, sizeof genau) == 0,
            "zahl_lesen '%s' gave %.17g, the twin %.17g", kopie.c_str(), schnell, genau);
    PRUEFEN(std::isfinite(schnell), "zahl_lesen '%s' gave %.17g", kopie.c_str(), schnell);
}

// Field n of line as the field reader delivers it; false when the field
// does not exist. A line without separator has no field at all.
bool feld_referenz(const std::string &zeile, char trenner, int n, std::string &feld) {
    feld.clear();
    if (trenner == '\0' || n < 1) return false;
    std::vector<std::string> felder(1);
    for (char c : zeile) {
        if (c == trenner)
            felder.emplace_back();
        else
            felder.back() += c;
    }
    std::size_t trennzeichen = felder.size() - 1;
    if (trennzeichen < std::size_t(std::max(n - 1, 1))) return false;
    feld = felder[std::size_t(n) - 1].substr(0, 1023);
    return true;
}

void felder_pruefen(const std::string &zeile, char trenner, int n) {
    std::string kurz = zeile.substr(0, 1023);
    std::unique_ptr<char[]> feld(new char[TEXT_GROESSE]);
    std::string erwartet;
    bool da = feld_referenz(kurz, trenner, n, erwartet);
    int r = feld_holen(kurz.c_str(), feld.get(), trenner, n);
    PRUEFEN(r == (da ? 1 : 0), "feld_holen %d gave %d", n, r);
    PRUEFEN(feld.get() == erwartet, "feld_holen %d gave '%s'", n, feld.get());
}

void satz_pruefen(const std::string &satz, char trenner, int kapazitaet) {
    // Arrays of exactly kapazitaet entries with 30-byte field buffers.
    std::vector<std::unique_ptr<char[]>> felder;
    std::vector<char *> texte;
    std::vector<double> zahlen(std::size_t(kapazitaet) + 1, -4711.0);
    for (int i = 0; i < kapazitaet; ++i) {
        felder.emplace_back(new char[30]);
        texte.push_back(felder.back().get());
    }
    texte.push_back(nullptr);
    auto p = puffer(satz);
    int r = satz_analyse_c(p.get(), kapazitaet, texte.data(), zahlen.data(), trenner);
    PRUEFEN(r >= -1 && r <= kapazitaet, "satz_analyse_c gave %d for %d", r, kapazitaet);
    for (int i = 0; i < r; ++i)
        PRUEFEN(std::strlen(texte[std::size_t(i)]) <= 29, "field %d", i);

    // satz_analyse itself: as many entries as the record has separators,
    // plus one (no record has more fields).
    auto q = puffer(satz);
    int moeglich = char_count(satz.c_str(), trenner) + 1;
    felder.clear();
    texte.clear();
    for (int i = 0; i < moeglich; ++i) {
        felder.emplace_back(new char[30]);
        texte.push_back(felder.back().get());
    }
    zahlen.assign(std::size_t(moeglich), -4711.0);
    r = satz_analyse(q.get(), texte.data(), zahlen.data(), trenner);
    PRUEFEN(r >= 0 && r <= moeglich, "satz_analyse gave %d, at most %d", r, moeglich);
}

// A read stream over text, also for the empty text.
std::FILE *lesestrom(const std::string &text) {
    if (text.empty()) return std::fopen("/dev/null", "r");
    return fmemopen(const_cast<char *>(text.data()), text.size(), "r");
}

void zeilen_pruefen(const std::string &text) {
    std::FILE *strom = lesestrom(text);
    PRUEFEN(strom != nullptr, "fmemopen");
    std::unique_ptr<char[]> zeile(new char[TEXT_GROESSE]);
    std::size_t ab = 0;
    while (true) {
        int r = zeile_lesen(strom, zeile.get());
        std::size_t ende = text.find('\n', ab);
        std::string erwartet =
            text.substr(ab, ende == std::string::npos ? std::string::npos : ende - ab);
        if (ende != std::string::npos && !erwartet.empty() && erwartet.back() == '\r')
            erwartet.pop_back();
        erwartet.resize(std::min<std::size_t>(erwartet.size(), 1023));
        PRUEFEN(r == (ende == std::string::npos ? -1 : 0), "zeile_lesen result %d at %zu", r, ab);
        PRUEFEN(std::memcmp(zeile.get(), erwartet.data(), erwartet.size()) == 0 &&
                    zeile[erwartet.size()] == '\0',
                "zeile_lesen text at %zu", ab);
        if (ende == std::string::npos) break;
        ab = ende + 1;
    }
    std::fclose(strom);
}

// The part reader of the line writers (with the pass of this processor and
// with 16-byte blocks, over a stream buffer of puffer bytes) against the
// copying reader: the same parts, texts and separators, and whether the
// texts hold a byte above 0x7f.
void teile_pruefen(const std::string &text, char trenner, int bedarf, std::size_t puffer) {
    for (int art = 0; art < 2; ++art) {
        std::FILE *a = lesestrom(text);
        std::FILE *b = lesestrom(text);
        PRUEFEN(a != nullptr && b != nullptr, "fmemopen");
        if (puffer > 0) std::setvbuf(a, nullptr, _IOFBF, puffer);
        std::unique_ptr<teil_sicht> sicht(new teil_sicht);
        std::unique_ptr<teil_daten> teil(new teil_daten);
        for (int nr = 0;; ++nr) {
            bool hat_a = art == 0 ? teil_sicht_lesen(a, trenner, bedarf, sicht.get())
                                  : teil_sicht_lesen_block16(a, trenner, bedarf, sicht.get());
            bool hat_b = teil_lesen(b, teil.get());
            PRUEFEN(hat_a == hat_b, "part %d: read %d, copied %d", nr, hat_a, hat_b);
            if (!hat_a) break;
            const char *texte[4] = {teil->teilename, teil->anzahl, teil->posnr, teil->attribute};
            for (int k = 0; k < 4; ++k)
                PRUEFEN(std::string(sicht->zeile[k], std::size_t(sicht->laenge[k])) == texte[k],
                        "part %d, line %d", nr, k);
            int anzahl = 0;
            if (trenner != '\0')
                for (const char *p = teil->attribute; *p != '\0' && anzahl < bedarf; ++p)
                    if (*p == trenner) {
                        PRUEFEN(anzahl < sicht->trenner_anzahl &&
                                    sicht->trenner_stellen[anzahl] == p - teil->attribute,
                                "part %d, separator %d", nr, anzahl);
                        ++anzahl;
                    }
            PRUEFEN(anzahl == sicht->trenner_anzahl, "part %d: %d separators, not %d", nr,
                    sicht->trenner_anzahl, anzahl);
            bool hoch = false;
            for (const char *t : texte)
                for (; *t != '\0'; ++t)
                    hoch |= static_cast<unsigned char>(*t) >= 0x80;
            PRUEFEN(sicht->hoch == hoch, "part %d: bytes above 0x7f %d, not %d", nr, sicht->hoch,
                    hoch);
        }
        std::fclose(a);
        std::fclose(b);
    }
}

void wort_freigeben(void *wort) {
    speicher_freigeben(wort);
}

void liste_pruefen(const std::string &text) {
    std::FILE *strom = lesestrom(text);
    PRUEFEN(strom != nullptr, "fmemopen");
    dml_list *liste = dml_create_list();
    PRUEFEN(liste != nullptr, "dml_create_list");
    PRUEFEN(liste_lesen(strom, liste) == 0, "liste_lesen");
    std::fclose(strom);

    // One word per line that holds one; texts end at a NUL byte, so the
    // comparison is made only for texts without one.
    std::vector<std::string> woerter;
    std::size_t ab = 0;
    while (ab < text.size()) {
        std::size_t ende = std::min(text.find('\n', ab), text.size());
        std::string zeile = text.substr(ab, ende - ab);
        ab = ende + 1;
        const char *weiss = " \t\r\n\v\f";
        std::size_t anfang = zeile.find_first_not_of(weiss);
        if (anfang == std::string::npos) continue;
        std::size_t schluss = zeile.find_first_of(weiss, anfang);
        woerter.push_back(zeile.substr(anfang, schluss - anfang).substr(0, 1023));
    }
    if (text.find('\0') == std::string::npos) {
        PRUEFEN(dml_length(liste) == int(woerter.size()), "liste_lesen gave %d words, not %zu",
                dml_length(liste), woerter.size());
        std::size_t i = 0;
        for (dml_node *k = dml_first(liste); k != nullptr; k = dml_next(k), ++i)
            PRUEFEN(static_cast<const char *>(dml_record(k)) == woerter[i], "word %zu", i);
    }
    dml_destroy_list(liste, wort_freigeben);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t groesse) {
    if (groesse < 3) return 0;
    const char zeichen = static_cast<char>(daten[0]);
    const int n = static_cast<std::int8_t>(daten[1]);
    const int m = static_cast<std::int8_t>(daten[2]);
    std::string_view rest(reinterpret_cast<const char *>(daten) + 3, groesse - 3);
    std::vector<std::string_view> teile = teile_trennen(rest, 2);
    std::string roh(teile[0]);
    // C texts end at their first NUL byte.
    std::string text(roh.c_str());
    std::string muster(std::string(teile[1]).c_str());

    trim_pruefen(text);
    suche_pruefen(text, muster, n, zeichen);
    aendern_pruefen(text, muster, n * 8 + (m & 7), m * 16);
    zahl_pruefen(roh, m);
    zahl_lesen_pruefen(text);
    felder_pruefen(text, zeichen, n);
    satz_pruefen(text, zeichen, m & 63);
    zeilen_pruefen(roh);
    teile_pruefen(roh, zeichen, (m & 15) + 1, n <= 0 ? 0 : std::size_t(n) * 7);
    liste_pruefen(roh);
    return 0;
}
