# SPDX-License-Identifier: MIT
# Formats every man page with man --warnings; any warning, or a page that
# gives no NAME section, fails.
#   cmake -DMAN=man -DSEITEN="a.1.gz;b.5.gz" -P pruefen.cmake
set(ENV{LC_ALL} C.UTF-8)
set(ENV{MANWIDTH} 80)
foreach(seite IN LISTS SEITEN)
  execute_process(COMMAND ${MAN} --warnings -E UTF-8 -l ${seite}
    RESULT_VARIABLE status OUTPUT_VARIABLE text ERROR_VARIABLE warnungen)
  if(NOT status EQUAL 0 OR NOT warnungen STREQUAL "")
    message(FATAL_ERROR "${seite}: man --warnings: status ${status}\n${warnungen}")
  endif()
  if(NOT text MATCHES "NAME\n +[a-z-]+ ")
    message(FATAL_ERROR "${seite}: no NAME section in\n${text}")
  endif()
endforeach()
list(LENGTH SEITEN anzahl)
message(STATUS "${anzahl} man pages without warnings")
