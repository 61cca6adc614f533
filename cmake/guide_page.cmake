# guide_page.cmake: cmake -DCMARK=cmark-gfm -DGUIDE=guide-ru.md -DPAGE=guide-ru.html
# -DSECTION=guide-ru.section.html -P guide_page.cmake. Renders the students'
# guide from its Markdown with cmark-gfm (GitHub's dialect, with its tables;
# raw HTML in the source is left out, as cmark-gfm does by default) into PAGE,
# a page of the site beside index.html, and into SECTION, the same text as a
# section with its style for the one-file page.
execute_process(COMMAND ${CMARK} --extension table --to html ${GUIDE}
  OUTPUT_VARIABLE body RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${CMARK} could not render ${GUIDE}")
endif()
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
