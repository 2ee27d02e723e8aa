#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""gen_einlesen.py csv|kicad N SEED: a table of N rows or a KiCad netlist of
N components on stdout, for the importers' benchmark. The rows name a few
hundred different parts (so that grouping leaves few groups); each
component is one of a few hundred values and footprints with two fields.
"abweichend" is a table of N rows of ten parts whose every row has a
position and a remark of its own: groups whose fields differ in each
member.
"spalten" is a table whose N columns all bear one heading, "felder" a
netlist of one component with N properties of N/2 names: both must take
time in proportion to N."""
import random
import sys


def main():
    art, n, saat = sys.argv[1], int(sys.argv[2]), int(sys.argv[3])
    r = random.Random(saat)
    aus = sys.stdout
    if art == "csv":
        aus.write("Pos;Benennung;Menge;Werkstoff;Gewicht;Bemerkung\r\n")
        for i in range(n):
            m = r.randint(3, 24)
            aus.write(f"{i + 1};Schraube M{m}x{5 * r.randint(1, 20)};{r.randint(1, 9)};"
                      f"{r.choice(['8.8', '10.9', 'A2-70'])};0.0{r.randint(10, 99)};"
                      f"\"DIN 933; verzinkt\"\r\n")
        return
    if art == "spalten":
        aus.write("Benennung" + ";c" * n + "\r\nA" + ";1" * n + "\r\n")
        return
    if art == "felder":
        aus.write('<?xml version="1.0" encoding="UTF-8"?>\n<export version="E">\n'
                  '  <components>\n    <comp ref="R1"><value>1k</value>')
        for i in range(n):
            aus.write(f'<property name="p{i % (n // 2)}" value="{i}"/>')
        aus.write("</comp>\n  </components>\n</export>\n")
        return
    if art == "abweichend":
        aus.write("Pos;Benennung;Menge;Bemerkung\r\n")
        for i in range(n):
            aus.write(f"{i + 1};Welle {i % 10};1;Los {r.randint(0, 10**9)}-{i}\r\n")
        return
    werte = [f"{r.randint(1, 999)}{r.choice(['', 'k', 'M'])}" for _ in range(300)]
    aus.write('<?xml version="1.0" encoding="UTF-8"?>\n<export version="E">\n'
              '  <design><source>bench.kicad_sch</source></design>\n  <components>\n')
    for i in range(n):
        w = r.choice(werte)
        fp = r.choice(["R_0402", "R_0603", "R_0805"])
        aus.write(f'    <comp ref="R{i + 1}">\n      <value>{w}</value>\n'
                  f'      <footprint>Resistor_SMD:{fp}_1005Metric</footprint>\n'
                  f'      <fields>\n        <field name="MPN">RC{fp[2:]}-{w}</field>\n'
                  f'        <field name="Hersteller">Yageo</field>\n      </fields>\n'
                  f'      <libsource lib="Device" part="R" description="Resistor"/>\n'
                  f'      <property name="Sheetname" value="Root"/>\n'
                  f'      <sheetpath names="/" tstamps="/"/>\n'
                  f'      <tstamps>00000000-0000-0000-0000-{i:012d}</tstamps>\n    </comp>\n')
    aus.write("  </components>\n  <nets>\n  </nets>\n</export>\n")


if __name__ == "__main__":
    main()
