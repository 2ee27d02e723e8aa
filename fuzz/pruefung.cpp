// SPDX-License-Identifier: MIT
// pruefung.cpp - the shared pieces of the fuzz targets: splitting an input
// into files, the scratch folder, and the checks of a command's result.
#include "pruefung.h"

#include "vorlage/modell.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>

// Cuts a fuzz input into pieces, puts them into files of a per-process folder, reads outputs back
// and judges a command's result. The text functions work out from the raw bytes what the command
// should have read, so that a target has an expectation to compare with. A check that does not
// hold ends here through PRUEFEN and aborts, so code behind a check may rely on its condition; the
// order of the checks matters for that reason.
void pruefung_fehlgeschlagen(const char *datei, int zeile, const char *bedingung,
                             const char *format, ...) {
    std::fprintf(stderr, "%s:%d: check failed: %s: ", datei, zeile, bedingung);
    va_list argumente;
    va_start(argumente, format);
    std::vfprintf(stderr, format, argumente);
    va_end(argumente);
    std::fputc('\n', stderr);
    std::abort();
}

std::vector<std::string_view> teile_trennen(std::string_view text, std::size_t anzahl) {
    std::vector<std::string_view> teile;
    // Stops one short of anzahl to leave room for the rest: with anzahl 3 there are at most two
    // cuts, and "a" RS "b" becomes "a", "b" and an empty piece. The pieces are views, so the
    // caller's buffer must outlive them.
    while (teile.size() + 1 < anzahl) {
        std::size_t stelle = text.find(TRENNFOLGE);
        if (stelle == std::string_view::npos) break;
        teile.push_back(text.substr(0, stelle));
        text.remove_prefix(stelle + TRENNFOLGE.size());
    }
    teile.push_back(text);
    teile.resize(anzahl);
    return teile;
}

namespace {

// Removes the scratch folder at exit.
void ordner_entfernen() {
    // The error_code overload keeps a failed removal from throwing inside the exit handler.
    std::error_code fehler;
    std::filesystem::remove_all(arbeitsordner(), fehler);
}

} // namespace

