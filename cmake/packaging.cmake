# packaging.cmake: cmake --install and cpack. The install puts bin/itersolve
# and its manual page under the prefix, with the copyright and the changelog
# in the documentation folder; cpack makes a .deb of them that lintian
# passes (a zip with the exe, the README and the licence on Windows).
include(GNUInstallDirs)
configure_file(${PROJECT_SOURCE_DIR}/man/itersolve.1.in itersolve.1 @ONLY)
# On Windows the exe sits at the top of the zip, beside the README.
if(WIN32)
  install(TARGETS itersolve RUNTIME DESTINATION .)
else()
  install(TARGETS itersolve RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
endif()

set(ITERSOLVE_MAINTAINER "itersolve developers <itersolve@example.org>" CACHE STRING
    "Maintainer of the .deb, as \"Name <address>\": a packager puts their own")

if(WIN32)
  install(FILES ${PROJECT_SOURCE_DIR}/README.md ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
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
  find_program(GZIP gzip REQUIRED)
  set(compressed)
  foreach(document changelog itersolve.1)
    set(document ${PROJECT_BINARY_DIR}/${document})
    add_custom_command(OUTPUT ${document}.gz
      COMMAND ${GZIP} -9n -c ${document} > ${document}.gz
      DEPENDS ${document} VERBATIM)
    list(APPEND compressed ${document}.gz)
  endforeach()
  add_custom_target(compressed_documents ALL DEPENDS ${compressed})

  install(FILES ${PROJECT_BINARY_DIR}/itersolve.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
  install(FILES ${PROJECT_BINARY_DIR}/copyright ${PROJECT_BINARY_DIR}/changelog.gz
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
