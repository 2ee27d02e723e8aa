// SPDX-License-Identifier: MIT
// gruppen.cpp - parts equal in chosen fields grouped into one, their
// quantities summed; sorting in natural order and renumbering.
#include "einlesen/einlesen.h"

#include <algorithm>

namespace einlesen {

namespace {

// A quantity: a number ("2", "0,5", "1.25") and behind it what it counts
// ("m", " Stk"). False when the text does not begin with a number.
struct menge_zahl {
    // The value is mantisse divided by ten to the power of stellen: "0,5" is mantisse 5 with
    // stellen 1, "1.25 m" is 125 with 2. Sums are made of whole numbers, so nothing is rounded.
    std::int64_t mantisse = 0;
    int stellen = 0;
    char komma = '.';
    std::string nachsatz;   // the text behind the number, as written
    // Goes into the group's key, so "2 m" and "3m" are summed; nachsatz keeps the spelling for the
    // output.
    std::string einheit;    // the same without blanks
    bool tausender = false; // a second mark behind the number ("1.000,5"): not read
};

// Expects a freshly made z: stellen is counted up and einheit appended to, and neither is reset
// here. After false, z may be partly filled and only tausender is of use. Blanks and one sign may
// stand before the digits; an empty text gives false.
bool menge_lesen(std::string_view t, menge_zahl *z) {
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t'))
        ++i;
    bool negativ = i < t.size() && t[i] == '-';
    if (negativ || (i < t.size() && t[i] == '+')) ++i;
    std::size_t ziffern = 0;
    std::int64_t m = 0;
    // Digits before and behind the mark go into the same m, "12,5" running through 1, 12 and 125;
    // false when the number no longer fits 64 bits.
    auto ziffer_nehmen = [&](char c) {
        if (__builtin_mul_overflow(m, 10, &m) || __builtin_add_overflow(m, c - '0', &m))
            return false;
        ++ziffern;
        return true;
    };
    for (; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i)
        if (!ziffer_nehmen(t[i])) return false;
    if (ziffern == 0) return false;
    if (i + 1 < t.size() && (t[i] == '.' || t[i] == ',') && t[i + 1] >= '0' && t[i + 1] <= '9') {
        z->komma = t[i];
        for (++i; i < t.size() && t[i] >= '0' && t[i] <= '9'; ++i) {
            // A tenth decimal place is refused, so skalieren has to raise the other quantity by
            // ten to the ninth at most.
            if (++z->stellen > 9 || !ziffer_nehmen(t[i])) return false;
        }
    }
    // A number with thousands marks ("1.000,5", "1,000.5") is not taken for
    // one with a unit ",5": it is not summed.
    if (i + 1 < t.size() && (t[i] == '.' || t[i] == ',') && t[i + 1] >= '0' && t[i + 1] <= '9') {
        z->tausender = true;
        return false;
    }
    z->mantisse = negativ ? -m : m;
    z->nachsatz = std::string(t.substr(i));
    while (!z->nachsatz.empty() && (z->nachsatz.back() == ' ' || z->nachsatz.back() == '\t'))
        z->nachsatz.pop_back();
    for (char c : z->nachsatz)
        if (c != ' ' && c != '\t') z->einheit += c;
    return true;
}

// Raises *m from von to bis decimal places, by ten per place: 5 from 0 to 2 places gives 500.
// After an overflow *m is of no use, which is why hinzu passes copies.
bool skalieren(std::int64_t *m, int von, int bis) {
    for (; von < bis; ++von)
        if (__builtin_mul_overflow(*m, 10, m)) return false;
    return true;
}

std::string menge_schreiben(std::int64_t m, int stellen, char komma, const std::string &nachsatz) {
    bool negativ = m < 0;
    std::string ziffern = std::to_string(negativ ? -m : m);
    if (stellen > 0) {
        // Zeros in front ensure a digit before the mark: 5 with two places becomes "005", then
        // "0,05". Decimal places are kept, so 0.5 and 0.5 add up to "1.0".
        if (ziffern.size() <= static_cast<std::size_t>(stellen))
            ziffern.insert(0, static_cast<std::size_t>(stellen) + 1 - ziffern.size(), '0');
        ziffern.insert(ziffern.size() - static_cast<std::size_t>(stellen), 1, komma);
    }
    return (negativ ? "-" : "") + ziffern + nachsatz;
}

// The key of a part's fields: each value behind its length, so that no
// value can pass for two.
std::string schluessel(const teil &t, const std::vector<feld> &nach) {
    std::string k;
    for (const feld &f : nach) {
        std::string_view w = feldwert(t, f);
        // "ab" and "c" give "2:ab1:c", while "a" and "bc" give "1:a2:bc".
        k += std::to_string(w.size());
        k += ':';
        k += w;
    }
    return k;
}

std::string feldnamen(const std::vector<feld> &nach) {
    std::string s;
    for (const feld &f : nach)
        s += (s.empty() ? "" : ", ") + f.name;
    return s;
}

// A part's name for a note.
std::string benennen(const teil &t) {
    if (!t.referenzen.empty()) return t.referenzen.front();
    return zitat(t.name);
}

// How long the joined values of a field may grow: one transfer line.
constexpr std::size_t VERBUND_MAX = 1023;
// The most distinct values kept of one field of a group.
constexpr std::size_t WERTE_MAX = 64;

} // namespace

gruppierer::gruppierer(teileliste *liste, const std::vector<feld> *nach, notizen *n)
    : liste_(liste), nach_(nach), notizen_(n) {}

// staende_[i] belongs to liste_->teile[i]: every path that appends to one appends to the other,
// and abschliessen relies on it. The list must therefore be empty when the first part comes in.
void gruppierer::hinzu(teil &&t) {
    if (nach_->empty()) {
        liste_->teile.push_back(std::move(t));
        staende_.emplace_back();
        return;
    }
    std::string k = schluessel(t, *nach_);
    menge_zahl z;
    // A part whose quantity cannot be read gets no entry in index_, so later parts equal to it do
    // not join it either.
    if (!menge_lesen(t.menge, &z)) {
        notizen_->notieren(NOTIZ_MENGE, t.zeile,
                           "Menge " + zitat(t.menge) + " von " + benennen(t) +
                               (z.tausender ? " hat Tausenderzeichen und wird nicht summiert"
                                            : " ist keine Zahl") +
                               ": das Teil bleibt fuer sich");
        liste_->teile.push_back(std::move(t));
        staende_.emplace_back();
        return;
    }
    std::string voll = k + '\x1e' + z.einheit;
    auto gefunden = index_.find(voll);
    if (gefunden != index_.end()) {
        teil &g = liste_->teile[gefunden->second];
        stand &s = staende_[gefunden->second];
        // Both quantities are brought to the larger number of places before adding: 1.5 and 0.25
        // become 150 and 25, the sum 175 with two places. On overflow the copies are dropped and
        // the group keeps its sum.
        std::int64_t a = s.mantisse, b = z.mantisse, summe = 0;
        int stellen = std::max(s.stellen, z.stellen);
        if (s.zahl && skalieren(&a, s.stellen, stellen) && skalieren(&b, z.stellen, stellen) &&
            !__builtin_add_overflow(a, b, &summe)) {
            s.mantisse = summe;
            s.stellen = stellen;
            // A whole quantity says nothing about the mark, so the latest one with decimals sets
            // it.
            if (z.stellen > 0) s.komma = z.komma;
            ++s.anzahl;
            // Fields that differ: their values in order of appearance.
            std::size_t n_felder = 2 + std::max(g.werte.size(), t.werte.size());
            // Index 0 is the name, 1 the position, 2 and up the attributes. The vector grows only
            // when a second part joins, so a part by itself needs none.
            if (s.abweichend.size() < n_felder) s.abweichend.resize(n_felder);
            auto vergleichen = [&](std::size_t nr, const std::string &alt, std::string &&neu) {
                if (nr >= 2 && static_cast<int>(nr) - 2 == liste_->referenzen_spalte) return;
                abweichung &ab = s.abweichend[nr];
                // An empty list means that all members so far agree with the group's own value,
                // which stays unchanged until abschliessen. The first difference therefore enters
                // that value ahead of the new one: with "10k" and then "22k", laenge goes from 3
                // to 8.
                if (ab.werte.empty()) {
                    if (alt == neu) return;
                    ab.laenge = alt.size();
                    ab.werte.push_back(alt);
                }
                // At most WERTE_MAX values are looked through: linear time.
                if (std::find(ab.werte.begin(), ab.werte.end(), neu) != ab.werte.end()) return;
                if (ab.voll || ab.werte.size() >= WERTE_MAX ||
                    ab.laenge + 2 + neu.size() > VERBUND_MAX) {
                    // Once a value did not fit, no further one is taken, not even a shorter one.
                    // weitere counts members, so an unlisted value counts again each time it
                    // comes.
                    ab.voll = true;
                    ++ab.weitere;
                    return;
                }
                ab.laenge += 2 + neu.size();
                ab.werte.push_back(std::move(neu));
            };
            vergleichen(0, g.name, std::move(t.name));
            if (!liste_->positionen_neu) vergleichen(1, g.pos, std::move(t.pos));
            static const std::string leer;
            for (std::size_t i = 0; i < n_felder - 2; ++i)
                vergleichen(i + 2, i < g.werte.size() ? g.werte[i] : leer,
                            i < t.werte.size() ? std::move(t.werte[i]) : std::string());
            for (std::string &r : t.referenzen)
                g.referenzen.push_back(std::move(r));
            return;
        }
        // The part gets no entry in index_; the group stays open for later quantities that still
        // fit.
        notizen_->notieren(NOTIZ_MENGE, t.zeile,
                           "Menge von " + benennen(t) +
                               " zu gross fuer die Summe: das Teil bleibt fuer sich");
        liste_->teile.push_back(std::move(t));
        staende_.emplace_back();
        return;
    }
    // Remembers the first unit seen with these fields. "3 m" followed by "2 Stk" opens a second
    // group and is noted; further "Stk" parts find that group above and are not noted again.
    auto einheit = einheiten_.emplace(k, z.einheit);
    if (!einheit.second && einheit.first->second != z.einheit)
        notizen_->notieren(NOTIZ_MENGE, t.zeile,
                           benennen(t) + " gleicht in " + feldnamen(*nach_) +
                               " einem frueheren Teil, zaehlt aber in " + zitat(z.einheit) +
                               " statt " + zitat(einheit.first->second) +
                               ": die Teile bleiben getrennt");
    // size() must be read before the push_back below: it is the place that the part is about to
    // get.
    index_.emplace(std::move(voll), liste_->teile.size());
    stand s;
    s.mantisse = z.mantisse;
    s.stellen = z.stellen;
    s.zahl = true;
    s.komma = z.komma;
    s.nachsatz = z.nachsatz;
    liste_->teile.push_back(std::move(t));
    staende_.push_back(std::move(s));
}

void gruppierer::abschliessen() {
    for (std::size_t i = 0; i < liste_->teile.size(); ++i) {
        teil &t = liste_->teile[i];
        stand &s = staende_[i];
        // A group of one keeps its quantity exactly as it was written; only sums are written anew.
        if (s.zahl && s.anzahl > 1)
            t.menge = menge_schreiben(s.mantisse, s.stellen, s.komma, s.nachsatz);
        for (std::size_t nr = 0; nr < s.abweichend.size(); ++nr) {
            abweichung &a = s.abweichend[nr];
            const std::vector<std::string> &v = a.werte;
            if (v.empty()) continue;
            // Empty values are not joined; the note says that some were.
            std::string verbund;
            std::size_t genommen = 0, leere = 0;
            for (const std::string &w : v) {
                if (w.empty()) {
                    ++leere;
                    continue;
                }
                verbund += (genommen++ > 0 ? ", " : "") + w;
            }
            std::string was = nr == 0                           ? std::string("Teil")
                              : nr == 1                         ? std::string("Position")
                              : liste_->spalten.size() > nr - 2 ? liste_->spalten[nr - 2]
                                                                : "Feld " + std::to_string(nr);
            std::string rest = a.weitere > 0 ? " (und " + std::to_string(a.weitere) +
                                                   " weitere Teile mit anderen Werten)"
                                             : "";
            if (nr == 1) {
                notizen_->notieren(NOTIZ_ZUSAMMEN, t.zeile,
                                   benennen(t) + ": die zusammengefassten Teile haben die " +
                                       "Positionen " + zitat(verbund) + rest +
                                       "; die erste bleibt");
                continue;
            }
            notizen_->notieren(NOTIZ_ZUSAMMEN, t.zeile,
                               benennen(t) + ": " + was + " der zusammengefassten Teile " +
                                   "verschieden, verbunden zu " + zitat(verbund) + rest +
                                   (leere > 0 ? " (bei einigen leer)" : ""));
            if (nr == 0)
                t.name = verbund;
            else {
                // The group's first part may have fewer values than a later member; index nr - 2
                // needs nr - 1 entries.
                if (t.werte.size() < nr - 1) t.werte.resize(nr - 1);
                t.werte[nr - 2] = verbund;
            }
        }
        s.abweichend.clear();
        s.abweichend.shrink_to_fit();
        if (liste_->referenzen_spalte >= 0) {
            std::size_t r = static_cast<std::size_t>(liste_->referenzen_spalte);
            if (t.werte.size() <= r) t.werte.resize(r + 1);
            t.werte[r] = referenzen_kuerzen(t.referenzen);
        }
    }
}

void ordnen(teileliste *l, const ordnung &o) {
    if (!o.sortieren.empty())
        std::stable_sort(l->teile.begin(), l->teile.end(), [&](const teil &a, const teil &b) {
            // The first field that differs decides; parts equal in all of them keep their order of
            // arrival.
            for (const feld &f : o.sortieren) {
                int v = natuerlich_vergleichen(feldwert(a, f), feldwert(b, f));
                if (v != 0) return v < 0;
            }
            return false;
        });
    // Comes after the sorting, so that 1, 2, 3 follow the new order; without sort fields they
    // follow the order of arrival.
    if (o.neu_nummerieren)
        for (std::size_t i = 0; i < l->teile.size(); ++i)
            l->teile[i].pos = std::to_string(i + 1);
}

} // namespace einlesen