const std::string &arbeitsordner() {
    // Kept for the whole process: the exit handler still needs it.
    static const std::string *ordner = [] {
        // The process id keeps fuzz processes that run side by side out of each other's files.
        auto *pfad = new std::string("/dev/shm/stl-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(*pfad);
        std::atexit(ordner_entfernen);
        return pfad;
    }();
    return *ordner;
}

std::string arbeitspfad(const char *name) {
    return arbeitsordner() + "/" + name;
}

std::string gleiche_datei(const std::string &eingabe, bool verweis) {
    if (!verweis) return eingabe;
    std::string pfad = arbeitspfad("verweis");
    std::error_code fehler;
    // Creating a link fails when the name exists, so the one left by an earlier input goes first.
    // This removes the link itself, not the file it points to; only the result of the creation is
    // checked.
    std::filesystem::remove(pfad, fehler);
    std::filesystem::create_symlink(eingabe, pfad, fehler);
    PRUEFEN(!fehler, "cannot link %s", pfad.c_str());
    return pfad;
}

void datei_schreiben(const std::string &pfad, std::string_view inhalt) {
    std::FILE *datei = std::fopen(pfad.c_str(), "wb");
    PRUEFEN(datei != nullptr, "cannot create %s", pfad.c_str());
    PRUEFEN(std::fwrite(inhalt.data(), 1, inhalt.size(), datei) == inhalt.size(), "write %s",
            pfad.c_str());
    // Buffered bytes may reach the file only here, so a write error can show up as late as the
    // close.
    PRUEFEN(std::fclose(datei) == 0, "close %s", pfad.c_str());
}

std::string datei_inhalt(const std::string &pfad) {
    std::string inhalt;
    std::FILE *datei = std::fopen(pfad.c_str(), "rb");
    if (datei == nullptr) return inhalt;
    char puffer[65536];
    std::size_t gelesen;
    while ((gelesen = std::fread(puffer, 1, sizeof puffer, datei)) > 0)
        inhalt.append(puffer, gelesen);
    std::fclose(datei);
    return inhalt;
}

void ergebnis_pruefen(int nummer, const char *err_msg, std::initializer_list<int> erlaubt) {
    // Comes first because the checks below print err_msg as a C string. The caller must pass a
    // buffer of 1024 bytes; one prefilled without a NUL also exposes a command that never set its
    // message.
    PRUEFEN(std::memchr(err_msg, '\0', 1024) != nullptr, "message not terminated");
    bool bekannt = nummer < -100;
    for (int e : erlaubt)
        bekannt = bekannt || nummer == e;
    PRUEFEN(bekannt, "unexpected error number %d (%s)", nummer, err_msg);
    PRUEFEN((nummer == 0) == (err_msg[0] == '\0'), "error number %d with message '%s'", nummer,
            err_msg);
}

std::vector<std::string> gelesene_zeilen(std::string_view text) {
    std::vector<std::string> zeilen;
    while (true) {
        std::size_t ende = text.find('\n');
        if (ende == std::string_view::npos) return zeilen;
        std::string_view zeile = text.substr(0, ende);
        // The carriage return goes before the cut, so 1023 characters plus "\r" stay complete.
        // Only one is taken: "a\r\r\n" gives "a\r".
        if (!zeile.empty() && zeile.back() == '\r') zeile.remove_suffix(1);
        // Without a NUL byte find returns npos, and the minimum is then 1023; substr accepts a
        // length beyond the end of a shorter line.
        zeile = zeile.substr(0, std::min<std::size_t>(zeile.find('\0'), 1023));
        zeilen.emplace_back(zeile);
        text.remove_prefix(ende + 1);
    }
}

std::string ohne_leerzeichen(std::string_view text) {
    std::size_t anfang = text.find_first_not_of(' ');
    if (anfang == std::string_view::npos) return "";
    return std::string(text.substr(anfang, text.find_last_not_of(' ') - anfang + 1));
}

long zeilen_pro_seite_vorab(std::string_view vorlage) {
    // Lines as the command reads them: cut to 1023 bytes, a text ending at
    // a NUL byte, an unterminated last line not read.
    bool marke_gesehen = false;
    while (true) {
        std::size_t ende = vorlage.find('\n');
        if (ende == std::string_view::npos) return 0;
        std::string zeile(vorlage.substr(0, std::min<std::size_t>(ende, 1023)));
        zeile.resize(std::strlen(zeile.c_str()));
        vorlage.remove_prefix(ende + 1);
        // Reads the line right behind the mark. Without a leading number strtol gives 0, the same
        // value as for a missing mark.
        if (marke_gesehen) return std::strtol(zeile.c_str(), nullptr, 10);
        marke_gesehen = zeile.find("STUECKLISTE ANZAHL/SEITE") != std::string::npos;
    }
}

bool nur_ascii_text(std::string_view text) {
    for (char z : text)
        if (static_cast<unsigned char>(z) >= 0x80) return false;
    return true;
}

bool gueltiges_utf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        auto b = static_cast<unsigned char>(text[i]);
        // The lead byte fixes the length. 0xC0 and 0xC1 could only start overlong forms, bytes
        // from 0xF5 on would exceed 0x10FFFF, and a stray continuation byte has no length either.
        std::size_t n = b < 0x80                 ? 1
                        : b >= 0xC2 && b <= 0xDF ? 2
                        : b >= 0xE0 && b <= 0xEF ? 3
                        : b >= 0xF0 && b <= 0xF4 ? 4
                                                 : 0;
        if (n == 0 || i + n > text.size()) return false;
        // The mask keeps the payload of the lead byte: 0x1F, 0x0F or 0x07 for n of 2, 3 or 4. For
        // E2 82 AC, z goes from 0x2 over 0x82 to 0x20AC.
        std::uint32_t z = n == 1 ? b : b & (0x7Fu >> n);
        for (std::size_t k = 1; k < n; ++k) {
            auto f = static_cast<unsigned char>(text[i + k]);
            if ((f & 0xC0) != 0x80) return false;
            z = (z << 6) | (f & 0x3Fu);
        }
        // Rejects overlong forms, surrogates and values above 0x10FFFF. Two-byte forms need no
        // test, since a lead byte from 0xC2 on gives at least 0x80.
        if ((n == 3 && (z < 0x800 || (z >= 0xD800 && z <= 0xDFFF))) ||
            (n == 4 && (z < 0x10000 || z > 0x10FFFF)))
            return false;
        i += n;
    }
    return true;
}

