// SPDX-License-Identifier: MIT
// teil_pruefung.cpp - the notes about the parts of the transfer file.
#include "lauf/teil_pruefung.h"

#include <cstdio>
#include <cstring>

#include "basis/abbruch.h"

// Turns what the reader found in each part into notes, and judges from the early attribute lines
// whether the separator fits. The inline teil_pruefen makes a coarse test per part and calls
// teil_auffaellig, which decides exactly with liest_als_zahl. The separator check runs in two
// steps: trenner_zaehlen gathers counts in the hinweis_sammler, and trenner_pruefen weighs them
// later, also by way of uebergabe_ende_pruefen. With a null collector the functions that take one
// return at once.
bool liest_als_zahl(const char *text, int laenge) {
    int i = 0;
    while (i < laenge && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < laenge && (text[i] == '+' || text[i] == '-')) ++i;
    // Blanks are skipped only in front of the sign, so "-.5" and "12 kg" pass, while "+ 5", "-"
    // and an empty line fail.
    if (i < laenge && text[i] == '.') ++i;
    return i < laenge && ist_ziffer(text[i]);
}

// The coarse test also sends harmless parts here: a quantity " 5" starts with no digit, yet it
// reads as a number and gets no note.
void teil_auffaellig(hinweis_sammler *hinweise, const teil_sicht *sicht, char) {
    if (hinweise == nullptr) return;
    const std::int64_t n = sicht->nummer;
    // A stop asked for ends the reading as the end of the file does: then
    // the file did not end there.
    if ((sicht->befund & BEFUND_UNVOLLSTAENDIG) && !abbrechen(sicht->abbruch))
        hinweis_notieren(hinweise, HINWEIS_TEIL_UNVOLLSTAENDIG, HDATEI_UEBERGABE, teil_zeile(n, 0),
                         n,
                         "die Datei endet mitten im Teil; seine fehlenden Zeilen gelten als leer");
    char wert[ZITAT_GROESSE];
    for (int k = TEIL_NAME; k <= TEIL_ATTRIBUTE; ++k) {
        // Bit k above the base flag belongs to line k of the part, as teil_lesen sets it, so one
        // part can give a note for each of its lines.
        if (sicht->befund & (BEFUND_ZU_LANG << k))
            hinweis_notieren(hinweise, HINWEIS_ZEILE_ZU_LANG, HDATEI_UEBERGABE, teil_zeile(n, k), n,
                             "Zeile laenger als %d Zeichen, der Rest ist abgeschnitten", ZEILE_MAX);
        if ((sicht->befund & (BEFUND_NULL << k)) &&
            !hinweis_nur_zaehlen(hinweise, HINWEIS_NULLBYTE)) {
            wert_zitieren(wert, sizeof wert, sicht->zeile[k],
                          static_cast<std::size_t>(sicht->laenge[k]));
            hinweis_notieren(hinweise, HINWEIS_NULLBYTE, HDATEI_UEBERGABE, teil_zeile(n, k), n,
                             "ein Null-Byte beendet die Zeile hinter %s: was dahinter steht, "
                             "fehlt",
                             wert);
        }
    }
    // Behind the end of the file the lines are empty, which the note above
    // says already.
    if (sicht->befund & BEFUND_UNVOLLSTAENDIG) return;
    bool anzahl_falsch = !liest_als_zahl(sicht->zeile[TEIL_ANZAHL], sicht->laenge[TEIL_ANZAHL]);
    // The collector is asked only once a finding holds; a true answer skips the quoting and the
    // note.
    if ((anzahl_falsch || sicht->laenge[TEIL_POSNR] == 0) &&
        hinweis_nur_zaehlen(hinweise, HINWEIS_VERSCHOBEN))
        return;
    // A part gets at most one note of this kind, and the bad quantity goes before the empty
    // position number.
    if (anzahl_falsch) {
        wert_zitieren(wert, sizeof wert, sicht->zeile[TEIL_ANZAHL],
                      static_cast<std::size_t>(sicht->laenge[TEIL_ANZAHL]));
        hinweis_notieren(hinweise, HINWEIS_VERSCHOBEN, HDATEI_UEBERGABE, teil_zeile(n, TEIL_ANZAHL),
                         n,
                         "die Menge %s ist keine Zahl: stehen die vier Zeilen je Teil verschoben "
                         "(eine Leerzeile zu viel, eine Zeile zu wenig)?",
                         wert);
    } else if (sicht->laenge[TEIL_POSNR] == 0) {
        hinweis_notieren(hinweise, HINWEIS_VERSCHOBEN, HDATEI_UEBERGABE, teil_zeile(n, TEIL_POSNR),
                         n,
                         "leere Positionsnummer (ohne Nummer steht \"-1\"): stehen die vier "
                         "Zeilen je Teil verschoben?");
    }
}

