# SPDX-License-Identifier: MIT
# pakete_nachbereiten.cmake - run by CPack after it built the packages
# (CPACK_POST_BUILD_SCRIPTS), to make of them what Debian's tools expect:
# - a package that ships shared libraries gets dpkg's ldconfig trigger
#   (DEBIAN/triggers: activate-noawait ldconfig) in place of the postinst
#   and postrm that CPack writes and that only call ldconfig;
# - a debug-symbols package (*-dbgsym_*.ddeb) gets an md5sums file with the
#   paths inside the package (CPack writes its staging paths), its .debug
#   files mode 0644, and its doc folder as a link to the doc folder of the
#   package whose symbols it holds (copyright and changelog are there).
# Every other byte of a package stays as CPack made it.

function(paket_auspacken paket ort)
  file(REMOVE_RECURSE ${ort})
  execute_process(COMMAND dpkg-deb -R ${paket} ${ort} COMMAND_ERROR_IS_FATAL ANY)
endfunction()

function(paket_packen ort paket)
  execute_process(COMMAND dpkg-deb --root-owner-group -Zxz --build ${ort} ${paket}
    OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(REMOVE_RECURSE ${ort})
endfunction()

function(ldconfig_ausloeser paket)
  set(ort ${paket}.nachbereiten)
  paket_auspacken(${paket} ${ort})
  if(NOT EXISTS ${ort}/DEBIAN/shlibs)
    file(REMOVE_RECURSE ${ort})
    return()
  endif()
  foreach(skript postinst postrm)
    if(EXISTS ${ort}/DEBIAN/${skript})
      file(READ ${ort}/DEBIAN/${skript} inhalt)
      string(REGEX REPLACE "#[^\n]*\n" "" rest "${inhalt}")
      string(REGEX REPLACE "set -e|if \\[ \"\\$1\" = \"[a-z]+\" \\]; then|ldconfig|fi|[ \t\n]" ""
        rest "${rest}")
      if(NOT rest STREQUAL "")
        message(FATAL_ERROR "${paket}: DEBIAN/${skript} does more than call ldconfig:\n${inhalt}")
      endif()
      file(REMOVE ${ort}/DEBIAN/${skript})
    endif()
  endforeach()
  file(WRITE ${ort}/DEBIAN/triggers "activate-noawait ldconfig\n")
  paket_packen(${ort} ${paket})
endfunction()

function(symbole_ordnen paket)
  set(ort ${paket}.nachbereiten)
  paket_auspacken(${paket} ${ort})
  execute_process(COMMAND dpkg-deb -f ${paket} Package OUTPUT_VARIABLE name
    OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE "-dbgsym$" "" haupt "${name}")
  file(GLOB_RECURSE dateien RELATIVE ${ort} ${ort}/usr/*)
  list(SORT dateien)
  set(summen "")
  foreach(datei IN LISTS dateien)
    if(IS_SYMLINK ${ort}/${datei} OR IS_DIRECTORY ${ort}/${datei})
      continue()
    endif()
    file(CHMOD ${ort}/${datei} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
    file(MD5 ${ort}/${datei} summe)
    string(APPEND summen "${summe}  ${datei}\n")
  endforeach()
  file(WRITE ${ort}/DEBIAN/md5sums "${summen}")
  file(MAKE_DIRECTORY ${ort}/usr/share/doc)
  file(CREATE_LINK ${haupt} ${ort}/usr/share/doc/${name} SYMBOLIC)
  paket_packen(${ort} ${paket})
endfunction()

foreach(paket IN LISTS CPACK_PACKAGE_FILES)
  if(paket MATCHES "\\.deb$")
    ldconfig_ausloeser(${paket})
  endif()
endforeach()
list(GET CPACK_PACKAGE_FILES 0 erstes)
get_filename_component(ordner ${erstes} DIRECTORY)
file(GLOB symbolpakete ${ordner}/*-dbgsym_*.ddeb)
foreach(paket IN LISTS symbolpakete)
  symbole_ordnen(${paket})
endforeach()
