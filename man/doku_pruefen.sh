#!/bin/bash
# SPDX-License-Identifier: MIT
# doku_pruefen.sh STL STL_LISP MANDIR COMPLETION - the documentation keeps
# up with the programs. The commands and options are taken from the
# programs' own --help texts:
#   - every command of "stl --help" appears in stl(1) and in the bash
#     completion, every subcommand its --help names in the completion, and
#     every option of each "stl COMMAND --help" in the completion and in
#     stl(1) or the page of its command group (stl-einlesen(1));
#   - every option of "stl-lisp --help" and the Lisp functions it names
#     appear in stl-lisp(1), the options in the completion too;
#   - every template line (STUECKLISTE ...) and variable kind the help texts
#     name appears in stl-vorlage(5);
#   - no help line is wider than 79 columns.
# Prints each gap and exits 1 when there is one.
set -u
stl=$1 lisp=$2 man=$3 vervollstaendigung=$4
fehler=0
luecke() {
    echo "FAIL $*"
    fehler=1
}
# The text of a man page as a reader sees its words: roff escapes of "-"
# undone, font changes dropped.
seite() { sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\(em/-/g' "$man/$1"; }
# The pages of the stl program: stl(1) and the pages of its command groups
# (stl-einlesen(1)), not stl-lisp(1).
stl_seiten() {
    local s
    for s in "$man"/stl.1 "$man"/stl-*.1; do
        [ "$(basename "$s")" = stl-lisp.1 ] || seite "$(basename "$s")"
    done
}

# Each page read once.
text_stl1=$(seite stl.1)
text_stl=$(stl_seiten)
text_lisp=$(seite stl-lisp.1)
text_vorlage=$(seite stl-vorlage.5)

hilfe=$("$stl" --help)
befehle=$(printf '%s\n' "$hilfe" | sed -n '/^Commands:/,/^$/p' | sed -n 's/^  \([a-z][a-z-]*\)\( .*\)\?$/\1/p')
[ -n "$befehle" ] || luecke "stl --help names no commands"
texte="$hilfe"
for befehl in $befehle; do
    text=$("$stl" "$befehl" --help 2>&1) || luecke "stl $befehl --help failed"
    texte+=$'\n'"$text"
    grep -qw -- "$befehl" <(printf '%s\n' "$text_stl1") || luecke "stl.1 lacks the command $befehl"
    grep -qw -- "$befehl" "$vervollstaendigung" || luecke "the completion lacks the command $befehl"
    for option in $(printf '%s\n' "$text" | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u); do
        grep -qF -- "$option" <(printf '%s\n' "$text_stl") || luecke "the stl pages lack $option (stl $befehl)"
        grep -qF -- "$option" "$vervollstaendigung" ||
            luecke "the completion lacks $option (stl $befehl)"
    done
    # Subcommands that a command's usage line names: "stl pruefen datei|formular".
    for unter in $(printf '%s\n' "$text" | sed -n "s/^usage: stl $befehl \([a-z|]*[a-z]\) .*/\1/p" | tr '|' ' '); do
        grep -qw -- "$unter" "$vervollstaendigung" ||
            luecke "the completion lacks $unter after $befehl"
    done
done
for option in $(printf '%s\n' "$hilfe" | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u); do
    grep -qF -- "$option" <(printf '%s\n' "$text_stl") || luecke "the stl pages lack $option (stl)"
done

lisp_hilfe=$("$lisp" --help)
for option in $(printf '%s\n' "$lisp_hilfe" | grep -oE -- '--[a-z][a-z0-9-]*' | sort -u); do
    grep -qF -- "$option" <(printf '%s\n' "$text_lisp") || luecke "stl-lisp.1 lacks $option"
    grep -qF -- "$option" "$vervollstaendigung" || luecke "the completion lacks $option (stl-lisp)"
done
for funktion in wq_stl_erz_stldatei wq_stl_erz_stlformular wq_stl_hinweise; do
    grep -qi -- "$funktion" <(printf '%s\n' "$text_lisp") || luecke "stl-lisp.1 lacks $funktion"
done

texte+=$'\n'"$lisp_hilfe"
for zeile in $(printf '%s\n' "$texte" | grep -oE 'STUECKLISTE [A-Z/]+([ -][A-Z0-9-]+)?' | tr ' ' '_' | sort -u); do
    zeile=${zeile//_/ }
    grep -qF -- "$zeile" <(printf '%s\n' "$text_vorlage") || luecke "stl-vorlage.5 lacks the line \"$zeile\""
done
for art in $(printf '%s\n' "$texte" | grep -oE '\$[0-9]+=[A-Z]+' | sed 's/.*=//' | sort -u); do
    grep -qw -- "$art" <(printf '%s\n' "$text_vorlage") || luecke "stl-vorlage.5 lacks the variable kind $art"
done

breit=$(printf '%s\n' "$texte" | awk 'length($0) > 79 { print length($0) ": " $0 }')
[ -z "$breit" ] || luecke "help lines wider than 79 columns:"$'\n'"$breit"

[ $fehler -eq 0 ] && echo "documentation: every command, option and template line is documented"
exit $fehler
