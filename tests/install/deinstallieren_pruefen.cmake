# SPDX-License-Identifier: MIT
# Installs the build into a fresh prefix, runs the build's uninstall script
# and checks that no file is left in the prefix.
#   cmake -DBAU=build -DPREFIX=prefix -P deinstallieren_pruefen.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BAU} --prefix ${PREFIX}
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BAU} --prefix ${PREFIX} failed")
endif()
file(GLOB_RECURSE vorher LIST_DIRECTORIES false ${PREFIX}/*)
list(LENGTH vorher anzahl)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BAU} --target uninstall
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the uninstall target failed")
endif()
file(GLOB_RECURSE rest LIST_DIRECTORIES false ${PREFIX}/*)
if(rest)
  message(FATAL_ERROR "left after uninstall: ${rest}")
endif()
# The project's own folders (include/stl, lib/cmake/stl, share/doc/stl)
# go too; shared ones such as bin stay.
file(GLOB_RECURSE ordner LIST_DIRECTORIES true ${PREFIX}/*)
list(FILTER ordner INCLUDE REGEX "/stl$")
if(ordner)
  message(FATAL_ERROR "folders left after uninstall: ${ordner}")
endif()
message(STATUS "${anzahl} files installed and removed again")
