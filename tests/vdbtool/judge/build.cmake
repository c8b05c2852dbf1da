# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the judge (cmake -DSOURCE=... -DBINARY=... -P build.cmake), run by CTest before the tests that
# use it. Without Qt 5 and libkeduvocdocument (tools/deps.sh installs both) it builds nothing and those
# tests skip, except in CI, where that fails.
execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${BINARY} -DCMAKE_BUILD_TYPE=Release
                RESULT_VARIABLE configured OUTPUT_QUIET)
if(NOT configured EQUAL 0)
  file(REMOVE ${BINARY}/kvtml_judge)
  if("$ENV{CI}" STREQUAL "true")
    message(FATAL_ERROR "the judge needs qtbase5-dev and libkeduvocdocument-dev")
  endif()
  message(STATUS "the judge needs qtbase5-dev and libkeduvocdocument-dev (tools/deps.sh installs them): not built")
  return()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BINARY} RESULT_VARIABLE built)
if(NOT built EQUAL 0)
  message(FATAL_ERROR "the judge does not build")
endif()
