// SPDX-License-Identifier: MIT
// kopf_fuss.cpp - the header and footer lines of a page: every reference
// "$" and digits is replaced by the value of the variable of that number,
// formatted with the variable's printf format, over the columns of the
// reference and as many of the characters behind it as the value needs.
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "basis/speicher.h"
#include "basis/strompuffer.h"
#include "formular/formular_intern.h"
#include "str/text.h"
#include "vorlage/spalten.h"
#include "lauf/hinweise.h"

namespace {

// The current value of a page-number, page-count or sum variable on page
// seitennummer.
double zahlenwert(const formular_variable *variable, double seitennummer) {
    switch (variable->typ) {
        case VARIABLE_SEITE:
            return seitennummer;
        case VARIABLE_SUMME:
        case VARIABLE_SEITEN:
            return variable->summe;
        case VARIABLE_TEILSUMME:
            return variable->teilsumme;
        default:
            return 0.0;
    }
}

// The value wert of variable, a page number or sum of a plain "%W.Pf",
// by the fixed-point writer into text (TEXT_GROESSE bytes), with the
// decimal comma in place of the point where komma asks: what snprintf and
// komma_einsetzen give for it (ASCII, shorter than a line), in either
// column mode. KEIN_TEXT for every other variable and value, which
// variable_formatieren takes. With zum_naechsten the rounding mode is
// known to be to nearest.
inline int festkomma_formatieren(const formular_variable *variable, double wert, char *text,
                                 bool komma, bool zum_naechsten = false) {
    if (!variable->festkomma || variable->typ == VARIABLE_MACRO) return KEIN_TEXT;
    const char marke = komma ? ',' : '.';
    if (zum_naechsten)
        return festkomma_zum_naechsten(wert, variable->fest_breite, variable->fest_stellen, text,
                                       marke);
    return festkomma_schreiben(wert, variable->fest_breite, variable->fest_stellen, text, marke);
}

// wert truncated toward zero and clamped to the 64-bit range; 0 for NaN.
long long ganzzahl(double wert) {
    if (std::isnan(wert)) return 0;
    if (wert >= 9223372036854775807.0) return LLONG_MAX;
    if (wert <= -9223372036854775808.0) return LLONG_MIN;
    return static_cast<long long>(wert);
}

// The whole number at the start of text, as "%d" reads it (0 when there is
// none), clamped to the int range.
int text_ganzzahl(const char *text) {
    long wert = std::strtol(text, nullptr, 10);
    if (wert > INT_MAX) return INT_MAX;
    if (wert < INT_MIN) return INT_MIN;
    return static_cast<int>(wert);
}

bool ist_vorzeichenlos(char umwandlung) {
    return umwandlung == 'o' || umwandlung == 'x' || umwandlung == 'X' || umwandlung == 'u';
}

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"

// Reads a run of digits at *p as a number (saturated) and moves *p behind
// it; -1 when there are none.
long zahl_im_format(const char **p) {
    if (!ist_ziffer(**p)) return -1;
    long wert = 0;
    while (ist_ziffer(**p)) {
        if (wert < INT_MAX / 10) wert = wert * 10 + (**p - '0');
        ++*p;
    }
    return wert;
}

// snprintf of a MACRO value under "%s" in the character mode: the value is
// cut to the precision in columns, and the width is raised by the bytes
// that the value holds beyond its columns, so that the C library's padding
// (which counts bytes) fills the columns.
int macro_utf8_formatieren(const formular_variable *variable, char *text, std::size_t groesse) {
    const char *format = variable->druckformat;
    const char *wert = variable->wert;
    long laenge = static_cast<long>(strnlen(wert, VARIABLE_WERT_MAX));
    // The conversion: the one "%" that is not part of "%%".
    const char *p = format;
    while (*p != '\0' && !(p[0] == '%' && p[1] != '%'))
        p += p[0] == '%' ? 2 : 1;
    if (*p == '\0' || nur_ascii(wert, laenge)) return std::snprintf(text, groesse, format, wert);
    ++p;
    while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr)
        ++p;
    const char *flags_ende = p;
    long breite = zahl_im_format(&p);
    long genauigkeit = -1;
    if (*p == '.') {
        ++p;
        genauigkeit = zahl_im_format(&p);
        if (genauigkeit < 0) genauigkeit = 0;
    }
    if (*p != 's') return std::snprintf(text, groesse, format, wert);
    char gekuerzt[VARIABLE_WERT_MAX + 1];
    long spalten = 0;
    long n = genauigkeit >= 0 ? spalten_schnitt(wert, laenge, genauigkeit, &spalten)
                              : (spalten = spalten_zaehlen(wert, laenge), laenge);
    std::memcpy(gekuerzt, wert, static_cast<std::size_t>(n));
    gekuerzt[n] = '\0';
    char neu[VARIABLE_DRUCKFORMAT_MAX + 1 + 16];
    std::size_t vorne = static_cast<std::size_t>(flags_ende - format);
    std::memcpy(neu, format, vorne);
    neu[vorne] = '\0';
    if (breite >= 0)
        std::snprintf(neu + vorne, sizeof neu - vorne, "%lds%s", breite + (n - spalten), p + 1);
    else
        std::snprintf(neu + vorne, sizeof neu - vorne, "s%s", p + 1);
    return std::snprintf(text, groesse, neu, gekuerzt);
}

