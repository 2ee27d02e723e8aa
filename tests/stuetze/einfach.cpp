// SPDX-License-Identifier: MIT
// einfach.cpp - the simple twin of the layout filler.
#include "stuetze/einfach.h"

#include <cstring>

#include "basis/speicher.h"
#include "str/leser.h"
#include "str/zahltext.h"
#include "vorlage/feld.h"
#include "vorlage/spalten.h"

namespace {

// The definition of feld (of the run lauf) that decides under the form's
// rule (the last), and whether a "#P" stands among the others; NULL
// without definitions.
const platzhalter_definition *letzte_definition(const vorlage_lauf *lauf,
                                                const platzhalter_feld *feld, bool *posnr) {
    const platzhalter_definition *letzte = nullptr;
    *posnr = false;
    for (std::int32_t k = feld->erste_definition; k >= 0; k = lauf->definitionen[k].naechste) {
        if (letzte != nullptr && letzte->art == QUELLE_POSNR) *posnr = true;
        letzte = &lauf->definitionen[k];
    }
    return letzte;
}

// The width of the field of placeholder feld of the run lauf as its line
// gives it under regeln; -1 where its line leaves it no column and the
// rules drop such fields.
int feld_breite(const vorlage_lauf *lauf, const platzhalter_feld *feld, layout_regeln regeln) {
    const char *zeile = zeile_text(&lauf->vorlagezeilen, feld->zeilennummer - 1);
    long n = static_cast<long>(strnlen(zeile, ZEILE_MAX));
    long spalten = lauf->utf8 ? spalten_zaehlen(zeile, n) : n;
    int erste = feld->erste_spalte < 0 ? 0 : feld->erste_spalte;
    int letzte =
        feld->letzte_spalte >= spalten ? static_cast<int>(spalten - 1) : feld->letzte_spalte;
    if (erste > letzte) return regeln.felder_ohne_spalten ? 0 : -1;
    return letzte - erste + 1;
}

// True when a later field of a width takes what the value of feld leaves
// over (and so its value is cut at a word boundary).
bool wird_fortgesetzt(const vorlage_lauf *lauf, const platzhalter_feld *feld,
                      layout_regeln regeln) {
    return feld->fortsetzung >= 0 &&
           feld_breite(lauf, &lauf->platzhalter[feld->fortsetzung], regeln) > 0;
}

char *feld_einfach_text(const vorlage_lauf *lauf, const platzhalter_feld *feld,
                        layout_regeln regeln, teil_daten *teil, char *attribut,
                        ausrichtung_art *ausrichtung);

// The text of the continuation defined by definition for teil, into
// attribut: what the value of the field it continues, as it stands now,
// leaves over behind its cut for that field.
char *fortsetzung_einfach(const vorlage_lauf *lauf, const platzhalter_definition *definition,
                          layout_regeln regeln, teil_daten *teil, char *attribut) {
    const platzhalter_feld *vorne = &lauf->platzhalter[definition->attribut_nr];
    attribut[0] = '\0';
    int breite = feld_breite(lauf, vorne, regeln);
    if (breite < 0) return attribut;
    char wert[TEXT_GROESSE];
    ausrichtung_art ausrichtung = AUSRICHTUNG_MITTE;
    const char *text = feld_einfach_text(lauf, vorne, regeln, teil, wert, &ausrichtung);
    long laenge = static_cast<long>(std::strlen(text));
    long weiter = 0;
    wort_schnitt(text, laenge, breite, lauf->utf8, &weiter);
    std::memmove(attribut, text + weiter, static_cast<std::size_t>(laenge - weiter) + 1);
    return attribut;
}

// text, which definition shows, written by the definition's number format
// into attribut where it reads wholly as a number; else text.
char *zahl_einfach(const vorlage_lauf *lauf, const platzhalter_definition *definition, char *text,
                   char *attribut) {
    double wert = 0;
    if (definition->zahlformat == nullptr || text[0] == '\0' ||
        !zahl_ganz_lesen(text, static_cast<int>(std::strlen(text)), lauf->dezimalkomma, &wert))
        return text;
    char zahl[ZAHL_TEXT_GROESSE];
    zahl_formatieren(definition->zahlformat, wert, lauf->dezimalkomma, zahl, sizeof zahl);
    std::memcpy(attribut, zahl, std::strlen(zahl) + 1);
    return attribut;
}

// The text that decides feld of the run lauf for teil, with its alignment;
// attribut (TEXT_GROESSE bytes) takes an attribute value or the empty
// text.
char *feld_einfach_text(const vorlage_lauf *lauf, const platzhalter_feld *feld,
                        layout_regeln regeln, teil_daten *teil, char *attribut,
                        ausrichtung_art *ausrichtung) {
    const char trenner = lauf->trenner;
    char *leer = attribut;
    leer[0] = '\0';
    *ausrichtung = AUSRICHTUNG_MITTE;
    if (feld->erste_definition >= 0 &&
        lauf->definitionen[feld->erste_definition].art == QUELLE_FORTSETZUNG) {
        const platzhalter_definition *definition = &lauf->definitionen[feld->erste_definition];
        *ausrichtung = definition->ausrichtung;
        return fortsetzung_einfach(lauf, definition, regeln, teil, attribut);
    }
    if (regeln.letzte_entscheidet) {
        bool posnr = false;
        const platzhalter_definition *letzte = letzte_definition(lauf, feld, &posnr);
        if (posnr && std::strcmp(teil->posnr, "-1") == 0) teil->posnr[0] = '\0';
        if (letzte == nullptr) return leer;
        *ausrichtung = letzte->ausrichtung;
        return zahl_einfach(lauf, letzte, definition_text(letzte, teil, trenner, attribut),
                            attribut);
    }
    for (std::int32_t k = feld->erste_definition; k >= 0; k = lauf->definitionen[k].naechste) {
        const platzhalter_definition *definition = &lauf->definitionen[k];
        char *kandidat = definition_text(definition, teil, trenner, attribut);
        if (kandidat[0] != '\0') {
            *ausrichtung = definition->ausrichtung;
            return zahl_einfach(lauf, definition, kandidat, attribut);
        }
    }
    return leer;
}

// One column of a line in the character mode: the bytes of the grapheme
// that begins in it (with the zero-width graphemes that go with it), or the
// second column of a wide character.
struct zelle {
    const char *text;
    int laenge;
    bool fortsetzung;
};

// Splits the n bytes of text into its columns z (room for TEXT_GROESSE);
// returns their number. A zero-width grapheme goes with the grapheme before
// it, at the start with the one behind it; *rest receives the bytes of a
// text without any column.
int zellen_bilden(const char *text, long n, zelle *z, long *rest) {
    int spalten = 0;
    long offen = 0; // start of the zero-width graphemes at the start
    *rest = 0;
    for (long pos = 0; pos < n;) {
        int b = 0;
        long ende = grapheme_ende(text, n, pos, &b);
        if (b == 0) {
            if (spalten > 0) {
                int kopf = z[spalten - 1].fortsetzung ? spalten - 2 : spalten - 1;
                z[kopf].laenge += static_cast<int>(ende - pos);
            }
        } else if (spalten < TEXT_GROESSE - 1) {
            long anfang = spalten == 0 ? offen : pos;
            z[spalten++] = zelle{text + anfang, static_cast<int>(ende - anfang), false};
            if (b == 2) z[spalten++] = zelle{text + pos, 0, true};
        }
        pos = ende;
    }
    if (spalten == 0) *rest = n;
    return spalten;
}

// The start of text that a field of breite columns shows when a later
// field continues it, copied into vorne (TEXT_GROESSE bytes), so that text
// itself is not cut.
char *wort_vorne(const char *text, int breite, bool utf8, char *vorne) {
    long weiter = 0;
    long n = wort_schnitt(text, static_cast<long>(std::strlen(text)), breite, utf8, &weiter);
    std::memcpy(vorne, text, static_cast<std::size_t>(n));
    vorne[n] = '\0';
    return vorne;
}

constexpr char LEER = ' ';
constexpr zelle LEERE_ZELLE{&LEER, 1, false};

} // namespace

