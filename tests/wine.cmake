# wine.cmake: a private Wine prefix whose server runs from the first test that
# needs it to the last, so that each run costs a twentieth of a second.
include_guard(GLOBAL)
set(ITERSOLVE_WINEPREFIX ${PROJECT_SOURCE_DIR}/build/wine CACHE PATH "The Wine prefix the tests run in")
add_test(NAME wine_start COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/wine.sh start ${ITERSOLVE_WINEPREFIX})
add_test(NAME wine_stop COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/wine.sh stop ${ITERSOLVE_WINEPREFIX})
set_tests_properties(wine_start PROPERTIES FIXTURES_SETUP wine)
set_tests_properties(wine_stop PROPERTIES FIXTURES_CLEANUP wine)
