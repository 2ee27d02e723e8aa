# SPDX-License-Identifier: MIT
# Configures and builds the project in paket/ (find_package(stl), stl::stl)
# against an installed prefix, and runs its program.
#   cmake -DPREFIX=.. -DQUELLE=paket -DBAU=paket-bau -DCC=cc [-DOPTIONEN=..] -P paket_pruefen.cmake
file(REMOVE_RECURSE ${BAU})
execute_process(COMMAND ${CMAKE_COMMAND} -S ${QUELLE} -B ${BAU}
    -DCMAKE_PREFIX_PATH=${PREFIX} -DCMAKE_C_COMPILER=${CC} "-DCMAKE_C_FLAGS=${OPTIONEN}"
    "-DCMAKE_EXE_LINKER_FLAGS=${OPTIONEN}"
  RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "configuring ${QUELLE} against ${PREFIX} failed")
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BAU} RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "building ${QUELLE} against ${PREFIX} failed")
endif()
foreach(programm stl_paket_programm stl_paket_host)
  execute_process(COMMAND ${BAU}/${programm} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${BAU}/${programm} failed: ${status}")
  endif()
endforeach()