// snprintf of a MACRO value: its text, or the number at its start, as the
// conversion letter asks.
int macro_formatieren(const formular_variable *variable, char *text, std::size_t groesse,
                      bool utf8) {
    const char *format = variable->druckformat;
    switch (variable->umwandlung) {
        case 's':
            if (utf8) return macro_utf8_formatieren(variable, text, groesse);
            return std::snprintf(text, groesse, format, variable->wert);
        case 'f':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            return std::snprintf(text, groesse, format, std::strtod(variable->wert, nullptr));
        default: {
            int wert = text_ganzzahl(variable->wert);
            if (ist_vorzeichenlos(variable->umwandlung))
                return std::snprintf(text, groesse, format, static_cast<unsigned>(wert));
            return std::snprintf(text, groesse, format, wert);
        }
    }
}

// snprintf of the page number or a sum: as a double, as a 64-bit integer,
// or, under "%s", as the text that "%g" gives.
int zahl_formatieren(const formular_variable *variable, double seitennummer, char *text,
                     std::size_t groesse) {
    const char *format = variable->druckformat;
    double wert = zahlenwert(variable, seitennummer);
    switch (variable->umwandlung) {
        case 's': {
            char zahl[64];
            std::snprintf(zahl, sizeof zahl, "%g", wert);
            return std::snprintf(text, groesse, format, zahl);
        }
        case 'f': // (the fixed-point writer took those it can: variable_formatieren)
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            return std::snprintf(text, groesse, format, wert);
        default:
            if (ist_vorzeichenlos(variable->umwandlung))
                return std::snprintf(text, groesse, format,
                                     static_cast<unsigned long long>(ganzzahl(wert)));
            return std::snprintf(text, groesse, format, ganzzahl(wert));
    }
}

#pragma GCC diagnostic pop

