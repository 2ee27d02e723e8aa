// SPDX-License-Identifier: MIT
// stueckliste_fuzz.cpp - fuzz target of the parts-list file command.
//
// One input is one run of stueckliste_erzeugen: three control bytes (the
// separator, the fault selection, the failing allocation), then the
// template, the transfer file and the attribute file, separated by
// TRENNFOLGE (pruefung.h). Besides the sanitizers, the checks are: the
// error number is one the command can give, the message is set exactly on
// failure, an injected allocation failure ends in -8 or leaves the result
// and output of a run without it (and -8 only comes from an injected
// failure), a folder given as a file gives that file's open error,
// the output on a full device gives -9, a second run writes the same, and a
// successful run writes the trimmed header lines and then, for every part
// of the transfer file, one line per template line of that line's length
// (in bytes; in the character mode only the number of lines is checked),
// exactly what the simple twin of the filler writes; and a run that collects
// notes gives the result, the message and the output of a run without them,
// with its notes bounded per kind, and notes as cut exactly the values that
// the twin cuts, in the template's mode and in the other one. The
// character mode's properties (pruefung.h) are checked on every input by a
// second run in the other mode.
#include <cstdint>
#include <cstring>

#include "datei/stueckliste.h"
#include "stuetze/speicher_fehler.h"
#include "pruefung.h"
#include "str/leser.h"
#include "stuetze/einfach.h"

