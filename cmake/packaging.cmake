# packaging.cmake: cmake --install and cpack. The install puts bin/itersolve
# and its manual pages, English and Russian, under the prefix, with the
# copyright, the changelog and the Russian guide in the documentation folder;
# cpack makes a .deb of them that lintian passes. On Windows it is a zip for
# a student: the exe, the guide and the licence as text files that Notepad
# opens, the guide as plain text made from its Markdown.
include(GNUInstallDirs)
configure_file(${PROJECT_SOURCE_DIR}/man/itersolve.1.in itersolve.1 @ONLY)
configure_file(${PROJECT_SOURCE_DIR}/man/itersolve.ru.1.in itersolve.ru.1 @ONLY)
# On Windows the exe sits at the top of the zip, beside the guide.
if(WIN32)
  install(TARGETS itersolve RUNTIME DESTINATION .)
else()
  install(TARGETS itersolve RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(ITERSOLVE_MAINTAINER "itersolve developers <itersolve@example.org>" CACHE STRING
    "Maintainer of the .deb, as \"Name <address>\": a packager puts their own")

if(WIN32)
  # The guide as plain text, which Notepad shows as it is meant to read: no
  # Markdown, headings underlined, examples indented (cmake/guide_text.cmake).
  set(guide_text ${PROJECT_BINARY_DIR}/guide-ru.txt)
  add_custom_command(OUTPUT ${guide_text}
    COMMAND ${CMAKE_COMMAND} -DGUIDE=${PROJECT_SOURCE_DIR}/docs/guide-ru.md -DOUTPUT=${guide_text}
            -P ${PROJECT_SOURCE_DIR}/cmake/guide_text.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/docs/guide-ru.md ${PROJECT_SOURCE_DIR}/cmake/guide_text.cmake
            ${PROJECT_SOURCE_DIR}/cmake/guide_markdown.cmake VERBATIM)
  # Text as Notepad reads it on every Windows: CRLF line ends, and the
  # guide's UTF-8 marked by a byte-order mark (without one, older Notepads
  # take it for the ANSI code page). The guide's name sorts first and says
  # what to do; zip records it in UTF-8 with the flag that says so, which
  # Explorer and 7-Zip read.
  set(texts)
  foreach(text "${guide_text}|ПРОЧТИ.txt|ON" "${PROJECT_SOURCE_DIR}/LICENSE|LICENSE.txt|OFF")
    string(REPLACE "|" ";" text "${text}")
    list(GET text 0 source)
    list(GET text 1 name)
    list(GET text 2 mark)
    add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/${name}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${source} -DOUTPUT=${PROJECT_BINARY_DIR}/${name}
              -DBOM=${mark} -P ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake
      DEPENDS ${source} ${PROJECT_SOURCE_DIR}/cmake/windows_text.cmake VERBATIM)
    list(APPEND texts ${PROJECT_BINARY_DIR}/${name})
  endforeach()
  add_custom_target(windows_texts ALL DEPENDS ${texts})
  install(FILES ${texts} DESTINATION .)
  set(CPACK_GENERATOR ZIP)
else()
  # The copyright file in Debian's machine-readable format, from LICENSE: its
  # holder line, and its terms as one indented paragraph per paragraph.
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE license)
  string(REGEX MATCH "Copyright \\(c\\) ([^\n]*)" holder "${license}")
  set(holder "${CMAKE_MATCH_1}")
  string(FIND "${license}" "Permission is hereby granted" terms_start)
  string(SUBSTRING "${license}" ${terms_start} -1 terms)
  string(STRIP "${terms}" terms)
  string(REPLACE "\n\n" "\n.\n" terms "${terms}")
  string(REPLACE "\n" "\n " terms "${terms}")
  file(WRITE ${PROJECT_BINARY_DIR}/copyright
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
    "Upstream-Name: itersolve\n\n"
    "Files: *\nCopyright: ${holder}\nLicense: Expat\n\n"
    "License: Expat\n ${terms}\n")

  # The changelog of CHANGELOG.md in Debian's format, which a native
  # package's changelog must be in.
  add_custom_command(OUTPUT ${PROJECT_BINARY_DIR}/changelog
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/CHANGELOG.md
            -DOUTPUT=${PROJECT_BINARY_DIR}/changelog -DMAINTAINER=${ITERSOLVE_MAINTAINER}
            -P ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.cmake
    DEPENDS ${PROJECT_SOURCE_DIR}/CHANGELOG.md ${PROJECT_SOURCE_DIR}/cmake/debian_changelog.cmake
    VERBATIM)
  # Compressed as Debian wants them: at the highest level, with no name or
  # time stamp inside, so the package is the same bytes at every build.
  # Each as build/NAME.gz; the guide is over the 4 kB above which Debian
  # compresses a document too.
  find_program(GZIP gzip REQUIRED)
  set(compressed)
  foreach(document ${PROJECT_BINARY_DIR}/changelog ${PROJECT_BINARY_DIR}/itersolve.1
                   ${PROJECT_BINARY_DIR}/itersolve.ru.1 ${PROJECT_SOURCE_DIR}/docs/guide-ru.md)
    get_filename_component(name ${document} NAME)
    set(output ${PROJECT_BINARY_DIR}/${name}.gz)
    add_custom_command(OUTPUT ${output}
      COMMAND ${GZIP} -9n -c ${document} > ${output}
      DEPENDS ${document} VERBATIM)
    list(APPEND compressed ${output})
  endforeach()
  add_custom_target(compressed_documents ALL DEPENDS ${compressed})

  install(FILES ${PROJECT_BINARY_DIR}/itersolve.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_BINARY_DIR}/itersolve.ru.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1
          RENAME itersolve.1.gz)
  install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
                ${PROJECT_BINARY_DIR}/guide-ru.md.gz
          DESTINATION ${CMAKE_INSTALL_DOCDIR})
  set(CPACK_GENERATOR DEB)
endif()

set(CPACK_PACKAGE_NAME itersolve)
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "solver for small linear systems by simple or Seidel iteration")
set(CPACK_PACKAGE_DESCRIPTION
  "An interactive console program, in Russian, for systems of up to ten linear\n"
  "equations in iteration form X = A*X + B. It checks the convergence condition\n"
  "on the Euclidean norm of A, iterates from X = B by simple or Seidel iteration\n"
  "until an a-posteriori estimate meets the precision, and prints the rounded\n"
  "solution, the iteration count and three norms of A. Its dialogue and report\n"
  "are fixed to the byte, so answers can be piped in from a file.")
string(REPLACE ";" "" CPACK_PACKAGE_DESCRIPTION "${CPACK_PACKAGE_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "${ITERSOLVE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION math)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
