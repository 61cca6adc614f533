# one_file_page.cmake: cmake -DPAGE=index.html -DSTYLE=page.css -DSCRIPT=page.js
# -DPROGRAM=itersolve.js -DGUIDE=guide-ru.section.html -DOUTPUT=itersolve.html
# -P one_file_page.cmake. Writes the page with its style sheet, the program
# (its WebAssembly already inside, SINGLE_FILE) and its script inlined, so
# that nothing is loaded, and the guide as a section after the page's own,
# which the page's link to the guide leads to.
file(READ "${PAGE}" page)
file(READ "${STYLE}" style)
file(READ "${SCRIPT}" script)
file(READ "${PROGRAM}" program)
file(READ "${GUIDE}" guide)
# A script's text must not close its element early.
foreach(part script program)
  string(REPLACE "</script" "<\\/script" ${part} "${${part}}")
endforeach()
foreach(tag "<link rel=\"stylesheet\" href=\"page.css\">" "<script src=\"itersolve.js\"></script>"
            "<script src=\"page.js\"></script>")
  string(FIND "${page}" "${tag}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE} has no ${tag} to inline")
  endif()
endforeach()
# The guide first, so that nothing in the inlined scripts is taken for its anchors.
foreach(anchor "href=\"guide-ru.html\"" "</main>")
  string(FIND "${page}" "${anchor}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE} has no ${anchor} to put the guide at")
  endif()
endforeach()
string(REPLACE "href=\"guide-ru.html\"" "href=\"#guide\"" page "${page}")
string(REPLACE "</main>" "</main>\n${guide}" page "${page}")
string(REPLACE "<link rel=\"stylesheet\" href=\"page.css\">" "<style>\n${style}</style>" page "${page}")
string(REPLACE "<script src=\"itersolve.js\"></script>" "<script>\n${program}</script>" page "${page}")
string(REPLACE "<script src=\"page.js\"></script>" "<script>\n${script}</script>" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
