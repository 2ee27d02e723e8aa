// SPDX-License-Identifier: MIT
// kicad_lesen.cpp - KiCad's intermediate netlist XML (<export version="D">
// of KiCad 5, "E" of KiCad 6 and later) as parts: one per component, grouped
// as asked. Read with expat in blocks, so memory holds the groups, not the
// file. A document type declaration is refused before it is read: no DTD,
// no entity (internal or external) is ever loaded or expanded.
#include "einlesen/einlesen.h"

// The entity-expansion limits are declared for a DTD-capable expat only
// (Debian's is built so); they bound expansion in case a declaration ever
// got past the refusal below.
#ifndef XML_DTD
#define XML_DTD
#endif
#include <expat.h>

#include <cerrno>
#include <cstring>
#include <unordered_set>

namespace einlesen {

namespace {

// What one <comp> holds.
struct bauteil {
    std::string ref, value, footprint, datasheet, description, lib_beschreibung, symbol;
    std::vector<std::pair<std::string, std::string>> felder; // fields, then properties
    bool dnp = false, ohne_bom = false;
    std::int64_t zeile = 0;
};

// The columns every part has, in this order.
// Stueck repeats the quantity as an attribute, which a form can sum (its
// sums take attributes only): the components per page and in all.
enum : int { S_REFERENZEN, S_WERT, S_FOOTPRINT, S_DATENBLATT, S_BESCHREIBUNG, S_SYMBOL, S_STUECK };

// The longest text kept of one element; the rest is cut with a note.
constexpr std::size_t TEXT_MAX = 64 * 1024;
// Deeper nesting than this is not KiCad's.
constexpr std::size_t TIEFE_MAX = 64;

// The state that the expat callbacks share; kicad_lesen hands it to them as user data. anfang and
// ende keep pfad and in_comp, text() fills the string that the member text points to, and
// bauteil_fertig turns b into a part for g. One component is held at a time.
struct leser {
    XML_Parser p = nullptr;
    const kicad_wahl *wahl;
    teileliste *liste;
    notizen *n;
    gruppierer *g = nullptr;
    std::vector<std::string> pfad; // names of the open elements
    bool in_comp = false;
    bauteil b;
    // Points into b or at feldtext; null means that character data is dropped, such as the line
    // breaks between elements.
    std::string *text = nullptr; // where character data goes
    std::string feldtext;
    std::string feldname;
    std::string fehler;
    std::unordered_set<std::string> refs;
    std::int64_t ausgelassen = 0, bauteile = 0;
    int dnp_spalte = -1;
    std::vector<int> feld_spalten; // per field of b: its column
    std::unordered_map<std::string, std::size_t>
        feld_nr;                                      // per field name of b: its place in b.felder
    // Kept across components, so a field name is resolved to its column, and a clash with a fixed
    // column noted, only once.
    std::unordered_map<std::string, int> feld_spalte; // per field name: its column
    int feste = 0;             // the columns every part has (S_REFERENZEN ... S_STUECK, DNP)
    std::vector<char> gesehen; // per column: some component has it

