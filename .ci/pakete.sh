#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# pakete.sh - builds the Debian packages (libstl1, libstlhost1, libstl-dev,
# stl and their -dbgsym) with CPack, checks them with lintian (no error, no
# warning), installs them with dpkg -i, uses them as a user would (each
# command on the installed examples, stl-lisp, the man pages, a C program
# built with pkg-config that uses the string functions and loads no Lisp
# runtime) and removes them again; then builds the source package and runs
# the README's test command in it, unpacked. Also checks that CPack works
# from a build with the default install prefix. Needs root (dpkg -i).
set -euo pipefail
cd "$(dirname "$0")/.."
quelle=$PWD
ort=$(mktemp -d)
pakete=(stl libstl-dev libstlhost1 libstl1)
aufraeumen() {
  dpkg -r "${pakete[@]}" >/dev/null 2>&1 || true
  rm -rf "$ort"
}
trap aufraeumen EXIT
jobs=$(nproc 2>/dev/null || echo 2)

cmake -S "$quelle" -B "$ort/bau" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_INSTALL_PREFIX=/usr \
  -DSTL_TESTS=OFF -DSTL_BENCH=OFF -DSTL_WERROR=ON >/dev/null
cmake --build "$ort/bau" -j "$jobs" >/dev/null
# cpack -G DEB in the build folder $1, quiet unless it fails.
cpack_deb() {
  (cd "$1" && cpack -G DEB >/dev/null 2>&1) || { (cd "$1" && cpack -G DEB); exit 1; }
}
cpack_deb "$ort/bau"
for p in "${pakete[@]}"; do
  echo "$p: $(dpkg-deb -f "$ort"/bau/"${p}"_*.deb Depends)"
done
# The program's modules (lib/stl/) bring their libraries' dependencies
# through dpkg-shlibdeps, though the program itself does not link them.
for bibliothek in "libxlsxwriter[0-9]+" libcairo2 "libpango-1\\.0-0"; do
  if ! dpkg-deb -f "$ort"/bau/stl_*.deb Depends | grep -qE "(^|, )$bibliothek( |,|$)"; then
    echo "pakete: the package stl does not depend on $bibliothek" >&2
    exit 1
  fi
done
# lintian: every tag of severity error or warning fails (overrides, each
# with its reason, live in debian/lintian-overrides).
befund=$(lintian --fail-on none \
  "$ort"/bau/*.deb "$ort"/bau/*.ddeb 2>/dev/null | grep -E '^[EW]: ' || true)
if [ -n "$befund" ]; then
  echo "lintian:" >&2
  echo "$befund" >&2
  exit 1
fi
# Debug symbols apart: the packaged binaries are stripped and carry a build id.
for p in libstl1 libstlhost1 stl; do
  mkdir -p "$ort/inhalt/$p"
  dpkg-deb -x "$ort"/bau/${p}_*.deb "$ort/inhalt/$p"
done
for b in "$ort"/inhalt/libstl1/usr/lib/*/libstl.so.1.* "$ort"/inhalt/stl/usr/bin/stl; do
  file "$b" | grep -q 'stripped' && ! file "$b" | grep -q 'not stripped'
  file "$b" | grep -q 'BuildID'
done
dpkg -i "$ort"/bau/libstl1_*.deb "$ort"/bau/libstlhost1_*.deb "$ort"/bau/libstl-dev_*.deb \
  "$ort"/bau/stl_*.deb >/dev/null

# The commands on the installed examples, from the installed files alone.
beispiele=/usr/share/doc/stl/examples
cd "$ort"
stl datei $beispiele/getriebe.ueb $beispiele/stueckliste.vorlage liste.txt $beispiele/getriebe.attr ';'
cmp liste.txt "$quelle/tests/daten/datei/getriebe.erwartet"
stl formular $beispiele/getriebe.ueb $beispiele/getriebe.var $beispiele/formular.vorlage \
  formular.txt $beispiele/getriebe.attr ';' 27 0
stl datei $beispiele/getriebe-utf8.ueb $beispiele/stueckliste-utf8.vorlage liste-utf8.txt \
  $beispiele/getriebe.attr ';' 2>/dev/null
grep -q 'Gehäuse-Unterteil' liste-utf8.txt
stl pruefen datei $beispiele/stueckliste.vorlage $beispiele/getriebe.attr
stl csv $beispiele/getriebe.ueb $beispiele/getriebe.attr ';' liste.csv
# The commands that load a module, from the installed library folder.
stl xlsx $beispiele/getriebe.ueb $beispiele/getriebe.attr ';' liste.xlsx
[ "$(head -c 2 liste.xlsx)" = PK ]
stl pdf liste.txt liste.pdf
[ "$(head -c 5 liste.pdf)" = %PDF- ]
mkdir lisp
STL_AUSGABE="$ort/lisp" stl-lisp $beispiele/stueckliste.lisp >/dev/null
cmp lisp/getriebe-lisp.ueb $beispiele/getriebe.ueb
echo '(+ 1 2)' | stl-lisp | grep -qx 3
# The man pages, found by name.
for seite in stl stl-lisp stl-einlesen "5 stl-vorlage"; do
  # shellcheck disable=SC2086
  [ -z "$(MANWIDTH=80 man --warnings $seite 2>&1 >/dev/null)" ]
done
# A C program built with pkg-config: the string functions without the
# Lisp runtime.
cc -std=c11 -Wall -Wextra -Werror "$quelle/tests/install/c_programm.c" -o c_programm \
  $(pkg-config --cflags --libs stl)
./c_programm
if ldd ./c_programm | grep -E '(libecl|libgc|libstlhost)\.so'; then
  echo "pakete: a program that uses the string functions loads the Lisp runtime" >&2
  exit 1
fi

dpkg -r "${pakete[@]}" >/dev/null
for p in "${pakete[@]}"; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    echo "pakete: $p still installed" >&2
    exit 1
  fi
done
[ ! -e /usr/bin/stl ] && [ ! -e /usr/include/stl/str.h ]
echo "packages: built, lintian-clean, installed, used (stl, stl-lisp, man, pkg-config) and removed"

# CPack from a build with the default install prefix.
cmake -S "$quelle" -B "$ort/standard" -DSTL_TESTS=OFF -DSTL_BENCH=OFF >/dev/null
cmake --build "$ort/standard" -j "$jobs" >/dev/null
cpack_deb "$ort/standard"
echo "packages: cpack -G DEB works from a build with the default install prefix"

# The source package: unpacked, the README's test command passes in it.
(cd "$ort/bau" && cpack --config CPackSourceConfig.cmake >/dev/null)
mkdir "$ort/quellpaket"
tar -xzf "$ort"/bau/stl-*.tar.gz -C "$ort/quellpaket"
if ! (cd "$ort"/quellpaket/stl-* && STL_OHNE_GROSS=1 ./run test >"$ort/quellpaket.log" 2>&1); then
  grep -E '\*\*\*Failed|Error|error:' "$ort/quellpaket.log" | head -20 >&2 || true
  tail -n 30 "$ort/quellpaket.log" >&2
  echo "pakete: the source package does not pass ./run test" >&2
  exit 1
fi
echo "packages: the source package builds and passes ./run test"
