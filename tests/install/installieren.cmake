# SPDX-License-Identifier: MIT
# Installs a build into a fresh prefix and checks that the files a user
# of the plug-in needs are there.
#   cmake -DBAU=build -DPREFIX=prefix -P installieren.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BAU} --prefix ${PREFIX}
  RESULT_VARIABLE status OUTPUT_QUIET)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "cmake --install ${BAU} --prefix ${PREFIX} failed")
endif()
file(GLOB bibliothek ${PREFIX}/lib*/libstl.so)
file(GLOB pc ${PREFIX}/lib*/pkgconfig/stl.pc)
file(GLOB paket ${PREFIX}/lib*/cmake/stl/stlConfig.cmake)
foreach(noetig bibliothek pc paket)
  if(NOT ${noetig})
    message(FATAL_ERROR "${PREFIX}: ${noetig} not installed")
  endif()
endforeach()
foreach(kopf dml.h str.h stl_version.h stlhost.h lisp_schnittstelle.h)
  if(NOT EXISTS ${PREFIX}/include/stl/${kopf})
    message(FATAL_ERROR "${PREFIX}/include/stl/${kopf} not installed")
  endif()
endforeach()
