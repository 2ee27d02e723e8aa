#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""bench/kanten.py STL [--ordner DIR]: times the stl command on inputs at the
edges of size that a template and its name files can reach:

  namen:        80,000 attribute names and 80,000 variables-file entries,
                a form with two sums (target: under 0.5 s)
  vorlage:      400 template lines, each full of placeholders (about 400 KB;
                target: under 0.2 s)
  definitionen: 80,000 attribute names and 80,000 placeholders, each with a
                definition (target: under 0.5 s)

Prints one line per case with the median of three runs and whether the
target is met; exit status 1 when a run fails.
"""
import os
import subprocess
import sys
import tempfile
import time

N = 80_000
TEILE = "Welle\n1\n1\n;St37;1.5\nRad\n2\n2\n;C45;0.5\n"


def schreiben(pfad, text):
    with open(pfad, "w", encoding="ascii") as f:
        f.write(text)


def fall_namen(o):
    namen = [f"A{k:06d}" for k in range(N)]
    schreiben(f"{o}/attr", "\n".join(namen) + "\n")
    schreiben(f"{o}/var", "".join(f"V{k:06d} = wert {k}\n" for k in range(N)))
    schreiben(f"{o}/ueb", "".join(f"Teil{k}\n1\n{k}\n;{k}.5;2\n" for k in range(50)))
    schreiben(f"{o}/vorlage",
              "STUECKLISTE ANZAHL/SEITE\n10\nSTUECKLISTE VARIABLEN\n"
              f"$1=SUMME,A{N - 1:06d},1,%10.3f\n$2=TEILSUMME,A000000,Anzahl,1,%10.3f\n"
              f"$3=MACRO,V{N - 1:06d},1,%s\n"
              "STUECKLISTE KOPF\nKopf $3\nSTUECKLISTE ZEILE\n| #1 |\nSTUECKLISTE PLATZHALTER\n"
              "#1=#T,-1\nSTUECKLISTE ENDE\nSumme $1 $2\n")
    return ["formular", f"{o}/ueb", f"{o}/var", f"{o}/vorlage", f"{o}/aus", f"{o}/attr", ";",
            "1000", "0"]


def platzhalterzeilen(anzahl_platzhalter=None, zeilen=None):
    """Lines of at most 1023 characters full of placeholders #1, #2, ..."""
    ausgabe, zeile, k = [], "", 1
    while True:
        if anzahl_platzhalter is not None and k > anzahl_platzhalter:
            break
        stueck = f"#{k} "
        if len(zeile) + len(stueck) > 1023:
            ausgabe.append(zeile)
            zeile = ""
            if zeilen is not None and len(ausgabe) == zeilen:
                return ausgabe, k - 1
        zeile += stueck
        k += 1
    if zeile:
        ausgabe.append(zeile)
    return ausgabe, k - 1


def fall_vorlage(o):
    zeilen, _ = platzhalterzeilen(zeilen=400)
    schreiben(f"{o}/attr", "Material\n")
    schreiben(f"{o}/ueb", TEILE)
    schreiben(f"{o}/vorlage", "STUECKLISTE KOPF\nKopf\nSTUECKLISTE ZEILE\n" + "\n".join(zeilen) +
              "\nSTUECKLISTE PLATZHALTER\n#1=#T,1\nSTUECKLISTE ENDE\n")
    return ["datei", f"{o}/ueb", f"{o}/vorlage", f"{o}/aus", f"{o}/attr", ";"]


def fall_definitionen(o):
    zeilen, _ = platzhalterzeilen(anzahl_platzhalter=N)
    schreiben(f"{o}/attr", "".join(f"A{k:06d}\n" for k in range(1, N + 1)))
    schreiben(f"{o}/ueb", TEILE)
    schreiben(f"{o}/vorlage", "STUECKLISTE KOPF\nKopf\nSTUECKLISTE ZEILE\n" + "\n".join(zeilen) +
              "\nSTUECKLISTE PLATZHALTER\n" +
              "".join(f"#{k}=A{k:06d},1\n" for k in range(1, N + 1)) + "STUECKLISTE ENDE\n")
    return ["datei", f"{o}/ueb", f"{o}/vorlage", f"{o}/aus", f"{o}/attr", ";"]


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    stl = sys.argv[1]
    fehler = 0
    with tempfile.TemporaryDirectory(prefix="stl-kanten-") as wurzel:
        for name, bauen, ziel in (("namen", fall_namen, 0.5), ("vorlage", fall_vorlage, 0.2),
                                  ("definitionen", fall_definitionen, 0.5)):
            o = f"{wurzel}/{name}"
            os.mkdir(o)
            argumente = bauen(o)
            zeiten = []
            for _ in range(3):
                start = time.perf_counter()
                lauf = subprocess.run([stl] + argumente, capture_output=True, timeout=600)
                zeiten.append(time.perf_counter() - start)
                if lauf.returncode != 0:
                    print(f"kanten: {name}: exit {lauf.returncode}: "
                          f"{lauf.stderr.decode(errors='replace').strip()}")
                    fehler += 1
                    break
            zeiten.sort()
            median = zeiten[len(zeiten) // 2]
            groesse = os.path.getsize(f"{o}/vorlage")
            print(f"  {name:13s} template {groesse / 1024:7.0f} KB  {median:8.3f} s  "
                  f"target {ziel} s  {'met' if median < ziel else 'NOT MET'}")
    return 1 if fehler else 0


if __name__ == "__main__":
    sys.exit(main())
