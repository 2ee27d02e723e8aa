// SPDX-License-Identifier: MIT
// fueller.cpp - the filler's paths out of line: the note of a value cut
// to its field, and the character mode's line filler.
//
// In the character mode a line whose fields do not overlap is filled as in
// the byte mode, in one pass over a copy of its template line: a field whose
// bytes are all ASCII goes into its blank columns; a field with characters of several bytes
// takes more bytes than columns, and the rest of the template line moves
// behind it. A line whose fields overlap, or that would not fit its buffer,
// is put together column by column: every column shows the last field that
// covers it, or the template line.
#include <cassert>
#include <cstring>

#include "vorlage/fueller.h"

#include "str/zahltext.h"
#include "vorlage/modell.h"
#include "vorlage/spalten.h"

namespace {

// The output of one line on its general path: gathered in puffer, which
// goes to the stream when it is full. Nothing goes to the stream before a
// field had a text: until then a line holds at most its template line.
struct zeilen_senke {
    std::FILE *ausgabe;
    long belegt;
    bool geschrieben; // part of the line went to the stream already
    char puffer[2 * TEXT_GROESSE + 2];
};

// Room for n bytes (at most sizeof puffer) at the end of the line in s.
char *platz(zeilen_senke &s, long n) {
    assert(n <= static_cast<long>(sizeof s.puffer));
    if (s.belegt + n > static_cast<long>(sizeof s.puffer)) {
        fwrite_unlocked(s.puffer, 1, static_cast<std::size_t>(s.belegt), s.ausgabe);
        s.belegt = 0;
        s.geschrieben = true;
    }
    return s.puffer + s.belegt;
}

void anhaengen(zeilen_senke &s, const char *text, long n) {
    while (n > 0) {
        long stueck = n < TEXT_GROESSE ? n : TEXT_GROESSE;
        std::memcpy(platz(s, stueck), text, static_cast<std::size_t>(stueck));
        s.belegt += stueck;
        text += stueck;
        n -= stueck;
    }
}

void leer_anhaengen(zeilen_senke &s, long n) {
    while (n > 0) {
        long stueck = n < TEXT_GROESSE ? n : TEXT_GROESSE;
        std::memset(platz(s, stueck), ' ', static_cast<std::size_t>(stueck));
        s.belegt += stueck;
        n -= stueck;
    }
}

// Appends columns von .. bis - 1 of the field text feld (n bytes, as the
// field formatter wrote it) to s: the graphemes that stand wholly in them,
// a space for each of those columns that a wide character covers only in
// part. A grapheme of no columns goes with the grapheme before it (at the
// start: the one behind it).
void ausschnitt_anhaengen(zeilen_senke &s, const char *feld, long n, long von, long bis) {
    long spalte = 0;
    long offen = -1;     // zero-width graphemes at the start, waiting for the first one
    bool erstes = true;  // no grapheme with columns yet
    bool vorige = false; // the grapheme with columns before was appended whole
    for (long pos = 0; pos < n;) {
        int b = 0;
        long ende = grapheme_ende(feld, n, pos, &b);
        if (b == 0) {
            if (erstes && offen < 0) offen = pos;
            if (!erstes && vorige) anhaengen(s, feld + pos, ende - pos);
            pos = ende;
            continue;
        }
        if (spalte >= bis) break;
        bool ganz = spalte >= von && spalte + b <= bis;
        if (ganz) {
            long anfang = offen >= 0 ? offen : pos;
            anhaengen(s, feld + anfang, ende - anfang);
        } else {
            long links = spalte > von ? spalte : von;
            long rechts = spalte + b < bis ? spalte + b : bis;
            if (rechts > links) leer_anhaengen(s, rechts - links);
        }
        offen = -1;
        erstes = false;
        vorige = ganz;
        spalte += b;
        pos = ende;
    }
}

// The part's line that text begins (name, quantity, position number) made
// whole again, laenge bytes, for the part's later fields: a value that a
// later field continues is not cut.
void teilzeile_ganz(teil_sicht *sicht, const char *text, int laenge) {
    for (int k = TEIL_NAME; k < TEIL_ATTRIBUTE; ++k)
        if (text == sicht->zeile[k]) sicht->laenge[k] = laenge;
}

// The value of the field that fortgesetzte[nr] copies, as it stands for the
// part in sicht, with its length in laenge; the field's width in *breite.
template <bool UTF8>
const char *fortgesetzter_wert(const zeilen_layout *layout, int nr, teil_sicht *sicht, int *laenge,
                               int *breite) {
    layout_feld vorne = layout->fortgesetzte[nr];
    *breite = vorne.breite;
    vorne.breite = 0; // the part's line is not cut for it
    // The value's notes (a number format it does not read as) came with
    // the field itself.
    zeilen_layout still = *layout;
    still.hinweise = nullptr;
    ausrichtung_art ausrichtung = AUSRICHTUNG_MITTE;
    return feld_text<UTF8>(&still, vorne, sicht, laenge, &ausrichtung);
}

// Notes that the continuation feld could not take the rest of the value it
// continues for the part in sicht: the whole value, both fields and what
// is lost.
void fortsetzung_gekuerzt(const zeilen_layout *layout, const layout_feld &feld,
                          const teil_sicht *sicht) {
    teil_sicht kopie = *sicht;
    int laenge = 0;
    int breite = 0;
    const char *wert =
        fortgesetzter_wert<false>(layout, feld.quelle.feld_nr, &kopie, &laenge, &breite);
    const layout_feld &vorne = layout->fortgesetzte[feld.quelle.feld_nr];
    long weiter = 0;
    wort_schnitt(wert, laenge, breite, layout->utf8, &weiter);
    // The continuation is cut where its field ends.
    long rest = laenge - weiter < feld.breite ? laenge - weiter : feld.breite;
    if (layout->utf8) {
        long spalten = 0;
        rest = spalten_schnitt(wert + weiter, laenge - weiter, feld.breite, &spalten);
    }
    int k = TEIL_ATTRIBUTE;
    for (int i = TEIL_NAME; i < TEIL_ATTRIBUTE; ++i)
        if (wert == kopie.zeile[i]) k = i;
    char ganz[ZITAT_GROESSE];
    char fehlt[ZITAT_GROESSE];
    wert_zitieren(ganz, sizeof ganz, wert, static_cast<std::size_t>(laenge));
    wert_zitieren(fehlt, sizeof fehlt, wert + weiter + rest,
                  static_cast<std::size_t>(laenge - weiter - rest));
    const platzhalter_feld *p = layout->platzhalter;
    hinweis_notieren(
        layout->hinweise, HINWEIS_GEKUERZT, HDATEI_UEBERGABE, teil_zeile(sicht->nummer, k),
        sicht->nummer,
        "Wert %s passt nicht in Feld %s und seine Fortsetzung %s (Vorlage Zeilen "
        "%lld und %lld, %d und %d Zeichen breit), es fehlt %s",
        ganz, p[vorne.herkunft].name, p[feld.herkunft].name,
        static_cast<long long>(layout->zeilenvorlage_beginn + p[vorne.herkunft].zeilennummer),
        static_cast<long long>(layout->zeilenvorlage_beginn + p[feld.herkunft].zeilennummer),
        breite, feld.breite, fehlt);
}

// One field's text as the line's fields decided it.
struct feld_inhalt {
    const char *text;
    int laenge;
    ausrichtung_art ausrichtung;
};

// Line j column by column into the stream (see the file's head).
int zeile_zusammensetzen(const zeilen_layout *layout, int j, teil_sicht *sicht, std::FILE *ausgabe,
                         bool leere_weglassen) {
    const char *vorlage = layout_text(layout, j);
    const int laenge = layout_laenge(layout, j);
    const layout_feld *felder = layout->felder + layout->beginn[j];
    const int anzahl = layout->beginn[j + 1] - layout->beginn[j];
    // A line has at most one field per two of its bytes (a placeholder is
    // "#" and a digit), so TEXT_GROESSE entries hold them.
    assert(anzahl <= TEXT_GROESSE);
    feld_inhalt inhalt[TEXT_GROESSE];
    short besitzer[TEXT_GROESSE];
    for (int b = 0; b < laenge; ++b)
        besitzer[b] = -1;
    bool gefuellt = false;
    for (int k = 0; k < anzahl; ++k) {
        const layout_feld &feld = felder[k];
        feld_inhalt &f = inhalt[k];
        f.text = feld_text<true, true>(layout, feld, sicht, &f.laenge, &f.ausrichtung);
        gefuellt |= f.laenge > 0;
        if (layout->fortgesetzt != nullptr) [[unlikely]]
            f.laenge = utf8_umbrechen(layout, feld, f.text, f.laenge, sicht);
        // A text has at most as many columns as bytes.
        if (feld.breite > 0 && f.laenge > feld.breite) {
            long spalten = 0;
            if (spalten_schnitt(f.text, f.laenge, feld.breite, &spalten) < f.laenge) [[unlikely]]
                kuerzung_melden(layout, &feld, f.text, f.laenge, sicht);
        }
        for (int b = feld.erste; b < feld.erste + feld.breite && b < laenge; ++b)
            besitzer[b] = static_cast<short>(k);
        // Combining marks behind the field's last digit are part of the
        // grapheme of its last column; marks at the start of the line in
        // front of a field in column 0, and a character prepended to its
        // first byte, part of its first (feld.vorne): the field's text
        // replaces them.
        int ende = feld.erste + feld.breite;
        if (feld.breite > 0 && ende < laenge) {
            int breite = 0;
            long graphem = grapheme_ende(vorlage, laenge, ende - 1, &breite);
            for (long b = ende; b < graphem; ++b)
                besitzer[b] = static_cast<short>(k);
        }
        for (int b = feld.erste - feld.vorne; b < feld.erste; ++b)
            besitzer[b] = static_cast<short>(k);
    }
    if (zeile_weglassen(layout, j, gefuellt, leere_weglassen)) return 0;

    zeilen_senke s;
    s.ausgabe = ausgabe;
    s.belegt = 0;
    s.geschrieben = false;
    char feld_puffer[2 * TEXT_GROESSE];
    for (int b = 0; b < laenge;) {
        int e = b + 1;
        while (e < laenge && besitzer[e] == besitzer[b])
            ++e;
        if (besitzer[b] < 0) {
            anhaengen(s, vorlage + b, e - b);
        } else {
            const layout_feld &feld = felder[besitzer[b]];
            const feld_inhalt &f = inhalt[besitzer[b]];
            long n =
                feld_zeichen_mehrbyte(feld_puffer, f.text, f.laenge, feld.breite, f.ausrichtung);
            ausschnitt_anhaengen(s, feld_puffer, n, b - feld.erste, e - feld.erste);
        }
        b = e;
    }
    anhaengen(s, "\n", 1);
    fwrite_unlocked(s.puffer, 1, static_cast<std::size_t>(s.belegt), ausgabe);
    return 1;
}

} // namespace

