// SPDX-License-Identifier: MIT
// einfach.h - the simple twin of the layout filler (test support).
//
// It fills a template line the plain way: it walks all the placeholders for
// those of the line, copies each part's texts and formats every field with
// the field formatter. It follows the same rules as the filler
// (vorlage/fueller.h) and gives the same bytes; tests and fuzz targets
// compare the two. The commands never use it: it lives in the tests'
// support library, not in the product.
#ifndef STL_STUETZE_EINFACH_H
#define STL_STUETZE_EINFACH_H

#include "vorlage/layout.h"
#include "vorlage/modell.h"
#include "lauf/teil.h"

// The text that definition shows for teil: an attribute value (taken into
// attribut, TEXT_GROESSE bytes), or the part's name, quantity or position
// number (a position number "-1" is emptied in teil first). The field
// formatter may shorten the returned text in place.
char *definition_text(const platzhalter_definition *definition, teil_daten *teil, char trenner,
                      char *attribut);

// Fills line j (from 1) of the line template of lauf, whose text is
// vorlagezeile, for teil into zeile (TEXT_GROESSE + 1 bytes) with the rules
// of regeln, ending it with a line feed; *laenge receives the characters
// written. True when one of its fields had a text. With gekuerzt, the
// fields whose text was cut to them are added to *gekuerzt (the values
// that a run notes as cut).
bool zeile_einfach_fuellen(const vorlage_lauf *lauf, layout_regeln regeln, int j,
                           const char *vorlagezeile, teil_daten *teil, char *zeile, int *laenge,
                           long *gekuerzt = nullptr);

// zeile_einfach_fuellen in the character mode (lauf->utf8): the line is
// put together column by column, each column holding the bytes of the
// grapheme that begins in it (vorlage/spalten.h): first the template line's,
// then each field's as the character-mode formatter wrote it, the later
// field over the earlier; a wide character that a field covers only in part
// gives way to a space. Writes the line and its line feed into zeile
// (groesse bytes) and returns its length; -1 when it does not fit or memory
// ran out. *gefuellt: one of its fields had a text. With gekuerzt, the
// fields whose text was cut to their columns are added to *gekuerzt.
long zeile_einfach_utf8_fuellen(const vorlage_lauf *lauf, layout_regeln regeln, int j,
                                const char *vorlagezeile, teil_daten *teil, char *zeile,
                                long groesse, bool *gefuellt, long *gekuerzt = nullptr);

#endif
