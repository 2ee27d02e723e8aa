#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The parts-list form of bench/vorlagen/formular.vorlage written by a plain
Python script, as a user would write it for this one form: the yardstick that
`stl formular` is measured against.  It takes the header and footer lines
from the template and the values from the variables file; the variables, the
60 body lines per page and the two lines of each part are written by hand.
Lines of the second kind whose fields are all empty are left out.

usage: formular.py TEMPLATE VARIABLES TRANSFER PART_COUNT > OUTPUT
       (LF line ends, separator ";")
"""

import re
import sys

ZEILEN_PRO_SEITE = 60
FAKTOR = 1.0
ZAHL = re.compile(r"[+-]?(\d+\.?\d*|\.\d+)([eE][+-]?\d+)?")
VERWEIS = re.compile(r"\$([0-9]+)")


def zeilen(datei):
    """Yields the complete lines of a file without their line end."""
    for zeile in datei:
        if zeile[-1:] != "\n":
            return
        zeile = zeile[:-1]
        if zeile[-1:] == "\r":
            zeile = zeile[:-1]
        yield zeile


def zahl(text):
    """The decimal number at the start of text, 0.0 if there is none."""
    try:
        return float(text)
    except ValueError:
        treffer = ZAHL.match(text.lstrip())
        return float(treffer.group(0)) if treffer else 0.0


def variablen(pfad):
    """Name to value of the variables file; the first line of a name wins."""
    werte = {}
    with open(pfad, encoding="latin-1", newline="") as datei:
        for zeile in zeilen(datei):
            name, gleich, wert = zeile.partition("=")
            if not gleich:
                name = wert = ""
            werte.setdefault(name.strip(" "), wert.strip(" "))
    return werte


def kopf_und_fuss(pfad):
    """The header lines and the footer lines of the form template."""
    kopf, fuss, abschnitt = [], [], 0
    marken = ["STUECKLISTE KOPF", "STUECKLISTE ZEILE", "STUECKLISTE PLATZHALTER", "STUECKLISTE ENDE"]
    with open(pfad, encoding="latin-1", newline="") as datei:
        for zeile in zeilen(datei):
            if abschnitt < 4 and marken[abschnitt] in zeile:
                abschnitt += 1
            elif abschnitt == 1:
                kopf.append(zeile)
            elif abschnitt == 4:
                fuss.append(zeile)
    return kopf, fuss


def einsetzen(zeile, werte):
    """A header or footer line with every reference $n replaced by its value."""
    aus, i = [], 0
    for treffer in VERWEIS.finditer(zeile):
        anfang, ende = treffer.span()
        if anfang < i:
            continue
        wert = werte.get(int(treffer.group(1)))
        if wert is None:
            continue
        aus.append(zeile[i:anfang])
        ziffern = ende - anfang - 1
        if len(wert) <= ziffern:
            aus.append(wert + " " * (ziffern + 1 - len(wert)))
            i = ende
        else:
            aus.append(wert)
            i = anfang + len(wert)
    aus.append(zeile[i:])
    return "".join(aus) + "\n"


ZEILE1 = "%5.5s|%7.7s|%-30.30s|%13.13s|                    |\n"
ZEILE2 = "     |       |%-30.30s|             |%-20.20s|\n"


def main():
    vorlage, variablen_pfad, transfer_pfad, soll = sys.argv[1], sys.argv[2], sys.argv[3], int(sys.argv[4])
    kopf, fuss = kopf_und_fuss(vorlage)
    werte = variablen(variablen_pfad)
    projekt, zeichnung = werte.get("Projekt", ""), werte.get("Zeichnungsnummer", "")
    aus = open(sys.stdout.fileno(), "w", encoding="latin-1", newline="", buffering=1 << 16, closefd=False)
    summe = teilsumme = 0.0
    seite = 0.0
    gesamt = 0
    with open(transfer_pfad, encoding="latin-1", newline="") as transfer:
        teil = zeilen(transfer)
        name = next(teil, None)
        while True:
            seite += 1.0
            stand = {1: projekt, 2: zeichnung, 3: "%6.0f" % seite, 4: "%14.3f" % summe, 5: "%14.3f" % teilsumme}
            aus.write("".join(einsetzen(z, stand) for z in kopf))
            teilsumme = 0.0
            geschrieben = 0
            while geschrieben + 2 <= ZEILEN_PRO_SEITE and name is not None:
                gesamt += 1
                anzahl = next(teil, "")
                posnr = next(teil, "")
                felder = next(teil, "").split(";")
                if len(felder) < 8:
                    felder += [""] * (8 - len(felder))
                gewicht = felder[4]
                if gewicht and gewicht[0] in "0123456789":
                    wert = zahl(gewicht)
                    q = zahl(anzahl)
                    summe += wert * FAKTOR * q
                    teilsumme += wert * FAKTOR * q
                if posnr == "-1":
                    posnr = ""
                if posnr or anzahl or name or gewicht:
                    aus.write(ZEILE1 % (posnr, anzahl, name, gewicht))
                    geschrieben += 1
                if felder[3] or felder[6]:
                    aus.write(ZEILE2 % (felder[3], felder[6]))
                    geschrieben += 1
                name = next(teil, None)
            aus.write("\n" * (ZEILEN_PRO_SEITE - geschrieben))
            stand = {1: projekt, 2: zeichnung, 3: "%6.0f" % seite, 4: "%14.3f" % summe, 5: "%14.3f" % teilsumme}
            aus.write("".join(einsetzen(z, stand) for z in fuss))
            if gesamt >= soll or name is None:
                break
            aus.write("\f\n")
    aus.flush()


if __name__ == "__main__":
    main()