long feld_utf8_einsetzen(char *zeile, const zeilen_layout *layout, int j, const layout_feld &feld,
                         const char *text, int laenge, ausrichtung_art ausrichtung, long mehr,
                         bool *gekuerzt) {
    const char *vorlage = layout_text(layout, j);
    const int zeilen_laenge = layout_laenge(layout, j);
    long spalten = 0;
    long n = spalten_schnitt(text, laenge, feld.breite, &spalten);
    *gekuerzt = n < laenge;
    long zusatz = n - spalten;
    if (zeilen_laenge + mehr + zusatz > TEXT_GROESSE - 1) return -1;
    char *ziel = zeile + feld.erste + mehr;
    long geschrieben =
        feld_zeichen_schreiben(ziel, text, laenge, n, spalten, feld.breite, ausrichtung);
    if (zusatz > 0) {
        long rest = zeilen_laenge - feld.erste - feld.breite;
        std::memcpy(ziel + geschrieben, vorlage + feld.erste + feld.breite,
                    static_cast<std::size_t>(rest));
    }
    return mehr + zusatz;
}

int zeile_utf8_zusammensetzen(const zeilen_layout *layout, int j, teil_sicht *sicht,
                              std::FILE *ausgabe, bool leere_weglassen) {
    return zeile_zusammensetzen(layout, j, sicht, ausgabe, leere_weglassen);
}