    // Stops for good (XML_FALSE: not resumable). XML_ParseBuffer then fails, and kicad_lesen
    // prefers this text to expat's. The first error is kept, since callbacks may still come after
    // the stop. expat counts columns from 0, the message from 1.
    void abbrechen(const std::string &text_) {
        if (fehler.empty())
            fehler = std::to_string(XML_GetCurrentLineNumber(p)) + ":" +
                     std::to_string(XML_GetCurrentColumnNumber(p) + 1) + ": error: " + text_;
        XML_StopParser(p, XML_FALSE);
    }
};

// What expat's error means, in the words of the notes.
std::string xml_fehler_text(XML_Error e) {
    switch (e) {
        case XML_ERROR_NO_MEMORY:
            return "kein Speicher mehr";
        case XML_ERROR_SYNTAX:
            return "Syntaxfehler";
        case XML_ERROR_NO_ELEMENTS:
            return "kein Element gefunden (die Datei endet vorher)";
        case XML_ERROR_INVALID_TOKEN:
            return "ungueltiges Zeichen";
        case XML_ERROR_UNCLOSED_TOKEN:
            return "nicht geschlossenes Element";
        case XML_ERROR_PARTIAL_CHAR:
            return "unvollstaendiges Zeichen";
        case XML_ERROR_TAG_MISMATCH:
            return "das schliessende Tag passt nicht zum offenen Element";
        case XML_ERROR_DUPLICATE_ATTRIBUTE:
            return "ein Attribut steht zweimal im Element";
        case XML_ERROR_JUNK_AFTER_DOC_ELEMENT:
            return "Text hinter dem Wurzelelement";
        case XML_ERROR_UNDEFINED_ENTITY:
            return "unbekannte Entitaet";
        case XML_ERROR_BAD_CHAR_REF:
            return "ungueltige Zeichenreferenz";
        case XML_ERROR_MISPLACED_XML_PI:
            return "die XML-Deklaration steht nicht am Anfang";
        case XML_ERROR_UNKNOWN_ENCODING:
            return "unbekannte Zeichenkodierung (gelesen werden UTF-8, UTF-16, ISO-8859-1 und "
                   "US-ASCII)";
        case XML_ERROR_INCORRECT_ENCODING:
            return "die Bytes passen nicht zur erklaerten Zeichenkodierung";
        case XML_ERROR_UNCLOSED_CDATA_SECTION:
            return "nicht geschlossener CDATA-Abschnitt";
        case XML_ERROR_XML_DECL:
            return "fehlerhafte XML-Deklaration";
        case XML_ERROR_AMPLIFICATION_LIMIT_BREACH:
            return "die Entitaeten wachsen ueber die Grenze";
        default:
            return std::string("XML-Fehler ") + std::to_string(static_cast<int>(e)) + " (" +
                   XML_ErrorString(e) + ")";
    }
}

// The line expat stands at.
std::int64_t zeile_von(XML_Parser p) {
    return static_cast<std::int64_t>(XML_GetCurrentLineNumber(p));
}

// expat passes names and values in turn, ended by a null pointer. The result points into expat's
// memory and lasts only for the callback, so the callers copy it.
const char *attribut(const XML_Char **a, const char *name) {
    for (; a[0] != nullptr; a += 2)
        if (std::strcmp(a[0], name) == 0) return a[1];
    return nullptr;
}

bool gleich_ohne_fall(const std::string &a, const char *b) {
    return strcasecmp(a.c_str(), b) == 0;
}

// KiCad's own properties, which are no fields of the part.
bool intern(const std::string &name) {
    // rfind with position 0 tests for a beginning: "ki_keywords" matches "ki_", "my_ki_x" does
    // not. The names dnp and exclude_from_bom are handled in anfang before this is asked.
    return name == "Sheetname" || name == "Sheetfile" || name.rfind("ki_", 0) == 0 ||
           name == "dnp" || name.rfind("exclude_from_", 0) == 0;
}

// "~" is KiCad 5's empty text.
std::string leer_wenn_tilde(std::string s) {
    return s == "~" ? std::string() : s;
}

// Any text that is not a plain no counts as yes, "x" as well as "1". Empty counts as no, so anfang
// tests for an empty property value itself.
bool ja(const std::string &w) {
    return !w.empty() && w != "0" && !gleich_ohne_fall(w, "no") && !gleich_ohne_fall(w, "false") &&
           !gleich_ohne_fall(w, "nein");
}

// Elements are known by their depth, with the root at 1: export/components/comp is 3, the children
// of <comp> are 4, comp/fields/field is 5. Outside a <comp> only pfad is kept up to date.
void XMLCALL anfang(void *k, const XML_Char *name, const XML_Char **a) {
    leser *l = static_cast<leser *>(k);
    if (l->pfad.empty()) {
        if (std::strcmp(name, "export") != 0) {
            l->abbrechen(
                std::string("keine Zwischen-Netzliste von KiCad: das Wurzelelement ist <") + name +
                ">, nicht <export>");
            return;
        }
        const char *v = attribut(a, "version");
        if (v == nullptr || (std::strcmp(v, "D") != 0 && std::strcmp(v, "E") != 0))
            l->n->notieren(NOTIZ_SONST, zeile_von(l->p),
                           std::string("Netzliste der Version ") + zitat(v ? v : "") +
                               " (bekannt: D, E); gelesen wie E");
    }
    if (l->pfad.size() >= TIEFE_MAX) {
        l->abbrechen("Elemente tiefer geschachtelt als " + std::to_string(TIEFE_MAX));
        return;
    }
    l->pfad.emplace_back(name);
    const std::size_t t = l->pfad.size();
    if (t == 3 && l->pfad[1] == "components" && std::strcmp(name, "comp") == 0) {
        l->in_comp = true;
        // Nothing of the previous component may remain, in feld_nr either: an old entry would name
        // a place in felder that no longer exists.
        l->b = bauteil();
        l->feld_nr.clear();
        const char *ref = attribut(a, "ref");
        l->b.ref = ref != nullptr ? ref : "";
        l->b.zeile = zeile_von(l->p);
        return;
    }
    if (!l->in_comp) return;
    bauteil &b = l->b;
    // A child element ends the collecting for its parent: of <value>10k<x/>5</value> only "10k" is
    // kept.
    l->text = nullptr;
    if (t == 4) {
        if (std::strcmp(name, "value") == 0)
            l->text = &b.value;
        else if (std::strcmp(name, "footprint") == 0)
            l->text = &b.footprint;
        else if (std::strcmp(name, "datasheet") == 0)
            l->text = &b.datasheet;
        else if (std::strcmp(name, "description") == 0)
            l->text = &b.description;
        else if (std::strcmp(name, "libsource") == 0) {
            const char *lib = attribut(a, "lib"), *part = attribut(a, "part"),
                       *d = attribut(a, "description");
            if (lib != nullptr && part != nullptr) b.symbol = std::string(lib) + ":" + part;
            if (d != nullptr) b.lib_beschreibung = d;
        } else if (std::strcmp(name, "property") == 0) {
            // A property adds a field only when its name is new to this component: after <field
            // name="MPN"> a property of that name changes nothing.
            const char *pn = attribut(a, "name"), *pv = attribut(a, "value");
            if (pn == nullptr) return;
            std::string wert = pv != nullptr ? pv : "";
            // For both flags a missing or empty value means set; only a plain no such as "0" or
            // "false" leaves the component unmarked.
            if (std::strcmp(pn, "dnp") == 0)
                b.dnp = pv == nullptr || ja(wert) || wert.empty();
            else if (std::strcmp(pn, "exclude_from_bom") == 0)
                b.ohne_bom = pv == nullptr || ja(wert) || wert.empty();
            else if (!intern(pn) && l->feld_nr.emplace(pn, b.felder.size()).second)
                b.felder.emplace_back(pn, wert);
        }
    } else if (t == 5 && l->pfad[3] == "fields" && std::strcmp(name, "field") == 0) {
        // The field is stored by ende, once its whole text is in feldtext. A missing name becomes
        // an empty one, which ende skips.
        const char *fn = attribut(a, "name");
        l->feldname = fn != nullptr ? fn : "";
        l->feldtext.clear();
        l->text = &l->feldtext;
    }
}

// expat may deliver the text of one element in several calls, so each piece is appended.
void XMLCALL text(void *k, const XML_Char *s, int laenge) {
    leser *l = static_cast<leser *>(k);
    if (l->text == nullptr) return;
    // Fills up to TEXT_MAX exactly: with 65000 bytes held, 536 more are taken. Setting l->text to
    // null drops the remainder, so the note comes once per element.
    if (l->text->size() + static_cast<std::size_t>(laenge) > TEXT_MAX) {
        l->n->notieren(NOTIZ_SONST, zeile_von(l->p),
                       "ein Text von " + l->b.ref + " ist laenger als " + std::to_string(TEXT_MAX) +
                           " Bytes und wird gekuerzt");
        l->text->append(s, TEXT_MAX - l->text->size());
        l->text = nullptr;
        return;
    }
    l->text->append(s, static_cast<std::size_t>(laenge));
}

// Turns the finished b into a part and hands it to the grouper. The order matters: left-out
// components return before their reference is entered in refs, then the reference is checked, the
// columns filled, line breaks cleaned and the name taken from the cleaned columns.
void bauteil_fertig(leser *l) {
    bauteil &b = l->b;
    ++l->bauteile;
    // An attribute keeps a line break written as a character reference.
    zeile_bereinigen(&b.ref, l->n, b.zeile, "Referenz");
    std::string ref = b.ref.empty() ? "(ohne Referenz)" : b.ref;
    // A field named "DNP", in upper or lower case, marks the component too; unlike the property,
    // it does not count when empty.
    for (const auto &f : b.felder)
        if (gleich_ohne_fall(f.first, "dnp") && ja(f.second)) b.dnp = true;
    if ((b.dnp || b.ohne_bom) && !l->wahl->mit_dnp) {
        ++l->ausgelassen;
        l->n->notieren(NOTIZ_AUSGELASSEN, b.zeile,
                       ref + " ausgelassen (" + (b.dnp ? "dnp" : "exclude_from_bom") +
                           "; --mit-dnp nimmt es markiert auf)");
        return;
    }
    // Such a reference is not entered in refs: ten components still called "R?" count as ten.
    if (b.ref.empty() || b.ref.back() == '?')
        l->n->notieren(NOTIZ_REFERENZ, b.zeile,
                       ref + ": das Bauteil ist nicht annotiert; es zaehlt trotzdem");
    else if (!l->refs.insert(b.ref).second) {
        l->n->notieren(NOTIZ_REFERENZ, b.zeile,
                       ref + " steht zum zweiten Mal in der Netzliste; es zaehlt einmal");
        // The repeated component is dropped whole, so fields in which it differs from the first
        // are not taken over.
        return;
    }
    teileliste *liste = l->liste;
    // Each component has the quantity 1, so the sum of a group is its number of components: R1 to
    // R3 with equal grouping fields give "3". The netlist brings no position, hence "-1".
    teil t{.name = {},
           .menge = "1",
           .pos = "-1",
           .feld1 = {},
           .werte = {},
           .referenzen = {},
           .zeile = b.zeile};
    t.referenzen.push_back(b.ref);
    std::string value = leer_wenn_tilde(b.value);
    // Covers the fixed columns, so the S_ indices below are in range; columns created further down
    // lengthen werte on demand.
    t.werte.resize(liste->spalten.size());
    t.werte[S_WERT] = value;
    t.werte[S_FOOTPRINT] = leer_wenn_tilde(b.footprint);
    t.werte[S_DATENBLATT] = leer_wenn_tilde(b.datasheet);
    // The first text that is not empty is taken: <description>, then a field "Description", then
    // the one from <libsource>.
    std::string beschreibung = b.description;
    for (const auto &f : b.felder)
        if (beschreibung.empty() && gleich_ohne_fall(f.first, "Description"))
            beschreibung = f.second;
    if (beschreibung.empty()) beschreibung = b.lib_beschreibung;
    t.werte[S_BESCHREIBUNG] = beschreibung;
    t.werte[S_SYMBOL] = b.symbol;
    for (const auto &f : b.felder) {
        const std::string &fn = f.first;
        // These names have fixed columns already and would otherwise appear twice. A field "Value"
        // that differs from <value> is therefore ignored.
        if (gleich_ohne_fall(fn, "Reference") || gleich_ohne_fall(fn, "Value") ||
            gleich_ohne_fall(fn, "Footprint") || gleich_ohne_fall(fn, "Datasheet") ||
            gleich_ohne_fall(fn, "Description"))
            continue;
        auto bekannt = l->feld_spalte.find(fn);
        int s;
        if (bekannt != l->feld_spalte.end()) {
            s = bekannt->second;
        } else {
            // May find a column that --gruppieren or --name created before the reading; it is
            // filled here, ahead of hinzu, so that the grouping key sees the value.
            s = liste->spalte(fn);
            if (s >= 0 && s < l->feste) {
                // A field named like a column of every part keeps that
                // column and gets one of its own.
                s = liste->spalte_anlegen(fn, nullptr);
                l->n->notieren(NOTIZ_SPALTE, b.zeile,
                               ref + ": das Feld " + zitat(fn) + " heisst wie eine feste Spalte; " +
                                   "es steht in der Spalte " +
                                   zitat(liste->spalten[static_cast<std::size_t>(s)]));
            } else if (s < 0) {
                s = liste->spalte_anlegen(fn, l->n);
            }
            l->feld_spalte.emplace(fn, s);
        }
        if (t.werte.size() <= static_cast<std::size_t>(s))
            t.werte.resize(static_cast<std::size_t>(s) + 1);
        t.werte[static_cast<std::size_t>(s)] = f.second;
        if (l->gesehen.size() <= static_cast<std::size_t>(s))
            l->gesehen.resize(static_cast<std::size_t>(s) + 1);
        // Set for an empty value too: the checks in kicad_lesen ask whether a component has the
        // field, not whether it is filled.
        l->gesehen[static_cast<std::size_t>(s)] = 1;
    }
    // Reached only with mit_dnp, so dnp_spalte is a real column here. With both marks set, "DNP"
    // is written.
    if (b.dnp || b.ohne_bom) {
        if (t.werte.size() <= static_cast<std::size_t>(l->dnp_spalte))
            t.werte.resize(static_cast<std::size_t>(l->dnp_spalte) + 1);
        t.werte[static_cast<std::size_t>(l->dnp_spalte)] = b.dnp ? "DNP" : "nicht in BOM";
        l->n->notieren(NOTIZ_AUSGELASSEN, b.zeile,
                       ref + " markiert aufgenommen (" + (b.dnp ? "dnp" : "exclude_from_bom") +
                           ")");
    }
    // Done before the name and the grouping key are formed, so that both come from one-line text.
    for (std::string &w : t.werte)
        zeile_bereinigen(&w, l->n, b.zeile, ref.c_str());
    if (l->wahl->name.empty()) {
        t.name = t.werte[S_WERT];
    } else {
        // kicad_lesen created this column beforehand if it was missing, so spalte finds it. A
        // component without the field gets an empty name.
        feld f{FELD_SPALTE, liste->spalte(l->wahl->name), l->wahl->name};
        t.name = std::string(feldwert(t, f));
    }
    if (value.empty()) l->n->notieren(NOTIZ_OHNE_WERT, b.zeile, ref + " hat keinen Wert");
    l->g->hinzu(std::move(t));
}

// pfad still holds the element that ends, so the depths match those in anfang; the name is taken
// off last.
void XMLCALL ende(void *k, const XML_Char *) {
    leser *l = static_cast<leser *>(k);
    l->text = nullptr;
    // After a stop, expat still ends an empty element whose start was refused.
    if (!l->fehler.empty() || l->pfad.empty()) return;
    if (l->in_comp) {
        std::size_t t = l->pfad.size();
        if (t == 5 && l->pfad[4] == "field") {
            if (!l->feldname.empty()) {
                // A field replaces the value of an entry already there under its name, be it a
                // property or an earlier field, so the last <field> wins.
                auto da = l->feld_nr.emplace(l->feldname, l->b.felder.size());
                if (da.second)
                    l->b.felder.emplace_back(l->feldname, l->feldtext);
                else
                    l->b.felder[da.first->second].second = l->feldtext;
            }
        } else if (t == 3) {
            l->in_comp = false;
            bauteil_fertig(l);
        }
    }
    l->pfad.pop_back();
}

// expat calls this at the start of the declaration, before its internal subset is read, so the
// stop comes ahead of the entity declarations in it.
void XMLCALL doctype(void *k, const XML_Char *, const XML_Char *, const XML_Char *, int) {
    static_cast<leser *>(k)->abbrechen(
        "eine Dokumenttyp-Deklaration (<!DOCTYPE>) wird abgelehnt: KiCads Netzliste hat keine, "
        "und keine DTD oder Entitaet wird gelesen");
}

void XMLCALL entitaet(void *k, const XML_Char *, int, const XML_Char *, int, const XML_Char *,
                      const XML_Char *, const XML_Char *, const XML_Char *) {
    static_cast<leser *>(k)->abbrechen("eine Entitaets-Deklaration wird abgelehnt");
}

// What a file that is not XML at all seems to be, from its first bytes.
std::string was_ist_es(const char *anfang, std::size_t n) {
    std::size_t i = 0;
    while (i < n &&
           (anfang[i] == ' ' || anfang[i] == '\t' || anfang[i] == '\r' || anfang[i] == '\n'))
        ++i;
    std::string_view rest(anfang + i, n - i);
    // The beginnings with a hint of their own must be tested before the general rule at the end,
    // since "(export" does not start with '<' either and would get the text about tables. An empty
    // result leaves the input to the XML parser.
    if (rest.rfind("(export", 0) == 0)
        return "a KiCad netlist in S-expression form (.net), not the intermediate XML: "
               "KiCad's BOM dialog passes the XML as %I";
    if (rest.rfind("(kicad_sch", 0) == 0)
        return "a KiCad schematic, not the intermediate netlist XML (KiCad's BOM dialog "
               "passes that as %I)";
    if (rest.rfind("%PDF", 0) == 0) return "a PDF file, not KiCad's intermediate netlist XML";
    if (rest.rfind("PK", 0) == 0)
        return "a ZIP archive (a spreadsheet?), not KiCad's intermediate netlist XML; "
               "a table exported as CSV is read by \"stl einlesen csv\"";
    if (!rest.empty() && rest[0] != '<')
        return "not XML (a text or table? \"stl einlesen csv\" reads CSV tables)";
    return "";
}

} // namespace

bool kicad_lesen(std::FILE *ein, const kicad_wahl &w, const std::string &gruppieren, teileliste *l,
                 notizen *n, std::string *fehler) {
    // The order must be that of the S_ constants, because bauteil_fertig writes the columns by
    // these numbers. The list must come in without columns, or the numbers would be shifted.
    for (const char *s :
         {"Referenzen", "Wert", "Footprint", "Datenblatt", "Beschreibung", "Symbol", "Stueck"})
        l->spalte_anlegen(s, nullptr);
    l->referenzen_spalte = S_REFERENZEN;
    int dnp_spalte = w.mit_dnp ? l->spalte_anlegen("DNP", nullptr) : -1;
    l->titel[0] = "";
    std::vector<feld> nach;
    // Comes after the fixed columns, so that "Footprint" resolves to one of them. An unknown name
    // such as "MPN" becomes a new column for now; whether a component has it is checked after the
    // parsing.
    if (!felder_lesen(l, gruppieren, &nach, fehler, true)) return false;
    // Columns from this number on belong to the components' fields or to names given by options;
    // the checks after the parsing concern only these.
    std::size_t feste = w.mit_dnp ? 8 : 7;
    if (!w.name.empty() && l->spalte(w.name) < 0) l->spalte_anlegen(w.name, nullptr);
    // A field of --gruppieren or --name not yet known: one of the components'
    // fields, found as they come.
    leser r;
    r.wahl = &w;
    r.liste = l;
    r.n = n;
    r.dnp_spalte = dnp_spalte;
    r.feste = static_cast<int>(feste);
    gruppierer g(l, &nach, n);
    r.g = &g;
    // No encoding given: expat honours the one the file declares (UTF-8
    // without a declaration).
    XML_Parser p = XML_ParserCreate(nullptr);
    if (p == nullptr) {
        *fehler = "out of memory";
        return false;
    }
    r.p = p;
    XML_SetUserData(p, &r);
    XML_SetElementHandler(p, anfang, ende);
    XML_SetCharacterDataHandler(p, text);
    XML_SetStartDoctypeDeclHandler(p, doctype);
    XML_SetEntityDeclHandler(p, entitaet);
    XML_SetParamEntityParsing(p, XML_PARAM_ENTITY_PARSING_NEVER);
#if XML_MAJOR_VERSION > 2 || (XML_MAJOR_VERSION == 2 && XML_MINOR_VERSION >= 4)
    // Once 1 MiB has been processed, expat stops if entities have swollen the input more than
    // tenfold.
    XML_SetBillionLaughsAttackProtectionMaximumAmplification(p, 10.0f);
    XML_SetBillionLaughsAttackProtectionActivationThreshold(p, 1024 * 1024);
#endif
    bool gut = true;
    bool erster = true;
    for (;;) {
        constexpr int BLOCK = 64 * 1024;
        void *puffer = XML_GetBuffer(p, BLOCK);
        if (puffer == nullptr) {
            *fehler = "out of memory";
            gut = false;
            break;
        }
        std::size_t gelesen = std::fread(puffer, 1, BLOCK, ein);
        // Tested before a short count is taken for the end of the file: a failed read is short as
        // well and would look like a truncated netlist.
        if (std::ferror(ein)) {
            *fehler = std::string("cannot read the netlist: ") + std::strerror(errno);
            gut = false;
            break;
        }
        // Only the first block is tested, and before expat sees it, so that the message names the
        // kind of file instead of a syntax error.
        std::string art = erster ? was_ist_es(static_cast<const char *>(puffer), gelesen) : "";
        if (erster && gelesen == 0) art = "an empty file, not KiCad's intermediate netlist XML";
        erster = false;
        if (!art.empty()) {
            *fehler = art;
            gut = false;
            break;
        }
        // A file of exactly 65536 bytes fills the first block; the next read gives 0 bytes, and
        // that empty last call tells expat that the document has ended.
        bool letzter = gelesen < static_cast<std::size_t>(BLOCK);
        if (XML_ParseBuffer(p, static_cast<int>(gelesen), letzter) != XML_STATUS_OK) {
            if (r.fehler.empty())
                *fehler = std::to_string(XML_GetCurrentLineNumber(p)) + ":" +
                          std::to_string(XML_GetCurrentColumnNumber(p) + 1) +
                          ": error: " + xml_fehler_text(XML_GetErrorCode(p));
            else
                *fehler = r.fehler;
            gut = false;
            break;
        }
        if (letzter) break;
    }
    XML_ParserFree(p);
    if (!gut) return false;
    // bauteile counts left-out components as well, so a netlist with nothing but dnp parts does
    // not get this note.
    if (r.bauteile == 0 && r.pfad.empty())
        n->notieren(NOTIZ_SONST, 0, "die Netzliste enthaelt keine Bauteile");
    // A field named by --gruppieren that no component has is a mistake.
    for (const feld &f : nach)
        if (f.art == FELD_SPALTE && static_cast<std::size_t>(f.spalte) >= feste &&
            f.spalte != r.dnp_spalte &&
            (static_cast<std::size_t>(f.spalte) >= r.gesehen.size() ||
             r.gesehen[static_cast<std::size_t>(f.spalte)] == 0)) {
            *fehler = "--gruppieren: no component has a field \"" + f.name + "\"";
            // gesehen is filled by the components taken up, so a field that only left-out ones
            // carry ends here too. It may be shorter than the list of columns; a column beyond its
            // end counts as not seen.
            return false;
        }
    // The same check for --name; a fixed column such as "Footprint" lies below feste and passes.
    int s_name = w.name.empty() ? -1 : l->spalte(w.name);
    if (s_name >= static_cast<int>(feste) &&
        (static_cast<std::size_t>(s_name) >= r.gesehen.size() ||
         r.gesehen[static_cast<std::size_t>(s_name)] == 0)) {
        *fehler = "--name: no component has a field \"" + w.name + "\"";
        return false;
    }
    g.abschliessen();
    // Must follow abschliessen, which writes the summed quantities. bauteil_fertig gave every part
    // at least the fixed columns, so the index is in range.
    for (teil &t : l->teile)
        t.werte[S_STUECK] = t.menge;
    return true;
}

} // namespace einlesen
