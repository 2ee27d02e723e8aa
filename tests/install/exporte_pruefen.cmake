# Compares the defined dynamic symbols of a shared library with the names
# of its version script: every name of the script's global section must be
# defined, and nothing else may be. Any difference fails.
#   cmake -DNM=nm -DBIBLIOTHEK=libstl.so -DKARTE=stl.map -P exporte_pruefen.cmake

# The names of the global section of the version script.
file(READ ${KARTE} karte)
string(REGEX REPLACE "/\\*([^*]|\\*+[^*/])*\\*+/" "" karte "${karte}")
string(REGEX MATCH "global:([^}]*)local:" global "${karte}")
if(NOT global)
  message(FATAL_ERROR "${KARTE}: no global section followed by local")
endif()
string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*[ \t\r\n]*;" eintraege "${CMAKE_MATCH_1}")
set(erwartet "")
foreach(e IN LISTS eintraege)
  string(REGEX REPLACE "[ \t\r\n;]" "" e "${e}")
  list(APPEND erwartet ${e})
endforeach()
list(REMOVE_DUPLICATES erwartet)
list(SORT erwartet)
if(NOT erwartet)
  message(FATAL_ERROR "${KARTE}: no names in the global section")
endif()

# The defined dynamic symbols: the last field of every line nm prints.
execute_process(COMMAND ${NM} -D --defined-only ${BIBLIOTHEK}
  RESULT_VARIABLE status OUTPUT_VARIABLE ausgabe ERROR_VARIABLE fehler)
if(NOT status EQUAL 0 AND NOT fehler MATCHES "no symbols")
  message(FATAL_ERROR "${NM} failed on ${BIBLIOTHEK}: ${fehler}")
endif()
string(REPLACE "\n" ";" zeilen "${ausgabe}")
set(vorhanden "")
foreach(z IN LISTS zeilen)
  string(STRIP "${z}" z)
  if(z STREQUAL "")
    continue()
  endif()
  string(REGEX MATCH "[^ \t]+$" name "${z}")
  list(APPEND vorhanden ${name})
endforeach()
list(REMOVE_DUPLICATES vorhanden)
list(SORT vorhanden)

set(fehlend ${erwartet})
if(vorhanden)
  list(REMOVE_ITEM fehlend ${vorhanden})
endif()
set(zuviel ${vorhanden})
list(REMOVE_ITEM zuviel ${erwartet})
if(fehlend OR zuviel)
  list(JOIN fehlend " " f)
  list(JOIN zuviel " " z)
  message(FATAL_ERROR "${BIBLIOTHEK}: exported names differ from ${KARTE}\n"
    "  missing: ${f}\n  not in the map: ${z}")
endif()
list(LENGTH erwartet anzahl)
message(STATUS "${anzahl} names exported, exactly those of ${KARTE}")