template <bool UTF8>
const char *fortsetzung_text(const zeilen_layout *layout, int nr, teil_sicht *sicht, int *laenge) {
    int breite = 0;
    int n = 0;
    const char *text = fortgesetzter_wert<UTF8>(layout, nr, sicht, &n, &breite);
    long weiter = n;
    if (n > 0) wort_schnitt(text, n, breite, UTF8, &weiter);
    *laenge = n - static_cast<int>(weiter);
    return *laenge > 0 ? text + weiter : text;
}
template const char *fortsetzung_text<false>(const zeilen_layout *, int, teil_sicht *, int *);
template const char *fortsetzung_text<true>(const zeilen_layout *, int, teil_sicht *, int *);

bool feld_umbrechen(const zeilen_layout *layout, const layout_feld *feld, char *ziel,
                    const char *text, int laenge, ausrichtung_art ausrichtung, teil_sicht *sicht,
                    bool utf8) {
    if (layout->fortgesetzt == nullptr || !layout->fortgesetzt[feld->herkunft]) return false;
    long weiter = 0;
    long zeigt = wort_schnitt(text, laenge, feld->breite, utf8, &weiter);
    std::memset(ziel, ' ', static_cast<std::size_t>(feld->breite));
    text_setzen(ziel, text, zeigt, feld->breite, ausrichtung);
    teilzeile_ganz(sicht, text, laenge);
    return true;
}