// The formatted value of variable on f's page in *text: the text
// remembered from the last time when the value is the same (a MACRO value
// never changes; its place holds sizeof gemerkter_wert::text bytes), else
// newly formatted into wert (TEXT_GROESSE bytes). The length, or KEIN_TEXT
// without a format.
int gemerkt_formatieren(formular_lauf *f, const formular_variable *variable, char *wert,
                        const char **text) {
    gemerkter_wert &platz = f->gemerkt[static_cast<std::uint32_t>(variable->nr) % GEMERKT_PLAETZE];
    const bool macro = variable->typ == VARIABLE_MACRO;
    const double zahl = macro ? 0.0 : zahlenwert(variable, f->seitennummer);
    if (platz.variable == variable &&
        (macro || std::memcmp(&zahl, &platz.wert, sizeof zahl) == 0)) {
        *text = platz.text;
        return platz.laenge;
    }
    // The fixed-point writer first, here, where the value is at hand.
    int n = festkomma_formatieren(variable, zahl, wert, f->vorlage.dezimalkomma, f->zum_naechsten);
    if (n < 0)
        n = variable_formatieren(variable, f->seitennummer, wert, f->vorlage.utf8,
                                 f->vorlage.dezimalkomma);
    *text = wert;
    if (n >= 0 && n < static_cast<int>(sizeof platz.text)) {
        platz.variable = variable;
        platz.wert = zahl;
        platz.laenge = n;
        // The whole place, a block of fixed size that needs no call (wert
        // has the bytes, those behind the zero as they are).
        std::memcpy(platz.text, wert, sizeof platz.text);
    } else if (platz.variable == variable) {
        platz.variable = nullptr;
    }
    return n;
}

// The pieces of one output line, gathered so that the line goes to the
// stream in one write.
struct zeilen_sammler {
    std::FILE *ausgabe;
    std::size_t belegt;
    char puffer[2 * TEXT_GROESSE];
};

// Writes what s holds to its stream: into the stream's buffer where it has
// room, else through fwrite.
void leeren(zeilen_sammler &s) {
    if (s.belegt == 0) return;
    const auto n = static_cast<int>(s.belegt);
    if (char *platz = schreibpuffer(s.ausgabe, n); platz != nullptr) {
        std::memcpy(platz, s.puffer, s.belegt);
        schreibpuffer_belegen(s.ausgabe, n);
    } else {
        fwrite_unlocked(s.puffer, 1, s.belegt, s.ausgabe);
    }
    s.belegt = 0;
}

// Appends laenge characters of text to the line of s; what does not fit
// goes to the stream first.
void schreiben(zeilen_sammler &s, const char *text, std::size_t laenge) {
    if (s.belegt + laenge > sizeof s.puffer) {
        leeren(s);
        if (laenge > sizeof s.puffer) {
            fwrite_unlocked(text, 1, laenge, s.ausgabe);
            return;
        }
    }
    std::memcpy(s.puffer + s.belegt, text, laenge);
    s.belegt += laenge;
}

// In the character mode: the value text (n bytes) written for the reference
// from i to ende of zeile (laenge bytes) covers as many columns from the
// "$" on as it has; a shorter value is padded to the reference's columns,
// and a space stands for a wide character of the line that the value
// covers only in part. Returns where the line goes on.
std::size_t spalten_ueberdecken(zeilen_sammler &aus, const char *zeile, std::size_t laenge,
                                std::size_t i, std::size_t ende, const char *text, std::size_t n) {
    const long ln = static_cast<long>(n);
    long spalten = nur_ascii(text, ln) ? ln : spalten_zaehlen(text, ln);
    long referenz = static_cast<long>(ende - i);
    char leer[TEXT_GROESSE];
    if (spalten < referenz) {
        std::size_t luecke = static_cast<std::size_t>(referenz - spalten);
        std::memset(leer, ' ', luecke);
        schreiben(aus, leer, luecke);
        return ende;
    }
    long rest = spalten - referenz;
    std::size_t pos = ende;
    while (rest > 0 && pos < laenge) {
        // An ASCII byte before an ASCII byte or the line's end is a
        // grapheme of one column.
        if (static_cast<unsigned char>(zeile[pos]) < 0x80 &&
            (pos + 1 == laenge || static_cast<unsigned char>(zeile[pos + 1]) < 0x80)) {
            ++pos;
            --rest;
            continue;
        }
        int b = 0;
        pos = static_cast<std::size_t>(
            grapheme_ende(zeile, static_cast<long>(laenge), static_cast<long>(pos), &b));
        if (b > rest) {
            std::memset(leer, ' ', static_cast<std::size_t>(b - rest));
            schreiben(aus, leer, static_cast<std::size_t>(b - rest));
        }
        rest -= b;
    }
    return pos;
}

