# ohne_pdf_pruefen.cmake - the plug-in and the stl program load none of the
# libraries of the PDF (cairo, pango and what they bring): they belong to
# the program's PDF module (lib/stl/stl-pdf.so), which it loads only for a
# run that makes a PDF. -DDATEIEN=libstl.so.1;stl
foreach(datei IN LISTS DATEIEN)
  execute_process(COMMAND ldd ${datei} RESULT_VARIABLE status OUTPUT_VARIABLE geladen)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "ldd ${datei} failed: ${status}")
  endif()
  if(geladen MATCHES "(libcairo|libpango|libfontconfig|libfreetype|libharfbuzz|libglib|libgobject)[^ ]*\\.so[^ ]*")
    message(FATAL_ERROR "${datei} loads ${CMAKE_MATCH_0}, a library of the PDF:\n${geladen}")
  endif()
endforeach()
