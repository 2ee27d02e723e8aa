#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""bench/vergleich/tabelle.py: "stl csv" of two stl binaries on the same
random transfer and attribute files (those of bench/vergleich/faelle.py),
compared byte for byte.

    bench/vergleich/tabelle.py ALT NEU [--faelle N] [--seed S]

ALT and NEU are the paths of two stl binaries (say, one built from an older
revision and the working tree's build/bin/stl). Each case runs "stl csv"
with a mix of options (--trenner, --spalten of known names in a random
order, #P/#A/#T, standard input and output, --strict, --quiet) once per
binary in a fresh folder; compared are the exit status, stdout, stderr and
the output file. A case whose column choice names an unknown column is
compared by exit status and output only (its error line has a number of its
own since the generator moved into the library).
Prints "tabelle: N cases, D differences"; exit status 1 when a case differs.
"""

import argparse
import os
import random
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import faelle  # noqa: E402


def aufruf(zufall, fall):
    """The arguments of "stl csv" for the files of fall, and whether its
    column choice names an unknown column."""
    namen = [z.split()[0] for z in fall.dateien.get(b"teile.attr", b"").split(b"\n") if z.split()]
    separator = fall.argv[5] if len(fall.argv) > 5 else b";"
    argv = [b"csv"]
    unbekannt = False
    for o in zufall.sample([b"--strict", b"--quiet"], zufall.randrange(0, 3)):
        argv.append(o)
    if zufall.random() < 0.5:
        argv.append(b"--trenner=" + zufall.choice([b";", b",", b"\t", b"|", b" ", b"x"]))
    if zufall.random() < 0.5:
        wahl = [n for n in namen if b"," not in n]
        wahl = zufall.sample(wahl, min(len(wahl), zufall.randrange(0, 6)))
        wahl += zufall.sample([b"Position", b"Menge", b"Teil", b"#P", b"#A", b"#T"], zufall.randrange(0, 3))
        if zufall.random() < 0.1:
            wahl.append(b"Gibtsnicht")
            unbekannt = True
        if wahl:
            zufall.shuffle(wahl)
            argv.append(b"--spalten=" + b",".join(wahl))
    eingabe = b"-" if zufall.random() < 0.1 else b"teile.ueb"
    ausgabe = b"-" if zufall.random() < 0.1 else b"aus.csv"
    argv += [eingabe, b"teile.attr", separator or b";", ausgabe]
    return argv, eingabe == b"-", unbekannt


def laufen(stl, ordner, argv, stdin_datei):
    quelle = os.path.join(ordner, "teile.ueb")
    stdin_datei = stdin_datei and os.path.exists(quelle)
    eingabe = open(quelle, "rb") if stdin_datei else subprocess.DEVNULL
    try:
        p = subprocess.run([stl] + argv, cwd=ordner, stdin=eingabe, capture_output=True, timeout=60,
                           env={"LC_ALL": "C", "PATH": "/usr/bin:/bin"})
    finally:
        if stdin_datei:
            eingabe.close()
    aus = os.path.join(ordner, "aus.csv")
    inhalt = open(aus, "rb").read() if os.path.exists(aus) else None
    return p.returncode, p.stdout, p.stderr, inhalt


def main():
    a = argparse.ArgumentParser()
    a.add_argument("alt")
    a.add_argument("neu")
    a.add_argument("--faelle", type=int, default=1000)
    a.add_argument("--seed", default="1")
    o = a.parse_args()
    unterschiede = 0
    wurzel = tempfile.mkdtemp(prefix="stl-tabelle-")
    try:
        for nummer in range(o.faelle):
            fall = faelle.fall_erzeugen(o.seed, nummer * 2)  # parts-list cases: the files only
            zufall = random.Random("stl-tabelle:%s:%d" % (o.seed, nummer))
            argv, stdin_datei, unbekannt = aufruf(zufall, fall)
            ergebnisse = []
            for stl in (o.alt, o.neu):
                ordner = os.path.join(wurzel, "f")
                shutil.rmtree(ordner, ignore_errors=True)
                os.makedirs(ordner)
                for pfad in (b"teile.ueb", b"teile.attr"):
                    if pfad not in fall.dateien:  # a case of a missing file
                        continue
                    with open(os.path.join(os.fsencode(ordner), pfad), "wb") as f:
                        f.write(fall.dateien[pfad])
                ergebnisse.append(laufen(stl, ordner, argv, stdin_datei))
            alt, neu = ergebnisse
            if unbekannt:
                alt, neu = (alt[0], alt[1], alt[3]), (neu[0], neu[1], neu[3])
            if alt != neu:
                unterschiede += 1
                print("case %d differs: %s" % (nummer, b" ".join(argv).decode(errors="replace")))
    finally:
        shutil.rmtree(wurzel, ignore_errors=True)
    print("tabelle: %d cases, %d differences" % (o.faelle, unterschiede))
    return 1 if unterschiede else 0


if __name__ == "__main__":
    sys.exit(main())