// The end of the digits of the reference whose "$" stands at i of zeile
// (laenge bytes, a digit behind the "$"), and in *nr its number (above
// INT_MAX once it is more than that).
std::size_t verweis_ende(const char *zeile, std::size_t laenge, std::size_t i, long long *nr) {
    std::size_t ende = i + 1;
    *nr = 0;
    while (ende < laenge && ist_ziffer(zeile[ende])) {
        if (*nr <= INT_MAX) *nr = *nr * 10 + (zeile[ende] - '0');
        ++ende;
    }
    return ende;
}

// Writes the value of variable for the reference from i to ende of zeile
// (laenge characters): over the reference's columns and as many of the
// characters behind it as the value needs. Returns where the line goes on.
std::size_t wert_schreiben(formular_lauf *f, zeilen_sammler &aus, const char *zeile,
                           std::size_t laenge, std::size_t i, std::size_t ende,
                           const formular_variable *variable) {
    char wert[TEXT_GROESSE];
    const std::size_t ziffern = ende - i - 1;
    const char *text = wert;
    int n = gemerkt_formatieren(f, variable, wert, &text);
    if (n < 0) {
        text = zeile + i + 1;
        n = static_cast<int>(ziffern);
    }
    std::size_t textlaenge = static_cast<std::size_t>(n);
    schreiben(aus, text, textlaenge);
    if (f->vorlage.utf8) return spalten_ueberdecken(aus, zeile, laenge, i, ende, text, textlaenge);
    if (textlaenge <= ziffern) {
        char leer[TEXT_GROESSE];
        std::size_t luecke = ziffern + 1 - textlaenge;
        std::memset(leer, ' ', luecke);
        schreiben(aus, leer, luecke);
        return ende;
    }
    return i + textlaenge;
}

// Writes one header or footer line (laenge characters) and its line feed,
// finding its references.
void verweiszeile_schreiben(formular_lauf *f, const char *zeile, std::size_t laenge) {
    zeilen_sammler aus;
    aus.ausgabe = f->vorlage.ausgabe;
    aus.belegt = 0;
    std::size_t i = 0;
    while (i < laenge) {
        const void *dollar = std::memchr(zeile + i, '$', laenge - i);
        std::size_t stelle =
            dollar != nullptr ? static_cast<std::size_t>(static_cast<const char *>(dollar) - zeile)
                              : laenge;
        schreiben(aus, zeile + i, stelle - i);
        i = stelle;
        if (i >= laenge) break;
        if (!ist_ziffer(zeile[i + 1])) {
            schreiben(aus, "$", 1);
            ++i;
            continue;
        }
        long long nr = 0;
        std::size_t ende = verweis_ende(zeile, laenge, i, &nr);
        const formular_variable *variable = nr <= INT_MAX ? variable_finden(f, nr) : nullptr;
        if (variable == nullptr) {
            schreiben(aus, zeile + i, ende - i);
            i = ende;
            continue;
        }
        i = wert_schreiben(f, aus, zeile, laenge, i, ende, variable);
    }
    schreiben(aus, "\n", 1);
    leeren(aus);
}

// The same with the references of the line given, from stelle to bis (a
// reference that a value before it covered is passed over); the text
// between them is copied as it stands.
void zeile_nach_plan(formular_lauf *f, const char *zeile, std::size_t laenge,
                     const verweis_stelle *stelle, const verweis_stelle *bis) {
    zeilen_sammler aus;
    aus.ausgabe = f->vorlage.ausgabe;
    aus.belegt = 0;
    std::size_t i = 0;
    for (; stelle != bis; ++stelle) {
        if (stelle->anfang < i) continue;
        schreiben(aus, zeile + i, stelle->anfang - i);
        i = wert_schreiben(f, aus, zeile, laenge, stelle->anfang, stelle->ende, stelle->variable);
    }
    if (i < laenge) schreiben(aus, zeile + i, laenge - i);
    schreiben(aus, "\n", 1);
    leeren(aus);
}

