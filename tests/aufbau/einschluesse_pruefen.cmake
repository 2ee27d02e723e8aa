# SPDX-License-Identifier: MIT
# Checks which top-level source folders include files of which: every
# #include of a file below QUELLEN (src/) is resolved as the compiler would
# find it (the including file's folder, its own top-level folder, the shared
# folders, then every other top-level folder), and an include that lands in
# a folder its own may not reach fails:
#   stl (the plug-in) and stl-lisp (the host) never include each other;
#   schnittstelle (the host interface) and umschrift (the text conversion),
#   which both of them use, include nothing of the others;
#   cli (the stl program) may include the library (stl), not the host.
# Includes that resolve nowhere below QUELLEN (the system's, generated
# headers) are not checked.
#   cmake -DQUELLEN=src -P einschluesse_pruefen.cmake

cmake_minimum_required(VERSION 3.25)

if(NOT IS_DIRECTORY "${QUELLEN}")
  message(FATAL_ERROR "QUELLEN=${QUELLEN} is no folder")
endif()
get_filename_component(QUELLEN "${QUELLEN}" REALPATH)

set(geteilt schnittstelle umschrift)
set(erlaubt_stl stl ${geteilt})
set(erlaubt_stl-lisp stl-lisp ${geteilt})
set(erlaubt_cli cli stl ${geteilt})
set(erlaubt_schnittstelle schnittstelle)
set(erlaubt_umschrift umschrift)

file(GLOB ordner RELATIVE ${QUELLEN} LIST_DIRECTORIES true ${QUELLEN}/*)
set(fehler "")
set(anzahl 0)
foreach(eigen IN LISTS ordner)
  if(NOT IS_DIRECTORY ${QUELLEN}/${eigen})
    continue()
  endif()
  if(NOT DEFINED erlaubt_${eigen})
    string(APPEND fehler "  src/${eigen}: a top-level folder without include rules (einschluesse_pruefen.cmake)\n")
    continue()
  endif()
  # The order of the search: the own folder, the shared ones, the rest.
  set(suche ${eigen} ${geteilt} ${ordner})
  list(REMOVE_DUPLICATES suche)
  file(GLOB_RECURSE dateien ${QUELLEN}/${eigen}/*.h ${QUELLEN}/${eigen}/*.hpp
    ${QUELLEN}/${eigen}/*.c ${QUELLEN}/${eigen}/*.cpp)
  foreach(datei IN LISTS dateien)
    file(STRINGS ${datei} zeilen REGEX "^[ \t]*#[ \t]*include[ \t]*[\"<][^\">]+[\">]")
    get_filename_component(hier ${datei} DIRECTORY)
    file(RELATIVE_PATH name ${QUELLEN} ${datei})
    foreach(zeile IN LISTS zeilen)
      string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[\"<]([^\">]+)[\">].*$" "\\1" kopf "${zeile}")
      math(EXPR anzahl "${anzahl} + 1")
      set(ziel "")
      if(zeile MATCHES "#[ \t]*include[ \t]*\"" AND EXISTS ${hier}/${kopf}
         AND NOT IS_DIRECTORY ${hier}/${kopf})
        get_filename_component(ziel ${hier}/${kopf} REALPATH)
      else()
        foreach(wurzel IN LISTS suche)
          if(EXISTS ${QUELLEN}/${wurzel}/${kopf} AND NOT IS_DIRECTORY ${QUELLEN}/${wurzel}/${kopf})
            get_filename_component(ziel ${QUELLEN}/${wurzel}/${kopf} REALPATH)
            break()
          endif()
        endforeach()
      endif()
      if(ziel STREQUAL "")
        continue()
      endif()
      file(RELATIVE_PATH relativ ${QUELLEN} ${ziel})
      if(relativ MATCHES "^\\.\\.")
        continue() # outside the source folders
      endif()
      string(REGEX REPLACE "/.*$" "" zielordner "${relativ}")
      if(NOT zielordner IN_LIST erlaubt_${eigen})
        string(APPEND fehler "  src/${name} includes src/${relativ} (\"${kopf}\")\n")
      endif()
    endforeach()
  endforeach()
endforeach()

if(fehler)
  message(FATAL_ERROR "includes across the source folders' bounds:\n${fehler}")
endif()
message(STATUS "${anzahl} includes in ${QUELLEN}, none across a folder's bounds")
