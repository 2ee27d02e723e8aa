#!/bin/sh
# SPDX-License-Identifier: MIT
# abbruch.sh STL-LISP LIBSTL DATEN - Ctrl-C during a command of stl-lisp
# stops the command: one that waits for its template (a FIFO whose writer
# sends nothing) and one that reads an endless transfer file (/dev/zero)
# return -11 "Abbruch durch den Benutzer", and the session goes on with a
# plain call that works. Runs in $STL_TESTORT.
set -u
stl_lisp=$1
libstl=$2
daten=$3
cd "$STL_TESTORT" || exit 1
fehler=0
printf 'Welle\n2\n1\n;St37;Antrieb\n' > teile.ueb
mkfifo vorlage.fifo

# laeuft NAME TRANSFER TEMPLATE: one session that calls the command on the
# files, is sent SIGINT half a second later, then calls it on good files.
laeuft() {
    name=$1
    form="(progn
      (print (multiple-value-list
        (|stl_ai_package|:wq_stl_erz_stldatei \"$2\" \"$3\" \"aus1.txt\" \"$daten/attribute.txt\" \";\")))
      (print (multiple-value-list
        (|stl_ai_package|:wq_stl_erz_stldatei \"teile.ueb\" \"$daten/liste.vorlage\" \"aus2.txt\"
                                              \"$daten/attribute.txt\" \";\")))
      (terpri))"
    "$stl_lisp" --plugin "$libstl" --eval "$form" >"$name.out" 2>&1 </dev/null &
    pid=$!
    sleep 0.5
    kill -INT "$pid"
    # The stop must come within a few seconds (a run that does not stop
    # would never end: it is killed then, and fails).
    i=0
    while kill -0 "$pid" 2>/dev/null && [ $i -lt 50 ]; do
        sleep 0.1
        i=$((i + 1))
    done
    if kill -0 "$pid" 2>/dev/null; then
        kill -KILL "$pid"
        printf 'FAIL %s: the command did not stop\n' "$name"
        fehler=1
    fi
    wait "$pid"
    status=$?
    if [ "$status" -ne 0 ] || ! grep -q '(-11 "Abbruch durch den Benutzer")' "$name.out" ||
        ! grep -q '(0 "")' "$name.out"; then
        printf 'FAIL %s: status %s, output:\n' "$name" "$status"
        cat "$name.out"
        fehler=1
    fi
}

laeuft "waiting for the template" teile.ueb vorlage.fifo
laeuft "an endless transfer file" /dev/zero "$daten/liste.vorlage"
[ $fehler -eq 0 ] && echo "abbruch: both commands stopped, the sessions went on"
exit $fehler
