# wine.cmake: a private Wine prefix whose server runs from the first test that
# needs it to the last, so that each run costs a twentieth of a second. The
# tests that start a Windows exe require the fixture "wine", which
# wine_fixture() adds once.
include_guard(GLOBAL)
include(${PROJECT_SOURCE_DIR}/cmake/wine_loader.cmake)
set(ITERSOLVE_WINEPREFIX ${PROJECT_SOURCE_DIR}/build/wine CACHE PATH "The Wine prefix the tests run in")

# Adds the fixture; its start waits for the fixtures named, if any.
function(wine_fixture)
  if(TEST wine_start)
    return()
  endif()
  set(script ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/wine.sh)
  add_test(NAME wine_start COMMAND sh ${script} start ${ITERSOLVE_WINEPREFIX} ${ITERSOLVE_WINE})
  add_test(NAME wine_stop COMMAND sh ${script} stop ${ITERSOLVE_WINEPREFIX} ${ITERSOLVE_WINE})
  # Making a prefix takes Wine a minute or two on a loaded machine.
  set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine TIMEOUT 900)
  set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine TIMEOUT 300)
  if(ARGN)
    set_tests_properties(wine_start PROPERTIES FIXTURES_REQUIRED "${ARGN}")
  endif()
endfunction()
