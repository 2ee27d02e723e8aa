# ohne_pdf_pruefen.cmake - the plug-in loads none of the libraries of the
# PDF (cairo, pango and what they bring), which belong to the stl program
# only. -DBIBLIOTHEK=libstl.so.1
execute_process(COMMAND ldd ${BIBLIOTHEK} RESULT_VARIABLE status OUTPUT_VARIABLE geladen)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ldd ${BIBLIOTHEK} failed: ${status}")
endif()
if(geladen MATCHES "(libcairo|libpango|libfontconfig|libfreetype|libharfbuzz|libglib|libgobject)[^ ]*\\.so[^ ]*")
  message(FATAL_ERROR "${BIBLIOTHEK} loads ${CMAKE_MATCH_0}, a library of the PDF:\n${geladen}")
endif()
