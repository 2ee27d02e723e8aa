#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the sort targets on the JSON results of the Google Benchmark
programs (written by bench/run with --benchmark_out): dml_sort_list of 10^6
random items within 1.5x of std::list::sort, and the sorted, reversed and
all-equal inputs within 2x of the random one.

usage: gbench_ziele.py RESULT.json...
"""

import json
import re
import sys

MUSTER = ["random", "sorted", "reversed", "all equal"]


def zeiten(pfade):
    """(kind, pattern) -> real time in ns for the sort benchmarks."""
    einheit = {"ns": 1.0, "us": 1e3, "ms": 1e6, "s": 1e9}
    gefunden = {}
    for pfad in pfade:
        with open(pfad) as datei:
            daten = json.load(datei)
        for lauf in daten.get("benchmarks", []):
            if lauf.get("run_type", "iteration") != "iteration":
                continue
            treffer = re.search(r"(dml_sort_list|std_list_sort)/(\d+)", lauf["name"])
            if not treffer:
                continue
            nr = int(treffer.group(2))
            muster = lauf.get("label") or (MUSTER[nr] if nr < len(MUSTER) else str(nr))
            art = "dml" if treffer.group(1).startswith("dml") else "std"
            gefunden[(art, muster)] = lauf["real_time"] * einheit.get(lauf.get("time_unit", "ns"), 1.0)
    return gefunden


def ziel(text, wert, erfuellt):
    """One target line in the layout of bench/run."""
    marke = "not measured" if erfuellt is None else ("met" if erfuellt else "NOT MET")
    print("  %-62s %14s  %s" % (text, wert, marke))


def main():
    t = zeiten(sys.argv[1:])
    dml_zufall = t.get(("dml", "random"))
    std_zufall = t.get(("std", "random"))
    if dml_zufall and std_zufall:
        x = dml_zufall / std_zufall
        ziel("dml_sort_list of 10^6 random items within 1.5x of std::list", "%.2fx" % x, x <= 1.5)
    else:
        ziel("dml_sort_list of 10^6 random items within 1.5x of std::list", "-", None)
    for muster in MUSTER[1:]:
        wert = t.get(("dml", muster))
        if wert and dml_zufall:
            x = wert / dml_zufall
            ziel("dml_sort_list of 10^6 %s items within 2x of random" % muster, "%.2fx" % x, x <= 2.0)
        else:
            ziel("dml_sort_list of 10^6 %s items within 2x of random" % muster, "-", None)


if __name__ == "__main__":
    main()
