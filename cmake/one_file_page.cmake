# one_file_page.cmake: cmake -DPAGE=index.html -DSTYLE=page.css -DSCRIPT=page.js
# -DPROGRAM=itersolve.js -DOUTPUT=itersolve.html -P one_file_page.cmake.
# Writes the page with its style sheet, the program (its WebAssembly already
# inside, SINGLE_FILE) and its script inlined, so that nothing is loaded.
file(READ "${PAGE}" page)
file(READ "${STYLE}" style)
file(READ "${SCRIPT}" script)
file(READ "${PROGRAM}" program)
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
string(REPLACE "<link rel=\"stylesheet\" href=\"page.css\">" "<style>\n${style}</style>" page "${page}")
string(REPLACE "<script src=\"itersolve.js\"></script>" "<script>\n${program}</script>" page "${page}")
string(REPLACE "<script src=\"page.js\"></script>" "<script>\n${script}</script>" page "${page}")
file(WRITE "${OUTPUT}" "${page}")
