# SPDX-License-Identifier: MIT
# The parts-list form of bench/vorlagen/formular.vorlage written by a plain
# awk program, as a user would write it for this one form: the yardstick that
# `stl formular` is measured against.  Runs under mawk and gawk.  It takes the
# header and footer lines from the template and the values from the variables
# file; the variables, the 60 body lines per page and the two lines of each
# part are written by hand.  Lines of the second kind whose fields are all
# empty are left out.
#
# usage: LC_ALL=C awk -v vorlage=TEMPLATE -v variablen=VARIABLES \
#            -v transfer=TRANSFER -v soll=PART_COUNT -f formular.awk > OUTPUT
#        (LF line ends, separator ";")

# Removes leading and trailing spaces.
function trimmen(text) {
    sub(/^ +/, "", text)
    sub(/ +$/, "", text)
    return text
}

# The value of reference $nr on the current page.
function wert(nr) {
    if (nr == 1) return projekt
    if (nr == 2) return zeichnung
    if (nr == 3) return sprintf("%6.0f", seite)
    if (nr == 4) return sprintf("%14.3f", summe)
    return sprintf("%14.3f", teilsumme)
}

# Writes the n lines of zl with every reference $1 to $5 replaced by its value.
function einsetzen(zl, n,    k, z, l, i, j, c, ziffern, t, aus) {
    for (k = 1; k <= n; k++) {
        z = zl[k]
        l = length(z)
        aus = ""
        i = 1
        while (i <= l) {
            c = substr(z, i, 1)
            if (c != "$" || substr(z, i + 1, 1) !~ /[0-9]/) {
                aus = aus c
                i++
                continue
            }
            j = i + 1
            while (j <= l && substr(z, j, 1) ~ /[0-9]/)
                j++
            ziffern = j - i - 1
            nr = substr(z, i + 1, ziffern) + 0
            if (nr < 1 || nr > 5) {
                aus = aus substr(z, i, ziffern + 1)
                i = j
                continue
            }
            t = wert(nr)
            aus = aus t
            if (length(t) <= ziffern) {
                aus = aus substr(LEER, 1, ziffern + 1 - length(t))
                i = j
            } else {
                i += length(t)
            }
        }
        print aus
    }
}

BEGIN {
    LEER = "                                        "
    ZEILEN_PRO_SEITE = 60
    FAKTOR = 1.0
    while ((getline zeile < variablen) > 0) {
        i = index(zeile, "=")
        name = i ? trimmen(substr(zeile, 1, i - 1)) : ""
        if (!(name in werte))
            werte[name] = i ? trimmen(substr(zeile, i + 1)) : ""
    }
    close(variablen)
    projekt = werte["Projekt"]
    zeichnung = werte["Zeichnungsnummer"]

    marke[0] = "STUECKLISTE KOPF"
    marke[1] = "STUECKLISTE ZEILE"
    marke[2] = "STUECKLISTE PLATZHALTER"
    marke[3] = "STUECKLISTE ENDE"
    abschnitt = 0
    while ((getline zeile < vorlage) > 0) {
        if (abschnitt < 4 && index(zeile, marke[abschnitt]))
            abschnitt++
        else if (abschnitt == 1)
            kopf[++kopfzeilen] = zeile
        else if (abschnitt == 4)
            fuss[++fusszeilen] = zeile
    }
    close(vorlage)

    summe = teilsumme = seite = gesamt = 0
    weiter = (getline name < transfer) > 0
    while (1) {
        seite++
        einsetzen(kopf, kopfzeilen)
        teilsumme = 0
        geschrieben = 0
        while (geschrieben + 2 <= ZEILEN_PRO_SEITE && weiter) {
            gesamt++
            if ((getline anzahl < transfer) <= 0) anzahl = ""
            if ((getline posnr < transfer) <= 0) posnr = ""
            if ((getline attribute < transfer) <= 0) attribute = ""
            split(attribute, feld, ";")
            gewicht = feld[5]
            if (gewicht ~ /^[0-9]/) {
                x = gewicht + 0
                q = anzahl + 0
                summe += x * FAKTOR * q
                teilsumme += x * FAKTOR * q
            }
            if (posnr == "-1") posnr = ""
            if (posnr != "" || anzahl != "" || name != "" || gewicht != "") {
                printf "%5.5s|%7.7s|%-30.30s|%13.13s|                    |\n", posnr, anzahl, name, gewicht
                geschrieben++
            }
            if (feld[4] != "" || feld[7] != "") {
                printf "     |       |%-30.30s|             |%-20.20s|\n", feld[4], feld[7]
                geschrieben++
            }
            weiter = (getline name < transfer) > 0
        }
        for (; geschrieben < ZEILEN_PRO_SEITE; geschrieben++)
            printf "\n"
        einsetzen(fuss, fusszeilen)
        if (gesamt >= soll + 0 || !weiter)
            break
        printf "\f\n"
    }
}