// The lines of zeilen written from plan (valid) in the byte mode, where
// each character of a line written stands in the column of the template
// line's character it replaces, as zeile_nach_plan writes them: each line
// put together in place, straight in the output stream's buffer where it
// has the room (else in a buffer of its own), each value formatted where
// it goes, with no pieces gathered and copied again.
//
// In the character mode the same holds for lines and values of ASCII
// characters, one column each: for a plan of ASCII lines (plan->ascii) a
// line whose value is not ASCII is put together again by zeile_nach_plan,
// before anything of it counts as written. (WERTE_PRUEFEN, the character
// mode, is a parameter of the template, so that the byte mode's loop has
// not even its test.)
template <bool WERTE_PRUEFEN>
void abschnitt_nach_plan_bytes(formular_lauf *f, const zeilen_speicher *zeilen,
                               const verweis_plan *plan) {
    // A value begins inside the line (at most ZEILE_MAX) and takes up to
    // TEXT_GROESSE bytes with its zero, the line feed one more.
    constexpr long RAUM = 2 * TEXT_GROESSE + 1;
    std::FILE *ausgabe = f->vorlage.ausgabe;
    char eigen[RAUM];
    const verweis_stelle *stelle = plan->stellen;
    const verweis_stelle *const plan_ende = plan->stellen + plan->anzahl;
    for (int j = 0; j < zeilen->anzahl; ++j) {
        const char *zeile = zeile_text(zeilen, j);
        const auto laenge = static_cast<std::size_t>(zeile_laenge(zeilen, j));
        if (laenge > static_cast<std::size_t>(ZEILE_MAX)) [[unlikely]] {
            // (Longer than a template line, which no template gives: no
            // room in place.)
            const verweis_stelle *bis = stelle;
            while (bis != plan_ende && bis->zeile == j)
                ++bis;
            zeile_nach_plan(f, zeile, laenge, stelle, bis);
            stelle = bis;
            continue;
        }
        char *platz = schreibpuffer(ausgabe, RAUM);
        char *aus = platz != nullptr ? platz : eigen;
        std::size_t i = 0; // the column the line goes on at, in both lines
        const verweis_stelle *const erste = stelle;
        bool zeichen = false; // a value of other characters than ASCII
        for (; stelle != plan_ende && stelle->zeile == j; ++stelle) {
            const std::size_t anfang = stelle->anfang;
            if (anfang < i) continue; // covered by the value before it
            std::memcpy(aus + i, zeile + i, anfang - i);
            const std::size_t ziffern = stelle->ende - anfang - 1;
            char *wert = aus + anfang;
            const char *text = wert;
            int n = gemerkt_formatieren(f, stelle->variable, wert, &text);
            if (n < 0) { // no format: the reference's digits as they stand
                n = static_cast<int>(ziffern);
                std::memcpy(wert, zeile + anfang + 1, ziffern);
            } else if (text != wert) {
                // A remembered text: its whole place, which the room here
                // takes.
                std::memcpy(wert, text, sizeof gemerkter_wert::text);
            }
            const auto textlaenge = static_cast<std::size_t>(n);
            if (WERTE_PRUEFEN && !nur_ascii(wert, n)) [[unlikely]] {
                zeichen = true;
                break;
            }
            if (textlaenge <= ziffern) {
                std::memset(wert + textlaenge, ' ', ziffern + 1 - textlaenge);
                i = stelle->ende;
            } else {
                i = anfang + textlaenge;
            }
        }
        if (WERTE_PRUEFEN && zeichen) [[unlikely]] {
            // Nothing of the line is written yet: it goes the way of the
            // display columns (its values are remembered by now).
            while (stelle != plan_ende && stelle->zeile == j)
                ++stelle;
            zeile_nach_plan(f, zeile, laenge, erste, stelle);
            continue;
        }
        if (i < laenge) {
            std::memcpy(aus + i, zeile + i, laenge - i);
            i = laenge;
        }
        aus[i] = '\n';
        if (platz != nullptr)
            schreibpuffer_belegen(ausgabe, static_cast<int>(i + 1));
        else
            fwrite_unlocked(eigen, 1, i + 1, ausgabe);
    }
}

} // namespace

