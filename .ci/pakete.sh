#!/usr/bin/env bash
# pakete.sh - builds the Debian packages libstl1, libstl-dev and stl with
# CPack, installs them with dpkg -i, uses them as a user would (stl datei on
# the example, stl-lisp, the man pages, a C program built with pkg-config)
# and removes them again. Needs root (dpkg -i).
set -euo pipefail
cd "$(dirname "$0")/.."
quelle=$PWD
ort=$(mktemp -d)
pakete=(stl libstl-dev libstl1)
aufraeumen() {
  dpkg -r "${pakete[@]}" >/dev/null 2>&1 || true
  rm -rf "$ort"
}
trap aufraeumen EXIT
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S "$quelle" -B "$ort/bau" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DSTL_TESTS=OFF -DSTL_BENCH=OFF -DSTL_WERROR=ON >/dev/null
cmake --build "$ort/bau" -j "$jobs" >/dev/null
(cd "$ort/bau" && cpack -G DEB >/dev/null 2>&1)
for p in "${pakete[@]}"; do
  echo "$p: $(dpkg-deb -f "$ort"/bau/"${p}"_*.deb Depends)"
done
dpkg -i "$ort"/bau/libstl1_*.deb "$ort"/bau/libstl-dev_*.deb "$ort"/bau/stl_*.deb >/dev/null

# The commands on the installed example.
beispiele=/usr/share/doc/stl/examples
cd "$ort"
stl datei $beispiele/getriebe.ueb $beispiele/stueckliste.vorlage liste.txt $beispiele/getriebe.attr ';'
cmp liste.txt "$quelle/tests/daten/datei/getriebe.erwartet"
mkdir lisp
STL_AUSGABE="$ort/lisp" stl-lisp $beispiele/stueckliste.lisp >/dev/null
cmp lisp/getriebe-lisp.ueb $beispiele/getriebe.ueb
echo '(+ 1 2)' | stl-lisp | grep -qx 3
# The man pages, found by name.
for seite in stl stl-lisp "5 stl-vorlage"; do
  # shellcheck disable=SC2086
  [ -z "$(MANWIDTH=80 man --warnings $seite 2>&1 >/dev/null)" ]
done
# A C program built with pkg-config.
cc -std=c11 -Wall -Wextra -Werror "$quelle/tests/install/c_programm.c" -o c_programm \
  $(pkg-config --cflags --libs stl)
./c_programm

dpkg -r "${pakete[@]}" >/dev/null
for p in "${pakete[@]}"; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    echo "pakete: $p still installed" >&2
    exit 1
  fi
done
[ ! -e /usr/bin/stl ] && [ ! -e /usr/include/stl/str.h ]
echo "packages: built, installed, used (stl datei, stl-lisp, man, pkg-config) and removed"