namespace {

// Paths of the run, in the command's argument order.
enum { UEBERGABE, VORLAGE, AUSGABE, ATTRIBUTE, DATEIEN };

// The open error of each path when it names a folder.
constexpr int ORDNER_FEHLER[DATEIEN] = {-1, -2, -3, -4};

struct lauf {
    int nummer;
    char err_msg[1024];
    bool speicher_fehler; // an injected allocation failure happened
};

// Runs the command once on the given paths, with the fault injection of
// steuer and k.
lauf ausfuehren(const std::string (&pfade)[DATEIEN], char trenner, std::uint8_t steuer,
                std::uint8_t k, zeichensatz vorgabe = ZEICHENSATZ_VORLAGE) {
    lauf ergebnis{};
    if (steuer & steuer_speicher)
        speicher_fehler_setzen(long{k} + 1, (steuer & steuer_dauerhaft) != 0);
    else
        speicher_fehler_setzen(0, false);
    std::memset(ergebnis.err_msg, 'x', sizeof ergebnis.err_msg);
    ergebnis.nummer = stueckliste_erzeugen(pfade[UEBERGABE].c_str(), pfade[VORLAGE].c_str(),
                                           pfade[AUSGABE].c_str(), pfade[ATTRIBUTE].c_str(),
                                           trenner, ergebnis.err_msg, vorgabe);
    ergebnis.speicher_fehler = speicher_fehler_ausgeloest();
    speicher_fehler_setzen(0, false);
    return ergebnis;
}

// Runs the command once more, collecting notes, without fault injection:
// the result, the message and the output must be those of frei, and the
// notes bounded. Returns the values noted as cut.
std::int64_t hinweise_pruefen(const std::string (&pfade)[DATEIEN], char trenner, const lauf &frei,
                              const std::string &ausgabe,
                              zeichensatz vorgabe = ZEICHENSATZ_VORLAGE) {
    static hinweis_sammler hinweise;
    hinweise_leeren(&hinweise);
    lauf_zusatz zusatz{&hinweise, nullptr, vorgabe, nullptr};
    char err_msg[1024];
    int nummer = stueckliste_erzeugen_mit(pfade[UEBERGABE].c_str(), pfade[VORLAGE].c_str(),
                                          pfade[AUSGABE].c_str(), pfade[ATTRIBUTE].c_str(), trenner,
                                          err_msg, &zusatz);
    PRUEFEN(nummer == frei.nummer && std::strcmp(err_msg, frei.err_msg) == 0,
            "with notes %d, without %d", nummer, frei.nummer);
    PRUEFEN(datei_inhalt(pfade[AUSGABE]) == ausgabe, "the notes changed the output");
    hinweise_begrenzt(hinweise);
    return hinweise.je_art[HINWEIS_GEKUERZT];
}

// The layout of a successful run's output: the header lines trimmed, then
// per part (a part begins at every fourth line of the transfer file) the
// template lines, each filled but of its own length.
bool ist_kopfmarke(const std::string &zeile) {
    return ohne_leerzeichen(zeile).rfind("STUECKLISTE KOPF", 0) == 0;
}

void aufbau_pruefen(std::string_view vorlage, std::string_view uebergabe,
                    const std::string &ausgabe) {
    const bool utf8 = vorlage_utf8(vorlage, ist_kopfmarke);
    std::vector<std::string> zeilen = gelesene_zeilen(vorlage);
    std::vector<std::string> kopf, vorlagezeilen;
    std::size_t i = 0;
    while (i < zeilen.size() && ohne_leerzeichen(zeilen[i]).rfind("STUECKLISTE KOPF", 0) != 0)
        ++i;
    for (++i; i < zeilen.size(); ++i) {
        std::string text = ohne_leerzeichen(zeilen[i]);
        if (text.rfind("STUECKLISTE ZEILE", 0) == 0) break;
        kopf.push_back(text);
    }
    for (++i; i < zeilen.size(); ++i) {
        if (zeilen[i].find("STUECKLISTE PLATZHALTER") != std::string::npos) break;
        vorlagezeilen.push_back(zeilen[i]);
    }
    std::size_t teile = (gelesene_zeilen(uebergabe).size() + 3) / 4;

    PRUEFEN(ausgabe.find('\0') == std::string::npos, "NUL byte in the output");
    PRUEFEN(ausgabe.empty() || ausgabe.back() == '\n', "output does not end with a line feed");
    std::vector<std::string> geschrieben;
    for (std::size_t ab = 0; ab < ausgabe.size();) {
        std::size_t ende = ausgabe.find('\n', ab);
        geschrieben.push_back(ausgabe.substr(ab, ende - ab));
        ab = ende + 1;
    }
    PRUEFEN(geschrieben.size() == kopf.size() + teile * vorlagezeilen.size(),
            "%zu lines written, expected %zu header lines and %zu parts of %zu lines",
            geschrieben.size(), kopf.size(), teile, vorlagezeilen.size());
    for (std::size_t k = 0; k < kopf.size(); ++k)
        PRUEFEN(geschrieben[k] == kopf[k], "header line %zu", k + 1);
    for (std::size_t k = kopf.size(); !utf8 && k < geschrieben.size(); ++k) {
        const std::string &muster = vorlagezeilen[(k - kopf.size()) % vorlagezeilen.size()];
        PRUEFEN(geschrieben[k].size() == muster.size(), "output line %zu: %zu characters, not %zu",
                k + 1, geschrieben[k].size(), muster.size());
    }
}

// The output that the simple twin of the filler writes for the files of a
// successful run in the column mode vorgabe: the header lines, then every
// part's lines filled by walking the template's lists and copying the
// part's texts; *schnitte counts the fields whose text it cut.
std::string zwilling(const std::string (&pfade)[DATEIEN], char trenner, long *schnitte,
                     zeichensatz vorgabe = ZEICHENSATZ_VORLAGE) {
    std::FILE *vorlage = std::fopen(pfade[VORLAGE].c_str(), "r");
    std::FILE *attribute = std::fopen(pfade[ATTRIBUTE].c_str(), "r");
    std::FILE *uebergabe = std::fopen(pfade[UEBERGABE].c_str(), "r");
    std::FILE *kopf = std::tmpfile();
    std::string text;
    vorlage_lauf lauf{};
    lauf.vorlagedatei = vorlage;
    lauf.ausgabe = kopf;
    lauf.trenner = trenner;
    lauf.ohne_index = true; // the lookups the simple way too
    lauf.vorgabe = vorgabe;
    lauf.utf8 = vorgabe == ZEICHENSATZ_UTF8;
    *schnitte = 0;
    if (vorlage && attribute && uebergabe && kopf && kopf_lesen(&lauf) == VORLAGE_GUT &&
        lauf_anlegen(&lauf) && liste_lesen(attribute, lauf.attributnamen) == LESER_GUT &&
        zeilenvorlage_lesen(&lauf) == VORLAGE_GUT) {
        std::fflush(kopf);
        std::rewind(kopf);
        for (int c; (c = std::fgetc(kopf)) != EOF;)
            text += static_cast<char>(c);
        teil_daten teil;
        bool passt = true;
        while (passt && teil_lesen(uebergabe, &teil)) {
            for (int j = 1; passt && j <= lauf.vorlagezeilen.anzahl; ++j) {
                const char *vorlagezeile = zeile_text(&lauf.vorlagezeilen, j - 1);
                if (lauf.utf8) {
                    char zeile[8 * TEXT_GROESSE];
                    bool gefuellt = false;
                    long n =
                        zeile_einfach_utf8_fuellen(&lauf, REGELN_STUECKLISTE, j, vorlagezeile,
                                                   &teil, zeile, sizeof zeile, &gefuellt, schnitte);
                    passt = n >= 0;
                    if (passt) text.append(zeile, static_cast<std::size_t>(n));
                } else {
                    char zeile[TEXT_GROESSE + 1];
                    int n = 0;
                    zeile_einfach_fuellen(&lauf, REGELN_STUECKLISTE, j, vorlagezeile, &teil, zeile,
                                          &n, schnitte);
                    text.append(zeile, static_cast<std::size_t>(n));
                }
            }
        }
        if (!passt) text = "<a line of the twin does not fit>";
    }
    lauf_freigeben(&lauf);
    for (std::FILE *f : {vorlage, attribute, uebergabe, kopf})
        if (f != nullptr) std::fclose(f);
    return text;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *daten, std::size_t groesse) {
    if (groesse < 3) return 0;
    const char trenner = static_cast<char>(daten[0]);
    const std::uint8_t steuer = daten[1];
    const std::uint8_t k = daten[2];
    std::string_view rest(reinterpret_cast<const char *>(daten) + 3, groesse - 3);
    std::vector<std::string_view> teile = teile_trennen(rest, 3);

    std::string pfade[DATEIEN] = {arbeitspfad("teile.ueb"), arbeitspfad("liste.vorlage"),
                                  arbeitspfad("liste.txt"), arbeitspfad("liste.attr")};
    datei_schreiben(pfade[VORLAGE], teile[0]);
    datei_schreiben(pfade[UEBERGABE], teile[1]);
    datei_schreiben(pfade[ATTRIBUTE], teile[2]);

    int ordner = steuer & steuer_pfad_maske;
    if (ordner >= 1 && ordner <= DATEIEN) {
        pfade[ordner - 1] = arbeitsordner();
        lauf l = ausfuehren(pfade, trenner, steuer, k);
        PRUEFEN(l.nummer == ORDNER_FEHLER[ordner - 1], "folder as file %d gave %d", ordner,
                l.nummer);
        ergebnis_pruefen(l.nummer, l.err_msg, {ORDNER_FEHLER[ordner - 1]});
        return 0;
    }

    if (ordner == steuer_gleich) {
        // An output that names an input is refused before it empties it.
        const int eingaben[] = {UEBERGABE, VORLAGE, ATTRIBUTE};
        const std::string &eingabe = pfade[eingaben[k % std::size(eingaben)]];
        std::string vorher = datei_inhalt(eingabe);
        pfade[AUSGABE] = gleiche_datei(eingabe, (k & 1) != 0);
        lauf l =
            ausfuehren(pfade, trenner, static_cast<std::uint8_t>(steuer & ~steuer_speicher), k);
        PRUEFEN(l.nummer == -3, "output naming an input gave %d", l.nummer);
        PRUEFEN(datei_inhalt(eingabe) == vorher, "an input was changed");
        return 0;
    }

    lauf l = ausfuehren(pfade, trenner, steuer, k);
    ergebnis_pruefen(l.nummer, l.err_msg, {0, -5, -6, -7, -8});
    PRUEFEN(l.nummer != -8 || l.speicher_fehler, "-8 without an injected failure");
    std::string ausgabe = datei_inhalt(pfade[AUSGABE]);
    long schnitte = 0;
    if (l.nummer == 0) {
        aufbau_pruefen(teile[0], teile[1], ausgabe);
        PRUEFEN(zwilling(pfade, trenner, &schnitte) == ausgabe,
                "the simple twin of the filler wrote another output");
    }
    if (!l.speicher_fehler) {
        // The values noted as cut are those that the twin cut.
        std::int64_t gekuerzt = hinweise_pruefen(pfade, trenner, l, ausgabe);
        PRUEFEN(l.nummer != 0 || gekuerzt == schnitte, "%lld values noted as cut, the twin cut %ld",
                static_cast<long long>(gekuerzt), schnitte);
    }
    if (l.speicher_fehler && l.nummer != -8) {
        // A failure that the command worked around must leave the result
        // and the output of a run without it.
        lauf frei = ausfuehren(pfade, trenner, 0, 0);
        PRUEFEN(frei.nummer == l.nummer, "injected failure gave %d, without it %d", l.nummer,
                frei.nummer);
        PRUEFEN(datei_inhalt(pfade[AUSGABE]) == ausgabe, "injected failure changed the output");
    }

    if (!l.speicher_fehler) {
        // The other mode: the same on ASCII, valid UTF-8 from valid UTF-8.
        const bool utf8 = vorlage_utf8(teile[0], ist_kopfmarke);
        const zeichensatz andere = utf8 ? ZEICHENSATZ_BYTES : ZEICHENSATZ_UTF8;
        zeichensatz_pruefen(rest, trenner, utf8, {l.nummer, ausgabe}, [&] {
            lauf anders = ausfuehren(pfade, trenner, 0, 0, andere);
            return lauf_ausgabe{anders.nummer, datei_inhalt(pfade[AUSGABE])};
        });
        if (l.nummer == 0) {
            // The cut notes in the other mode, where its twin writes what
            // it writes.
            lauf anders = ausfuehren(pfade, trenner, 0, 0, andere);
            std::string anders_ausgabe = datei_inhalt(pfade[AUSGABE]);
            long anders_schnitte = 0;
            if (anders.nummer == 0 &&
                zwilling(pfade, trenner, &anders_schnitte, andere) == anders_ausgabe) {
                std::int64_t gekuerzt =
                    hinweise_pruefen(pfade, trenner, anders, anders_ausgabe, andere);
                PRUEFEN(gekuerzt == anders_schnitte,
                        "other mode: %lld values noted as cut, the twin cut %ld",
                        static_cast<long long>(gekuerzt), anders_schnitte);
            }
        }
        datei_schreiben(pfade[AUSGABE], ausgabe);
    }

    if (steuer & steuer_wiederholen) {
        lauf zweiter = ausfuehren(pfade, trenner, steuer, k);
        PRUEFEN(zweiter.nummer == l.nummer && std::strcmp(zweiter.err_msg, l.err_msg) == 0,
                "second run gave %d, first %d", zweiter.nummer, l.nummer);
        PRUEFEN(datei_inhalt(pfade[AUSGABE]) == ausgabe, "second run wrote another output");
    }
    if (steuer & steuer_voll) {
        // Whatever was written must fail on a full device; an earlier error
        // keeps its number, and an empty output is no write at all.
        pfade[AUSGABE] = "/dev/full";
        lauf voll = ausfuehren(pfade, trenner, steuer, k);
        int erwartet = l.nummer != 0 ? l.nummer : (ausgabe.empty() ? 0 : -9);
        PRUEFEN(voll.nummer == erwartet, "full device gave %d, expected %d", voll.nummer, erwartet);
        ergebnis_pruefen(voll.nummer, voll.err_msg, {0, -5, -6, -7, -8, -9});
    }
    return 0;
}
