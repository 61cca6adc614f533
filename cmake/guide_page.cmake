# guide_page.cmake: cmake -DCMARK=cmark-gfm -DGUIDE=guide-ru.md -DPAGE=guide-ru.html
# -DSECTION=guide-ru.section.html -P guide_page.cmake. Renders the students'
# guide from its Markdown with cmark-gfm (GitHub's dialect, with its tables;
# raw HTML in the source is left out, as cmark-gfm does by default) into PAGE,
# a page of the site beside index.html, and into SECTION, the same text as a
# section with its style for the one-file page. Each heading gets the id
# GitHub gives it, so that the contents' links work here as they do there.
cmake_minimum_required(VERSION 3.25)
include(${CMAKE_CURRENT_LIST_DIR}/guide_markdown.cmake)
execute_process(COMMAND ${CMARK} --extension table --to html ${GUIDE}
  OUTPUT_VARIABLE body RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CMARK} could not render ${GUIDE}")
endif()

# cmark-gfm writes the headings in the order of the text, each as a bare
# <hN>: the first bare one of a level is the next heading of that level.
file(READ "${GUIDE}" markdown)
string(REPLACE "\r\n" "\n" markdown "${markdown}")
guide_headings("${markdown}" levels anchors)
foreach(level anchor IN ZIP_LISTS levels anchors)
  string(FIND "${body}" "<h${level}>" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${CMARK} wrote no <h${level}> for the heading #${anchor}")
  endif()
  string(SUBSTRING "${body}" 0 ${at} before)
  math(EXPR at "${at} + 4")
  string(SUBSTRING "${body}" ${at} -1 after)
  set(body "${before}<h${level} id=\"${anchor}\">${after}")
endforeach()
# Readable on a laptop and on a phone: a measured column, code and tables
# that scroll sideways rather than widen the page.
set(style [=[
.guide { max-width: 48em; margin: 0 auto; padding: 0 1em 2em; font: 1rem/1.5 system-ui, sans-serif; }
.guide pre { overflow-x: auto; padding: 0.5em; background: #f3f4f6; }
.guide code { font-family: ui-monospace, Consolas, monospace; }
.guide table { display: block; overflow-x: auto; border-collapse: collapse; }
.guide th, .guide td { padding: 0.2em 0.6em; border: 1px solid #c8ccd2; text-align: left; }
]=])
file(WRITE "${PAGE}" "<!doctype html>
<html lang=\"ru\">
<head>
<meta charset=\"utf-8\">
<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">
<title>itersolve: руководство для студентов</title>
<style>${style}</style>
</head>
<body class=\"guide\">
<p><a href=\"index.html\">← К программе</a></p>
${body}</body>
</html>
")
file(WRITE "${SECTION}" "<style>${style}</style>
<section id=\"guide\" class=\"guide\" lang=\"ru\">
${body}</section>
")
