#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Random cases for comparing two builds of the stl command.

A case is a folder with the input files of one call of "stl datei" or
"stl formular" and a file fall.json that holds the arguments behind "stl"
(relative paths into the folder), the locale to run under, the file modes to
set in each copy before the run and a short note of what the case probes.
The case with a given number and seed is always the same: every case draws
from its own generator, seeded with the seed and its number.

The mix: half file command, half form command; most cases are well-formed
runs over templates of 1 to 4 lines with adjacent and overlapping fields of
widths 2 to 60 and more, several definitions per field, every alignment
code, quantities, position numbers and attribute values of every kind, and
transfer files with CRLF, stray carriage returns, NUL and high bytes, lines
around the 1023-character limit, blank lines, an unterminated last line and
a cut-short last part, one case in five of them in a column mode chosen by
the option (the character mode or the byte mode). The rest probes the
failures: missing markers, syntax errors, missing, unreadable or clashing
files, wrong arguments. About one
case in a hundred is large (5,000 to 20,000 parts), longer than the part
reader's input buffer.

usage: faelle.py FOLDER [--faelle N] [--seed S] [--ab K]
    writes the cases K .. K+N-1 (default 0 .. 99) into FOLDER/NNNNN/
"""

import argparse
import json
import os
import random
import sys

# --- text pieces ------------------------------------------------------------

WOERTER = [
    "Welle", "Antriebswelle", "Zahnrad", "Stirnrad", "Ritzel", "Gehaeuse",
    "Deckel", "Lagerdeckel", "Schraube", "Zylinderschraube", "Mutter",
    "Scheibe", "Rillenkugellager", "Dichtring", "Passfeder", "Flansch",
    "Buchse", "Stift", "Feder", "Sicherungsring", "Hebel", "Bolzen", "Platte",
    "Winkel", "Rohr", "Schlauch", "Ventil", "Motor", "Kupplung", "Riemen",
]
ZUSAETZE = ["M8x25", "d30x245", "ISO 4762", "DIN 625", "z=17 m=2.5", "A2-70",
            "6204-2RS1", "B-00412", "links", "rechts", "bearbeitet", "verzinkt"]
WERKSTOFFE = ["42CrMo4", "C45", "S235JR", "EN-GJL-250", "16MnCr5", "AlMg3",
              "PA6", "NBR", "100Cr6", "8.8", "10.9", "X5CrNi18-10"]
NORMEN = ["DIN 912", "ISO 4762", "ISO 4032", "DIN 625", "DIN 6885", "DIN 471",
          "ISO 7089", "DIN 3760", "EN 10025"]
ATTRIBUTNAMEN = [
    "Benennung", "Material", "Norm", "Gewicht", "Abmessung", "Sachnummer",
    "Hersteller", "Oberflaeche", "Preis", "Laenge", "Breite", "Hoehe",
    "Bestellnummer", "Lieferant", "Bemerkung", "Werkstoff", "Masse",
]
ZAHLATTRIBUTE = {"Gewicht", "Preis", "Laenge", "Breite", "Hoehe", "Masse"}
VARIABLENNAMEN = ["Projekt", "Zeichnung", "Bearbeiter", "Datum", "Stand",
                  "Kunde", "Auftrag", "Nummer", "Index", "Blatt", "Preis",
                  "Menge", "Werk"]
LITERALE = ["|", "| ", " |", " | ", "+", ":", "", "", "", "Pos", "Nr.", "Anz",
            "kg", "=", "-", "/", "[", "]", "x"]
HOHE_BYTES = [b"\xe4", b"\xf6", b"\xfc", b"\xdf", b"\xc4", b"\xd6", b"\xdc",
              b"\xb0", b"\xa7", b"\xff", b"\x80", b"\xce", b"\xcf"]
UTF8 = ["Länge".encode(), "Größe".encode(), "Maß".encode(), "Ø 20".encode(),
        "±0,1".encode(), "µm".encode(), "€".encode(), "日本".encode()]


def gewichtet(zufall, paare):
    """One value of [(weight, value), ...], chosen by weight."""
    summe = sum(g for g, _ in paare)
    x = zufall.random() * summe
    for g, wert in paare:
        x -= g
        if x < 0:
            return wert
    return paare[-1][1]


def b(text):
    return text if isinstance(text, bytes) else text.encode("latin-1")


def wort(zufall):
    return zufall.choice(WOERTER).encode()


def seltsam(zufall):
    """A short piece of text with a byte that plain ASCII text lacks."""
    return gewichtet(zufall, [
        (4, lambda: zufall.choice(HOHE_BYTES)),
        (3, lambda: zufall.choice(UTF8)),
        (2, lambda: b"\x00"),
        (2, lambda: b"\r"),
        (2, lambda: b"\t"),
        (1, lambda: bytes([zufall.randrange(1, 32)])),
        (1, lambda: bytes([zufall.randrange(128, 256) for _ in range(3)])),
    ])()


def langer_text(zufall, laenge=None):
    """Text of about 1000 to 1100 characters, around the 1023 line limit."""
    if laenge is None:
        laenge = gewichtet(zufall, [(3, zufall.randrange(1000, 1101)),
                                    (2, zufall.choice([1021, 1022, 1023, 1024, 1025]))])
    teile = []
    n = 0
    while n < laenge:
        w = wort(zufall) + b" "
        teile.append(w)
        n += len(w)
    return b"".join(teile)[:laenge]


def name_text(zufall, exotisch=0.08):
    """A part name or other free text, now and then with odd bytes."""
    art = gewichtet(zufall, [(60, "wort"), (20, "zusatz"), (4, "leer"),
                             (3, "raender"), (2, "lang"), (exotisch * 100, "seltsam")])
    if art == "wort":
        t = wort(zufall)
        if zufall.random() < 0.3:
            t += b"_" + str(zufall.randrange(1, 999)).encode()
    elif art == "zusatz":
        t = wort(zufall) + b" " + zufall.choice(ZUSAETZE).encode()
    elif art == "leer":
        t = b""
    elif art == "raender":
        t = b" " * zufall.randrange(1, 4) + wort(zufall) + b" " * zufall.randrange(0, 4)
    elif art == "lang":
        t = langer_text(zufall)
    else:
        t = wort(zufall)
        stelle = zufall.randrange(len(t) + 1)
        t = t[:stelle] + seltsam(zufall) + t[stelle:]
    return t


def zahl_text(zufall):
    """An attribute value that a sum might read."""
    return gewichtet(zufall, [
        (30, lambda: "%.3f" % zufall.uniform(0, 50)),
        (15, lambda: str(zufall.randrange(0, 1000))),
        (10, lambda: "%.1f" % zufall.uniform(0, 500)),
        (4, lambda: zufall.choice(["-3", "-0.5", ".5", " 7", "+2", "1,5", "7 kg",
                                   "1e3", "2.5E-2", "0x1A", "inf", "nan", "1e308",
                                   "12345678901234567890", "0", "00012.50", "9."])),
        (3, lambda: ""),
    ])().encode()


def attribut_wert(zufall, name, separator):
    if name in ZAHLATTRIBUTE and zufall.random() < 0.85:
        return zahl_text(zufall)
    art = gewichtet(zufall, [(35, "gross"), (10, "leer"), (50, "klein"), (3, "sep"), (2, "lang")])
    if art == "leer":
        return b""
    if art == "sep":  # a separator inside a value moves the fields behind it
        return wort(zufall) + separator + wort(zufall)
    if art == "lang":
        return langer_text(zufall, zufall.randrange(200, 1100))
    if name == "Material" or name == "Werkstoff":
        return zufall.choice(WERKSTOFFE).encode()
    if name == "Norm":
        return zufall.choice(NORMEN).encode()
    return name_text(zufall)


# --- transfer file ----------------------------------------------------------

def anzahl_text(zufall):
    return gewichtet(zufall, [
        (55, lambda: str(zufall.choice([1, 1, 1, 2, 2, 4, 6, 8, 12, 16, 24, 48, 100]))),
        (15, lambda: zufall.choice(["0.5", "0.75", "1.25", "2.5", "12.5", "3.2"])),
        (6, lambda: zufall.choice(["2,5", "", "abc", " 3", "3 Stk", "-2", "0",
                                   "1e2", "0x10", "inf", ".5", "+4", "007"])),
        (2, lambda: str(zufall.randrange(1, 10**6))),
    ])().encode()


def posnr_text(zufall, i):
    return gewichtet(zufall, [
        (60, lambda: str(i + 1)),
        (15, lambda: "-1"),
        (6, lambda: zufall.choice(["-12", "-10", "-1 ", " -1", "", "0", "-2",
                                   "12a", "A1", "999999"])),
        (10, lambda: str(zufall.randrange(1, 1000))),
    ])().encode()


def transfer_datei(zufall, attribute, separator, teile_anzahl, gross=False):
    """The transfer file and the number of parts that a reader finds in it."""
    exotisch = 0.02 if gross else gewichtet(zufall, [(5, 0.0), (4, 0.05), (1, 0.3)])
    zeilen = []
    for i in range(teile_anzahl):
        name = name_text(zufall, exotisch) if zufall.random() < 0.97 else langer_text(zufall)
        anzahl = anzahl_text(zufall)
        posnr = posnr_text(zufall, i)
        felder = len(attribute) + gewichtet(zufall, [(85, 0), (5, -1), (4, 1), (3, -3), (3, 2)])
        werte = [attribut_wert(zufall, attribute[k] if k < len(attribute) else "", separator)
                 for k in range(max(felder, 0))]
        art = gewichtet(zufall, [(88, "sep"), (6, "id"), (3, "ohne"), (3, "lang")])
        if art == "sep":
            attributzeile = separator + separator.join(werte)
        elif art == "id":
            attributzeile = b"ID" + str(zufall.randrange(10**5)).encode() + separator + separator.join(werte)
        elif art == "ohne":
            attributzeile = b"".join(werte)
        else:
            attributzeile = separator + separator.join(werte) + separator + langer_text(zufall)
        if exotisch and zufall.random() < exotisch:
            stelle = zufall.randrange(len(attributzeile) + 1)
            attributzeile = attributzeile[:stelle] + seltsam(zufall) + attributzeile[stelle:]
        zeilen += [name, anzahl, posnr, attributzeile]

    if not gross and zufall.random() < 0.06:  # blank lines shift the parts behind them
        for _ in range(zufall.randrange(1, 4)):
            zeilen.insert(zufall.randrange(len(zeilen) + 1), b"")
    if zeilen and zufall.random() < 0.08:  # the last part cut short
        del zeilen[-zufall.randrange(1, 4):]
    ende = gewichtet(zufall, [(80, b"\n"), (12, b"\r\n"), (4, "gemischt"), (4, b"\r\r\n")])
    teile = []
    for z in zeilen:
        e = ende if ende != "gemischt" else zufall.choice([b"\n", b"\r\n", b"\r\r\n", b"\n"])
        teile.append(z + e)
    daten = b"".join(teile)
    if daten and zufall.random() < 0.08:  # an unterminated last line
        daten = daten.rstrip(b"\r\n")
    if not daten and zufall.random() < 0.5:
        daten = zufall.choice([b"", b"\n", b"\n\n\n", b"nur ein Name"])
    return daten, (len(zeilen) + 3) // 4


def attribut_datei(zufall, attribute):
    """The attribute file: one name per line, with now and then a blank or
    commented line, a second word, CRLF or an unterminated last line."""
    zeilen = []
    for name in attribute:
        if zufall.random() < 0.05:
            zeilen.append(zufall.choice([b"", b"   ", b"\t"]))
        zeile = name.encode()
        r = zufall.random()
        if r < 0.06:
            zeile = b"  " + zeile
        elif r < 0.10:
            zeile = zeile + b"  Kommentar dahinter"
        elif r < 0.13:
            zeile = zeile + b"\t"
        zeilen.append(zeile)
    ende = b"\r\n" if zufall.random() < 0.15 else b"\n"
    daten = b"".join(z + ende for z in zeilen)
    if daten and zufall.random() < 0.15:
        daten = daten.rstrip(b"\r\n")
    return daten


def attribute_waehlen(zufall):
    n = gewichtet(zufall, [(3, 0), (10, 1), (30, zufall.randrange(2, 6)),
                           (40, zufall.randrange(5, 9)), (17, zufall.randrange(9, 13))])
    namen = zufall.sample(ATTRIBUTNAMEN, min(n, len(ATTRIBUTNAMEN)))
    if "Gewicht" not in namen and namen and zufall.random() < 0.5:
        namen[zufall.randrange(len(namen))] = "Gewicht"
    if namen and zufall.random() < 0.03:
        namen.append(zufall.choice(namen))  # a name twice: the first counts
    return namen


SEPARATOREN = [(40, b";"), (10, b","), (10, b"|"), (8, b" "), (8, b"\t"),
               (4, b"x"), (3, b"A"), (2, b":"), (2, b"\xa7"), (2, b";;"),
               (2, b";Rest"), (1, b"#"), (1, b"-")]


# --- line template ----------------------------------------------------------

AUSRICHTUNGEN = [(30, "1"), (30, "-1"), (15, "0"),
                 (10, lambda z: z.choice(["2", "-2", "99", "+1", " 1", " -1", "-0", "01",
                                          "1x", "x", "", "-", "2147483648", "-2147483649",
                                          "\t1", "1.5", "- 1"]))]


def ausrichtung(zufall):
    a = gewichtet(zufall, AUSRICHTUNGEN)
    return a(zufall) if callable(a) else a


class Zeilenvorlage:
    """A line template with its placeholder definitions."""

    def __init__(self):
        self.zeilen = []        # lines of the line template (bytes)
        self.platzhalter = []   # names, in the order of appearance
        self.definitionen = []  # definition lines (bytes)
        self.notizen = []       # what the template probes beyond the usual


def zeilenvorlage(zufall, attribute, gross=False):
    vorlage = Zeilenvorlage()
    zeilen_anzahl = gewichtet(zufall, [(2, 0), (40, 1), (30, 2), (17, 3), (11, 4)])
    if gross:
        zeilen_anzahl = max(1, zeilen_anzahl)
    nummern = list(range(0, 100))
    zufall.shuffle(nummern)
    for _ in range(zeilen_anzahl):
        teile = []
        if zufall.random() < 0.04:
            vorlage.zeilen.append(zufall.choice([b"", b"   ", b"----+----", b"Text ohne Feld"]))
            continue
        felder = gewichtet(zufall, [(5, 1), (20, 2), (30, zufall.randrange(3, 6)),
                                    (25, zufall.randrange(6, 9)), (5, zufall.randrange(9, 14))])
        if zufall.random() < 0.3:
            teile.append(b" " * zufall.randrange(1, 6))  # spaces before the first field
        for f in range(felder):
            if f > 0 or zufall.random() < 0.5:
                uebergang = gewichtet(zufall, [(60, "literal"), (12, "anliegend"),
                                               (12, "ein_leer"), (6, "text"), (4, "raute")])
                if uebergang == "literal":
                    teile.append(zufall.choice(LITERALE).encode())
                elif uebergang == "ein_leer":  # one space shared by two fields
                    if teile and teile[-1].endswith(b" "):
                        teile[-1] = teile[-1].rstrip(b" ")
                    teile.append(b" ")
                elif uebergang == "text":
                    t = wort(zufall)
                    if zufall.random() < 0.2:
                        t += seltsam(zufall).replace(b"\r", b"").replace(b"\x00", b"")
                    teile.append(b" " + t + b" ")
                elif uebergang == "raute":  # a "#" that opens no placeholder
                    teile.append(zufall.choice([b"# ", b"Pos. # 12 ", b"#x", b"##", b"#-1"]))
                # "anliegend": #1#2, the second field starts right behind the first
            if not nummern:
                break
            name = b"#" + str(nummern.pop()).encode()
            if zufall.random() < 0.04:
                name = zufall.choice([b"#0", b"#00", b"#007", b"#123456789", b"#99"])
                if name in vorlage.platzhalter:
                    continue
                if int(name[1:]) in nummern and str(int(name[1:])).encode() == name[1:]:
                    nummern.remove(int(name[1:]))
            vorlage.platzhalter.append(name)
            teile.append(name)
            breite = gewichtet(zufall, [(15, 0), (40, zufall.randrange(1, 12)),
                                        (30, zufall.randrange(12, 30)),
                                        (12, zufall.randrange(30, 62)),
                                        (3, zufall.randrange(62, 120))])
            teile.append(b" " * breite)
        if zufall.random() < 0.5:
            teile.append(zufall.choice([b"|", b" |", b"", b"Ende", b" kg"]))
        zeile = b"".join(teile)
        if zufall.random() < 0.03:  # a line around the 1023 limit
            auffuellung = zufall.randrange(950, 1100) - len(zeile)
            if auffuellung > 0:
                zeile += b" " * auffuellung
            if nummern and len(zeile) < 1030 and zufall.random() < 0.7:
                name = b"#" + str(nummern.pop()).encode()
                vorlage.platzhalter.append(name)
                if len(zeile) + len(name) > 1023:
                    vorlage.notizen.append("a placeholder behind column 1023")
                zeile += name + b" " * zufall.randrange(0, 40) + b"|"
        vorlage.zeilen.append(zeile)

    quellen = [a.encode() for a in attribute]
    for name in vorlage.platzhalter:
        anzahl = gewichtet(zufall, [(6, 0), (60, 1), (25, 2), (9, 3)])
        for _ in range(anzahl):
            if quellen and zufall.random() < 0.6:
                quelle = zufall.choice(quellen)
            else:
                quelle = zufall.choice([b"#T", b"#A", b"#P"])
            zeile = name + b"=" + quelle + b"," + ausrichtung(zufall).encode()
            if zufall.random() < 0.05:
                zeile = b" " * zufall.randrange(1, 4) + zeile + b" " * zufall.randrange(0, 3)
            vorlage.definitionen.append(zeile)
    if zufall.random() < 0.3:
        zufall.shuffle(vorlage.definitionen)
    if zufall.random() < 0.1:
        for _ in range(zufall.randrange(1, 3)):
            vorlage.definitionen.insert(zufall.randrange(len(vorlage.definitionen) + 1),
                                        zufall.choice([b"", b"   "]))
    return vorlage


def definitionsfehler(zufall, vorlage, attribute):
    """Puts a syntax error into the line template or its definitions."""
    name = zufall.choice(vorlage.platzhalter) if vorlage.platzhalter else b"#1"
    art = zufall.choice(["quelle", "gleich", "komma", "leer", "leerzeichen", "unbekannt",
                         "kommentar", "doppelt", "gross", "nurkomma"])
    if art == "doppelt" and vorlage.zeilen and vorlage.platzhalter:
        vorlage.zeilen[-1] += b" " + vorlage.platzhalter[0] + b" "
        return "placeholder twice"
    zeile = {
        "quelle": name + b"=Unbekannt,1",
        "gleich": name + b"Benennung,1",
        "komma": name + b"=#T",
        "leer": name + b"=,1",
        "leerzeichen": name + b" =#T,1",
        "unbekannt": b"#4711=#T,1",
        "kommentar": b"# Kommentar",
        "doppelt": b"#4711=#P,1",  # a template without placeholders: an unknown name
        "gross": name + b"=" + (attribute[0].upper().encode() if attribute else b"#t") + b",-1",
        "nurkomma": name + b"=#T1",
    }[art]
    vorlage.definitionen.insert(zufall.randrange(len(vorlage.definitionen) + 1), zeile)
    return "definition: " + art


def zeilen_verbinden(zufall, zeilen, unterminiert=0.04):
    ende = gewichtet(zufall, [(85, b"\n"), (12, b"\r\n"), (3, "gemischt")])
    teile = []
    for z in zeilen:
        e = ende if ende != "gemischt" else zufall.choice([b"\n", b"\r\n"])
        teile.append(z + e)
    daten = b"".join(teile)
    if zufall.random() < unterminiert:
        daten = daten.rstrip(b"\r\n")
    return daten


def kopfzeilen_datei(zufall):
    zeilen = []
    for _ in range(gewichtet(zufall, [(10, 0), (40, zufall.randrange(1, 4)), (50, zufall.randrange(3, 7))])):
        zeilen.append(gewichtet(zufall, [
            (40, lambda: b"Stueckliste " + wort(zufall) + b" " + zufall.choice(ZUSAETZE).encode()),
            (20, lambda: b"+---+-----+" + b"-" * zufall.randrange(5, 80) + b"+"),
            (10, lambda: b"   " + wort(zufall) + b"   "),
            (8, lambda: b""),
            (6, lambda: b"     "),
            (6, lambda: b"\t" + wort(zufall) + b" \t "),
            (5, lambda: wort(zufall) + seltsam(zufall) + b"  "),
            (3, lambda: langer_text(zufall)),
            (2, lambda: b"Seite $1 von $2"),
        ])())
    return zeilen


def datei_vorlage(zufall, attribute, gross):
    """The template of the file command and what a failure in it probes."""
    vorlage = zeilenvorlage(zufall, attribute, gross)
    fehler = None
    if not gross and zufall.random() < 0.08:
        fehler = definitionsfehler(zufall, vorlage, attribute)
    zeilen = []
    for _ in range(gewichtet(zufall, [(50, 0), (40, zufall.randrange(1, 4)), (10, 1)])):
        zeilen.append(zufall.choice([b"Vorlage der Stueckliste", b"", b"Vorlage STUECKLISTE KOPF",
                                     b"STUECKLISTE ZEILE vor dem Kopf", b"# Kommentar"]))
    marke = gewichtet(zufall, [(80, "ok"), (4, "fehlt"), (6, "leer"), (4, "zusatz"), (3, "tab")])
    if not gross and marke == "fehlt":
        fehler = "no header marker"
    elif marke == "tab" and not gross:
        zeilen.append(b"\tSTUECKLISTE KOPF")
        fehler = "header marker behind a tab"
    else:
        zeilen.append({"leer": b"   STUECKLISTE KOPF", "zusatz": b"STUECKLISTE KOPFZEILEN"}
                      .get(marke, b"STUECKLISTE KOPF"))
    zeilen += kopfzeilen_datei(zufall)
    if not gross and zufall.random() < 0.025:
        fehler = fehler or "no line marker"
        zeilen += vorlage.zeilen
    else:
        zeilen.append(zufall.choice([b"STUECKLISTE ZEILE", b"STUECKLISTE ZEILE", b"  STUECKLISTE ZEILE  ",
                                     b"STUECKLISTE ZEILEN folgen"]))
        zeilen += vorlage.zeilen
        if not gross and zufall.random() < 0.025:
            fehler = fehler or "no placeholder marker"
        else:
            zeilen.append(zufall.choice([b"STUECKLISTE PLATZHALTER", b"STUECKLISTE PLATZHALTER",
                                         b"-- STUECKLISTE PLATZHALTER --"]))
            zeilen += vorlage.definitionen
            if zufall.random() < 0.9:
                zeilen.append(zufall.choice([b"STUECKLISTE ENDE", b"STUECKLISTE ENDE",
                                             b"== STUECKLISTE ENDE =="]))
                for _ in range(zufall.randrange(0, 3)):
                    zeilen.append(zufall.choice([b"#1: Anmerkung", b"Nicht gelesen", b"#1=Quatsch"]))
    return zeilen_verbinden(zufall, zeilen), fehler, vorlage.notizen


# --- form template ----------------------------------------------------------

ZAHLFORMATE = [(20, "%6.0f"), (20, "%14.3f"), (10, "%5.2lf"), (8, "%e"), (10, "%10.2f"),
               (8, "%3.0f"), (6, "%.0f"), (4, "%g"), (3, "%-12.4E"), (3, "%+9.1f"),
               (3, "%08.3f"), (3, "%f"), (2, "%G"), (2, "%#.3g"), (2, "%.10f"),
               (2, "%10.2f kg"), (2, "%%%5.1f"),
               (3, "%d"), (2, "%5d"), (1, "%s"), (1, "%x"), (1, "%u"), (1, "%300.2f")]
MACROFORMATE = [(25, "%s"), (15, "%10s"), (15, "%-8s"), (10, "%-20s"), (5, "%.5s"),
                (8, "%d"), (4, "%5d"), (3, "%x"), (2, "%i"), (2, "%o"), (2, "%X"),
                (5, "%f"), (4, "%8.2f"), (3, "%e"), (2, "%G"), (3, "%u"),
                (2, "%s kg"), (2, "%-60s"), (1, "%d%%"), (1, "%lu"), (1, "%hd")]
FALSCHE_FORMATE = ["10s", "Nr.%s", "%", "%q", "%n", "%d%d", "%*d", "%2000s", "%-", "s%",
                   "%.*f", "%5.2", "%ls"]


class Variable:
    def __init__(self, nr, art, name):
        self.nr = nr
        self.art = art
        self.name = name


def variablen_datei(zufall):
    """The variables file and the names it gives."""
    namen = zufall.sample(VARIABLENNAMEN, zufall.randrange(0, 8))
    zeilen = []
    for name in namen:
        wert = gewichtet(zufall, [
            (40, lambda: wort(zufall) + b" " + zufall.choice(ZUSAETZE).encode()),
            (20, lambda: zufall.choice([b"42", b"3.5", b"-7", b"0x1F", b"1e3", b"abc", b"007",
                                        b"12.75 EUR", b" 99 ", b"2147483648"])),
            (5, lambda: b""),
            (5, lambda: b"Halle 3 = Nord"),
            (5, lambda: wort(zufall) + seltsam(zufall)),
            (3, lambda: langer_text(zufall, zufall.randrange(240, 300))),
            (1, lambda: langer_text(zufall)),
        ])()
        links = b" " * zufall.randrange(0, 3)
        zeilen.append(name.encode() + links + b"=" + links + wert)
        if zufall.random() < 0.05:
            zeilen.append(zufall.choice([b"", b"ohne Gleichheitszeichen", b"= 5", name.encode() + b"=zweimal"]))
    return zeilen_verbinden(zufall, zeilen, 0.1), namen


def variablendefinitionen(zufall, attribute, var_namen):
    variablen = []
    zeilen = []
    nummern = list(range(1, 15))
    zufall.shuffle(nummern)
    for _ in range(gewichtet(zufall, [(5, 0), (30, zufall.randrange(1, 4)), (65, zufall.randrange(3, 9))])):
        nr = nummern.pop() if zufall.random() < 0.95 else zufall.choice([0, 1, 2, 100])
        art = gewichtet(zufall, [(30, "MACRO"), (20, "SEITE"), (25, "SUMME"), (25, "TEILSUMME")])
        if art == "MACRO":
            name = (zufall.choice(var_namen) if var_namen and zufall.random() < 0.85
                    else zufall.choice(["Unbekannt", "", "Projekt"]))
            format_ = gewichtet(zufall, MACROFORMATE)
        elif art == "SEITE":
            name = zufall.choice(["Seite", "Seite", "", "Blatt"])
            format_ = gewichtet(zufall, ZAHLFORMATE)
        else:
            zahl = [a for a in attribute if a in ZAHLATTRIBUTE]
            if zahl and zufall.random() < 0.85:
                name = zufall.choice(zahl)
            elif attribute and zufall.random() < 0.7:
                name = zufall.choice(attribute)
            else:
                name = zufall.choice(["Gewicht", " Gewicht", "Fehlt"])
            format_ = gewichtet(zufall, ZAHLFORMATE)
        mit_anzahl = zufall.random() < 0.5
        faktor = gewichtet(zufall, [(50, "1"), (15, "0.001"), (10, "2"), (5, "-1"), (5, "1e3"),
                                    (3, "0"), (4, "0.5"), (3, "2.5e-2"), (2, " 1")])
        zeile = "$%d=%s,%s,%s%s,%s" % (nr, art, name, "Anzahl," if mit_anzahl else "", faktor, format_)
        if zufall.random() < 0.1:
            zeile += zufall.choice([" Kommentar", "  kg", "\tx"])
        if zufall.random() < 0.05:
            zeile = "  " + zeile + " "
        zeilen.append(zeile.encode())
        variablen.append(Variable(nr, art, name))
    return zeilen, variablen


def variablenfehler(zufall, zeilen):
    art = zufall.choice(["art", "komma", "faktor", "format", "leer", "ohnenummer", "dezimalkomma"])
    zeile = {
        "art": b"$9=MAKRO,Projekt,1,%s",
        "komma": b"$9=SUMME,Gewicht",
        "faktor": b"$9=SUMME,Gewicht,Anzahl",
        "format": b"$9=SEITE,Seite,1," + zufall.choice(FALSCHE_FORMATE).encode(),
        "leer": b"",
        "ohnenummer": b"=SEITE,Seite,1,%3.0f",
        "dezimalkomma": b"$9=SUMME,Gewicht,Anzahl,1,5,%10.2f",
    }[art]
    zeilen.insert(zufall.randrange(len(zeilen) + 1), zeile)
    return "variable: " + art


def verweiszeile(zufall, variablen):
    """A header or footer line with references to the variables."""
    teile = []
    for _ in range(gewichtet(zufall, [(15, 0), (50, 1), (30, 2), (5, 4)])):
        teile.append(zufall.choice([b"Seite ", b"Projekt: ", b"Uebertrag ", b"| ", b"", b"Summe kg: ",
                                    wort(zufall) + b" "]))
        if variablen and zufall.random() < 0.85:
            nr = zufall.choice(variablen).nr
        else:
            nr = zufall.choice([0, 99, 7, 12345])
        teile.append(b"$" + str(nr).encode())
        teile.append(b" " * gewichtet(zufall, [(20, 0), (30, zufall.randrange(1, 6)),
                                                (50, zufall.randrange(6, 30))]))
    r = zufall.random()
    if r < 0.05:
        teile.append(b"$")
    elif r < 0.08:
        teile.append(b"$x $ 1 $$1")
    elif r < 0.10:
        teile.append(seltsam(zufall).replace(b"\r", b"").replace(b"\x00", b""))
    elif r < 0.12:
        teile.append(langer_text(zufall))
    elif r < 0.17:
        teile.append(b"+" + b"-" * zufall.randrange(10, 90) + b"+")
    return b"".join(teile)


def formular_vorlage(zufall, attribute, var_namen, gross):
    """The form template and what a failure in it probes."""
    vorlage = zeilenvorlage(zufall, attribute, gross)
    fehler = None
    if not gross and zufall.random() < 0.05:
        fehler = definitionsfehler(zufall, vorlage, attribute)
    var_zeilen, variablen = variablendefinitionen(zufall, attribute, var_namen)
    if not gross and zufall.random() < 0.05:
        fehler = variablenfehler(zufall, var_zeilen)

    zeilen = []
    for _ in range(gewichtet(zufall, [(50, 0), (50, zufall.randrange(1, 4))])):
        zeilen.append(zufall.choice([b"Formularvorlage", b"", b"Alles vor der Kennung wird nicht gelesen"]))
    if not gross and zufall.random() < 0.015:
        fehler = fehler or "no lines-per-page marker"
    else:
        zeilen.append(zufall.choice([b"STUECKLISTE ANZAHL/SEITE", b"STUECKLISTE ANZAHL/SEITE",
                                     b"== STUECKLISTE ANZAHL/SEITE =="]))
    n = gewichtet(zufall, [(10, zufall.randrange(1, 4)), (50, zufall.randrange(4, 30)),
                           (40, zufall.randrange(30, 81))])
    if zufall.random() < 0.97 or gross:
        n = max(n, len(vorlage.zeilen))  # else no part fits on a page
    elif n < len(vorlage.zeilen):
        fehler = fehler or "fewer lines per page than template lines"
    wert = gewichtet(zufall, [(80, str(n)), (6, "%d Zeilen" % n), (6, " %d " % n), (3, "+%d" % n),
                              (1, "-%d" % zufall.randrange(1, 5)), (1, "0"), (1, "abc"), (1, "999")])
    if gross and wert[0] in "0a-":
        wert = str(n)
    if wert[0] in "0a-":
        fehler = fehler or "lines per page " + ("negative" if wert[0] == "-" else wert)
    zeilen.append(wert.encode())
    for _ in range(zufall.randrange(0, 3) if zufall.random() < 0.2 else 0):
        zeilen.append(zufall.choice([b"ignoriert", b"", b"$1=Quatsch"]))
    if zufall.random() >= 0.97 and not gross:
        fehler = fehler or "no variables marker"
    else:
        zeilen.append(zufall.choice([b"STUECKLISTE VARIABLEN", b"STUECKLISTE VARIABLEN", b"-- STUECKLISTE VARIABLEN"]))
    zeilen += var_zeilen
    zeilen.append(zufall.choice([b"STUECKLISTE KOPF", b"STUECKLISTE KOPF", b"  STUECKLISTE KOPF x"]))
    for _ in range(gewichtet(zufall, [(10, 0), (60, zufall.randrange(1, 4)), (30, zufall.randrange(4, 8))])):
        zeilen.append(verweiszeile(zufall, variablen))
    zeilen.append(zufall.choice([b"STUECKLISTE ZEILE", b"STUECKLISTE ZEILE", b"> STUECKLISTE ZEILE <"]))
    zeilen += vorlage.zeilen
    if not gross and zufall.random() < 0.02:
        fehler = fehler or "no placeholder marker"
    else:
        zeilen.append(b"STUECKLISTE PLATZHALTER")
        zeilen += vorlage.definitionen
        if zufall.random() < 0.95 or gross:
            zeilen.append(zufall.choice([b"STUECKLISTE ENDE", b"STUECKLISTE ENDE", b"xx STUECKLISTE ENDE"]))
            for _ in range(gewichtet(zufall, [(15, 0), (60, zufall.randrange(1, 4)), (25, zufall.randrange(3, 6))])):
                zeilen.append(verweiszeile(zufall, variablen))
            if zufall.random() < 0.01:
                zeilen.append(b"ndhsffahsdbfashdbfashdbire")
                zeilen.append(b"nach der Fussmarke")
    return zeilen_verbinden(zufall, zeilen), fehler, vorlage.notizen


# --- a case -----------------------------------------------------------------

class Fall:
    """The files of one call, its arguments and how to run it."""

    def __init__(self, nummer):
        self.nummer = nummer
        self.dateien = {}    # relative path -> bytes
        self.ordner = []     # relative paths of extra folders
        self.links = {}      # relative path -> symbolic link target
        self.harte_links = {}  # relative path -> existing file, made in each copy
        self.modi = {}       # relative path -> mode, set in each copy
        self.argv = []       # arguments behind "stl", bytes
        self.locale = "C"
        self.art = []        # notes on what the case probes

    def schreiben(self, ordner):
        os.makedirs(ordner, exist_ok=True)
        for o in self.ordner:
            os.makedirs(os.path.join(ordner, o), exist_ok=True)
        for pfad, daten in self.dateien.items():
            ziel = os.path.join(os.fsencode(ordner), pfad)
            os.makedirs(os.path.dirname(ziel), exist_ok=True)
            with open(ziel, "wb") as f:
                f.write(daten)
        for pfad, ziel in self.links.items():
            os.symlink(ziel, os.path.join(os.fsencode(ordner), pfad))
        beschreibung = {
            "nummer": self.nummer,
            "argv": [os.fsdecode(a) for a in self.argv],
            "locale": self.locale,
            "modi": {os.fsdecode(p): m for p, m in self.modi.items()},
            "harte_links": {os.fsdecode(p): os.fsdecode(z) for p, z in self.harte_links.items()},
            "art": self.art,
        }
        with open(os.path.join(ordner, "fall.json"), "w") as f:
            json.dump(beschreibung, f, indent=1)
            f.write("\n")


def fall_erzeugen(seed, nummer):
    """Case number nummer of the given seed."""
    zufall = random.Random("stl-vergleich:%s:%d" % (seed, nummer))
    fall = Fall(nummer)
    fall.locale = gewichtet(zufall, [(80, "C"), (12, "C.UTF-8"), (8, "de_DE.UTF-8")])
    gross = zufall.random() < 0.01
    formular = nummer % 2 == 1
    fall.art.append("formular" if formular else "datei")
    if gross:
        fall.art.append("large")

    attribute = attribute_waehlen(zufall)
    separator = gewichtet(zufall, SEPARATOREN)
    if gross:
        teile = zufall.randrange(5000, 20001)
    else:
        teile = gewichtet(zufall, [(3, 0), (25, zufall.randrange(1, 5)), (45, zufall.randrange(5, 40)),
                                   (22, zufall.randrange(40, 200)), (5, zufall.randrange(200, 800))])
    transfer, gelesene_teile = transfer_datei(zufall, attribute, separator[:1], teile, gross)
    fall.dateien[b"teile.ueb"] = transfer
    fall.dateien[b"teile.attr"] = attribut_datei(zufall, attribute)
    if formular:
        var, var_namen = variablen_datei(zufall)
        fall.dateien[b"formular.var"] = var
        vorlage, fehler, notizen = formular_vorlage(zufall, attribute, var_namen, gross)
        fall.dateien[b"formular.vorlage"] = vorlage
    else:
        vorlage, fehler, notizen = datei_vorlage(zufall, attribute, gross)
        fall.dateien[b"liste.vorlage"] = vorlage
    if fehler:
        fall.art.append(fehler)
    fall.art += notizen

    ausgabe = gewichtet(zufall, [(70, b"ausgabe.txt"), (10, b"aus/liste.txt"), (5, b"ausgabe\xe4.txt"),
                                 (5, b"vorhanden.txt")])
    if ausgabe.startswith(b"aus/"):
        fall.ordner.append("aus")
    if ausgabe == b"vorhanden.txt":  # an old output, longer than the new one may be
        fall.dateien[ausgabe] = b"alter Inhalt\n" * zufall.randrange(1, 3000)
    if formular:
        argv = [b"formular", b"teile.ueb", b"formular.var", b"formular.vorlage", ausgabe, b"teile.attr",
                separator, b"", b""]
        pc = gewichtet(zufall, [(40, gelesene_teile), (12, max(0, gelesene_teile - zufall.randrange(1, 50))),
                                (12, gelesene_teile + zufall.randrange(1, 30)), (10, 0), (4, -zufall.randrange(1, 10**6)),
                                (3, 2147483647), (5, 1), (10, zufall.randrange(0, 1000))])
        if gross and pc > gelesene_teile:
            pc = gelesene_teile
        argv[7] = str(pc).encode()
        argv[8] = gewichtet(zufall, [(45, b"0"), (45, b"1"), (10, zufall.choice([b"2", b"-1", b"+1", b"007"]))])
    else:
        argv = [b"datei", b"teile.ueb", b"liste.vorlage", ausgabe, b"teile.attr", separator]
    if not gross:
        dateifehler(zufall, fall, argv, formular)
    spaltenmodus(seed, nummer, fall, argv)
    fall.argv = argv
    return fall


def spaltenmodus(seed, nummer, fall, argv):
    """Now and then the column mode chosen by the option in front of the
    arguments: the character mode (display columns of UTF-8) or the byte
    mode. Drawn from a generator of its own, so that the rest of every case
    stays what it was."""
    zufall = random.Random("stl-vergleich-spalten:%s:%d" % (seed, nummer))
    modus = gewichtet(zufall, [(80, None), (15, b"utf-8"), (5, b"bytes")])
    if modus is None or not argv or argv[0] not in (b"datei", b"formular"):
        return
    argv.insert(1, b"--zeichensatz=" + modus)
    fall.art.append("column mode " + modus.decode())


def dateifehler(zufall, fall, argv, formular):
    """Now and then a failure of the files or arguments: a missing or
    unreadable input, an output that cannot be written or names an input,
    wrong arguments."""
    r = zufall.random()
    if r < 0.075:
        eingaben = {1: "transfer", 2: "variables", 3: "template", 5: "attributes"} if formular else \
                   {1: "transfer", 2: "template", 4: "attributes"}
        i = zufall.choice(list(eingaben))
        art = zufall.choice(["missing", "missing", "unreadable", "folder", "below a file", "empty path",
                             "long path"])
        fall.art.append("%s %s" % (eingaben[i], art))
        if art == "missing":
            del fall.dateien[argv[i]]
        elif art == "unreadable":
            fall.modi[argv[i]] = 0
        elif art == "folder":  # opening a folder for reading may succeed, reading it fails
            del fall.dateien[argv[i]]
            fall.ordner.append(os.fsdecode(argv[i]))
        elif art == "below a file":
            argv[i] = argv[i] + b"/x"
        elif art == "empty path":
            argv[i] = b""
        else:
            argv[i] = b"fehlt/" + b"a" * zufall.randrange(990, 1018)
    elif r < 0.11:
        o = 4 if formular else 3
        art = zufall.choice(["missing folder", "same as transfer", "same as template", "alias of an input",
                             "link to an input", "hard link to an input", "folder", "read-only folder",
                             "read-only file", "empty path"])
        fall.art.append("output " + art)
        vorlage = argv[3] if formular else argv[2]
        if art == "missing folder":
            argv[o] = b"fehlt/ausgabe.txt"
        elif art == "same as transfer":
            argv[o] = argv[1]
        elif art == "same as template":
            argv[o] = vorlage
        elif art == "alias of an input":
            argv[o] = zufall.choice([b"./", b"aus/../"]) + zufall.choice([argv[1], vorlage, argv[5] if formular else argv[4]])
            fall.ordner.append("aus")
        elif art == "link to an input":
            argv[o] = b"verweis.txt"
            fall.links[b"verweis.txt"] = argv[1]
        elif art == "hard link to an input":
            argv[o] = b"zweitname.txt"
            fall.harte_links[b"zweitname.txt"] = vorlage
        elif art == "folder":
            argv[o] = b"aus"
            fall.ordner.append("aus")
        elif art == "read-only folder":
            argv[o] = b"geschuetzt/ausgabe.txt"
            fall.ordner.append("geschuetzt")
            fall.modi[b"geschuetzt"] = 0o555
        elif art == "read-only file":
            argv[o] = b"schreibgeschuetzt.txt"
            fall.dateien[b"schreibgeschuetzt.txt"] = b"bleibt\n"
            fall.modi[b"schreibgeschuetzt.txt"] = 0o444
        else:
            argv[o] = b""
    elif r < 0.125:
        art = zufall.choice(["too few", "too many", "empty separator", "long argument", "help", "count",
                             "suppress", "count range"])
        if not formular and art in ("count", "suppress", "count range"):
            art = "command"
        fall.art.append("arguments: " + art)
        if art == "too few":
            del argv[zufall.randrange(1, len(argv)):]
        elif art == "too many":
            argv.append(b"zuviel")
        elif art == "empty separator":
            argv[6 if formular else 5] = b""
        elif art == "long argument":
            argv[1] = b"b" * zufall.randrange(1020, 1030)
        elif art == "help":
            del argv[1:]
            argv.append(zufall.choice([b"--help", b"-h"]))
        elif art == "count":
            argv[7] = zufall.choice([b"abc", b"", b"1.5", b" 5", b"5x", b"0x10"])
        elif art == "suppress":
            argv[8] = zufall.choice([b"ja", b"", b"1 "])
        elif art == "count range":
            argv[7] = zufall.choice([b"2147483648", b"-2147483649", b"99999999999999999999"])
        else:
            argv[0] = zufall.choice([b"liste", b"--version", b"DATEI"])


def main():
    teiler = argparse.ArgumentParser(description="Writes random cases of the stl comparison.")
    teiler.add_argument("ordner")
    teiler.add_argument("--faelle", type=int, default=100)
    teiler.add_argument("--seed", default="1")
    teiler.add_argument("--ab", type=int, default=0)
    args = teiler.parse_args()
    for nummer in range(args.ab, args.ab + args.faelle):
        fall_erzeugen(args.seed, nummer).schreiben(os.path.join(args.ordner, "%05d" % nummer))


if __name__ == "__main__":
    sys.exit(main())