int utf8_umbrechen(const zeilen_layout *layout, const layout_feld &feld, const char *text,
                   int laenge, teil_sicht *sicht) {
    // A text has at most as many columns as bytes.
    if (feld.breite <= 0 || laenge <= feld.breite || !layout->fortgesetzt[feld.herkunft])
        return laenge;
    long weiter = 0;
    long zeigt = wort_schnitt(text, laenge, feld.breite, true, &weiter);
    if (zeigt < laenge) teilzeile_ganz(sicht, text, laenge);
    return static_cast<int>(zeigt);
}

void wert_gekuerzt(const zeilen_layout *layout, const layout_feld *f, const char *text, int laenge,
                   const teil_sicht *sicht) {
    if (layout->hinweise == nullptr || hinweis_nur_zaehlen(layout->hinweise, HINWEIS_GEKUERZT))
        return;
    const layout_feld &feld = *f;
    if (feld.einzeln && feld.quelle.art == QUELLE_FORTSETZUNG) {
        fortsetzung_gekuerzt(layout, feld, sicht);
        return;
    }
    int j = 0; // the line of the field
    while (j + 1 < layout->zeilen_anzahl && layout->felder + layout->beginn[j + 1] <= f)
        ++j;
    // The part's line that holds the value: the name, quantity or position
    // number itself, else the attribute line.
    int k = TEIL_ATTRIBUTE;
    for (int i = TEIL_NAME; i < TEIL_ATTRIBUTE; ++i)
        if (text == sicht->zeile[i]) k = i;
    char ganz[ZITAT_GROESSE];
    char gekuerzt[ZITAT_GROESSE];
    long spalten = 0;
    long bleibt = layout->utf8 ? spalten_schnitt(text, laenge, feld.breite, &spalten) : feld.breite;
    wert_zitieren(ganz, sizeof ganz, text, static_cast<std::size_t>(laenge));
    wert_zitieren(gekuerzt, sizeof gekuerzt, text, static_cast<std::size_t>(bleibt));
    std::int64_t zeile = teil_zeile(sicht->nummer, k);
    hinweis_notieren(layout->hinweise, HINWEIS_GEKUERZT, HDATEI_UEBERGABE, zeile, sicht->nummer,
                     "Wert %s passt nicht in Feld %s (Vorlage Zeile %lld, %d Zeichen breit), "
                     "gekuerzt auf %s",
                     ganz, layout->platzhalter[feld.herkunft].name,
                     static_cast<long long>(layout->zeilenvorlage_beginn + j + 1), feld.breite,
                     gekuerzt);
}

