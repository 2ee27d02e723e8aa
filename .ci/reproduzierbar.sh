#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# reproduzierbar.sh - two builds of the committed tree (HEAD) in different
# folders, each installed into a staging folder: the installed trees must
# be identical, byte for byte, links included.
set -euo pipefail
cd "$(dirname "$0")/.."
ort=$(mktemp -d)
trap 'rm -rf "$ort"' EXIT
jobs=$(nproc 2>/dev/null || echo 2)
for bau in eins/a zwei/ein/anderer/ordner; do
  mkdir -p "$ort/$bau/quelle"
  git archive HEAD | tar -x -C "$ort/$bau/quelle"
  cmake -S "$ort/$bau/quelle" -B "$ort/$bau/bau" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_INSTALL_PREFIX=/usr -DSTL_TESTS=OFF -DSTL_BENCH=OFF -DSTL_WERROR=ON >/dev/null
  cmake --build "$ort/$bau/bau" -j "$jobs" >/dev/null
  DESTDIR="$ort/$bau/baum" cmake --install "$ort/$bau/bau" >/dev/null
done
if diff -r --no-dereference "$ort/eins/a/baum" "$ort/zwei/ein/anderer/ordner/baum"; then
  echo "reproducible: two builds in different folders install identical trees" \
       "($(find "$ort/eins/a/baum" -type f | wc -l) files)"
else
  echo "reproduzierbar: the installed trees differ" >&2
  exit 1
fi