int variable_formatieren(const formular_variable *variable, double seitennummer, char *text,
                         bool utf8, bool komma) {
    text[0] = '\0';
    if (variable->format[0] == '\0' || variable->umwandlung == '\0') return KEIN_TEXT;
    if (const int n =
            festkomma_formatieren(variable, zahlenwert(variable, seitennummer), text, komma);
        n >= 0)
        return n;
    if (utf8) {
        // Formatted in full, then cut at a grapheme's end.
        char ganz[2 * TEXT_GROESSE];
        int n = variable->typ == VARIABLE_MACRO
                    ? macro_formatieren(variable, ganz, sizeof ganz, true)
                    : zahl_formatieren(variable, seitennummer, ganz, sizeof ganz);
        if (n < 0) return 0;
        if (komma && variable->typ != VARIABLE_MACRO)
            komma_einsetzen(variable->druckformat, ganz, n, sizeof ganz);
        long m = n < static_cast<int>(sizeof ganz) ? n : static_cast<long>(sizeof ganz) - 1;
        if (m > ZEILE_MAX) m = grapheme_grenze(ganz, m, ZEILE_MAX);
        std::memcpy(text, ganz, static_cast<std::size_t>(m));
        text[m] = '\0';
        return static_cast<int>(m);
    }
    int n = variable->typ == VARIABLE_MACRO
                ? macro_formatieren(variable, text, TEXT_GROESSE, false)
                : zahl_formatieren(variable, seitennummer, text, TEXT_GROESSE);
    if (n < 0) {
        text[0] = '\0';
        return 0;
    }
    if (komma && variable->typ != VARIABLE_MACRO)
        komma_einsetzen(variable->druckformat, text, n, TEXT_GROESSE);
    return n > ZEILE_MAX ? ZEILE_MAX : n;
}

void kopf_fuss_schreiben(formular_lauf *f, const zeilen_speicher *zeilen,
                         const verweis_plan *plan) {
    if (plan == nullptr || !plan->gueltig) {
        for (int j = 0; j < zeilen->anzahl; ++j)
            verweiszeile_schreiben(f, zeile_text(zeilen, j),
                                   static_cast<std::size_t>(zeile_laenge(zeilen, j)));
        return;
    }
    if (!f->vorlage.utf8) {
        abschnitt_nach_plan_bytes<false>(f, zeilen, plan);
        return;
    }
    if (plan->ascii) {
        abschnitt_nach_plan_bytes<true>(f, zeilen, plan);
        return;
    }
    const verweis_stelle *stelle = plan->stellen;
    const verweis_stelle *ende = plan->stellen + plan->anzahl;
    for (int j = 0; j < zeilen->anzahl; ++j) {
        const verweis_stelle *bis = stelle;
        while (bis != ende && bis->zeile == j)
            ++bis;
        zeile_nach_plan(f, zeile_text(zeilen, j), static_cast<std::size_t>(zeile_laenge(zeilen, j)),
                        stelle, bis);
        stelle = bis;
    }
}

void verweise_freigeben(verweis_plan *plan) {
    speicher_freigeben(plan->stellen);
    *plan = verweis_plan{};
}

