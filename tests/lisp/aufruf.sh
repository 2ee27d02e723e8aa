#!/bin/sh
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

# The loop reads standard input, prints values, survives errors.
ausgabe=$(printf '(+ 1 2)\n(car 1)\n(values 4 5)\n' | "$stl_lisp" --plugin "$probe" 2>&1)
status=$?
for muster in '^3$' 'In function CAR' '^4$' '^5$'; do
    printf '%s\n' "$ausgabe" | grep -q -- "$muster" || { echo "FAIL repl $muster: $ausgabe"; fehler=1; }
done
[ $status -eq 0 ] || { echo "FAIL repl status $status"; fehler=1; }

# Without --plugin, stl-lisp takes the libstl.so in lib beside its bin.
if [ -n "$libstl" ]; then
    printf '(unless (fboundp (quote |stl_ai_package|:wq_stl_erz_stldatei)) (error "none"))\n' > standard.lisp
    erwarte "default plug-in" 0 "" "$stl_lisp" standard.lisp
fi

[ $fehler -eq 0 ] && echo "stl-lisp command line: all checks passed"
exit $fehler
