# one_file_page.cmake: cmake -DPAGE=index.html -DSTYLE=page.css -DPROGRAM=itersolve.js
# -DGUIDE=guide-ru.section.html -DOUTPUT=itersolve.html -P one_file_page.cmake.
# Writes the page with its style sheet, the program (its WebAssembly already
# inside, SINGLE_FILE) and its other scripts, which lie beside PAGE, inlined,
# so that nothing is loaded; and the guide as a section after the page's own,
# which the page's link to the guide leads to.
file(READ "${PAGE}" page)
file(READ "${STYLE}" style)
file(READ "${GUIDE}" guide)

# Puts text where the page has tag, which it must have.
function(inline tag text)
  string(FIND "${page}" "${tag}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${PAGE} has no ${tag} to inline")
  endif()
  string(REPLACE "${tag}" "${text}" page "${page}")
  set(page "${page}" PARENT_SCOPE)
endfunction()

# A script's text must not close its element early.
function(inline_script tag file)
  file(READ "${file}" script)
  string(REPLACE "</script" "<\\/script" script "${script}")
  inline("${tag}" "<script>\n${script}</script>")
  set(page "${page}" PARENT_SCOPE)
endfunction()

# The guide first, so that nothing in the inlined scripts is taken for its anchors.
inline("href=\"guide-ru.html\"" "href=\"#guide\"")
inline("</main>" "</main>\n${guide}")
inline("<link rel=\"stylesheet\" href=\"page.css\">" "<style>\n${style}</style>")
inline_script("<script src=\"itersolve.js\"></script>" "${PROGRAM}")
get_filename_component(folder "${PAGE}" DIRECTORY)
string(REGEX MATCHALL "<script src=\"[a-z_]+\\.js\"></script>" tags "${page}")
foreach(tag IN LISTS tags)
  string(REGEX REPLACE "<script src=\"([a-z_]+\\.js)\"></script>" "\\1" name "${tag}")
  inline_script("${tag}" "${folder}/${name}")
endforeach()
file(WRITE "${OUTPUT}" "${page}")
