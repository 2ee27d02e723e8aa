# SPDX-License-Identifier: MIT
# Fails when a library or program holds a symbol of the tests' support
# library (tests/stuetze): the simple twins, the 16-byte part reader, the
# fault injection of the allocator. Both symbol tables are read, the
# dynamic one (nm -D) and the full one (nm), names as they stand (the
# identifiers are spelled out in mangled names too).
#   cmake -DNM=nm -DDATEI=libstl.so -P testsymbole_pruefen.cmake

cmake_minimum_required(VERSION 3.25)

# The names of the support library, as patterns.
set(muster
  "zeile_einfach"               # zeile_einfach_fuellen, zeile_einfach_utf8_fuellen
  "definition_text"             # the twin's texts of a definition
  "einfach"                     # anything else of the twins
  "teil_sicht_lesen_block16"    # the part reader over 16-byte blocks
  "speicher_fehler"             # speicher_fehler_setzen, speicher_fehler_ausgeloest
  "speicher_zaehler"
  "speicher_verzichtbar_ausgeloest"
  "soll_fehlen")                # the injection's check
list(JOIN muster "|" regex)

set(funde "")
foreach(tabelle "-D" "")
  set(aufruf "nm ${tabelle}")
  string(STRIP "${aufruf}" aufruf)
  execute_process(COMMAND ${NM} ${tabelle} ${DATEI} RESULT_VARIABLE status OUTPUT_VARIABLE aus
    ERROR_VARIABLE fehler)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${NM} ${tabelle} ${DATEI}: ${fehler}")
  endif()
  if(aus STREQUAL "")
    message(FATAL_ERROR "${NM} ${tabelle} ${DATEI} lists no symbols (stripped?)")
  endif()
  string(REPLACE ";" "\\;" aus "${aus}")
  string(REPLACE "\n" ";" zeilen "${aus}")
  foreach(zeile IN LISTS zeilen)
    if(zeile MATCHES "(${regex})")
      string(APPEND funde "  ${aufruf}: ${zeile}\n")
    endif()
  endforeach()
endforeach()

if(funde)
  message(FATAL_ERROR "${DATEI} holds test-support symbols:\n${funde}")
endif()
message(STATUS "${DATEI}: no test-support symbol in either symbol table")
