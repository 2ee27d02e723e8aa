#!/usr/bin/env bash
# koepfe.sh [--setzen] - every source file of the tree names its licence in
# its head: "SPDX-License-Identifier: MIT" within its first three lines.
# Without arguments lists the files that lack it and exits 1 when there is
# one; --setzen writes the line into them, in the comment syntax of the
# file's kind (behind a "#!" line where there is one).
set -euo pipefail
cd "$(dirname "$0")/.."
kennung="SPDX-License-Identifier: MIT"

# The comment that carries the line for a file, or nothing for a file that
# is not source (data, fixtures, corpora).
kommentar() {
    case $1 in
        fuzz/saat/* | tests/daten/* | examples/*.ueb | examples/*.attr | examples/*.var | \
            examples/*.vorlage | bench/vorlagen/* | *.md | LICENSE | debian/* | .gitignore | \
            .clang-format | *.json | */paket/*.txt) ;;
        *.cpp | *.h | *.h.in) echo "// $kennung" ;;
        *.c | *.map) echo "/* $kennung */" ;;
        *.lisp) echo ";;; $kennung" ;;
        *.1 | *.5) echo ".\\\" $kennung" ;;
        *.cmake | *.cmake.in | */CMakeLists.txt | CMakeLists.txt | *.py | *.sh | *.awk | *.dict | \
            *.pc.in | run | */run | examples/demo | fuzz/saat_schreiben | completion/stl | \
            bench/*/run) echo "# $kennung" ;;
    esac
}

setzen=0
[ "${1:-}" = --setzen ] && setzen=1
fehlend=0
while IFS= read -r datei; do
    zeile=$(kommentar "$datei")
    [ -n "$zeile" ] || continue
    head -n 3 "$datei" | grep -qF "$kennung" && continue
    if [ $setzen -eq 1 ]; then
        if head -n 1 "$datei" | grep -q '^#!'; then
            sed -i "1a $(printf '%s' "$zeile" | sed 's/\\/\\\\/g')" "$datei"
        else
            sed -i "1i $(printf '%s' "$zeile" | sed 's/\\/\\\\/g')" "$datei"
        fi
    else
        echo "no licence line: $datei"
        fehlend=1
    fi
done < <(git ls-files)
exit $fehlend
