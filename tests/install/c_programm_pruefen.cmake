# SPDX-License-Identifier: MIT
# Builds c_programm.c with cc against an installed prefix, taking the
# compile and link flags from the installed stl.pc, and runs it.
#   cmake -DPREFIX=.. -DCC=cc -DPKG_CONFIG=pkg-config -DLIBDIR=lib
#         -DQUELLE=c_programm.c -DZIEL=c_programm [-DOPTIONEN=..] -P c_programm_pruefen.cmake
set(ENV{PKG_CONFIG_PATH} ${PREFIX}/${LIBDIR}/pkgconfig)
set(ENV{PKG_CONFIG_LIBDIR} ${PREFIX}/${LIBDIR}/pkgconfig)
execute_process(COMMAND ${PKG_CONFIG} --cflags --libs stl
  RESULT_VARIABLE status OUTPUT_VARIABLE flags ERROR_VARIABLE fehler OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "pkg-config finds no stl in ${PREFIX}: ${fehler}")
endif()
separate_arguments(flags UNIX_COMMAND "${flags}")
separate_arguments(optionen UNIX_COMMAND "${OPTIONEN}")
execute_process(COMMAND ${CC} -std=c11 -pedantic -Wall -Wextra -Werror ${optionen}
    ${QUELLE} -o ${ZIEL} ${flags} -Wl,-rpath,${PREFIX}/${LIBDIR}
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CC} could not build ${QUELLE} against ${PREFIX}")
endif()
execute_process(COMMAND ${ZIEL} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${ZIEL} failed: ${status}")
endif()
# The list and string functions come without the Lisp runtime: the
# program loads neither the host runtime nor ECL nor its collector.
execute_process(COMMAND ldd ${ZIEL} RESULT_VARIABLE status OUTPUT_VARIABLE geladen)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ldd ${ZIEL} failed: ${status}")
endif()
if(geladen MATCHES "(libstlhost|libecl|libgc)\\.so[^ ]*")
  message(FATAL_ERROR "${ZIEL} uses only the string functions and loads ${CMAKE_MATCH_0}:\n${geladen}")
endif()