namespace {

// The characters that separate values in files of this kind.
bool trennt_werte(char c) {
    return c == ';' || c == ',' || c == '|' || c == '\t' || c == ':';
}

} // namespace

void trenner_zaehlen(hinweis_sammler *hinweise, const teil_sicht *sicht, char trenner) {
    const int laenge = sicht->laenge[TEIL_ATTRIBUTE];
    if (hinweise == nullptr || laenge == 0) return;
    const char *zeile = sicht->zeile[TEIL_ATTRIBUTE];
    ++hinweise->trenner_geprueft;
    hinweise->trenner = trenner;
    const char erstes = zeile[0];
    // The search is bounded by the line's length and does not rely on a zero byte behind it.
    bool ohne = std::memchr(zeile, trenner, static_cast<std::size_t>(laenge)) == nullptr;
    // With ';' as separator, "a;b" and ";1;2" are in order, while "1,2" (no ';') and ",1;2"
    // (foreign first character) are counted.
    if (!ohne && (erstes == trenner || !trennt_werte(erstes))) return;
    // The old count is tested, so only the first deviating line goes on to record its part number
    // and character.
    if (hinweise->trenner_fremd++ > 0) return;
    hinweise->trenner_fremd_teil = sicht->nummer;
    // The character that separates the values instead: the line's first,
    // or the first of that kind in it.
    char statt = '\0';
    for (int i = 0; i < laenge && statt == '\0'; ++i)
        if (trennt_werte(zeile[i]) && zeile[i] != trenner) statt = zeile[i];
    // For "1,2|3" with ';' this gives ','; for "abc" it stays zero, and trenner_pruefen then
    // leaves out its question.
    hinweise->trenner_fremd_zeichen = trennt_werte(erstes) ? erstes : statt;
}

void trenner_pruefen(hinweis_sammler *hinweise) {
    // Only a strict majority counts: 32 of 64 lines give no note, 33 do. A separator note already
    // counted ends the check too.
    if (hinweise == nullptr || hinweise->je_art[HINWEIS_TRENNER] > 0 ||
        hinweise->trenner_fremd == 0 || 2 * hinweise->trenner_fremd <= hinweise->trenner_geprueft)
        return;
    char trenner[8];
    char zeichen[8];
    wert_zitieren(trenner, sizeof trenner, &hinweise->trenner, 1);
    wert_zitieren(zeichen, sizeof zeichen, &hinweise->trenner_fremd_zeichen, 1);
    const std::int64_t teil = hinweise->trenner_fremd_teil;
    char frage[40] = "";
    if (hinweise->trenner_fremd_zeichen != '\0')
        std::snprintf(frage, sizeof frage, ": ist %s der Trenner?", zeichen);
    hinweis_notieren(hinweise, HINWEIS_TRENNER, HDATEI_UEBERGABE, teil_zeile(teil, TEIL_ATTRIBUTE),
                     teil,
                     "%lld von %lld Attributzeilen trennen ihre Werte nicht mit dem Trenner "
                     "%s%s (die Werte stehen je hinter einem Trenner; ohne ihn bleiben sie leer)",
                     static_cast<long long>(hinweise->trenner_fremd),
                     static_cast<long long>(hinweise->trenner_geprueft), trenner, frage);
}

void uebergabe_ende_pruefen(hinweis_sammler *hinweise, const teil_sicht *sicht,
                            std::int64_t letzter) {
    if (hinweise == nullptr) return;
    // This comes before the returns below, so the separator is judged even when no line is left
    // over.
    trenner_pruefen(hinweise);
    // At an unterminated first line teil_lesen returns false but leaves the text in teilename;
    // after a complete last part that read leaves it empty.
    if (sicht->kopie.teilename[0] == '\0') return;
    if (abbrechen(sicht->abbruch)) return; // the reading stopped, the file did not end
    char wert[ZITAT_GROESSE];
    wert_zitieren(wert, sizeof wert, sicht->kopie.teilename,
                  strnlen(sicht->kopie.teilename, ZEILE_MAX));
    // The leftover line was never numbered as a part, so it takes the number after the last one: 1
    // when letzter is 0.
    hinweis_notieren(hinweise, HINWEIS_TEIL_UNVOLLSTAENDIG, HDATEI_UEBERGABE,
                     teil_zeile(letzter + 1, 0), letzter + 1,
                     "die Datei endet nach der ersten Zeile %s (ohne Zeilenende) eines Teils; "
                     "es fehlt in der Ausgabe",
                     wert);
}
