#!/bin/sh
# SPDX-License-Identifier: MIT
# aufruf.sh STL-LISP PROBE-PLUGIN [LIBSTL] - the command line of stl-lisp:
# options, exit status, error reports, the read-eval-print loop, and the
# default plug-in beside the program. Runs in $STL_TESTORT.
set -u
stl_lisp=$1
probe=$2
libstl=${3:-}
cd "$STL_TESTORT" || exit 1
fehler=0

# erwarte NAME STATUS MUSTER COMMAND...: COMMAND exits with STATUS and its
# combined output matches the grep pattern MUSTER.
erwarte() {
    name=$1 soll=$2 muster=$3
    shift 3
    ausgabe=$("$@" 2>&1 </dev/null)
    ist=$?
    if [ "$ist" -ne "$soll" ] || ! printf '%s\n' "$ausgabe" | grep -q -- "$muster"; then
        printf 'FAIL %s: status %s (expected %s), output:\n%s\n' "$name" "$ist" "$soll" "$ausgabe"
        fehler=1
    fi
}

printf '(format t "eins~%%")\n' > eins.lisp
printf '(format t "zwei~%%")\n' > zwei.lisp
printf '(format t "vorher~%%")\n(car 1)\n(format t "nachher~%%")\n' > fehler.lisp
printf '(ext:quit 3)\n' > ende.lisp
printf '(handler-case (error "innen") (error () (format t "gefangen~%%")))\n' > gefangen.lisp

erwarte "help" 0 "Usage: stl-lisp" "$stl_lisp" --help
erwarte "-h" 0 "--eval FORM" "$stl_lisp" -h
erwarte "eval without form" 2 "needs a form" "$stl_lisp" --eval
erwarte "eval error" 1 "stl-lisp: --eval: In function CAR" "$stl_lisp" --plugin "$probe" --eval "(car 1)"
erwarte "version" 0 "^stl-lisp [0-9]" "$stl_lisp" --version
erwarte "unknown option" 2 "unknown option --frobnicate" "$stl_lisp" --frobnicate
erwarte "plugin without path" 2 "needs a path" "$stl_lisp" --plugin
erwarte "bad plug-in" 1 "cannot load the plug-in" "$stl_lisp" --plugin ./nichts.so eins.lisp
erwarte "files in order" 0 "eins" "$stl_lisp" --plugin "$probe" eins.lisp zwei.lisp
ausgabe=$("$stl_lisp" --plugin="$probe" eins.lisp zwei.lisp 2>&1)
[ "$ausgabe" = "$(printf 'eins\nzwei')" ] || { echo "FAIL order: $ausgabe"; fehler=1; }
erwarte "missing file" 1 "fehlt.lisp" "$stl_lisp" --plugin "$probe" fehlt.lisp
erwarte "error reported" 1 "fehler.lisp: In function CAR" "$stl_lisp" --plugin "$probe" fehler.lisp
ausgabe=$("$stl_lisp" --plugin "$probe" fehler.lisp eins.lisp 2>/dev/null)
[ "$ausgabe" = "vorher" ] || { echo "FAIL stop at the first error: $ausgabe"; fehler=1; }
erwarte "handled error" 0 "gefangen" "$stl_lisp" --plugin "$probe" gefangen.lisp
erwarte "quit code" 3 "" "$stl_lisp" --plugin "$probe" ende.lisp
erwarte "-- ends options" 1 "--help" "$stl_lisp" --plugin "$probe" -- --help

# --eval forms and files run in the order given; an error stops the run.
ausgabe=$("$stl_lisp" --plugin "$probe" --eval '(format t "a~%")' eins.lisp \
    --eval='(format t "b~%") (format t "c~%")' zwei.lisp 2>&1)
[ "$ausgabe" = "$(printf 'a\neins\nb\nc\nzwei')" ] || { echo "FAIL eval order: $ausgabe"; fehler=1; }
ausgabe=$("$stl_lisp" --plugin "$probe" --eval '(car 1)' eins.lisp 2>/dev/null)
status=$?
[ $status -eq 1 ] && [ -z "$ausgabe" ] || { echo "FAIL eval error stops: $status $ausgabe"; fehler=1; }

# Piped standard input: no prompts, values printed; the first unhandled
# error ends the input with status 1, as in a file.
ausgabe=$(printf '(+ 1 2)\n(values 4 5)\n' | "$stl_lisp" --plugin "$probe" 2>&1)
status=$?
[ "$ausgabe" = "$(printf '3\n4\n5')" ] && [ $status -eq 0 ] ||
    { echo "FAIL pipe: status $status, output: $ausgabe"; fehler=1; }
ausgabe=$(printf '(+ 1 2)\n(car 1)\n(values 4 5)\n' | "$stl_lisp" --plugin "$probe" 2>/dev/null)
status=$?
[ "$ausgabe" = "3" ] && [ $status -eq 1 ] ||
    { echo "FAIL pipe error: status $status, output: $ausgabe"; fehler=1; }
printf '(car 1)\n' | "$stl_lisp" --plugin "$probe" 2>&1 | grep -q "In function CAR" ||
    { echo "FAIL pipe error not reported"; fehler=1; }

# On a terminal (script gives one): prompts, values, and an error only ends
# its form.
if command -v script >/dev/null 2>&1; then
    printf '(+ 1 2)\n(car 1)\n(values 4 5)\n' > eingabe.txt
    ausgabe=$(script -qec "'$stl_lisp' --plugin '$probe' < /dev/tty" /dev/null < eingabe.txt 2>&1 | tr -d '\r')
    status=$?
    for muster in 'COMMON-LISP-USER> ' '^3$' 'In function CAR' '^5$'; do
        printf '%s\n' "$ausgabe" | grep -q -- "$muster" ||
            { echo "FAIL terminal $muster: $ausgabe"; fehler=1; }
    done
else
    echo "skipped the terminal checks: no script command"
fi

# Without --plugin, stl-lisp takes the libstl.so in lib beside its bin.
if [ -n "$libstl" ]; then
    printf '(unless (fboundp (quote |stl_ai_package|:wq_stl_erz_stldatei)) (error "none"))\n' > standard.lisp
    erwarte "default plug-in" 0 "" "$stl_lisp" standard.lisp
fi

# Messages as printed on the standard output under C (transliterated) and
# in 8-bit locales (their own bytes).
if [ -n "$libstl" ]; then
    form='(princ (nth-value 1 (|stl_ai_package|:wq_stl_erz_stldatei "fehlt" "" "" "" ";")))'
    # gebiet LOCALE EXPECTED-BYTES (printf format)
    for fall in "C|Kann Datei fehlt nicht zum Lesen eroeffnen" \
                "C.UTF-8|Kann Datei fehlt nicht zum Lesen er\303\266ffnen" \
                "de_DE.ISO-8859-1|Kann Datei fehlt nicht zum Lesen er\366ffnen"; do
        gebiet=${fall%%|*}
        soll=$(printf "${fall#*|}")
        case $gebiet in
            *ISO*) [ -d "${STL_GEBIETSSCHEMATA:-}/$gebiet" ] ||
                       { echo "skipped $gebiet: not made at configure time"; continue; } ;;
        esac
        ist=$(LOCPATH=${STL_GEBIETSSCHEMATA:-} LC_ALL=$gebiet "$stl_lisp" --eval "$form" 2>&1)
        [ "$ist" = "$soll" ] || { echo "FAIL message under $gebiet: $ist"; fehler=1; }
    done
fi

[ $fehler -eq 0 ] && echo "stl-lisp command line: all checks passed"
exit $fehler
