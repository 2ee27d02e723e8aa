#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# doku_pruefen.sh ROOT - checks the claims of the notes for contributors
# against the tree, so that a note that no longer holds fails the tests:
#
#   1. every path that docs/architektur.md, tests/README.md and
#      CONTRIBUTING.md name in backticks exists (looked up from the top, from
#      src/stl/, from src/ and from tests/), and every path that a comment of
#      the sources names (folder/file.h, folder/file.cpp);
#   2. every "`NAME` (`FILE`)" of the architecture note: FILE holds NAME;
#   3. every "`A` includes nothing of `B`" of the architecture note: no file
#      under A reaches a file under B through its includes, directly or not;
#   4. every test file (tests/*_test.cpp and the folders with a
#      CMakeLists.txt) is listed in tests/README.md;
#   5. every #include "..." of the library is spelled from src/stl/, or
#      names a header that the architecture note names as the exception.
#
# Prints one line per claim that fails and exits with 1 when one does.
set -uo pipefail
wurzel=${1:?usage: doku_pruefen.sh ROOT}
cd "$wurzel" || exit 2
fehler=0
falsch() {
  echo "doku_pruefen: $*" >&2
  fehler=1
}

NOTIZEN=(docs/architektur.md tests/README.md CONTRIBUTING.md)

# The file or folder that a path of a note or a comment names, or nothing.
finden() {
  local p=${1%/}
  local ort
  for ort in "" src/stl/ src/ tests/; do
    if [ -e "$ort$p" ]; then
      echo "$ort$p"
      return 0
    fi
  done
  return 1
}

# 1. Paths in the notes.
for notiz in "${NOTIZEN[@]}"; do
  [ -f "$notiz" ] || { falsch "$notiz is missing"; continue; }
  grep -o '`[^`]*`' "$notiz" | tr -d '`' | sort -u | while IFS= read -r wort; do
    # A path: no blanks or patterns, with a folder or a file suffix.
    case "$wort" in
      *' '* | *'*'* | *'$'* | *'<'* | *'='* | -* | *'://'*) continue ;;
    esac
    if [[ "$wort" == */* || "$wort" =~ \.(h|cpp|md|sh|py|lisp|map|txt|json|cmake)$ ]]; then
      [[ "$wort" =~ ^[A-Za-z0-9_./-]+$ ]] || continue
      finden "$wort" >/dev/null || echo "$notiz names $wort, which does not exist"
    fi
  done
done > >(while IFS= read -r z; do echo "doku_pruefen: $z" >&2; echo x; done > .doku_fehler.$$) 
wait
[ -s .doku_fehler.$$ ] && fehler=1
rm -f .doku_fehler.$$

# 1b. Paths in the comments of the sources.
while IFS=: read -r datei zeile pfad; do
  finden "$pfad" >/dev/null || falsch "$datei:$zeile cites $pfad, which does not exist"
done < <(grep -rnoE --include='*.h' --include='*.cpp' --include='*.c' \
           '//.*' src tests fuzz bench 2>/dev/null |
         grep -oE '^[^:]+:[0-9]+:|\b[a-z_0-9-]+/[a-z_0-9/]+\.(h|cpp)\b' |
         awk '/:$/ { ort = $0; next } { print ort $0 }' | sed 's/::/:/')

# 2. Names in the files that the architecture note gives for them.
grep -oE '`[A-Za-z_][A-Za-z_0-9]*` \(`[^`]+\.(h|cpp)`' docs/architektur.md | sort -u |
  while IFS= read -r paar; do
    name=$(echo "$paar" | sed -E 's/^`([^`]+)`.*/\1/')
    pfad=$(echo "$paar" | sed -E 's/.*\(`([^`]+)`$/\1/')
    datei=$(finden "$pfad") || continue # reported by 1
    grep -qw -- "$name" "$datei" || echo "docs/architektur.md: $name is not in $pfad"
  done | while IFS= read -r z; do echo "doku_pruefen: $z" >&2; echo x; done > .doku_fehler.$$
[ -s .doku_fehler.$$ ] && fehler=1
rm -f .doku_fehler.$$

# 3. Include claims.
# The file that #include "name" in datei means: beside datei, else from
# src/stl/, else from any folder under src/.
aufloesen() {
  local datei=$1 name=$2 ort
  for ort in "$(dirname "$datei")/$name" "src/stl/$name" src/*/"$name"; do
    [ -f "$ort" ] && { realpath --relative-to=. "$ort"; return 0; }
  done
  return 1
}
declare -A gesehen
# Every file that datei reaches through its includes, one per line.
erreicht() {
  local datei=$1 name ziel
  for name in $(sed -nE 's/^[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)".*/\1/p' "$datei"); do
    ziel=$(aufloesen "$datei" "$name") || continue
    [ -n "${gesehen[$ziel]:-}" ] && continue
    gesehen[$ziel]=1
    echo "$ziel"
    erreicht "$ziel"
  done
}
while IFS= read -r anspruch; do
  von=$(echo "$anspruch" | sed -E 's/^`([^`]+)` includes nothing of `([^`]+)`$/\1/')
  nach=$(echo "$anspruch" | sed -E 's/^`([^`]+)` includes nothing of `([^`]+)`$/\2/')
  von_pfad=$(finden "$von") || { falsch "docs/architektur.md: $von does not exist"; continue; }
  nach_pfad=$(finden "$nach") || { falsch "docs/architektur.md: $nach does not exist"; continue; }
  for datei in $(find "$von_pfad" -type f \( -name '*.h' -o -name '*.cpp' \) | sort); do
    gesehen=()
    for ziel in $(erreicht "$datei"); do
      case "$ziel/" in
        "${nach_pfad%/}"/*) falsch "docs/architektur.md: $datei reaches $ziel, but $von includes nothing of $nach" ;;
      esac
    done
  done
done < <(grep -oE '`[^`]+` includes nothing of `[^`]+`' docs/architektur.md | sort -u)

# 4. Every test file has its line in tests/README.md.
for t in tests/*_test.cpp tests/*/CMakeLists.txt; do
  name=${t#tests/}
  [[ "$name" == */CMakeLists.txt ]] && name=${name%/CMakeLists.txt}/
  grep -qF "\`$name\`" tests/README.md || falsch "tests/README.md does not list $name"
done

# 5. The library's includes are spelled from src/stl/.
while IFS=: read -r datei name; do
  [ -f "src/stl/$name" ] && continue
  ziel=$(aufloesen "$datei" "$name") || { falsch "$datei includes $name, which does not exist"; continue; }
  grep -qF "\`$ziel\`" docs/architektur.md ||
    falsch "$datei includes $name ($ziel), not spelled from src/stl/ and not named as an exception"
done < <(grep -rHoE --include='*.h' --include='*.cpp' '^[[:space:]]*#[[:space:]]*include[[:space:]]+"[^"]+"' src/stl |
         sed -E 's/:[[:space:]]*#[[:space:]]*include[[:space:]]+"([^"]+)"/:\1/')

exit $fehler
