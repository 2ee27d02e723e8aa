#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""bench/interop.py: "stl csv --excel" and "stl xlsx" as the spreadsheet our
users open them with reads them.

    bench/interop.py [STL]     (default: build/bin/stl)

Writes a transfer file of the German road (weights from a German
spreadsheet with decimal commas and thousands dots, a material "04", a hose
sold by the litre, umlauts), runs

    stl csv --excel --dezimalkomma --menge-teilen ...   and
    stl xlsx --dezimalkomma --menge-teilen ...

and converts both with LibreOffice headless (soffice --convert-to xlsx; the
CSV imported as a German user's LibreOffice does: ";" separator, UTF-8,
German locale), then reads the converted files with openpyxl and checks
every cell: each number a number with its value, each text the same text
(LibreOffice's import keeps "04" and "1-2" text; Excel would not, which is
what the note of "stl csv" about such a column says).

Needs soffice (Debian libreoffice-calc-nogui) and python3-openpyxl; "./run
interop" installs them. Prints one line per check and "interop: N cells,
F failures"; exit status 1 on a failure.
"""

import os
import shutil
import subprocess
import sys
import tempfile

import openpyxl

TRANSFER = ("Führungssäule\n2\n1\n;Rohr;04;18.870\n"
            "Schlauch\n0,8 l\n2\n;Schlauch;St37;0,016\n"
            "Welle\n4\n-1\n;Überwurf;1-2;1.234,5\n"
            "Zahnrad\n12\n3\n;Stirnrad z=23;42CrMo4;37,68\n")
ATTRIBUTE = "Benennung\nMaterial\nGewicht\n"

KOPF = ["Position", "Menge", "Einheit", "Teil", "Benennung", "Material", "Gewicht"]
ZEILEN = [
    [1, 2, None, "Führungssäule", "Rohr", "04", 18.87],
    [2, 0.8, "l", "Schlauch", "Schlauch", "St37", 0.016],
    [None, 4, None, "Welle", "Überwurf", "1-2", 1234.5],
    [3, 12, None, "Zahnrad", "Stirnrad z=23", "42CrMo4", 37.68],
]


def umwandeln(ordner, datei, csv):
    """The file converted to .xlsx by LibreOffice, in a folder of its own."""
    ziel = os.path.join(ordner, "lo-" + os.path.splitext(datei)[0])
    os.makedirs(ziel, exist_ok=True)
    befehl = ["soffice", "--headless", "-env:UserInstallation=file://" + os.path.join(ordner, "profil")]
    if csv:
        # separator 59 (";"), quote 34, charset 76 (UTF-8), from line 1,
        # no column types, language 1031 (German).
        befehl += ["--infilter=CSV:59,34,76,1,,1031"]
    befehl += ["--convert-to", "xlsx", "--outdir", ziel, os.path.join(ordner, datei)]
    subprocess.run(befehl, check=True, capture_output=True, timeout=180)
    return os.path.join(ziel, os.path.splitext(datei)[0] + ".xlsx")


def pruefen(name, pfad):
    """Compares the cells of pfad with KOPF and ZEILEN; returns (cells, failures)."""
    blatt = openpyxl.load_workbook(pfad).active
    zeilen = [list(r) for r in blatt.iter_rows(values_only=True)]
    zellen = fehler = 0
    for i, soll in enumerate([KOPF] + ZEILEN):
        ist = zeilen[i] if i < len(zeilen) else []
        for j, s in enumerate(soll):
            zellen += 1
            w = ist[j] if j < len(ist) else None
            gut = (isinstance(s, (int, float)) and isinstance(w, (int, float)) and abs(w - s) < 1e-9) \
                or (not isinstance(s, (int, float)) and w == s)
            if not gut:
                fehler += 1
                print("%s: row %d column %s: %r, expected %r" % (name, i + 1, KOPF[j], w, s))
    print("%s: %d cells, %d wrong" % (name, zellen, fehler))
    return zellen, fehler


def main():
    stl = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else "build/bin/stl")
    if shutil.which("soffice") is None:
        print("interop: soffice is missing (apt-get install libreoffice-calc-nogui)")
        return 2
    ordner = tempfile.mkdtemp(prefix="stl-interop-")
    try:
        with open(os.path.join(ordner, "t.ueb"), "w", encoding="utf-8") as f:
            f.write(TRANSFER)
        with open(os.path.join(ordner, "t.attr"), "w", encoding="utf-8") as f:
            f.write(ATTRIBUTE)
        optionen = ["--dezimalkomma", "--menge-teilen"]
        subprocess.run([stl, "csv", "--excel"] + optionen + ["t.ueb", "t.attr", ";", "t.csv"],
                       cwd=ordner, check=True)
        subprocess.run([stl, "xlsx"] + optionen + ["t.ueb", "t.attr", ";", "t.xlsx"],
                       cwd=ordner, check=True)
        zellen = fehler = 0
        for name, pfad in (("csv", umwandeln(ordner, "t.csv", True)),
                           ("xlsx", umwandeln(ordner, "t.xlsx", False))):
            z, f = pruefen(name, pfad)
            zellen += z
            fehler += f
        print("interop: %d cells, %d failures" % (zellen, fehler))
        return 1 if fehler else 0
    finally:
        shutil.rmtree(ordner, ignore_errors=True)


if __name__ == "__main__":
    sys.exit(main())
