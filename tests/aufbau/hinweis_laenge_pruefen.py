#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""hinweis_laenge_pruefen.py SRC_STL [ROOM]: every note text that the library can
write fits whole into a note's room (HINWEIS_TEXT_GROESSE, lauf/hinweise.h).

Finds each call of hinweis_notieren() in the library's sources, takes its
format (the string literals joined) and bounds what each conversion can
print: a "%s" by the argument's room (a char array of the function, or a
name or literal whose longest length is known below), a number by its
widest text. An argument whose length is not known fails the check, so
that a new note names its bound here. Prints the longest notes; exit 1
when one is longer than the room. ROOM, where given, stands for the room
the sources give (to see that the check finds a note too long).
"""
import os
import re
import sys

QUELLEN = sys.argv[1]


def konstante(name):
    """The value of a constexpr integer of the sources (ZITAT_GROESSE ...)."""
    werte = {}
    muster = re.compile(r"constexpr\s+(?:std::size_t|int|long)\s+(\w+)\s*=\s*([^;]+);")
    for ordner, _, dateien in os.walk(QUELLEN):
        for d in dateien:
            if d.endswith((".h", ".cpp")):
                with open(os.path.join(ordner, d), encoding="utf-8", errors="replace") as f:
                    for m in muster.finditer(f.read()):
                        werte.setdefault(m.group(1), m.group(2))

    def wert(ausdruck):
        ausdruck = werte.get(ausdruck, ausdruck)
        ausdruck = re.sub(r"[A-Z_][A-Z0-9_]+", lambda m: str(wert(m.group(0))), ausdruck)
        ausdruck = re.sub(r"static_cast<[^>]*>|std::size_t|\bu\b", "", ausdruck)
        return int(eval(ausdruck, {}, {}))

    return wert(name)


def literale(text):
    """The joined C string literals in text, escapes read as one byte each."""
    ergebnis = ""
    for m in re.finditer(r'"((?:[^"\\]|\\.)*)"', text):
        s = m.group(1)
        s = re.sub(r"\\x[0-9A-Fa-f]{2}", "x", s)
        s = re.sub(r"\\.", "x", s)
        ergebnis += s
    return ergebnis


def aufruf_argumente(text, anfang):
    """The arguments of the call whose "(" is at anfang, split at the
    commas outside brackets and literals, and where the call ends."""
    tiefe, i, argumente, start = 0, anfang, [], anfang + 1
    while i < len(text):
        c = text[i]
        if c == '"' or c == "'":
            j = i + 1
            while text[j] != c:
                j += 2 if text[j] == "\\" else 1
            i = j
        elif c in "([{":
            tiefe += 1
        elif c in ")]}":
            tiefe -= 1
            if tiefe == 0:
                argumente.append(text[start:i].strip())
                return argumente, i
        elif c == "," and tiefe == 1:
            argumente.append(text[start:i].strip())
            start = i + 1
        i += 1
    raise ValueError("unterminated call")


ZAHLEN = {"d": 11, "i": 11, "ld": 20, "lld": 20, "zu": 20, "g": 13, "c": 1, "X": 16, "x": 16}


PARAMETER_NAME = {
    os.path.join("vorlage", "zeilenvorlage.cpp"): "NAME_MAX_LAENGE",
    os.path.join("formular", "seite.cpp"): "VARIABLE_NAME_MAX",
}


def grenze_von(ausdruck, vorher, datei):
    """The longest text the %s argument ausdruck can be: a literal, a
    ternary of such, a char array declared in the text before the call, a
    name whose room is known."""
    ausdruck = ausdruck.strip()
    if ausdruck.startswith('"'):
        return len(literale(ausdruck))
    if "?" in ausdruck and ":" in ausdruck:
        _, zweige = ausdruck.split("?", 1)
        ja, nein = zweige.rsplit(":", 1)
        return max(grenze_von(ja, vorher, datei), grenze_von(nein, vorher, datei))
    name = re.sub(r"\.data\(\)$", "", ausdruck)
    if re.search(r"(platzhalter\[[^]]*\]|\bp\[[^]]*\]|links|rechts|letztes|feld)(\.|->)name$", name):
        return konstante("NAME_MAX_LAENGE")
    if re.search(r"variable->name$", name):
        return konstante("VARIABLE_NAME_MAX")
    if re.search(r"MARKENTEXT\[.*\]$", name) or name in ("meinten",):
        return max(len(m) for m in re.findall(r'"(STUECKLISTE [^"]*)"', MARKEN))
    if name == "KOMMA_ZEILE":
        return len(literale(re.search(r"KOMMA_ZEILE\s*=\s*([^;]*);", SEITE).group(1)))
    # A parameter "name" of the functions that note: a placeholder's name
    # in the line template's reader, a sum's attribute name in the form.
    if name == "name" and datei in PARAMETER_NAME:
        return konstante(PARAMETER_NAME[datei])
    # The part of a form a reference stands in (kopf_fuss.cpp).
    if name == "teil" and re.search(r'"Kopf"', vorher + FORMULAR):
        return max(len("Kopf"), len("Fuss"))
    # A field's number format (layout->zahlformate, zahlformat_gueltig).
    if name == "format" and "zahlformat" in vorher:
        return konstante("ZAHLFORMAT_MAX")
    m = None
    for m in re.finditer(r"(?:char\s+|char\s+\w+\[[^]]+\],\s*)" + re.escape(name) +
                         r"\[([^]]+)\]", vorher):
        pass
    if m is not None:
        return konstante(m.group(1).strip()) - 1
    raise KeyError(ausdruck)


def lesen(pfad):
    with open(pfad, encoding="utf-8", errors="replace") as f:
        return f.read()


MARKEN = lesen(os.path.join(QUELLEN, "vorlage", "marken.h")) + lesen(
    os.path.join(QUELLEN, "vorlage", "marken.cpp"))
SEITE = lesen(os.path.join(QUELLEN, "formular", "seite.cpp"))
FORMULAR = lesen(os.path.join(QUELLEN, "formular", "kopf_fuss.cpp"))
RAUM = (int(sys.argv[2]) if len(sys.argv) > 2 else konstante("HINWEIS_TEXT_GROESSE")) - 1

fehler = 0
laengen = []
for ordner, _, dateien in sorted(os.walk(QUELLEN)):
    for d in sorted(dateien):
        if not d.endswith(".cpp"):
            continue
        pfad = os.path.join(ordner, d)
        text = lesen(pfad)
        for m in re.finditer(r"\bhinweis_notieren\(", text):
            if text[: m.start()].rstrip().endswith("void"):
                continue  # the definition
            argumente, ende = aufruf_argumente(text, m.end() - 1)
            zeile = text.count("\n", 0, m.start()) + 1
            ort = f"{os.path.relpath(pfad, QUELLEN)}:{zeile}"
            format_text = literale(argumente[5])
            werte = argumente[6:]
            # The text of the function around the call: its arrays.
            vorher = text[max(0, m.start() - 6000): m.start()]
            laenge, k = 0, 0
            umwandlungen = re.finditer(r"%(%|[-+ #0]*\d*(?:\.\d+)?(hh|h|ll|l|z)?([sdigcXxf]))",
                                       format_text)
            letzt = 0
            try:
                for u in umwandlungen:
                    laenge += u.start() - letzt
                    letzt = u.end()
                    if u.group(1) == "%":
                        laenge += 1
                        continue
                    art = (u.group(2) or "") + u.group(3)
                    if u.group(3) == "s":
                        laenge += grenze_von(werte[k], vorher, os.path.relpath(pfad, QUELLEN))
                    else:
                        breite = re.match(r"%[-+ #0]*(\d*)", u.group(0)).group(1)
                        laenge += max(ZAHLEN.get(art, ZAHLEN.get(u.group(3), 24)),
                                      int(breite or 0))
                    k += 1
                laenge += len(format_text) - letzt
            except KeyError as e:
                print(f"{ort}: the length of {e} is not known to this check", file=sys.stderr)
                fehler += 1
                continue
            laengen.append((laenge, ort))
            if laenge > RAUM:
                print(f"{ort}: a note of up to {laenge} bytes, room for {RAUM}", file=sys.stderr)
                fehler += 1

laengen.sort(reverse=True)
print(f"{len(laengen)} notes; room {RAUM}; the longest:")
for laenge, ort in laengen[:5]:
    print(f"  {laenge:5d} {ort}")
if not laengen:
    print("no call of hinweis_notieren found", file=sys.stderr)
    fehler += 1
sys.exit(1 if fehler else 0)
