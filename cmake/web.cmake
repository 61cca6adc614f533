# web.cmake: the emscripten builds. itersolve itself runs under Node.js with
# the real file system and environment (-sNODERAWFS), so that the transcript
# runners hold it to the native bytes and the unit tables run as they are.
# itersolve_page is the same program for the browser: its standard streams
# are the terminal widget's (web/terminal_library.js), a read waits for the
# user's line and the passes give the page its turn (Asyncify), and
# build/web/site is the folder to publish.

# The Node.js of a program: synchronous start (emscripten 3.1's asynchronous
# one fetches the .wasm by a path Node's fetch refuses), its exit status.
function(itersolve_node_program target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/node_environment.js")
endfunction()
itersolve_node_program(itersolve)

# ---- The page -------------------------------------------------------------

add_library(itersolve_core_page STATIC src/interrupt_web.cpp src/terminal_web.cpp src/trace_page.cpp
  src/window_posix.cpp)
target_link_libraries(itersolve_core_page PUBLIC itersolve_shared)

# The program for the browser, linked for size (the passes were compiled for
# speed); no file system, as the library below is its only input and output.
# SINGLE_FILE puts the .wasm in the script, for the page that opens offline.
function(itersolve_page target folder)
  add_executable(${target} src/main.cpp)
  target_link_libraries(${target} PRIVATE itersolve_core_page)
  set_target_properties(${target} PROPERTIES OUTPUT_NAME itersolve RUNTIME_OUTPUT_DIRECTORY
                        ${PROJECT_BINARY_DIR}/${folder})
  target_link_options(${target} PRIVATE -Oz -sFILESYSTEM=0
    -sENVIRONMENT=web -sMODULARIZE=1 -sEXPORT_NAME=createItersolve -sEXIT_RUNTIME=1
    -sASYNCIFY=1 "SHELL:-sASYNCIFY_IMPORTS=['wasi_snapshot_preview1.fd_read']"
    "SHELL:--js-library ${PROJECT_SOURCE_DIR}/web/terminal_library.js" ${ARGN})
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${PROJECT_SOURCE_DIR}/web/terminal_library.js)
endfunction()
itersolve_page(itersolve_page page)
itersolve_page(itersolve_page_single page-single -sSINGLE_FILE=1)

# The site: the page, its style and script, and the program, to copy to any
# static web server.
set(ITERSOLVE_SITE ${PROJECT_BINARY_DIR}/site)
set(page_files ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/web/page.js
    ${PROJECT_SOURCE_DIR}/web/chart.js ${PROJECT_SOURCE_DIR}/web/page.css)
add_custom_target(site ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ITERSOLVE_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy ${page_files} ${ITERSOLVE_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/page/itersolve.js
          ${PROJECT_BINARY_DIR}/page/itersolve.wasm ${ITERSOLVE_SITE}
  DEPENDS itersolve_page ${page_files}
  COMMENT "The site in ${ITERSOLVE_SITE}")

# The same page in one file, with its style, its script and the program
# inlined: it opens from file://, an e-mail attachment or a USB stick.
set(ITERSOLVE_ONE_FILE ${PROJECT_BINARY_DIR}/itersolve.html)
add_custom_command(OUTPUT ${ITERSOLVE_ONE_FILE}
  COMMAND ${CMAKE_COMMAND} -DPAGE=${PROJECT_SOURCE_DIR}/web/index.html -DSTYLE=${PROJECT_SOURCE_DIR}/web/page.css
          -DPROGRAM=${PROJECT_BINARY_DIR}/page-single/itersolve.js
          -DOUTPUT=${ITERSOLVE_ONE_FILE} -P ${PROJECT_SOURCE_DIR}/cmake/one_file_page.cmake
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ITERSOLVE_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy ${ITERSOLVE_ONE_FILE} ${ITERSOLVE_SITE}
  DEPENDS itersolve_page_single ${page_files} ${PROJECT_SOURCE_DIR}/cmake/one_file_page.cmake
  COMMENT "The one-file page ${ITERSOLVE_ONE_FILE}")
add_custom_target(one_file_page ALL DEPENDS ${ITERSOLVE_ONE_FILE})

# ---- The page in a browser -------------------------------------------------
# Where Chromium and the page's npm packages are there (tools/install-deps web).
find_program(CHROMIUM NAMES chromium chromium-browser)
find_program(NODE_JS node)
if(ITERSOLVE_TESTS AND CHROMIUM AND NODE_JS AND EXISTS ${PROJECT_SOURCE_DIR}/web/node_modules/playwright-core)
  add_test(NAME page_in_chromium
    COMMAND ${NODE_JS} ${PROJECT_SOURCE_DIR}/web/page_test.mjs ${ITERSOLVE_SITE} ${ITERSOLVE_ONE_FILE}
            $<TARGET_FILE:itersolve> ${PROJECT_BINARY_DIR}/screenshots)
  set_tests_properties(page_in_chromium PROPERTIES ENVIRONMENT "CHROMIUM=${CHROMIUM}" TIMEOUT 600)
endif()
