# web.cmake: the emscripten builds. itersolve itself runs under Node.js with
# the real file system and environment (-sNODERAWFS), so that the transcript
# runners hold it to the native bytes and the unit tables run as they are.
# itersolve_page is the same program for the browser: its standard streams
# are the terminal widget's (web/terminal_library.js), a read waits for the
# user's line and the passes give the page its turn (Asyncify), and
# build/web/site is the folder to publish, with the students' guide.

# The Node.js of a program: synchronous start (emscripten 3.1's asynchronous
# one fetches the .wasm by a path Node's fetch refuses), its exit status.
function(itersolve_node_program target)
  target_link_options(${target} PRIVATE -sNODERAWFS=1 -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1
    "SHELL:--pre-js ${PROJECT_SOURCE_DIR}/web/node_environment.js")
endfunction()
itersolve_node_program(itersolve)

# ---- The page -------------------------------------------------------------

add_library(itersolve_core_page STATIC src/interrupt_web.cpp src/terminal_web.cpp src/history_page.cpp
  src/window_posix.cpp src/prompt_none.cpp)
target_link_libraries(itersolve_core_page PUBLIC itersolve_shared)

# The program for the browser, linked for size (the passes were compiled for
# speed); no file system, as the library below is its only input and output.
# SINGLE_FILE puts the .wasm in the script, for the page that opens offline.
function(itersolve_page target folder)
  add_executable(${target} src/main.cpp)
  target_compile_definitions(${target} PRIVATE ITERSOLVE_PAGE)  # the page's history sink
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

# The students' guide, which the page links to: a page of the site, and a
# section of the one-file page (tools/install-deps web installs cmark-gfm).
find_program(CMARK_GFM cmark-gfm REQUIRED)
set(ITERSOLVE_GUIDE ${PROJECT_BINARY_DIR}/guide-ru.html)
set(ITERSOLVE_GUIDE_SECTION ${PROJECT_BINARY_DIR}/guide-ru.section.html)
add_custom_command(OUTPUT ${ITERSOLVE_GUIDE} ${ITERSOLVE_GUIDE_SECTION}
  COMMAND ${CMAKE_COMMAND} -DCMARK=${CMARK_GFM} -DGUIDE=${PROJECT_SOURCE_DIR}/docs/guide-ru.md
          -DPAGE=${ITERSOLVE_GUIDE} -DSECTION=${ITERSOLVE_GUIDE_SECTION}
          -P ${PROJECT_SOURCE_DIR}/cmake/guide_page.cmake
  DEPENDS ${PROJECT_SOURCE_DIR}/docs/guide-ru.md ${PROJECT_SOURCE_DIR}/cmake/guide_page.cmake
          ${PROJECT_SOURCE_DIR}/cmake/guide_markdown.cmake
  COMMENT "The guide's HTML")

# The site: the page, its style and script, the program and the guide, to
# copy to any static web server.
set(ITERSOLVE_SITE ${PROJECT_BINARY_DIR}/site)
set(page_files ${PROJECT_SOURCE_DIR}/web/index.html ${PROJECT_SOURCE_DIR}/web/page.js
    ${PROJECT_SOURCE_DIR}/web/chart.js ${PROJECT_SOURCE_DIR}/web/answers.js ${PROJECT_SOURCE_DIR}/web/grid.js
    ${PROJECT_SOURCE_DIR}/web/system_link.js ${PROJECT_SOURCE_DIR}/web/print_report.js
    ${PROJECT_SOURCE_DIR}/web/page.css)
add_custom_target(site ALL
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ITERSOLVE_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy ${page_files} ${ITERSOLVE_GUIDE} ${ITERSOLVE_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_BINARY_DIR}/page/itersolve.js
          ${PROJECT_BINARY_DIR}/page/itersolve.wasm ${ITERSOLVE_SITE}
  DEPENDS itersolve_page ${page_files} ${ITERSOLVE_GUIDE}
  COMMENT "The site in ${ITERSOLVE_SITE}")

# The same page in one file, with its style, its script and the program
# inlined: it opens from file://, an e-mail attachment or a USB stick.
set(ITERSOLVE_ONE_FILE ${PROJECT_BINARY_DIR}/itersolve.html)
add_custom_command(OUTPUT ${ITERSOLVE_ONE_FILE}
  COMMAND ${CMAKE_COMMAND} -DPAGE=${PROJECT_SOURCE_DIR}/web/index.html -DSTYLE=${PROJECT_SOURCE_DIR}/web/page.css
          -DPROGRAM=${PROJECT_BINARY_DIR}/page-single/itersolve.js -DGUIDE=${ITERSOLVE_GUIDE_SECTION}
          -DOUTPUT=${ITERSOLVE_ONE_FILE} -P ${PROJECT_SOURCE_DIR}/cmake/one_file_page.cmake
  COMMAND ${CMAKE_COMMAND} -E make_directory ${ITERSOLVE_SITE}
  COMMAND ${CMAKE_COMMAND} -E copy ${ITERSOLVE_ONE_FILE} ${ITERSOLVE_SITE}
  DEPENDS itersolve_page_single ${page_files} ${ITERSOLVE_GUIDE_SECTION}
          ${PROJECT_SOURCE_DIR}/cmake/one_file_page.cmake
  COMMENT "The one-file page ${ITERSOLVE_ONE_FILE}")
add_custom_target(one_file_page ALL DEPENDS ${ITERSOLVE_ONE_FILE})

# ---- The page in a browser -------------------------------------------------
# Needs Chromium, Node.js and the page's npm packages (tools/install-deps web).
# Whatever of them is missing when the test runs fails it, by name: a test
# that vanished would pass unseen.
find_program(CHROMIUM NAMES chromium chromium-browser NO_CMAKE_FIND_ROOT_PATH)
find_program(NODE_JS node NO_CMAKE_FIND_ROOT_PATH)
if(ITERSOLVE_TESTS)
  add_test(NAME page_in_chromium
    COMMAND sh -c [=[
      for need in "$1" "$2"; do
        [ -x "$need" ] || { echo "the page's test needs Chromium and Node.js: tools/install-deps web" >&2; exit 1; }
      done
      [ -d "$3/node_modules/playwright-core" ] ||
        { echo "the page's test needs its npm packages: tools/install-deps web, or npm ci in $3" >&2; exit 1; }
      CHROMIUM=$1 exec "$2" "$3/page_test.mjs" "$4" "$5" "$6" "$7"]=] sh
      "${CHROMIUM}" "${NODE_JS}" ${PROJECT_SOURCE_DIR}/web ${ITERSOLVE_SITE} ${ITERSOLVE_ONE_FILE}
      $<TARGET_FILE:itersolve> ${PROJECT_BINARY_DIR}/screenshots)
  set_tests_properties(page_in_chromium PROPERTIES TIMEOUT 600)
endif()