bool kurze_zeilen(std::string_view text, std::size_t laenge) {
    std::size_t ab = 0;
    while (ab < text.size()) {
        std::size_t ende = text.find('\n', ab);
        // Unlike in gelesene_zeilen, an unterminated last line counts here too.
        if (ende == std::string_view::npos) ende = text.size();
        if (ende - ab > laenge) return false;
        ab = ende + 1;
    }
    return true;
}

bool utf8_erhaltend(std::string_view text, char trenner) {
    return static_cast<unsigned char>(trenner) < 0x80 && gueltiges_utf8(text) &&
           kurze_zeilen(text, 200);
}

void zeichensatz_pruefen(std::string_view text, char trenner, bool utf8, const lauf_ausgabe &erster,
                         const std::function<lauf_ausgabe()> &anders) {
    const bool ascii = nur_ascii_text(text);
    const bool gueltig = utf8_erhaltend(text, trenner);
    // A second run is needed to compare the modes on ASCII, or to get character mode output when
    // erster was made in byte mode. If erster already ran in character mode, its own output is
    // checked below. The run may overwrite the caller's output file.
    if (ascii || (gueltig && !utf8)) {
        lauf_ausgabe zweiter = anders();
        if (ascii) {
            PRUEFEN(zweiter.nummer == erster.nummer, "ASCII: the other mode gave %d, not %d",
                    zweiter.nummer, erster.nummer);
            PRUEFEN(zweiter.ausgabe == erster.ausgabe,
                    "ASCII: the other mode wrote another output");
        } else {
            PRUEFEN(gueltiges_utf8(zweiter.ausgabe), "invalid UTF-8 from valid UTF-8");
        }
    } else if (gueltig) {
        PRUEFEN(gueltiges_utf8(erster.ausgabe), "invalid UTF-8 from valid UTF-8");
    }
}

bool vorlage_utf8(std::string_view vorlage, bool (*ist_marke)(const std::string &zeile)) {
    vorlage_lauf lauf{};
    for (const std::string &zeile : gelesene_zeilen(vorlage)) {
        // Lines from the mark on must not influence the mode; without a mark, all terminated lines
        // are looked at.
        if (ist_marke(zeile)) break;
        zeichensatz_zeile(&lauf, zeile.c_str());
    }
    return lauf.utf8;
}

namespace {

void zeile_pruefen(void *, const char *text) {
    PRUEFEN(std::strlen(text) > 2 && std::strchr(text, ':') != nullptr, "note line \"%s\"", text);
}

} // namespace

void hinweise_begrenzt(const hinweis_sammler &hinweise) {
    PRUEFEN(hinweise.anzahl >= 0 && hinweise.anzahl <= HINWEISE_JE_ART * HINWEIS_ARTEN,
            "%d notes kept", hinweise.anzahl);
    int je_art[HINWEIS_ARTEN] = {};
    for (int i = 0; i < hinweise.anzahl; ++i) {
        const hinweis &h = hinweise.eintraege[i];
        // Must precede the increment below, which uses the kind as an index.
        PRUEFEN(h.art >= 0 && h.art < HINWEIS_ARTEN, "kind %d", h.art);
        // strnlen stays inside the array even when the terminator is missing.
        PRUEFEN(strnlen(h.text, sizeof h.text) < sizeof h.text, "a note without its end");
        ++je_art[h.art];
    }
    // The collector's own count may exceed the number of kept notes, but never fall below it.
    for (int art = 0; art < HINWEIS_ARTEN; ++art)
        PRUEFEN(je_art[art] <= HINWEISE_JE_ART && hinweise.je_art[art] >= je_art[art],
                "kind %d: %d kept, %lld counted", art, je_art[art],
                static_cast<long long>(hinweise.je_art[art]));
    PRUEFEN(strnlen(hinweise.ursache, sizeof hinweise.ursache) < sizeof hinweise.ursache,
            "a cause without its end");
    // Runs last, when the counts, kinds and terminators it might depend on have been checked.
    hinweise_zeilen(&hinweise, "warning: ", zeile_pruefen, nullptr);
}