void verweise_planen(const formular_lauf *f, const zeilen_speicher *zeilen, verweis_plan *plan) {
    verweise_freigeben(plan);
    // Counted first, then noted: one block of the size they need.
    verweis_stelle *stellen = nullptr;
    std::int64_t anzahl = 0;
    for (int durchgang = 0; durchgang < 2; ++durchgang) {
        std::int64_t k = 0;
        for (int j = 0; j < zeilen->anzahl; ++j) {
            const char *zeile = zeile_text(zeilen, j);
            auto laenge = static_cast<std::size_t>(zeile_laenge(zeilen, j));
            if (laenge > UINT16_MAX) return; // no place fits; searched on every page
            for (std::size_t i = 0; i < laenge; ++i) {
                if (zeile[i] != '$' || !ist_ziffer(zeile[i + 1])) continue;
                long long nr = 0;
                std::size_t ende = verweis_ende(zeile, laenge, i, &nr);
                const formular_variable *variable =
                    nr <= INT_MAX ? variable_finden(f, nr) : nullptr;
                if (variable != nullptr) {
                    if (stellen != nullptr)
                        stellen[k] = verweis_stelle{j, static_cast<std::uint16_t>(i),
                                                    static_cast<std::uint16_t>(ende), variable};
                    ++k;
                }
                i = ende - 1;
            }
        }
        if (durchgang == 0) {
            anzahl = k;
            if (anzahl == 0) break;
            stellen = static_cast<verweis_stelle *>(speicher_holen_verzichtbar(
                sizeof(verweis_stelle) * static_cast<std::size_t>(anzahl)));
            if (stellen == nullptr) return;
        }
    }
    plan->stellen = stellen;
    plan->anzahl = anzahl;
    plan->gueltig = true;
    plan->ascii = true;
    for (int j = 0; j < zeilen->anzahl && plan->ascii; ++j)
        plan->ascii = nur_ascii(zeile_text(zeilen, j), zeile_laenge(zeilen, j));
}

namespace {

// The least width that the printf format of variable gives its value
// ("%-44s": 44), or the width of a MACRO value as it is formatted when
// that is wider.
long wertbreite(const formular_variable *variable, bool utf8) {
    const char *p = variable->druckformat;
    while (*p != '\0' && !(p[0] == '%' && p[1] != '%'))
        p += p[0] == '%' ? 2 : 1;
    long breite = 0;
    if (*p == '%') {
        ++p;
        while (*p != '\0' && std::strchr("-+ #0", *p) != nullptr)
            ++p;
        breite = zahl_im_format(&p);
        if (breite < 0) breite = 0;
    }
    if (variable->typ == VARIABLE_MACRO) {
        char wert[TEXT_GROESSE];
        int n = variable_formatieren(variable, 1.0, wert, utf8);
        long spalten = n <= 0 ? 0 : utf8 ? spalten_zaehlen(wert, n) : n;
        if (spalten > breite) breite = spalten;
    }
    return breite;
}

// Notes a reference from i to ende of the header or footer line text
// (laenge bytes, template line zeile) whose value, formatted, is wider
// than the reference and covers template text behind it.
void ueberschreiben_pruefen(formular_lauf *f, const formular_variable *variable, const char *text,
                            std::size_t laenge, std::size_t i, std::size_t ende, std::int64_t zeile,
                            const char *teil) {
    long breite = wertbreite(variable, f->vorlage.utf8);
    if (breite <= static_cast<long>(ende - i)) return;
    std::size_t bis = i + static_cast<std::size_t>(breite);
    if (bis > laenge) bis = laenge;
    std::size_t erstes = ende;
    while (erstes < bis && text[erstes] == ' ')
        ++erstes;
    if (erstes >= bis) return;
    std::size_t letztes = bis;
    while (text[letztes - 1] == ' ')
        --letztes;
    char verweis[ZITAT_GROESSE];
    char ueberschrieben[ZITAT_GROESSE];
    char format[ZITAT_GROESSE];
    wert_zitieren(verweis, sizeof verweis, text + i, ende - i);
    wert_zitieren(ueberschrieben, sizeof ueberschrieben, text + erstes, letztes - erstes);
    wert_zitieren(format, sizeof format, variable->format, std::strlen(variable->format));
    hinweis_notieren(f->vorlage.hinweise, HINWEIS_VERWEIS_BREIT, HDATEI_VORLAGE, zeile, 0,
                     "der Wert des Verweises %s im %s ist mit %s mindestens %ld Zeichen breit und "
                     "ueberschreibt %s dahinter (Leerzeichen hinter dem Verweis schaffen Platz)",
                     verweis, teil, format, breite, ueberschrieben);
}

// Notes the "$n" references of the header or footer lines in liste that no
// variable carries (they are written as they stand); the first line stands
// behind template line beginn.
void verweise_pruefen(formular_lauf *f, const zeilen_speicher *zeilen, std::int64_t beginn,
                      const char *teil) {
    std::int64_t zeile = beginn;
    for (int j = 0; j < zeilen->anzahl; ++j) {
        ++zeile;
        const char *text = zeile_text(zeilen, j);
        auto laenge = static_cast<std::size_t>(zeile_laenge(zeilen, j));
        for (std::size_t i = 0; i < laenge; ++i) {
            if (text[i] != '$' || !ist_ziffer(text[i + 1])) continue;
            long long nr = 0;
            std::size_t ende = verweis_ende(text, laenge, i, &nr);
            const formular_variable *variable = nr <= INT_MAX ? variable_finden(f, nr) : nullptr;
            if (variable != nullptr)
                ueberschreiben_pruefen(f, variable, text, laenge, i, ende, zeile, teil);
            if (variable == nullptr) {
                char verweis[ZITAT_GROESSE];
                wert_zitieren(verweis, sizeof verweis, text + i, ende - i);
                hinweis_notieren(f->vorlage.hinweise, HINWEIS_VERWEIS_OHNE_WERT, HDATEI_VORLAGE,
                                 zeile, 0,
                                 "der Verweis %s im %s hat keine Variable und bleibt stehen, wie "
                                 "er ist",
                                 verweis, teil);
            }
            i = ende - 1;
        }
    }
}

// True when namen (texts) holds name.
bool name_bekannt(const dml_list *namen, const char *name) {
    for (const dml_node *k = namen->first; k != nullptr; k = k->next)
        if (std::strcmp(static_cast<const char *>(k->data), name) == 0) return true;
    return false;
}

} // namespace

