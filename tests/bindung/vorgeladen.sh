#!/bin/sh
# SPDX-License-Identifier: MIT
# vorgeladen.sh ORT FREMD STL STL-LISP LIBSTL EIGENE-NAMEN BEISPIELE - runs
# both commands of the stl command and of the Lisp host on the example, once
# plainly and once with the library FREMD (its own trim, str, strpos and
# charpos) preloaded, and compares every file written. The program
# EIGENE-NAMEN runs preloaded too.
set -u
ort=$1 fremd=$2 stl=$3 stl_lisp=$4 libstl=$5 eigene=$6 beispiele=$7
rm -rf "$ort"
mkdir -p "$ort/ohne" "$ort/mit"
fehler=0

# lauf ZIEL [VORLADEN]: everything once, files into ZIEL.
lauf() {
    ziel=$1
    vorladen=${2:-}
    env ${vorladen:+LD_PRELOAD=$vorladen} "$stl" datei "$beispiele/getriebe.ueb" \
        "$beispiele/stueckliste.vorlage" "$ziel/stueckliste.txt" "$beispiele/getriebe.attr" ';' ||
        { echo "FAIL stl datei ($ziel)"; fehler=1; }
    env ${vorladen:+LD_PRELOAD=$vorladen} "$stl" formular "$beispiele/getriebe.ueb" \
        "$beispiele/getriebe.var" "$beispiele/formular.vorlage" "$ziel/formular.txt" \
        "$beispiele/getriebe.attr" ';' 27 0 ||
        { echo "FAIL stl formular ($ziel)"; fehler=1; }
    mkdir -p "$ziel/lisp"
    env ${vorladen:+LD_PRELOAD=$vorladen} STL_AUSGABE="$ziel/lisp" "$stl_lisp" --plugin "$libstl" \
        "$beispiele/stueckliste.lisp" >"$ziel/lisp.out" 2>&1 ||
        { echo "FAIL stl-lisp ($ziel)"; cat "$ziel/lisp.out"; fehler=1; }
}

lauf "$ort/ohne"
lauf "$ort/mit" "$fremd"
# The preloaded names are in effect: the process sees FREMD's trim.
[ -s "$ort/mit/stueckliste.txt" ] || { echo "FAIL nothing written"; fehler=1; }
if ! diff -r "$ort/ohne" "$ort/mit"; then
    echo "FAIL the preloaded names changed the output"
    fehler=1
fi
LD_PRELOAD=$fremd "$eigene" || { echo "FAIL eigene_namen preloaded: $?"; fehler=1; }

[ $fehler -eq 0 ] && echo "preloaded trim, str, strpos, charpos: output unchanged"
exit $fehler
