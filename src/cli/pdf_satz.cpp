// SPDX-License-Identifier: MIT
// pdf_satz.cpp - the text of a form set on PDF pages and PNG images (see
// pdf_satz.h).
#include "pdf_satz.h"

#include <cairo-pdf.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <unordered_map>

#include <utf8proc.h>

#include "basis/abbruch.h"
#include "lauf/meldungen.h"

#ifndef STL_VERSION
// Joined to "stl " as a string literal for the PDF's creator entry, so a value given by the build
// has to be a quoted string too.
#define STL_VERSION "0.0.0"
#endif

namespace {

// Sets a text on pages in two passes over one stream, which therefore must be seekable. The first
// pass in pdf_setzen measures the widest line and the longest page, and from them comes one font
// size and one geometrie for the whole run. After a rewind seitenleser hands out the pages, and
// seite_zeichnen draws each the same way on the PDF and on an image, with the pango objects held
// in satz. Both passes decode with zeile_dekodieren and place with zellen_bilden, so measured and
// drawn columns agree. Failures and notes are collected in the pdf_bericht.
constexpr double PT_JE_MM = 72.0 / 25.4;
constexpr const char *SCHRIFT = "DejaVu Sans Mono";
constexpr int TAB_BREITE = 8;

// Windows-1252 for 0x80 to 0x9f (0: not assigned).
constexpr char32_t CP1252[32] = {0x20ac, 0,      0x201a, 0x0192, 0x201e, 0x2026, 0x2020, 0x2021,
                                 0x02c6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017d, 0,
                                 0,      0x2018, 0x2019, 0x201c, 0x201d, 0x2022, 0x2013, 0x2014,
                                 0x02dc, 0x2122, 0x0161, 0x203a, 0x0153, 0,      0x017e, 0x0178};

// Gives the size upright, in points; callers swap the two values for landscape. A4 is 210 * 72 /
// 25.4 = 595.28 by 841.89 pt, letter 612 by 792 pt.
void papier_mass(papier_art papier, double *breite, double *hoehe) {
    switch (papier) {
        case papier_art::A3:
            *breite = 297 * PT_JE_MM;
            *hoehe = 420 * PT_JE_MM;
            return;
        case papier_art::LETTER:
            *breite = 8.5 * 72;
            *hoehe = 11 * 72;
            return;
        case papier_art::A4:
            break;
    }
    *breite = 210 * PT_JE_MM;
    *hoehe = 297 * PT_JE_MM;
}

// A control character (C0 but the tab, DEL, C1): drawn as ERSATZ in a
// column of its own, so that the columns behind it stay where they are.
bool steuerzeichen(char32_t z) {
    // The tab is left out because zellen_bilden expands it.
    return (z < 0x20 && z != '\t') || (z >= 0x7f && z < 0xa0);
}
constexpr char32_t ERSATZ = U'\uFFFD';

// Display columns of a character: 0 for a combining mark, 2 for a wide
// one, 1 for a control character (drawn as ERSATZ).
int zeichen_breite(char32_t z) {
    // The ASCII characters are answered without asking utf8proc, and so are control characters,
    // whose width there would not be the one column that ERSATZ takes.
    if (z < 0x7f || steuerzeichen(z)) return 1;
    int breite = utf8proc_charwidth(static_cast<utf8proc_int32_t>(z));
    return breite < 0 ? 1 : breite;
}

// A line as display cells: each cluster (a character and the marks
// behind it) at its column, tabs expanded.
struct zelle {
    // Columns count from 0. text begins with the character itself; combining marks follow it and
    // do not add to breite.
    int spalte;
    int breite;
    std::u32string text;
};

// *steuer (when given) counts the control characters of the line; the
// first one's code goes to *erstes.
std::vector<zelle> zellen_bilden(const std::u32string &zeile, std::int64_t *steuer = nullptr,
                                 char32_t *erstes = nullptr) {
    std::vector<zelle> zellen;
    int spalte = 0;
    for (char32_t z : zeile) {
        if (z == '\t') {
            // On to the next multiple of 8, at least one column further: from column 3 to 8, from
            // 8 to 16. A tab makes no cell, only a gap between spalte values.
            spalte = (spalte / TAB_BREITE + 1) * TAB_BREITE;
            continue;
        }
        if (steuerzeichen(z)) {
            // Counts each control character, but stores only the first one's code. This must
            // happen before z is replaced on the next line.
            if (steuer != nullptr && (*steuer)++ == 0 && erstes != nullptr) *erstes = z;
            z = ERSATZ;
        }
        int breite = zeichen_breite(z);
        // The mark joins only a cell that ends exactly at the current column. At the start of a
        // line or right after a tab there is no such cell, and the mark is dropped.
        if (breite == 0) {
            // A mark joins the cluster before it.
            if (!zellen.empty() && zellen.back().spalte + zellen.back().breite == spalte)
                zellen.back().text.push_back(z);
            continue;
        }
        zellen.push_back(zelle{spalte, breite, std::u32string(1, z)});
        spalte += breite;
    }
    return zellen;
}

// The width up to the last cell that is not a blank: "ab   " gives 2, a line of blanks 0. Trailing
// blanks thus do not make the font smaller.
int zeilen_breite(const std::vector<zelle> &zellen) {
    for (auto it = zellen.rbegin(); it != zellen.rend(); ++it)
        if (!(it->text.size() == 1 && it->text[0] == ' ')) return it->spalte + it->breite;
    return 0;
}

void utf8_anhaengen(std::string *ziel, char32_t z) {
    // Four bytes are the longest UTF-8 sequence; n says how many were used.
    utf8proc_uint8_t puffer[4];
    utf8proc_ssize_t n = utf8proc_encode_char(static_cast<utf8proc_int32_t>(z), puffer);
    ziel->append(reinterpret_cast<const char *>(puffer), static_cast<std::size_t>(n));
}

// Only a line holding nothing else counts. zeile_holen has already removed a carriage return, so
// "\f\r\n" qualifies; a form feed beside other text is a control character.
bool formvorschub(const std::string &zeile) {
    return zeile == "\f";
}

// Reads one line without its line feed (and a carriage return before it);
// false at the end.
bool zeile_holen(std::FILE *datei, std::string *zeile) {
    zeile->clear();
    int c;
    // Tells an empty line from the end: "\n" gives true with an empty zeile, and a last line
    // without a line feed is still delivered. A read error looks like the end here, so callers
    // test ferror.
    bool etwas = false;
    while ((c = std::getc(datei)) != EOF) {
        etwas = true;
        if (c == '\n') break;
        zeile->push_back(static_cast<char>(c));
    }
    if (!zeile->empty() && zeile->back() == '\r') zeile->pop_back();
    return etwas;
}

// What the first pass finds.
struct vermessung {
    int breiteste = 0;                // columns of the widest line
    std::int64_t breiteste_zeile = 0; // its line
    int laengste = 0;                 // lines of the longest page (form feeds, --zeilen)
    std::int64_t zeilen = 0;
    bool formvorschuebe = false;
    std::int64_t fremd_zeilen = 0; // lines with bytes read as Windows-1252
    std::int64_t erste_fremde = 0;
    std::int64_t steuer_zeilen = 0; // lines with control characters
    std::int64_t erste_steuer = 0;
    char32_t erstes_steuer = 0; // the first of them
};

// The cells of a page and where they stand.
struct geometrie {
    double breite, hoehe; // paper, pt
    double rand;          // pt
    double schrift;       // pt
    double zelle;         // width of a column, pt
    double zeile;         // line pitch, pt
    int zeilen_je_seite;  // lines on a sheet at most
};

// Pango and cairo state of one run.
struct satz {
    PangoFontMap *schriften = nullptr;
    PangoContext *kontext = nullptr;
    PangoLayout *layout = nullptr;
    PangoFont *hauptschrift = nullptr;
    // Remembers pango's answer per character, so that each is looked up once in a run.
    std::unordered_map<char32_t, bool> vorhanden;
    std::vector<char32_t> ohne_glyphe; // characters no font has
    // Each pointer is one owned reference, released here; a satz is passed on by pointer and not
    // copied. g_object_unref takes no NULL, hence the tests for a satz that was not set up.
    ~satz() {
        if (layout != nullptr) g_object_unref(layout);
        if (hauptschrift != nullptr) g_object_unref(hauptschrift);
        if (kontext != nullptr) g_object_unref(kontext);
        if (schriften != nullptr) g_object_unref(schriften);
    }
};

bool in_hauptschrift(satz *s, char32_t z) {
    // Printable ASCII is taken as present without a look into the map, as it makes up the bulk of
    // a parts list.
    if (z >= 0x20 && z < 0x7f) return true;
    auto gefunden = s->vorhanden.find(z);
    if (gefunden != s->vorhanden.end()) return gefunden->second;
    bool da = pango_font_has_char(s->hauptschrift, static_cast<gunichar>(z));
    s->vorhanden.emplace(z, da);
    return da;
}

void satz_einrichten(satz *s, double schrift) {
    // fontconfig set up here, before pango's font map would do it in a
    // thread of its own beside this one.
    FcInit();
    s->schriften = pango_cairo_font_map_new();
    s->kontext = pango_font_map_create_context(s->schriften);
    // At 72 dpi one point of font size is one unit of the page's coordinates, so sizes and
    // positions share a measure.
    pango_cairo_context_set_resolution(s->kontext, 72);
    // Positions as the font has them, not rounded to whole units.
    pango_context_set_round_glyph_positions(s->kontext, FALSE);
    cairo_font_options_t *optionen = cairo_font_options_create();
    // Unhinted metrics: the glyphs stand where the PDF has them, at every size.
    cairo_font_options_set_hint_metrics(optionen, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(optionen, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(s->kontext, optionen);
    cairo_font_options_destroy(optionen);
    PangoFontDescription *beschreibung = pango_font_description_from_string(SCHRIFT);
    // Pango counts sizes in 1/1024 pt, and the cast cuts off what is finer. pdf_setzen rounds down
    // to the same step beforehand.
    pango_font_description_set_size(beschreibung, static_cast<gint>(schrift * PANGO_SCALE));
    pango_context_set_font_description(s->kontext, beschreibung);
    // Loaded as a single font, so that in_hauptschrift can ask it about a character without
    // pango's search through other fonts.
    s->hauptschrift = pango_font_map_load_font(s->schriften, s->kontext, beschreibung);
    pango_font_description_free(beschreibung);
    // Comes after the font description is set, because the layout takes its font from the context.
    s->layout = pango_layout_new(s->kontext);
}

// Column width and line pitch of the font at 1 pt.
void schrift_mass(double *zelle, double *zeile) {
    // Measured at 100 pt over ten zeros and divided down, which makes rounding in the measured
    // width count for less. A width of 614400 units gives 614400 / (10 * 1024 * 100) = 0.6 pt per
    // column.
    satz s;
    satz_einrichten(&s, 100);
    pango_layout_set_text(s.layout, "0000000000", -1);
    PangoRectangle logisch;
    pango_layout_get_extents(s.layout, nullptr, &logisch);
    *zelle = logisch.width / (10.0 * PANGO_SCALE * 100);
    *zeile = logisch.height / (1.0 * PANGO_SCALE * 100);
    // Fallback values, since both measures are divisors when the font size is worked out.
    if (*zelle <= 0) *zelle = 0.6;
    if (*zeile <= 0) *zeile = 1.17;
}

// Draws text (UTF-8) with its top left corner at x, y; when breite > 0,
// set exactly that wide (narrowed or widened), so that it fills its cells
// and the next character follows without a gap.
void text_zeigen(cairo_t *cr, satz *s, const std::string &text, double x, double y, double breite) {
    pango_layout_set_text(s->layout, text.c_str(), static_cast<int>(text.size()));
    cairo_move_to(cr, x, y);
    // Runs in the main font come with 0 and keep their natural width, which already matches the
    // columns.
    if (breite <= 0) {
        pango_cairo_show_layout(cr, s->layout);
        return;
    }
    PangoRectangle logisch;
    pango_layout_get_extents(s->layout, nullptr, &logisch);
    double w = logisch.width / static_cast<double>(PANGO_SCALE);
    // Nothing with a width to draw, and the division below would fail.
    if (w <= 0) return;
    cairo_save(cr);
    cairo_translate(cr, x, y);
    // Stretches only sideways; the height stays. A glyph 10 pt wide in two columns of 6 pt is
    // scaled by 12 / 10 = 1.2. The translation before it keeps the left edge at x.
    cairo_scale(cr, breite / w, 1);
    cairo_move_to(cr, 0, 0);
    pango_cairo_show_layout(cr, s->layout);
    cairo_restore(cr);
}

// Notes the characters of the layout just drawn that no font had a glyph
// for: pango draws each as an unknown glyph that carries its code.
void glyphen_pruefen(satz *s) {
    // Most layouts end here, without the walk through lines, runs and glyphs.
    if (pango_layout_get_unknown_glyphs_count(s->layout) == 0) return;
    for (GSList *zeile = pango_layout_get_lines_readonly(s->layout); zeile != nullptr;
         zeile = zeile->next)
        for (GSList *l = static_cast<PangoLayoutLine *>(zeile->data)->runs; l != nullptr;
             l = l->next) {
            const PangoGlyphString *glyphen = static_cast<PangoLayoutRun *>(l->data)->glyphs;
            for (int i = 0; i < glyphen->num_glyphs; ++i) {
                PangoGlyph g = glyphen->glyphs[i].glyph;
                if ((g & PANGO_GLYPH_UNKNOWN_FLAG) == 0 || g == PANGO_GLYPH_EMPTY) continue;
                // Without the flag the glyph number is the character's code point.
                auto z = static_cast<char32_t>(g & ~PANGO_GLYPH_UNKNOWN_FLAG);
                // Each character is noted once and the list ends at 20, which bounds the notes and
                // keeps this linear search short.
                if (std::find(s->ohne_glyphe.begin(), s->ohne_glyphe.end(), z) ==
                        s->ohne_glyphe.end() &&
                    s->ohne_glyphe.size() < 20)
                    s->ohne_glyphe.push_back(z);
            }
        }
}

// One page: its lines, decoded.
void seite_zeichnen(cairo_t *cr, satz *s, const geometrie &g,
                    const std::vector<std::u32string> &zeilen, bool linien) {
    cairo_save(cr);
    // The white ground is needed for the images: a new RGB24 surface is black, and black text
    // would not show on it.
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    cairo_translate(cr, g.rand, g.rand);
    // The same context serves the PDF and the scaled images, so it is fitted to cr's
    // transformation for each page, and the layout is told to drop what it worked out for the last
    // one.
    pango_cairo_update_context(cr, s->kontext);
    pango_layout_context_changed(s->layout);

    // All lines are split before the first is drawn, because a vertical line is only recognised
    // with its neighbours above and below.
    std::vector<std::vector<zelle>> seite;
    seite.reserve(zeilen.size());
    for (const auto &zeile : zeilen)
        seite.push_back(zellen_bilden(zeile));
    rahmen r;
    if (linien) {
        std::vector<std::string> raster;
        for (const auto &zellen : seite) {
            // One byte per display column, so that the columns rahmen_finden returns can be
            // compared with zelle::spalte. A wide character fills two places, and tab gaps stay
            // blank.
            std::string zeile(static_cast<std::size_t>(zeilen_breite(zellen)), ' ');
            for (const zelle &z : zellen) {
                if (z.spalte >= static_cast<int>(zeile.size())) break;
                char32_t c = z.text[0];
                // A frame character with a mark on it counts as text, as do all others; they
                // become 'x', which ends any rule or bar.
                char zeichen = z.text.size() == 1 && (c == '+' || c == '-' || c == '=' || c == '|')
                                   ? static_cast<char>(c)
                               : c == ' ' ? ' '
                                          : 'x';
                for (int i = 0; i < z.breite && z.spalte + i < static_cast<int>(zeile.size()); ++i)
                    zeile[static_cast<std::size_t>(z.spalte + i)] = zeichen;
            }
            raster.push_back(std::move(zeile));
        }
        r = rahmen_finden(raster);
    }

    for (std::size_t n = 0; n < seite.size(); ++n) {
        double y = static_cast<double>(n) * g.zeile;
        // Neighbouring cells are gathered and drawn as one string. lauf_spalte and naechste mean
        // something only while lauf is not empty.
        std::string lauf; // a run of cells in the monospace font
        int lauf_spalte = 0;
        int naechste = 0; // the column behind the run
        auto lauf_zeigen = [&]() {
            if (lauf.empty()) return;
            text_zeigen(cr, s, lauf, lauf_spalte * g.zelle, y, 0);
            glyphen_pruefen(s);
            lauf.clear();
        };
        for (const zelle &z : seite[n]) {
            // The sizes are tested first, since r is empty without linien and a line of the raster
            // ends at its last visible cell.
            bool strich = linien && n < r.strich.size() &&
                          static_cast<std::size_t>(z.spalte) < r.strich[n].size() &&
                          r.strich[n][static_cast<std::size_t>(z.spalte)];
            // A frame cell is treated like a blank here, because the strokes below draw it. Blanks
            // before the first visible character start no run.
            if (strich || (z.text.size() == 1 && z.text[0] == ' ')) {
                if (!lauf.empty()) {
                    lauf.push_back(' ');
                    ++naechste;
                }
                continue;
            }
            // A cell goes into the run only when it is one column wide and the main font has its
            // character and all its marks.
            bool einfach = z.breite == 1;
            for (char32_t c : z.text)
                einfach = einfach && in_hauptschrift(s, c);
            if (einfach) {
                if (lauf.empty()) {
                    lauf_spalte = z.spalte;
                } else {
                    // Fills the gap a tab left. In "a", tab, blank, "b" the a stands at 0 and b at
                    // 9; the blank raised naechste from 1 to 2, so seven more blanks are added and
                    // b lands at 9.
                    while (naechste < z.spalte) {
                        lauf.push_back(' ');
                        ++naechste;
                    }
                    if (naechste != z.spalte) {
                        lauf_zeigen();
                        lauf_spalte = z.spalte;
                    }
                }
                for (char32_t c : z.text)
                    utf8_anhaengen(&lauf, c);
                naechste = z.spalte + 1;
                continue;
            }
            // A wide character, or one from another font: on its own, in its cells.
            lauf_zeigen();
            // The run before it has been drawn and emptied, so the next plain character starts a
            // new run at its own column.
            std::string einzeln;
            for (char32_t c : z.text)
                utf8_anhaengen(&einzeln, c);
            text_zeigen(cr, s, einzeln, z.spalte * g.zelle, y, z.breite * g.zelle);
            glyphen_pruefen(s);
        }
        // Trailing blanks of a run are not drawn.
        while (!lauf.empty() && lauf.back() == ' ')
            lauf.pop_back();
        // Draws the last run, which no later cell would flush.
        lauf_zeigen();
    }

    if (linien && !r.striche.empty()) {
        // Six percent of the font size, but at least 0.3 pt: 0.6 pt at 10 pt, and 0.3 instead of
        // 0.24 at 4 pt.
        double staerke = std::max(0.3, g.schrift * 0.06);
        cairo_set_line_width(cr, staerke);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
        for (const rahmen_strich &st : r.striche) {
            if (st.waagrecht) {
                // An end marked as mitte lies in the middle of its cell, otherwise at the cell's
                // outer edge. For "+---+" from column 0 to 4 with cells of 6 pt, x runs from 3 to
                // 4 * 6 + 3 = 27; without the marks it would be 0 to 30.
                double x0 = st.spalte * g.zelle + (st.anfang_mitte ? g.zelle / 2 : 0);
                double x1 = st.ende * g.zelle + (st.ende_mitte ? g.zelle / 2 : g.zelle);
                double ym = st.zeile * g.zeile + g.zeile / 2;
                // Butt caps stop exactly at the end point, so half a line width is added to fill
                // the outer corner with the vertical line.
                if (st.anfang_mitte) x0 -= staerke / 2;
                if (st.ende_mitte) x1 += staerke / 2;
                if (st.doppelt) {
                    // Half the distance between the two lines of a "=" rule. With a line width of
                    // 0.6 and a pitch of 11.7 pt it is max(0.9, 1.17) = 1.17 pt on either side of
                    // the middle.
                    double d = std::max(staerke * 1.5, g.zeile * 0.1);
                    cairo_move_to(cr, x0, ym - d);
                    cairo_line_to(cr, x1, ym - d);
                    cairo_move_to(cr, x0, ym + d);
                    cairo_line_to(cr, x1, ym + d);
                } else {
                    cairo_move_to(cr, x0, ym);
                    cairo_line_to(cr, x1, ym);
                }
            } else {
                double x = st.spalte * g.zelle + g.zelle / 2;
                // Without a crossing the line covers its text lines from top to bottom; at a "+"
                // it stops in the middle, where the rule runs.
                double y0 = st.zeile * g.zeile + (st.anfang_mitte ? g.zeile / 2 : 0);
                double y1 = st.ende * g.zeile + (st.ende_mitte ? g.zeile / 2 : g.zeile);
                cairo_move_to(cr, x, y0);
                cairo_line_to(cr, x, y1);
            }
        }
        // The segments have been gathered in one path and are drawn together.
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}

// Cairo hands over the PDF in blocks. An error returned here puts the surface into an error state,
// which pdf_setzen finds through its status checks.
cairo_status_t schreiben(void *ziel, const unsigned char *daten, unsigned int laenge) {
    auto *datei = static_cast<std::FILE *>(ziel);
    if (std::fwrite(daten, 1, laenge, datei) != laenge) return CAIRO_STATUS_WRITE_ERROR;
    return CAIRO_STATUS_SUCCESS;
}

// The document date: SOURCE_DATE_EPOCH when set (reproducible files), now
// otherwise; ISO 8601 in UTC.
std::string dokument_datum() {
    std::time_t zeit = std::time(nullptr);
    const char *epoche = std::getenv("SOURCE_DATE_EPOCH");
    if (epoche != nullptr && epoche[0] != '\0') {
        char *ende = nullptr;
        errno = 0;
        long long wert = std::strtoll(epoche, &ende, 10);
        // A value that is no whole number, overflows or is negative is passed over, and the
        // present time stays.
        if (*ende == '\0' && errno == 0 && wert >= 0) zeit = static_cast<std::time_t>(wert);
    }
    std::tm teile{};
    // UTC, so the time zone of the machine does not change the bytes of the PDF.
    gmtime_r(&zeit, &teile);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &teile);
    return text;
}

std::string seitenbild_name(const std::string &praefix, int seite, int seiten) {
    std::string nummer = std::to_string(seite);
    std::string breite = std::to_string(seiten);
    // Fills with zeros to the width of the page count, so that the names sort in page order: page
    // 3 of 12 becomes PREFIX-03.png, page 3 of 9 PREFIX-3.png.
    if (nummer.size() < breite.size()) nummer.insert(0, breite.size() - nummer.size(), '0');
    return praefix + "-" + nummer + ".png";
}

std::string basisname(const char *pfad) {
    const char *schnitt = std::strrchr(pfad, '/');
    return schnitt != nullptr ? schnitt + 1 : pfad;
}

// Reads the input's pages one at a time: a page ends at a form feed line
// or after zeilen_je_seite lines (a form feed line right behind belongs to
// it); no page after a last form feed.
struct seitenleser {
    std::FILE *datei;
    text_kodierung kodierung;
    int zeilen_je_seite; // > 0
    std::int64_t zeile = 0;
    std::int64_t fremd = 0;
    std::string puffer;
    bool zurueck = false; // puffer holds a line read ahead
    bool ende = false;

    bool holen() {
        // The line read ahead is still in puffer and was counted when it was read.
        if (zurueck) {
            zurueck = false;
            return true;
        }
        if (!zeile_holen(datei, &puffer)) return false;
        ++zeile;
        return true;
    }

    // The next page into seite; false when there is none.
    bool naechste(std::vector<std::u32string> *seite) {
        seite->clear();
        if (ende) return false;
        bool etwas = false;
        for (;;) {
            if (!holen()) {
                ende = true;
                // False only if nothing came since the last page, so a form feed at the very end
                // starts no new page, while a last page without one is delivered.
                return etwas;
            }
            etwas = true;
            // The form feed itself is not stored. Two in a row give an empty page.
            if (formvorschub(puffer)) return true;
            seite->push_back(zeile_dekodieren(puffer, kodierung, &fremd));
            if (static_cast<int>(seite->size()) < zeilen_je_seite) continue;
            // The page is full, so one line is read ahead. With two lines per page, "a", "b", form
            // feed, "c" gives the pages a b and c; without this look the form feed would make an
            // empty page between them.
            if (!holen()) {
                ende = true;
                return true;
            }
            if (!formvorschub(puffer)) zurueck = true;
            return true;
        }
    }
};

} // namespace

std::u32string zeile_dekodieren(const std::string &zeile, text_kodierung kodierung,
                                std::int64_t *fremd) {
    std::u32string text;
    text.reserve(zeile.size());
    const auto *bytes = reinterpret_cast<const utf8proc_uint8_t *>(zeile.data());
    auto laenge = static_cast<utf8proc_ssize_t>(zeile.size());
    utf8proc_ssize_t i = 0;
    while (i < laenge) {
        unsigned char b = bytes[i];
        // ASCII is the same in all three encodings, and a Latin-1 byte is its own code point.
        if (b < 0x80 || kodierung == text_kodierung::LATIN1) {
            text.push_back(b);
            ++i;
            continue;
        }
        if (kodierung == text_kodierung::WINDOWS1252) {
            // From 0xa0 on Windows-1252 agrees with Latin-1; below that the table decides: 0x80
            // becomes U+20AC, and the unassigned 0x81 becomes U+FFFD.
            char32_t z = b >= 0xa0 ? b : CP1252[b - 0x80];
            text.push_back(z != 0 ? z : U'\uFFFD');
            ++i;
            continue;
        }
        utf8proc_int32_t z = 0;
        utf8proc_ssize_t n = utf8proc_iterate(bytes + i, laenge - i, &z);
        // A positive n is the length of a valid sequence; an error is negative and leads to the
        // fallback below.
        if (n > 0) {
            text.push_back(static_cast<char32_t>(z));
            i += n;
            continue;
        }
        // Only this one byte is replaced, and UTF-8 is tried again at the next. The byte 0xE4
        // before "t" becomes U+00E4, and the "t" is kept.
        char32_t ersatz = b >= 0xa0 ? b : CP1252[b - 0x80];
        text.push_back(ersatz != 0 ? ersatz : U'\uFFFD');
        if (fremd != nullptr) ++*fremd;
        ++i;
    }
    return text;
}

rahmen rahmen_finden(const std::vector<std::string> &raster) {
    rahmen r;
    const std::size_t zeilen = raster.size();
    r.strich.resize(zeilen);
    // Kept apart from r.strich, because the search for vertical lines must know which "+" belongs
    // to a rule before any rule is entered there.
    std::vector<std::vector<bool>> regel(zeilen); // cells of a rule (waagrecht)
    for (std::size_t n = 0; n < zeilen; ++n) {
        r.strich[n].assign(raster[n].size(), false);
        regel[n].assign(raster[n].size(), false);
    }
    // Lines differ in length; a place behind the end reads as a blank.
    auto zeichen = [&](std::size_t n, std::size_t s) -> char {
        return s < raster[n].size() ? raster[n][s] : ' ';
    };
    auto waagrecht_zeichen = [](char c) { return c == '-' || c == '=' || c == '+'; };
    // Rules: runs of three or more of "-=+".
    for (std::size_t n = 0; n < zeilen; ++n) {
        const std::string &z = raster[n];
        std::size_t s = 0;
        while (s < z.size()) {
            if (!waagrecht_zeichen(z[s])) {
                ++s;
                continue;
            }
            std::size_t e = s;
            while (e < z.size() && waagrecht_zeichen(z[e]))
                ++e;
            // Shorter runs stay text: the "-" in "M8-25" is a run of one, whereas "+-+" is a rule.
            if (e - s >= 3)
                for (std::size_t k = s; k < e; ++k)
                    regel[n][k] = true;
            s = e;
        }
    }
    auto senkrecht_zeichen = [&](std::size_t n, std::size_t s) {
        char c = zeichen(n, s);
        // The index into regel is valid here, since zeichen returns '+' only for a place inside
        // the line.
        return c == '|' || (c == '+' && regel[n][s]);
    };
    // Vertical lines: bars and crossings stacked in one column, with a bar
    // among them that has such a neighbour.
    std::size_t breite = 0;
    for (const auto &z : raster)
        breite = std::max(breite, z.size());
    for (std::size_t s = 0; s < breite; ++s) {
        std::size_t n = 0;
        while (n < zeilen) {
            if (!senkrecht_zeichen(n, s)) {
                ++n;
                continue;
            }
            std::size_t e = n;
            bool balken = false;
            while (e < zeilen && senkrecht_zeichen(e, s)) {
                balken = balken || zeichen(e, s) == '|';
                ++e;
            }
            // A lone "|" is one line high and stays text, and "+" over "+" without a bar between
            // them is no vertical line. e is the first line behind the stack, so the stroke ends
            // at e - 1.
            if (e - n >= 2 && balken) {
                for (std::size_t k = n; k < e; ++k)
                    r.strich[k][s] = true;
                r.striche.push_back(rahmen_strich{false, static_cast<int>(n), static_cast<int>(s),
                                                  static_cast<int>(e - 1), false,
                                                  zeichen(n, s) == '+', zeichen(e - 1, s) == '+'});
            }
            n = e;
        }
    }
    // The rules, in pieces of one kind ("-" or "="); a "+" goes with the
    // piece on its left. A rule ends at the middle of a crossing or of a
    // vertical line beside it.
    for (std::size_t n = 0; n < zeilen; ++n) {
        const std::string &z = raster[n];
        std::size_t s = 0;
        while (s < z.size()) {
            if (!regel[n][s]) {
                ++s;
                continue;
            }
            std::size_t e = s;
            while (e < z.size() && regel[n][e])
                ++e;
            // Entered only now, after the vertical lines; the tests on r.strich further down look
            // at the cells beside the rule.
            for (std::size_t k = s; k < e; ++k)
                r.strich[n][k] = true;
            // Pieces.
            std::size_t a = s;
            while (a < e) {
                // The first character from a on that is not "+" gives the kind. It follows that
                // z[a] is either art or "+", so the loop below takes at least one cell and the
                // outer loop ends.
                char art = '-';
                for (std::size_t k = a; k < e; ++k)
                    if (z[k] != '+') {
                        art = z[k];
                        break;
                    }
                std::size_t b = a;
                while (b < e && (z[b] == art || z[b] == '+')) {
                    ++b;
                    // Ends the piece behind an inner "+" that is not followed by its own kind. In
                    // "--++==" the first piece takes "--+" and the second "+==".
                    if (b < e && z[b - 1] == '+' && b - 1 > a && z[b] != art) break;
                }
                rahmen_strich st{true,
                                 static_cast<int>(n),
                                 static_cast<int>(a),
                                 static_cast<int>(b - 1),
                                 art == '=',
                                 false,
                                 false};
                // Only the outer ends of the rule stop at a crossing's middle. In "+--+==+" the
                // pieces are 0 to 3 and 4 to 6: the first ends at the right edge of cell 3, the
                // second starts at the left edge of cell 4, so they meet.
                st.anfang_mitte = z[a] == '+' && a == s;
                st.ende_mitte = z[b - 1] == '+' && b == e;
                // Beside a vertical line: reach its middle.
                if (a == s && s > 0 && r.strich[n][s - 1] && z[s - 1] == '|') {
                    st.spalte = static_cast<int>(s - 1);
                    st.anfang_mitte = true;
                }
                if (b == e && e < z.size() && r.strich[n][e] && z[e] == '|') {
                    st.ende = static_cast<int>(e);
                    st.ende_mitte = true;
                }
                r.striche.push_back(st);
                a = b;
            }
            s = e;
        }
    }
    return r;
}

bool pdf_setzen(std::FILE *eingabe, const char *name, std::FILE *ziel, const pdf_optionen &optionen,
                const std::atomic<int> *abbruch, pdf_bericht *bericht) {
    std::FILE *datei = eingabe;
    // Must be called right after the failure is noticed, while errno still holds the cause.
    auto lesefehler = [&]() {
        bericht->nummer = FEHLER_UEBERGABE;
        bericht->pfad = name;
        bericht->fehler = std::strerror(errno);
    };
    // First pass: the widest line and the longest page.
    vermessung v;
    {
        std::string zeile;
        std::int64_t nummer = 0;
        int seite = 0;
        std::int64_t fremd = 0;
        while (zeile_holen(datei, &zeile)) {
            // Form feed lines are counted too, so the numbers in the notes are those of the input
            // file.
            ++nummer;
            if (formvorschub(zeile)) {
                v.formvorschuebe = true;
                v.laengste = std::max(v.laengste, seite);
                seite = 0;
                continue;
            }
            ++seite;
            // With --zeilen=N, line N + 1 is the first of a new sheet, so laengste does not grow
            // beyond N.
            if (optionen.zeilen > 0 && seite > optionen.zeilen) seite = 1;
            v.laengste = std::max(v.laengste, seite);
            std::int64_t vorher = fremd;
            std::int64_t steuer = 0;
            int breite = zeilen_breite(
                zellen_bilden(zeile_dekodieren(zeile, optionen.kodierung, &fremd), &steuer,
                              v.steuer_zeilen == 0 ? &v.erstes_steuer : nullptr));
            // fremd counts bytes over the whole input, the note counts lines; comparing it with
            // its value before the line bridges the two. The increment runs for each such line,
            // and the first one sets erste_fremde.
            if (fremd != vorher && v.fremd_zeilen++ == 0) v.erste_fremde = nummer;
            if (steuer > 0 && v.steuer_zeilen++ == 0) v.erste_steuer = nummer;
            // Of several lines equally wide the first is named in the note.
            if (breite > v.breiteste) {
                v.breiteste = breite;
                v.breiteste_zeile = nummer;
            }
        }
        v.zeilen = nummer;
        if (std::ferror(datei)) {
            lesefehler();
            return false;
        }
    }

    double zelle_pt = 0, zeile_pt = 0;
    schrift_mass(&zelle_pt, &zeile_pt);
    bool seitenweise = v.formvorschuebe || optionen.zeilen > 0;
    // At least one column and one line, so that an empty input does not lead to a division by
    // zero.
    int spalten = std::max(v.breiteste, 1);
    int zeilen = std::max(v.laengste, 1);
    // The largest font size for one orientation. On upright A4 with a 10 mm margin 538.58 pt
    // remain; at 0.6 pt per column, 80 columns give 538.58 / 48 = 11.22 pt. Text without page
    // limits skips the height, because it simply continues on the next sheet.
    auto groesse = [&](bool quer) {
        double b = 0, h = 0;
        papier_mass(optionen.papier, &b, &h);
        if (quer) std::swap(b, h);
        double rand = optionen.rand_mm * PT_JE_MM;
        double nach_breite = (b - 2 * rand) / (spalten * zelle_pt);
        if (!seitenweise) return std::min(nach_breite, FLIESSTEXT_SCHRIFT);
        double nach_hoehe = (h - 2 * rand) / (zeilen * zeile_pt);
        return std::min({nach_breite, nach_hoehe, GROESSTE_SCHRIFT});
    };
    bool quer = optionen.lage == seiten_lage::QUER;
    // The small margin keeps rounding noise from deciding a tie, which goes to portrait; a tie is
    // common when both ways reach the upper limit.
    if (optionen.lage == seiten_lage::AUTOMATISCH) quer = groesse(true) > groesse(false) + 1e-9;
    geometrie g{};
    papier_mass(optionen.papier, &g.breite, &g.hoehe);
    if (quer) std::swap(g.breite, g.hoehe);
    g.rand = optionen.rand_mm * PT_JE_MM;
    double passend = groesse(quer);
    // Written so that a value that is not a number is refused too.
    if (!(passend > 0)) {
        bericht->fehler = "the margin leaves no room on the paper";
        return false;
    }
    g.schrift = std::max(passend, 1.0);
    // The size is set in whole 1/1024 pt as pango keeps it.
    g.schrift = std::floor(g.schrift * PANGO_SCALE) / PANGO_SCALE;
    // Taken from the rounded size, so the columns match the font that is really set.
    g.zelle = zelle_pt * g.schrift;
    g.zeile = zeile_pt * g.schrift;
    // With form feeds the limit is one more than the longest page, so the reader splits nowhere
    // else. Otherwise the sheet decides: 785.2 pt of height at a pitch of 11.7 pt hold 67 lines,
    // and 1e-6 saves a line that fits exactly from being lost to rounding.
    if (optionen.zeilen > 0)
        g.zeilen_je_seite = optionen.zeilen;
    else if (seitenweise) // the form feeds decide
        g.zeilen_je_seite = std::max(v.laengste, 1) + 1;
    else
        g.zeilen_je_seite =
            std::max(1, static_cast<int>(std::floor((g.hoehe - 2 * g.rand) / g.zeile + 1e-6)));
    bericht->schrift = g.schrift;
    bericht->quer = quer;
    if (passend < LESBARE_SCHRIFT) {
        char text[300];
        std::snprintf(text, sizeof text,
                      "die Schrift wird %.1f pt klein, damit die breiteste Zeile (%d Spalten) "
                      "und die laengste Seite (%d Zeile%s) auf das Blatt passen: unter %.0f pt "
                      "schwer lesbar (--papier=A3, --quer/--hoch, --rand, --zeilen)",
                      passend, v.breiteste, zeilen, zeilen == 1 ? "" : "n", LESBARE_SCHRIFT);
        bericht->hinweise.push_back(pdf_hinweis{v.breiteste_zeile, text});
    }

    satz s;
    satz_einrichten(&s, g.schrift);
    cairo_surface_t *flaeche = nullptr;
    cairo_t *cr = nullptr;
    // Without ziel cr stays NULL, and the loop below writes images only.
    if (ziel != nullptr) {
        flaeche = cairo_pdf_surface_create_for_stream(schreiben, ziel, g.breite, g.hoehe);
        cairo_pdf_surface_restrict_to_version(flaeche, CAIRO_PDF_VERSION_1_5);
        std::string titel = optionen.titel.empty() ? basisname(name) : optionen.titel;
        cairo_pdf_surface_set_metadata(flaeche, CAIRO_PDF_METADATA_TITLE, titel.c_str());
        cairo_pdf_surface_set_metadata(flaeche, CAIRO_PDF_METADATA_CREATOR, "stl " STL_VERSION);
        std::string datum = dokument_datum();
        cairo_pdf_surface_set_metadata(flaeche, CAIRO_PDF_METADATA_CREATE_DATE, datum.c_str());
        cairo_pdf_surface_set_metadata(flaeche, CAIRO_PDF_METADATA_MOD_DATE, datum.c_str());
        cr = cairo_create(flaeche);
    }

    // Starts the second pass. It also clears the end and error marks of the stream, so the ferror
    // test after the loop speaks of this pass alone.
    std::rewind(datei);
    seitenleser leser{datei, optionen.kodierung, g.zeilen_je_seite, 0, 0, {}, false, false};
    std::vector<std::u32string> seite;
    int seiten = 0;
    // The number of sheets, for the image names: counted in the first pass
    // only where it is needed.
    int seiten_gesamt = 0;
    if (!optionen.png.empty()) {
        // A reader of its own with the same limits as leser, so both split the text alike; the
        // stream is rewound for leser afterwards.
        seitenleser zaehler{datei, optionen.kodierung, g.zeilen_je_seite, 0, 0, {}, false, false};
        while (zaehler.naechste(&seite))
            ++seiten_gesamt;
        std::rewind(datei);
    }
    bool gut = true;
    // True until the first page is taken, so that an empty input still gives one blank page:
    // naechste returns false, the page is drawn, and the test at the end of the loop leaves.
    bool leer = true;
    while (gut) {
        bool da = leser.naechste(&seite);
        if (!da && !leer) break;
        leer = false;
        // Looked at once per page, before it is drawn.
        if (abbrechen(abbruch)) {
            bericht->abgebrochen = true;
            bericht->fehler = "stopped";
            gut = false;
            break;
        }
        ++seiten;
        if (cr != nullptr) {
            seite_zeichnen(cr, &s, g, seite, optionen.linien);
            cairo_show_page(cr);
            if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
                bericht->nummer = FEHLER_SCHREIBEN;
                bericht->fehler = cairo_status_to_string(cairo_status(cr));
                gut = false;
                break;
            }
        }
        if (!optionen.png.empty()) {
            // A4 at 150 dpi becomes 595.28 * 150 / 72 = 1240 by 1754 pixels. The same factor
            // scales the drawing, so seite_zeichnen works in points here too.
            double faktor = optionen.dpi / 72.0;
            int w = static_cast<int>(std::lround(g.breite * faktor));
            int h = static_cast<int>(std::lround(g.hoehe * faktor));
            cairo_surface_t *bild = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
            cairo_t *bcr = cairo_create(bild);
            cairo_scale(bcr, faktor, faktor);
            seite_zeichnen(bcr, &s, g, seite, optionen.linien);
            cairo_destroy(bcr);
            // The count is 0 for an empty input, whose blank page is still numbered 1.
            std::string pfad = seitenbild_name(optionen.png, seiten, std::max(seiten_gesamt, 1));
            cairo_status_t status = cairo_surface_write_to_png(bild, pfad.c_str());
            cairo_surface_destroy(bild);
            if (status != CAIRO_STATUS_SUCCESS) {
                bericht->nummer = FEHLER_SCHREIBEN;
                bericht->pfad = pfad;
                bericht->fehler = cairo_status_to_string(status);
                gut = false;
                break;
            }
        }
        if (!da) break;
    }
    if (gut && std::ferror(datei)) {
        lesefehler();
        gut = false;
    }
    if (cr != nullptr) {
        cairo_destroy(cr);
        // Writes the rest of the PDF through schreiben, so ziel must still be open, and only
        // afterwards does the status tell whether all of it went out. An earlier failure keeps its
        // own cause.
        cairo_surface_finish(flaeche);
        if (gut && cairo_surface_status(flaeche) != CAIRO_STATUS_SUCCESS) {
            bericht->nummer = FEHLER_SCHREIBEN;
            bericht->fehler = cairo_status_to_string(cairo_surface_status(flaeche));
            gut = false;
        }
        cairo_surface_destroy(flaeche);
    }
    bericht->seiten = seiten;
    // The notes are added after a failure in the loop as well; the early returns above leave
    // without them.
    if (v.fremd_zeilen > 0) {
        char text[300];
        std::snprintf(text, sizeof text,
                      "Bytes, die kein UTF-8 sind, als Windows-1252 gelesen (in %lld Zeile%s; "
                      "--kodierung=latin-1 liest die ganze Datei als Latin-1)",
                      static_cast<long long>(v.fremd_zeilen), v.fremd_zeilen == 1 ? "" : "n");
        bericht->hinweise.push_back(pdf_hinweis{v.erste_fremde, text});
    }
    if (v.steuer_zeilen > 0) {
        char text[300];
        std::snprintf(text, sizeof text,
                      "Steuerzeichen (zuerst U+%04X) als U+FFFD gezeigt, jedes in seiner Spalte "
                      "(in %lld Zeile%s)",
                      static_cast<unsigned>(v.erstes_steuer),
                      static_cast<long long>(v.steuer_zeilen), v.steuer_zeilen == 1 ? "" : "n");
        bericht->hinweise.push_back(pdf_hinweis{v.erste_steuer, text});
    }
    for (char32_t z : s.ohne_glyphe) {
        char text[120];
        std::snprintf(text, sizeof text,
                      "keine Schrift hat ein Zeichen fuer U+%04X: es steht als Kasten da",
                      static_cast<unsigned>(z));
        bericht->hinweise.push_back(pdf_hinweis{0, text});
    }
    return gut;
}