long zeile_einfach_utf8_fuellen(const vorlage_lauf *lauf, layout_regeln regeln, int j,
                                const char *vorlagezeile, teil_daten *teil, char *zeile,
                                long groesse, bool *gefuellt, long *gekuerzt) {
    long n = static_cast<long>(strnlen(vorlagezeile, ZEILE_MAX));
    zelle z[TEXT_GROESSE];
    zelle f[TEXT_GROESSE];
    long rest = 0;
    int spalten = zellen_bilden(vorlagezeile, n, z, &rest);
    char *stuecke[TEXT_GROESSE];
    int anzahl = 0;
    bool gut = true;
    *gefuellt = false;
    for (std::int32_t nr = 0; gut && nr < lauf->platzhalter_anzahl; ++nr) {
        const platzhalter_feld *feld = &lauf->platzhalter[nr];
        if (feld->zeilennummer != j) continue;
        int erste = feld->erste_spalte < 0 ? 0 : feld->erste_spalte;
        int letzte = feld->letzte_spalte >= spalten ? spalten - 1 : feld->letzte_spalte;
        if (erste > letzte && !regeln.felder_ohne_spalten) continue;
        char attribut[TEXT_GROESSE];
        ausrichtung_art ausrichtung = AUSRICHTUNG_MITTE;
        char *text = feld_einfach_text(lauf, feld, regeln, teil, attribut, &ausrichtung);
        *gefuellt |= text[0] != '\0';
        if (erste > letzte) continue;
        int breite = letzte - erste + 1;
        auto *formatiert = static_cast<char *>(
            speicher_holen(static_cast<std::size_t>(breite) + std::strlen(text) + 1));
        if (formatiert == nullptr || anzahl == TEXT_GROESSE) {
            speicher_freigeben(formatiert);
            gut = false;
            break;
        }
        stuecke[anzahl++] = formatiert;
        char vorne[TEXT_GROESSE];
        if (wird_fortgesetzt(lauf, feld, regeln)) text = wort_vorne(text, breite, true, vorne);
        std::size_t vorher = std::strlen(text);
        long m = feld_zeichen_formatieren(formatiert, text, breite, ausrichtung);
        if (gekuerzt != nullptr && std::strlen(text) < vorher) ++*gekuerzt;
        long ohne = 0;
        int feld_spalten = zellen_bilden(formatiert, m, f, &ohne);
        if (z[erste].fortsetzung) z[erste - 1] = LEERE_ZELLE;
        if (erste + breite < spalten && z[erste + breite].fortsetzung)
            z[erste + breite] = LEERE_ZELLE;
        for (int i = 0; i < breite && i < feld_spalten; ++i)
            z[erste + i] = f[i];
    }
    long laenge = 0;
    for (int c = 0; gut && c <= spalten; ++c) {
        const char *stueck = c < spalten ? z[c].text : vorlagezeile;
        long l = c < spalten ? (z[c].fortsetzung ? 0 : z[c].laenge) : rest;
        if (laenge + l + 1 > groesse) {
            gut = false;
            break;
        }
        std::memcpy(zeile + laenge, stueck, static_cast<std::size_t>(l));
        laenge += l;
    }
    if (gut) zeile[laenge++] = '\n';
    for (int k = 0; k < anzahl; ++k)
        speicher_freigeben(stuecke[k]);
    return gut ? laenge : -1;
}

