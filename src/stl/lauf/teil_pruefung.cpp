// teil_pruefung.cpp - the notes about the parts of the transfer file.
#include "lauf/teil_pruefung.h"

#include "basis/abbruch.h"

bool liest_als_zahl(const char *text, int laenge) {
    int i = 0;
    while (i < laenge && (text[i] == ' ' || text[i] == '\t'))
        ++i;
    if (i < laenge && (text[i] == '+' || text[i] == '-')) ++i;
    if (i < laenge && text[i] == '.') ++i;
    return i < laenge && ist_ziffer(text[i]);
}

void teil_auffaellig(hinweis_sammler *hinweise, const teil_sicht *sicht, char) {
    if (hinweise == nullptr) return;
    const std::int64_t n = sicht->nummer;
    // A stop asked for ends the reading as the end of the file does: then
    // the file did not end there.
    if ((sicht->befund & BEFUND_UNVOLLSTAENDIG) && !abbrechen(sicht->abbruch))
        hinweis_notieren(hinweise, HINWEIS_TEIL_UNVOLLSTAENDIG, HDATEI_UEBERGABE, teil_zeile(n, 0),
                         n,
                         "die Datei endet mitten im Teil; seine fehlenden Zeilen gelten als leer");
    for (int k = TEIL_NAME; k <= TEIL_ATTRIBUTE; ++k)
        if (sicht->befund & (BEFUND_ZU_LANG << k))
            hinweis_notieren(hinweise, HINWEIS_ZEILE_ZU_LANG, HDATEI_UEBERGABE, teil_zeile(n, k), n,
                             "Zeile laenger als %d Zeichen, der Rest ist abgeschnitten", ZEILE_MAX);
    // Behind the end of the file the lines are empty, which the note above
    // says already.
    if (sicht->befund & BEFUND_UNVOLLSTAENDIG) return;
    char wert[ZITAT_GROESSE];
    bool anzahl_falsch = !liest_als_zahl(sicht->zeile[TEIL_ANZAHL], sicht->laenge[TEIL_ANZAHL]);
    if ((anzahl_falsch || sicht->laenge[TEIL_POSNR] == 0) &&
        hinweis_nur_zaehlen(hinweise, HINWEIS_VERSCHOBEN))
        return;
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

void uebergabe_ende_pruefen(hinweis_sammler *hinweise, const teil_sicht *sicht,
                            std::int64_t letzter) {
    if (hinweise == nullptr || sicht->kopie.teilename[0] == '\0') return;
    if (abbrechen(sicht->abbruch)) return; // the reading stopped, the file did not end
    char wert[ZITAT_GROESSE];
    wert_zitieren(wert, sizeof wert, sicht->kopie.teilename,
                  strnlen(sicht->kopie.teilename, ZEILE_MAX));
    hinweis_notieren(hinweise, HINWEIS_TEIL_UNVOLLSTAENDIG, HDATEI_UEBERGABE,
                     teil_zeile(letzter + 1, 0), letzter + 1,
                     "die Datei endet nach der ersten Zeile %s (ohne Zeilenende) eines Teils; "
                     "es fehlt in der Ausgabe",
                     wert);
}