const char *zahl_setzen(const zeilen_layout *layout, int i, const layout_feld &feld,
                        const char *text, int *laenge, teil_sicht *sicht) {
    static_assert(TEIL_ZAHL_TEXT == ZAHL_TEXT_GROESSE);
    const char *format = layout->zahlformate[i];
    if (format == nullptr) return text;
    double wert = 0;
    if (!zahl_ganz_lesen(text, *laenge, layout->dezimalkomma, &wert)) {
        hinweis_sammler *hinweise = layout->hinweise;
        if (hinweise == nullptr || hinweis_nur_zaehlen(hinweise, HINWEIS_ZAHLFORMAT)) return text;
        int k = TEIL_ATTRIBUTE;
        for (int z = TEIL_NAME; z < TEIL_ATTRIBUTE; ++z)
            if (text == sicht->zeile[z]) k = z;
        char wort[ZITAT_GROESSE];
        wert_zitieren(wort, sizeof wort, text, static_cast<std::size_t>(*laenge));
        hinweis_notieren(
            hinweise, HINWEIS_ZAHLFORMAT, HDATEI_UEBERGABE, teil_zeile(sicht->nummer, k),
            sicht->nummer,
            "Wert %s in Feld %s ist keine Zahl: er steht ohne das Zahlformat \"%s\" da", wort,
            layout->platzhalter[feld.herkunft].name, format);
        return text;
    }
    // A line of the part shown by its format is not cut for the part's
    // later fields (as the simple twin formats a copy).
    for (int z = TEIL_NAME; z < TEIL_ATTRIBUTE; ++z)
        if (text == sicht->zeile[z]) sicht->laenge[z] = *laenge;
    char *platz = sicht->zahlen[sicht->zahlen_naechste++ % TEIL_ZAHLEN];
    *laenge = zahl_formatieren(format, wert, layout->dezimalkomma, platz, TEIL_ZAHL_TEXT);
    return platz;
}

int teil_utf8_schreiben(const zeilen_layout *layout, teil_sicht *sicht, std::FILE *ausgabe,
                        bool leere_weglassen) {
    int geschrieben = 0;
    if (layout->fortgesetzt != nullptr) [[unlikely]] {
        for (int j = 0; j < layout->zeilen_anzahl; ++j)
            geschrieben += zeile_utf8_schreiben<true>(layout, j, sicht, ausgabe, leere_weglassen);
        return geschrieben;
    }
    for (int j = 0; j < layout->zeilen_anzahl; ++j)
        geschrieben += zeile_utf8_schreiben(layout, j, sicht, ausgabe, leere_weglassen);
    return geschrieben;
}

int teil_besonders_schreiben(const zeilen_layout *layout, teil_sicht *sicht, std::FILE *ausgabe,
                             bool leere_weglassen) {
    int geschrieben = 0;
    if (layout->fortgesetzt != nullptr) {
        for (int j = 0; j < layout->zeilen_anzahl; ++j)
            geschrieben += zeile_schreiben<true>(layout, j, sicht, ausgabe, leere_weglassen);
        return geschrieben;
    }
    if (layout->zahlformate != nullptr)
        return teil_zeilen_schreiben<true>(layout, sicht, ausgabe, leere_weglassen);
    return teil_zeilen_schreiben<false>(layout, sicht, ausgabe, leere_weglassen);
}

int schnitt_setzen(const zeilen_layout *layout, const layout_feld *feld, const char *text,
                   int laenge, teil_sicht *sicht) {
    if (feld->breite <= 0) return 0;
    for (int k = TEIL_NAME; k < TEIL_ATTRIBUTE; ++k)
        if (text == sicht->zeile[k]) sicht->laenge[k] = feld->breite;
    // A position number cut to "-1" is empty for the later fields, as each
    // field that shows it empties it first where the other fillers read it.
    posnr_leeren(sicht);
    kuerzung_melden(layout, feld, text, laenge, sicht);
    return feld->breite;
}

int teil_schlicht_zeilenweise(const zeilen_layout *layout, teil_sicht *sicht, std::FILE *ausgabe,
                              bool leere_weglassen) {
    int geschrieben = 0;
    for (int j = 0; j < layout->zeilen_anzahl; ++j) {
        char puffer[TEXT_GROESSE + 1];
        char *platz = schreibpuffer(ausgabe, TEXT_GROESSE);
        char *zeile = platz != nullptr ? platz : puffer;
        bool gefuellt = false;
        const char *ende =
            layout->weg == FUELLWEG_MEHRFACH
                ? zeile_schlicht_fuellen<true>(layout, layout->zeilen[j], sicht, zeile, &gefuellt)
                : zeile_schlicht_fuellen<false>(layout, layout->zeilen[j], sicht, zeile, &gefuellt);
        geschrieben += zeile_abgeben(layout, j, ausgabe, platz, zeile,
                                     static_cast<int>(ende - zeile), gefuellt, leere_weglassen);
    }
    return geschrieben;
}

int teil_mehrfach_schreiben(const zeilen_layout *layout, teil_sicht *sicht, std::FILE *ausgabe,
                            bool leere_weglassen) {
    return teil_schlicht_schreiben<true>(layout, sicht, ausgabe, leere_weglassen);
}
