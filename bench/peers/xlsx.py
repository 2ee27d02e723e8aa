#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""bench/peers/xlsx.py TRANSFER ATTRIBUTES SEPARATOR OUTPUT: the rows of
"stl xlsx" with Python's xlsxwriter (Debian python3-xlsxwriter) in its
constant-memory mode, for the benchmark: the same columns, a bold header
row, a number for every value that reads as one, text otherwise."""

import re
import sys

import xlsxwriter

ZAHL = re.compile(r"-?(0|[1-9][0-9]*)(\.[0-9]+)?\Z")


def main():
    transfer, attribute, trenner, ausgabe = sys.argv[1:5]
    namen = [z.split()[0] for z in open(attribute, encoding="utf-8", errors="replace") if z.split()]
    buch = xlsxwriter.Workbook(ausgabe, {"constant_memory": True})
    blatt = buch.add_worksheet("Stueckliste")
    fett = buch.add_format({"bold": True})
    kopf = ["Position", "Menge", "Teil"] + namen
    for j, t in enumerate(kopf):
        blatt.write_string(0, j, t, fett)
    blatt.freeze_panes(1, 0)
    zeilen = open(transfer, encoding="utf-8", errors="replace").read().split("\n")
    r = 1
    for i in range(0, len(zeilen) - 3, 4):
        name, menge, posnr, attr = zeilen[i:i + 4]
        werte = [("" if posnr == "-1" else posnr), menge, name] + attr.split(trenner[0])[1:1 + len(namen)]
        for j, w in enumerate(werte):
            if not w:
                continue
            if ZAHL.match(w):
                blatt.write_number(r, j, float(w))
            else:
                blatt.write_string(r, j, w)
        r += 1
    blatt.autofilter(0, 0, r - 1, len(kopf) - 1)
    buch.close()


if __name__ == "__main__":
    main()
