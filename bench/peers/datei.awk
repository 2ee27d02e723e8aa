# SPDX-License-Identifier: MIT
# The parts list of bench/vorlagen/stueckliste.vorlage written by a plain awk
# program, as a user would write it for this one template: the yardstick that
# `stl datei` is measured against.  Runs under mawk and gawk.  It reads the
# header from the template and lays out the three lines of each part by hand.
#
# usage: LC_ALL=C awk -v vorlage=TEMPLATE -f datei.awk TRANSFER > OUTPUT
#        (LF line ends, separator ";")

BEGIN {
    im_kopf = 0
    while ((getline zeile < vorlage) > 0) {
        sub(/^ +/, "", zeile)
        sub(/ +$/, "", zeile)
        if (!im_kopf) {
            im_kopf = index(zeile, "STUECKLISTE KOPF") == 1
        } else if (index(zeile, "STUECKLISTE ZEILE") == 1) {
            break
        } else {
            print zeile
        }
    }
    close(vorlage)
    LEER = "                                        "
}

# Centres text in a field of breite columns, cut to fit.
function mitte(text, breite,    rest, links) {
    rest = breite - length(text)
    if (rest <= 0)
        return substr(text, 1, breite)
    links = int(rest / 2)
    return substr(LEER, 1, links) text substr(LEER, 1, rest - links)
}

# Each record is the first of the four lines of a part.
{
    name = $0
    if ((getline anzahl) <= 0) anzahl = ""
    if ((getline posnr) <= 0) posnr = ""
    if ((getline attribute) <= 0) attribute = ""
    split(attribute, feld, ";")
    if (posnr == "-1") posnr = ""
    benennung = feld[2]
    if (benennung == "") {
        name = substr(name, 1, 30)
        benennung = name
    }
    printf "%5.5s|%7.7s|%-30.30s|%13.13s|\n     |       |%s|             |\n     |       | Teil:%-38.38s|\n", \
        posnr, anzahl, benennung, feld[5], mitte(feld[4] != "" ? feld[4] : feld[3], 30), name
}
