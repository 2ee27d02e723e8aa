#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""The parts list of bench/vorlagen/stueckliste.vorlage written by a plain
Python script, as a user would write it for this one template: the yardstick
that `stl datei` is measured against.  It reads the header from the template
and lays out the three lines of each part by hand.

usage: datei.py TEMPLATE TRANSFER > OUTPUT   (LF line ends, separator ";")
"""

import sys


def zeilen(datei):
    """Yields the complete lines of a file without their line end."""
    for zeile in datei:
        if zeile[-1:] != "\n":
            return
        zeile = zeile[:-1]
        if zeile[-1:] == "\r":
            zeile = zeile[:-1]
        yield zeile


def kopf(vorlage, aus):
    """Writes the header lines of the template, trimmed of spaces."""
    im_kopf = False
    for zeile in zeilen(vorlage):
        zeile = zeile.strip(" ")
        if not im_kopf:
            im_kopf = zeile.startswith("STUECKLISTE KOPF")
        elif zeile.startswith("STUECKLISTE ZEILE"):
            return
        else:
            aus.write(zeile + "\n")


def mitte(text, breite):
    """Centres text in a field of breite columns, cut to fit."""
    rest = breite - len(text)
    if rest <= 0:
        return text[:breite]
    links = rest // 2
    return " " * links + text + " " * (rest - links)


ZEILEN = ("%5.5s|%7.7s|%-30.30s|%13.13s|\n"
          "     |       |%s|             |\n"
          "     |       | Teil:%-38.38s|\n")


def main():
    vorlage_pfad, transfer_pfad = sys.argv[1], sys.argv[2]
    aus = open(sys.stdout.fileno(), "w", encoding="latin-1", newline="", buffering=1 << 16, closefd=False)
    with open(vorlage_pfad, encoding="latin-1", newline="") as vorlage:
        kopf(vorlage, aus)
    with open(transfer_pfad, encoding="latin-1", newline="") as transfer:
        teil = zeilen(transfer)
        for name in teil:
            anzahl = next(teil, "")
            posnr = next(teil, "")
            felder = next(teil, "").split(";")
            if len(felder) < 8:
                felder += [""] * (8 - len(felder))
            if posnr == "-1":
                posnr = ""
            benennung = felder[1]
            if not benennung:
                name = name[:30]
                benennung = name
            aus.write(ZEILEN % (posnr, anzahl, benennung, felder[4],
                                mitte(felder[3] or felder[2], 30), name))
    aus.flush()


if __name__ == "__main__":
    main()
