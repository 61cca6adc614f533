# time_limits.cmake: cmake -DCTEST=ctest -DTREE=build-tree -P time_limits.cmake
# fails when a test of the tree has no time limit (TIMEOUT), which ctest
# would wait on for ever, and names it.
execute_process(COMMAND ${CTEST} --show-only=json-v1 WORKING_DIRECTORY ${TREE}
                OUTPUT_VARIABLE listing RESULT_VARIABLE status TIMEOUT 240)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "ctest cannot list the tests of ${TREE}")
endif()
string(JSON tests GET "${listing}" tests)
string(JSON count LENGTH "${tests}")
# Each test holds one TIMEOUT at most: a count short of the tests' is the
# quick sign, the test-by-test look (slow: the whole list is read each
# time) only then.
string(REGEX MATCHALL "\"name\" : \"TIMEOUT\"" limits "${listing}")
list(LENGTH limits limited)
if(count EQUAL 0)
  message(FATAL_ERROR "ctest lists no test in ${TREE}")
endif()
if(NOT limited EQUAL count)
  set(unlimited "")
  math(EXPR last "${count} - 1")
  foreach(i RANGE ${last})
    string(JSON test GET "${tests}" ${i})
    if(NOT test MATCHES "\"name\" : \"TIMEOUT\"")
      string(JSON name GET "${test}" name)
      string(APPEND unlimited "\n  ${name}")
    endif()
  endforeach()
  message(FATAL_ERROR "${count} tests, of which ${limited} have a time limit; these have none:${unlimited}")
endif()
message(STATUS "every one of the ${count} tests has a time limit")
