# SPDX-License-Identifier: MIT
# Installs only the runtime and the commands (components laufzeit,
# hostlaufzeit and programme) into a fresh prefix: there is no libstl.so link, and stl-lisp
# must load its plug-in by the SONAME and run both commands' registration.
#   cmake -DBAU=build -DPREFIX=prefix -P laufzeit_pruefen.cmake
file(REMOVE_RECURSE ${PREFIX})
foreach(teil laufzeit hostlaufzeit programme)
  execute_process(COMMAND ${CMAKE_COMMAND} --install ${BAU} --prefix ${PREFIX} --component ${teil}
    RESULT_VARIABLE status OUTPUT_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "installing the component ${teil} failed")
  endif()
endforeach()
file(GLOB_RECURSE entwicklung ${PREFIX}/*.h ${PREFIX}/*.pc ${PREFIX}/*/libstl.so)
if(entwicklung)
  message(FATAL_ERROR "development files in a runtime installation: ${entwicklung}")
endif()
file(GLOB lisp ${PREFIX}/bin/stl-lisp)
execute_process(COMMAND ${lisp} --eval
    "(unless (fboundp '|stl_ai_package|:wq_stl_erz_stldatei) (error \"not registered\"))"
  RESULT_VARIABLE status OUTPUT_VARIABLE aus ERROR_VARIABLE aus)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "stl-lisp of the runtime installation: ${status}\n${aus}")
endif()
message(STATUS "stl-lisp loads libstl.so.1 without the development files")
