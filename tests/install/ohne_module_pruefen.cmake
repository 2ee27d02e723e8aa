# SPDX-License-Identifier: MIT
# ohne_module_pruefen.cmake - the plug-in and the stl program load none of
# the libraries that belong to the program's modules, which it loads only
# for the runs that need them: those of the PDF (cairo, pango and what they
# bring; lib/stl/stl-pdf.so) and those of the spreadsheet (libxlsxwriter
# with minizip, zlib and libcrypto; lib/stl/stl-xlsx.so). Each module does
# load its own (so the patterns still name what they look for).
#   -DDATEIEN=libstl.so.1;stl -DPDF_MODUL=stl-pdf.so -DXLSX_MODUL=stl-xlsx.so
set(pdf "(libcairo|libpango|libfontconfig|libfreetype|libharfbuzz|libglib|libgobject)[^ ]*\\.so[^ ]*")
set(xlsx "(libxlsxwriter|libminizip|libcrypto|libz)\\.so[^ ]*")

function(geladen datei ergebnis)
  execute_process(COMMAND ldd ${datei} RESULT_VARIABLE status OUTPUT_VARIABLE aus)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ldd ${datei} failed: ${status}")
  endif()
  set(${ergebnis} "${aus}" PARENT_SCOPE)
endfunction()

foreach(datei IN LISTS DATEIEN)
  geladen(${datei} aus)
  if(aus MATCHES "${pdf}")
    message(FATAL_ERROR "${datei} loads ${CMAKE_MATCH_0}, a library of the PDF:\n${aus}")
  endif()
  if(aus MATCHES "${xlsx}")
    message(FATAL_ERROR "${datei} loads ${CMAKE_MATCH_0}, a library of the spreadsheet:\n${aus}")
  endif()
endforeach()

set(PDF_EIGENE libcairo libpango)
set(XLSX_EIGENE libxlsxwriter libminizip libcrypto libz)
foreach(art PDF XLSX)
  geladen(${${art}_MODUL} aus)
  foreach(bibliothek IN LISTS ${art}_EIGENE)
    if(NOT aus MATCHES "${bibliothek}[-.0-9]*\\.so")
      message(FATAL_ERROR "${${art}_MODUL} does not load ${bibliothek}:\n${aus}")
    endif()
  endforeach()
endforeach()
