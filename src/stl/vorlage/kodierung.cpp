// SPDX-License-Identifier: MIT
// kodierung.cpp - the encodings a run sees: in the byte mode every byte is a
// column, so that UTF-8 text with characters of several bytes shifts the
// columns behind it (one note for the run, naming the line that asks for
// the character mode); in the character mode a byte that is not UTF-8 is
// a column of its own and shows as it is (one note per file, at its first
// such line, with a guess at Windows-1252 where its bytes fit).
#include <cstdio>
#include <cstring>

#include "vorlage/kodierung.h"

void kodierung_notieren(vorlage_lauf *lauf, hinweis_datei datei, std::int64_t zeile,
                        std::int64_t teil, const char *text, long laenge) {
    if (lauf->hinweise == nullptr || datei < 0 || datei >= HDATEI_ARTEN) return;
    long stelle = 0;
    utf8_befund befund = utf8_pruefen(text, laenge, &stelle);
    // The quote only for a note: in the character mode every line with
    // characters of several bytes comes here until one is no UTF-8.
    char zitat[80];
    if (!lauf->utf8) {
        if (befund != UTF8_MEHRBYTE || lauf->utf8_bemerkt) return;
        lauf->utf8_bemerkt = lauf->teile_entschieden = true;
        wert_zitieren(zitat, sizeof zitat, text, static_cast<std::size_t>(laenge));
        hinweis_notieren(lauf->hinweise, HINWEIS_ZEICHENSATZ, datei, zeile, teil,
                         "die Zeile %s haelt UTF-8-Text: die Spalten zaehlen Bytes, und ein "
                         "Zeichen aus mehreren Bytes verschiebt die Spalten dahinter (die Zeile "
                         "\"STUECKLISTE ZEICHENSATZ UTF-8\" vor der ersten Kennung der Vorlage "
                         "laesst sie Zeichen zaehlen)",
                         zitat);
        return;
    }
    const unsigned bit = 1u << datei;
    if (befund != UTF8_UNGUELTIG || (lauf->ungueltig_bemerkt & bit) != 0) return;
    lauf->ungueltig_bemerkt |= bit;
    wert_zitieren(zitat, sizeof zitat, text, static_cast<std::size_t>(laenge));
    hinweis_notieren(lauf->hinweise, HINWEIS_ZEICHENSATZ, datei, zeile, teil,
                     "die Zeile %s ist kein UTF-8 (Byte 0x%02X an Stelle %ld%s): jedes solche "
                     "Byte gilt als ein Zeichen und steht in der Ausgabe, wie es ist",
                     zitat, static_cast<unsigned char>(text[stelle]), stelle + 1,
                     windows1252_moeglich(text, laenge) ? "; Windows-1252?" : "");
}

void teil_kodierung_notieren(vorlage_lauf *lauf, const teil_sicht *sicht) {
    for (int k = 0; k < TEIL_ATTRIBUTE + 1 && !lauf->teile_entschieden; ++k) {
        if (nur_ascii(sicht->zeile[k], sicht->laenge[k])) continue;
        std::int64_t zeile = sicht->nummer > 0 ? 4 * (sicht->nummer - 1) + 1 + k : 0;
        kodierung_notieren(lauf, HDATEI_UEBERGABE, zeile, sicht->nummer, sicht->zeile[k],
                           sicht->laenge[k]);
        // The byte mode decides at the first part that is not ASCII, the
        // character mode at the first that is not UTF-8.
        lauf->teile_entschieden =
            !lauf->utf8 || (lauf->ungueltig_bemerkt & (1u << HDATEI_UEBERGABE)) != 0;
    }
}

void zeichensatz_raten(vorlage_lauf *lauf) {
    if (lauf->vorgabe != ZEICHENSATZ_AUTO) return;
    lauf->vorgabe = ZEICHENSATZ_VORLAGE;
    std::FILE *vorlage = lauf->vorlagedatei;
    if (vorlage == nullptr || std::ftell(vorlage) != 0) return;
    // Blocks with the bytes of a character cut at a block's end carried
    // over to the next.
    char block[8192 + 4];
    long rest = 0;
    bool mehrbyte = false;
    bool ungueltig = false;
    for (;;) {
        std::size_t n =
            std::fread(block + rest, 1, sizeof block - 4 - static_cast<std::size_t>(rest), vorlage);
        long laenge = rest + static_cast<long>(n);
        bool ende = n == 0;
        long pruefen = laenge;
        if (!ende) {
            // The last character may go on in the next block.
            long anfang = laenge;
            while (anfang > 0 && laenge - anfang < 4 &&
                   (static_cast<unsigned char>(block[anfang - 1]) & 0xC0) == 0x80)
                --anfang;
            if (anfang > 0 && static_cast<unsigned char>(block[anfang - 1]) >= 0xC0)
                pruefen = anfang - 1;
        }
        utf8_befund befund = utf8_pruefen(block, pruefen, nullptr);
        mehrbyte |= befund == UTF8_MEHRBYTE;
        ungueltig |= befund == UTF8_UNGUELTIG;
        if (ende || ungueltig) break;
        rest = laenge - pruefen;
        std::memmove(block, block + pruefen, static_cast<std::size_t>(rest));
    }
    bool fehler = std::ferror(vorlage) != 0;
    std::clearerr(vorlage);
    if (std::fseek(vorlage, 0, SEEK_SET) != 0 || fehler) return;
    lauf->utf8 = mehrbyte && !ungueltig;
}
