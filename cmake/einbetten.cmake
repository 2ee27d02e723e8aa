# SPDX-License-Identifier: MIT
# Embeds a text file in the build: writes a C++ header AUS that defines
# the zero-terminated char array NAME holding the bytes of EIN.
#   cmake -DEIN=hilfen.lisp -DAUS=hilfen_lisp.h -DNAME=HILFEN -P einbetten.cmake
# The text must be ASCII without NUL bytes (the runtime reads it as a base
# string); any other byte fails with its offset. The header names EIN by
# its file name only, so that builds in different folders write the same
# bytes.
cmake_minimum_required(VERSION 3.25)

foreach(v EIN AUS NAME)
  if(NOT DEFINED ${v})
    message(FATAL_ERROR "einbetten.cmake: ${v} is not set")
  endif()
endforeach()
file(READ ${EIN} hex HEX)
string(LENGTH "${hex}" laenge)
if(laenge EQUAL 0)
  message(FATAL_ERROR "${EIN} is empty")
endif()
string(REGEX MATCH "^(..)*([89a-f].|00)" falsch "${hex}")
if(falsch)
  string(LENGTH "${falsch}" stelle)
  math(EXPR stelle "${stelle} / 2 - 1")
  message(FATAL_ERROR "${EIN}: byte ${stelle} is no ASCII character other than NUL")
endif()

get_filename_component(name ${EIN} NAME)
set(text "// Generated from ${name} by cmake/einbetten.cmake: do not edit.\n")
string(APPEND text "constexpr char ${NAME}[] = {\n")
# 16 bytes a line.
set(anfang 0)
while(anfang LESS laenge)
  string(SUBSTRING "${hex}" ${anfang} 32 stueck)
  string(REGEX REPLACE "(..)" "0x\\1, " stueck "${stueck}")
  string(STRIP "${stueck}" stueck)
  string(APPEND text "    ${stueck}\n")
  math(EXPR anfang "${anfang} + 32")
endwhile()
string(APPEND text "    0x00};\n")
# Written only when it changed, so that a configure run rebuilds nothing.
if(EXISTS ${AUS})
  file(READ ${AUS} alt)
  if(alt STREQUAL text)
    return()
  endif()
endif()
file(WRITE ${AUS} "${text}")