char *definition_text(const platzhalter_definition *definition, teil_daten *teil, char trenner,
                      char *attribut) {
    switch (definition->art) {
        case QUELLE_ATTRIBUT:
            if (definition->attribut_nr >= TEXT_GROESSE) { // more fields than a line can hold
                attribut[0] = '\0';
                return attribut;
            }
            feld_holen(teil->attribute, attribut, trenner, definition->attribut_nr + 1);
            return attribut;
        case QUELLE_POSNR:
            if (std::strcmp(teil->posnr, "-1") == 0) teil->posnr[0] = '\0';
            return teil->posnr;
        case QUELLE_NAME:
            return teil->teilename;
        case QUELLE_ANZAHL:
            return teil->anzahl;
        default:
            attribut[0] = '\0';
            return attribut;
    }
}

bool zeile_einfach_fuellen(const vorlage_lauf *lauf, layout_regeln regeln, int j,
                           const char *vorlagezeile, teil_daten *teil, char *zeile, int *laenge,
                           long *gekuerzt) {
    int n = static_cast<int>(strnlen(vorlagezeile, ZEILE_MAX));
    std::memcpy(zeile, vorlagezeile, static_cast<std::size_t>(n));
    bool gefuellt = false;
    for (std::int32_t nr = 0; nr < lauf->platzhalter_anzahl; ++nr) {
        const platzhalter_feld *feld = &lauf->platzhalter[nr];
        if (feld->zeilennummer != j) continue;
        int erste = feld->erste_spalte < 0 ? 0 : feld->erste_spalte;
        int letzte = feld->letzte_spalte >= n ? n - 1 : feld->letzte_spalte;
        if (erste > letzte && !regeln.felder_ohne_spalten) continue;
        char attribut[TEXT_GROESSE];
        ausrichtung_art ausrichtung = AUSRICHTUNG_MITTE;
        char *text = feld_einfach_text(lauf, feld, regeln, teil, attribut, &ausrichtung);
        gefuellt |= text[0] != '\0';
        if (erste > letzte) continue;
        char formatiert[TEXT_GROESSE];
        int breite = letzte - erste + 1;
        char vorne[TEXT_GROESSE];
        if (wird_fortgesetzt(lauf, feld, regeln)) text = wort_vorne(text, breite, false, vorne);
        std::size_t vorher = std::strlen(text);
        feld_formatieren(formatiert, text, breite, ausrichtung);
        if (gekuerzt != nullptr && std::strlen(text) < vorher) ++*gekuerzt;
        std::memcpy(zeile + erste, formatiert, static_cast<std::size_t>(breite));
    }
    zeile[n] = '\n';
    *laenge = n + 1;
    return gefuellt;
}