void formular_vorlage_pruefen(formular_lauf *f) {
    hinweis_sammler *hinweise = f->vorlage.hinweise;
    if (hinweise == nullptr) return;
    // The records of the variables-file entries are MACRO variables that
    // the file gives: nothing to note.
    for (const formular_variable *v = f->variablen; v != nullptr; v = v->naechste) {
        if (v->zeile == 0) continue; // defined outside a template
        char name[120];
        wert_zitieren(name, sizeof name, v->name, std::strlen(v->name));
        if (v->typ == VARIABLE_MACRO && !v->aus_datei) {
            hinweis_notieren(hinweise, HINWEIS_MACRO_FEHLT, HDATEI_VORLAGE, v->zeile, 0,
                             "die MACRO-Variable $%d: %s steht nicht in der Variablendatei, ihr "
                             "Wert bleibt leer",
                             v->nr, name);
        } else if ((v->typ == VARIABLE_SUMME || v->typ == VARIABLE_TEILSUMME) &&
                   !name_bekannt(f->vorlage.attributnamen, v->name)) {
            char naechste[200];
            naechste_namen(f->vorlage.attributnamen, v->name, naechste, sizeof naechste);
            hinweis_notieren(hinweise, HINWEIS_UNBEKANNTER_NAME, HDATEI_VORLAGE, v->zeile, 0,
                             "die Summe $%d ueber %s: die Attributdatei nennt keinen solchen "
                             "Namen, die Summe bleibt 0%s%s%s",
                             v->nr, name, naechste[0] != '\0' ? " (meinten Sie " : "", naechste,
                             naechste[0] != '\0' ? "?)" : "");
        }
    }
    verweise_pruefen(f, &f->kopfzeilen, f->kopf_beginn, "Kopf");
    verweise_pruefen(f, &f->fusszeilen, f->fuss_beginn, "Fuss");
}
