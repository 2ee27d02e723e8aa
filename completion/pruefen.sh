#!/bin/bash
# SPDX-License-Identifier: MIT
# pruefen.sh COMPLETION ORT - completes command lines of stl and stl-lisp
# with the completion script and checks the candidates.
set -u
. /usr/share/bash-completion/bash_completion
. "$1"
rm -rf "$2" && mkdir -p "$2" && cd "$2" || exit 1
touch teile.ueb vorlage.txt probe.lisp libstl.so.1 netz.xml tabelle.csv
fehler=0

# vervollstaendige EXPECTED WORDS...: the candidates for the last word.
vervollstaendige() {
    local soll=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    COMP_LINE="$*"
    COMP_POINT=${#COMP_LINE}
    COMPREPLY=()
    local funktion=_stl
    [ "$1" = stl-lisp ] && funktion=_stl_lisp
    $funktion "$1" "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    local ist
    ist=""
    ((${#COMPREPLY[@]})) && ist=$(printf '%s\n' "${COMPREPLY[@]}" | sort | tr '\n' ' ')
    if [ "$ist" != "$soll" ]; then
        echo "FAIL '$*': '$ist', expected '$soll'"
        fehler=1
    fi
}

vervollstaendige "datei " stl da
vervollstaendige "--help --version -h csv datei einlesen formular gruppieren kicad pdf pruefen xlsx " stl ""
vervollstaendige "A3 A4 letter " stl pdf --papier ""
vervollstaendige "--linien " stl pdf --lin
vervollstaendige "--pdf= " stl formular --pd
vervollstaendige "--help --version " stl --
vervollstaendige "teile.ueb " stl datei te
vervollstaendige "vorlage.txt " stl datei teile.ueb vo
vervollstaendige "; " stl datei a b c d ";"
vervollstaendige "0 1 " stl formular a b c d e ";" 27 ""
vervollstaendige "alle " stl formular a b c d e ";" a
vervollstaendige "" stl formular a b c d e ";" 2
vervollstaendige "--help --hoch " stl formular --h
# Options anywhere: they and their values are no arguments.
vervollstaendige "--strict " stl datei a b --st
vervollstaendige "; " stl datei --strict a --zeichensatz bytes b c d ";"
vervollstaendige "bytes " stl formular a --zeichensatz by
vervollstaendige "0 1 " stl formular a b c d e ";" -1 ""
vervollstaendige "--spalten= " stl csv --sp
vervollstaendige "; " stl csv teile.ueb --trenner , a ";"
vervollstaendige "windows-1252 " stl csv --kodierung wi
vervollstaendige "; " stl xlsx teile.ueb --zahlen Gewicht --blatt Teile a ";"
vervollstaendige "--dezimalkomma " stl datei --dez
vervollstaendige "formular " stl pruefen fo
vervollstaendige "vorlage.txt " stl pruefen datei vo
vervollstaendige "csv kicad " stl einlesen ""
vervollstaendige "netz.xml " stl einlesen kicad --mit-dnp ""
vervollstaendige "tabelle.csv " stl einlesen csv --trenner ";" ta
vervollstaendige "--mit-dnp " stl einlesen kicad --mi
vervollstaendige "windows-1252 " stl einlesen csv --kodierung=wi
vervollstaendige "latin-1 " stl einlesen csv --kodierung la
vervollstaendige "--nach= --neu-nummerieren " stl gruppieren --n
vervollstaendige "; " stl gruppieren --nach A a b ";"
vervollstaendige "netz.xml " stl kicad ne
vervollstaendige "--formular= " stl kicad netz.xml aus --fo
vervollstaendige "netz.xml " stl kicad --formular=ne
vervollstaendige "probe.lisp " stl-lisp pr
vervollstaendige "libstl.so.1 " stl-lisp --plugin li
vervollstaendige "--eval " stl-lisp --ev

[ $fehler -eq 0 ] && echo "completion: all checks passed"
exit $fehler
