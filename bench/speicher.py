#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""bench/speicher.py STL [--groesse BYTES]: peak memory of the stl command
for templates (and variables files) of about 1 MB (or BYTES) of each shape
that they can take, against the same command with a small input of that
kind:

  leerzeilen        a line template of blank lines (parts list)
  kopfzeilen        a parts-list header of blank lines
  formularkopf      a form's page header of blank lines
  formularfuss      a form's footer of blank lines
  lange_zeilen      a line template of 1023-character lines without fields
  platzhalter       a line template full of placeholders, each with a definition
  platzhalter_dicht a line template of placeholders side by side ("#1#2#3"),
                    without definitions
  definitionen      many definitions of one placeholder (every one is kept)
  variablen         a form's variables section of many sums
  kurze_variablen   the shortest definitions ("$1=SEITE,,1,%d")
  variablennummern  definitions of sums, each with its own number and name
  variablendatei    a variables file of short entries ("V1 = 1")
  dateinamen        a variables file of short entries, each with its own name
  kurze_dateinamen  a variables file of the shortest entries of names of
                    their own ("a=", "b=", ..., "ab=", ...)
  leere_eintraege   a variables file of empty lines (each line is an entry)

Peak RSS is read from the kernel by GNU time (/usr/bin/time). Prints
one line per shape with the peak above the small input's run and
whether it is under the target (16 MB); exit status 1 when a run fails (a
target that is not met is reported, not turned into a failure).
"""
import itertools
import os
import string
import subprocess
import sys
import tempfile

ZIEL_MB = 16.0
TEILE = "Welle\n1\n1\n;St37;1.5\nRad\n2\n2\n;C45;0.5\n"


def schreiben(pfad, text):
    with open(pfad, "w", encoding="ascii") as f:
        f.write(text)


def fuellen(stueck, groesse):
    """stueck repeated to about groesse bytes."""
    return stueck * max(1, groesse // len(stueck))


def platzhalter(groesse, dicht=False):
    """Lines of at most 1023 characters of fields #1, #2, ..., together
    about groesse bytes: "#1 #2 ..." with a definition for each, or (dicht)
    "#1#2..." side by side without definitions (each field gives a note)."""
    zeilen, zeile, definitionen, k, summe = [], "", [], 1, 0
    while summe < groesse:
        stueck = f"#{k}" if dicht else f"#{k} "
        if len(zeile) + len(stueck) > 1023:
            zeilen.append(zeile)
            zeile = ""
        zeile += stueck
        summe += len(stueck)
        if not dicht:
            definitionen.append(f"#{k}=#T,1\n")
            summe += len(definitionen[-1])
        k += 1
    zeilen.append(zeile)
    return "\n".join(zeilen) + "\n", "".join(definitionen)


def datei(o, kopf="Kopf\n", zeilen="| #1 |\n", definitionen="#1=#T,-1\n"):
    schreiben(f"{o}/vorlage", "STUECKLISTE KOPF\n" + kopf + "STUECKLISTE ZEILE\n" + zeilen +
              "STUECKLISTE PLATZHALTER\n" + definitionen + "STUECKLISTE ENDE\n")
    return ["datei", f"{o}/ueb", f"{o}/vorlage", f"{o}/aus", f"{o}/attr", ";"]


def nummeriert(muster, groesse):
    """muster.format(k) for k = 1, 2, ... to about groesse bytes."""
    teile, summe, k = [], 0, 1
    while summe < groesse:
        teile.append(muster.format(k))
        summe += len(teile[-1])
        k += 1
    return "".join(teile)


def kurze_namen(groesse):
    """Lines "name=" of the names of one, two, three letters and digits in
    turn, to about groesse bytes."""
    zeichen = string.digits + string.ascii_letters
    zeilen, summe = [], 0
    for laenge in range(1, 4):
        for name in itertools.product(zeichen, repeat=laenge):
            if summe >= groesse:
                return "".join(zeilen)
            zeilen.append("".join(name) + "=\n")
            summe += laenge + 2
    return "".join(zeilen)


def formular(o, variablen="$1=SUMME,Masse,1,%8.3f\n", kopf="Kopf $1\n", zeilen="| #1 |\n",
             definitionen="#1=#T,-1\n", fuss="Summe $1\n", var="V = 1\n"):
    schreiben(f"{o}/var", var)
    schreiben(f"{o}/vorlage", "STUECKLISTE ANZAHL/SEITE\n10\nSTUECKLISTE VARIABLEN\n" + variablen +
              "STUECKLISTE KOPF\n" + kopf + "STUECKLISTE ZEILE\n" + zeilen +
              "STUECKLISTE PLATZHALTER\n" + definitionen + "STUECKLISTE ENDE\n" + fuss)
    return ["formular", f"{o}/ueb", f"{o}/var", f"{o}/vorlage", f"{o}/aus", f"{o}/attr", ";",
            "1000", "0"]


def faelle(g):
    z, d = platzhalter(g)
    return [
        ("leerzeilen", lambda o: datei(o), lambda o: datei(o, zeilen="| #1 |\n" + fuellen("\n", g))),
        ("kopfzeilen", lambda o: datei(o), lambda o: datei(o, kopf=fuellen("\n", g))),
        ("formularkopf", lambda o: formular(o), lambda o: formular(o, kopf=fuellen("\n", g))),
        ("formularfuss", lambda o: formular(o), lambda o: formular(o, fuss=fuellen("\n", g))),
        ("lange_zeilen", lambda o: datei(o),
         lambda o: datei(o, zeilen="| #1 |\n" + fuellen("x" * 1023 + "\n", g))),
        ("platzhalter", lambda o: datei(o), lambda o: datei(o, zeilen=z, definitionen=d)),
        ("platzhalter_dicht", lambda o: datei(o),
         lambda o: datei(o, zeilen=platzhalter(g, dicht=True)[0], definitionen="")),
        ("definitionen", lambda o: datei(o),
         lambda o: datei(o, definitionen=fuellen("#1=#T,-1\n", g))),
        ("variablen", lambda o: formular(o),
         lambda o: formular(o, variablen=fuellen("$1=SUMME,Masse,1,%8.3f\n", g))),
        ("kurze_variablen", lambda o: formular(o),
         lambda o: formular(o, variablen=fuellen("$1=SEITE,,1,%d\n", g))),
        ("variablennummern", lambda o: formular(o),
         lambda o: formular(o, variablen=nummeriert("${0}=SUMME,M{0},1,%d\n", g))),
        ("variablendatei", lambda o: formular(o),
         lambda o: formular(o, var=fuellen("V1 = 1\n", g))),
        ("dateinamen", lambda o: formular(o), lambda o: formular(o, var=nummeriert("V{0}=1\n", g))),
        ("kurze_dateinamen", lambda o: formular(o), lambda o: formular(o, var=kurze_namen(g))),
        ("leere_eintraege", lambda o: formular(o), lambda o: formular(o, var=fuellen("\n", g))),
    ]


def spitze_kb(stl, argumente):
    """Peak RSS (KB) of one run, as GNU time reads it from the kernel (a
    child forked from Python would count Python's own pages)."""
    lauf = subprocess.run(["/usr/bin/time", "-f", "%M"] + [stl] + argumente,
                          capture_output=True, text=True, timeout=600)
    zeilen = lauf.stderr.strip().splitlines()
    return lauf.returncode, int(zeilen[-1]), "\n".join(zeilen[:-1])


def main():
    if len(sys.argv) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    stl = sys.argv[1]
    groesse = 1 << 20
    if len(sys.argv) > 3 and sys.argv[2] == "--groesse":
        groesse = int(sys.argv[3])
    fehler = 0
    with tempfile.TemporaryDirectory(prefix="stl-speicher-") as wurzel:
        for name, klein, gross in faelle(groesse):
            o = f"{wurzel}/{name}"
            os.mkdir(o)
            schreiben(f"{o}/attr", "Material\nMasse\n")
            schreiben(f"{o}/ueb", TEILE)
            spitzen = []
            gelaufen = True
            for bauen in (klein, gross):
                argumente = bauen(o)
                rc, kb, meldung = spitze_kb(stl, argumente)
                if rc != 0:
                    print(f"speicher: {name}: exit {rc}: {meldung}")
                    gelaufen = False
                spitzen.append(kb)
            if not gelaufen:
                fehler += 1
                continue
            ueber = (spitzen[1] - spitzen[0]) / 1024
            eingabe = max(os.path.getsize(f"{o}/{datei}") for datei in ("vorlage", "var")
                          if os.path.exists(f"{o}/{datei}"))
            erfuellt = ueber < ZIEL_MB
            print(f"  {name:17s} input {eingabe / 1024:7.0f} KB  peak {spitzen[1] / 1024:7.1f} MB"
                  f"  above the small input {ueber:7.1f} MB  target {ZIEL_MB:.0f} MB  "
                  f"{'met' if erfuellt else 'NOT MET'}")
    return 1 if fehler else 0


if __name__ == "__main__":
    sys.exit(main())
