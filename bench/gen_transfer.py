#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes a transfer file of N parts for the benchmarks: four lines per part
(name, quantity, position number, attribute line with the separator ";").

The parts look like those of a large gear-unit assembly: shafts, gears and
housings made in-house (no norm, no supplier) and standard parts by norm
(screws, nuts, bearings, seals).  The output depends only on N and the seed,
so every run of the benchmark reads the same bytes.

The attribute line holds eight fields: an internal id (field 1, never shown)
and the values of the attribute file bench/vorlagen/attribute.txt in its
order: Benennung, Material, Norm, Gewicht, Hersteller, Bestellnummer,
Oberflaeche.

With --umlaute one part in ten (every tenth, from the first) has its name
and its Benennung written with German umlauts in UTF-8 ("Gehaeuse" becomes
"Gehäuse"; a name without such a spelling gets " geprüft" appended); the
parts are otherwise the same.

usage: gen_transfer.py [--umlaute] N [SEED] > TRANSFER
"""

import random
import sys

# In-house parts: (Benennung, name pattern, materials, weight range in kg).
EIGENTEILE = [
    ("Antriebswelle", "Antriebswelle W-{n:05d}", ["42CrMo4", "C45", "34CrNiMo6"], (1.2, 38.0)),
    ("Abtriebswelle", "Abtriebswelle W-{n:05d}", ["42CrMo4", "34CrNiMo6"], (4.0, 95.0)),
    ("Stirnrad", "Stirnrad z={z} m={m} B-{n:05d}", ["16MnCr5", "18CrNiMo7-6"], (0.4, 60.0)),
    ("Ritzelwelle", "Ritzelwelle z={z} m={m} W-{n:05d}", ["18CrNiMo7-6"], (0.8, 22.0)),
    ("Gehaeuse", "Gehaeuse Unterteil G-400-{n:04d} bearbeitet", ["EN-GJL-250", "EN-GJS-400-15"], (40.0, 380.0)),
    ("Gehaeusedeckel", "Gehaeusedeckel D-{n:04d}", ["EN-GJL-250", "S235JR"], (2.0, 45.0)),
    ("Lagerdeckel", "Lagerdeckel mit Dichtsitz LD-{n:04d}", ["S235JR", "AlMg3"], (0.3, 6.5)),
    ("Distanzhuelse", "Distanzhuelse H-{n:04d}", ["S355J2", "C45"], (0.02, 1.8)),
    ("Olschauglas", "Olschauglas Halter O-{n:04d}", ["PA6", "AlMg3"], (0.01, 0.3)),
]

# Standard parts: (Benennung, norm, name pattern, sizes, material, weight
# range in kg, supplier or "").
NORMTEILE = [
    ("Zylinderschraube", "ISO 4762", "Zylinderschraube ISO 4762 {g}", ["M6x20", "M8x25", "M10x40", "M12x60", "M16x80"], "8.8", (0.006, 0.19), ""),
    ("Sechskantschraube", "ISO 4017", "Sechskantschraube ISO 4017 {g}", ["M8x30", "M10x35", "M12x50", "M20x90"], "10.9", (0.016, 0.31), ""),
    ("Sechskantmutter", "ISO 4032", "Sechskantmutter ISO 4032 {g}", ["M6", "M8", "M10", "M12", "M16", "M20"], "8", (0.002, 0.06), ""),
    ("Scheibe", "ISO 7089", "Scheibe ISO 7089 {g}", ["6", "8", "10", "12", "16"], "St", (0.001, 0.011), ""),
    ("Rillenkugellager", "DIN 625", "Rillenkugellager DIN 625 {g}", ["6204-2RS1", "6206-2Z", "6308", "6310-2RS1"], "100Cr6", (0.1, 1.1), "SKF"),
    ("Kegelrollenlager", "DIN 720", "Kegelrollenlager DIN 720 {g}", ["30206", "32210", "32312"], "100Cr6", (0.3, 3.9), "FAG"),
    ("Radialwellendichtring", "DIN 3760", "Radialwellendichtring DIN 3760 A {g}", ["40x62x7", "55x80x8", "70x90x10"], "NBR", (0.01, 0.08), "Freudenberg"),
    ("Passfeder", "DIN 6885", "Passfeder DIN 6885 A {g}", ["8x7x40", "10x8x50", "14x9x70", "18x11x100"], "C45+C", (0.02, 0.16), ""),
    ("Sicherungsring", "DIN 471", "Sicherungsring DIN 471 {g}", ["30x1.5", "40x1.75", "55x2"], "C75S", (0.003, 0.02), ""),
    ("Verschlussschraube", "DIN 908", "Verschlussschraube DIN 908 {g}", ["M16x1.5", "M24x1.5"], "5.8", (0.03, 0.09), ""),
]

OBERFLAECHEN = ["", "", "verzinkt", "bruniert", "phosphatiert", "RAL 7035 lackiert", "gehaertet und geschliffen"]
STUECKZAHLEN = ["1", "1", "1", "2", "2", "4", "6", "8", "12", "16", "24", "48"]
DEZIMALZAHLEN = ["0.5", "0.75", "1.25", "2.5", "3.2", "12.5"]


def teil(zufall, i):
    """Returns the four transfer lines of part i (counted from 0)."""
    if zufall.random() < 0.35:
        benennung, muster, werkstoffe, (gmin, gmax) = zufall.choice(EIGENTEILE)
        name = muster.format(n=zufall.randrange(100000), z=zufall.randrange(17, 120),
                             m=zufall.choice(["2", "2.5", "3", "4", "6"]))
        werkstoff = zufall.choice(werkstoffe)
        norm = hersteller = bestellnummer = ""
        anzahl = zufall.choice(["1", "1", "1", "2"])
    else:
        benennung, norm, muster, groessen, werkstoff, (gmin, gmax), hersteller = zufall.choice(NORMTEILE)
        groesse = zufall.choice(groessen)
        name = muster.format(g=groesse)
        bestellnummer = (hersteller + " " + groesse) if hersteller else ""
        anzahl = zufall.choice(STUECKZAHLEN)
    if zufall.random() < 0.08:
        anzahl = zufall.choice(DEZIMALZAHLEN)
    gewicht = "%.3f" % zufall.uniform(gmin, gmax)
    wahl = zufall.random()
    if wahl < 0.02:
        gewicht = ""
    elif wahl < 0.03:
        gewicht = "-"
    if zufall.random() < 0.05:
        benennung = ""
    posnr = "-1" if zufall.random() < 0.04 else str(i % 9999 + 1)
    attribute = ";".join(["T%07d" % i, benennung, werkstoff, norm, gewicht, hersteller,
                          bestellnummer, zufall.choice(OBERFLAECHEN)])
    return "%s\n%s\n%s\n%s\n" % (name, anzahl, posnr, attribute)


UMLAUTE = [("Gehaeuse", "Gehäuse"), ("huelse", "hülse"), ("Olschauglas", "Ölschauglas"),
           ("gehaertet", "gehärtet")]


def mit_umlauten(teil_text):
    """The part's lines with umlauts in its name and Benennung."""
    name, anzahl, posnr, attribute = teil_text.split("\n")[:4]
    felder = attribute.split(";")
    neu = name
    for alt, umlaut in UMLAUTE:
        neu = neu.replace(alt, umlaut)
    if neu == name:
        neu = name + " geprüft"
    for alt, umlaut in UMLAUTE:
        felder[1] = felder[1].replace(alt, umlaut)
    return "%s\n%s\n%s\n%s\n" % (neu, anzahl, posnr, ";".join(felder))


def main():
    argumente = sys.argv[1:]
    umlaute = "--umlaute" in argumente
    argumente = [a for a in argumente if a != "--umlaute"]
    if len(argumente) not in (1, 2):
        sys.exit("usage: gen_transfer.py [--umlaute] N [SEED] > TRANSFER")
    anzahl = int(argumente[0])
    zufall = random.Random(int(argumente[1]) if len(argumente) == 2 else 4711)
    aus = sys.stdout
    stapel = []
    for i in range(anzahl):
        text = teil(zufall, i)
        stapel.append(mit_umlauten(text) if umlaute and i % 10 == 0 else text)
        if len(stapel) == 10000:
            aus.write("".join(stapel))
            stapel.clear()
    aus.write("".join(stapel))


if __name__ == "__main__":
    main()
