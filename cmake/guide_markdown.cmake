# guide_markdown.cmake: what the guide's HTML and its plain text both need
# of its Markdown, for include() in a cmake -P script: the lines one by one,
# the length of a line in characters, and the anchors of its headings, made
# as GitHub makes them, so that its contents' links lead to the same section
# on GitHub, on the page and in the one-file page.

# guide_next_line(<text> <line>): <line> is <text>'s first line, which is
# cut off <text>. A list would split a line at its ';' and keep a '[' with
# its ']', which the guide's text has, so the text is walked as a string.
macro(guide_next_line text line)
  string(FIND "${${text}}" "\n" guide_end)
  if(guide_end EQUAL -1)
    set(${line} "${${text}}")
    set(${text} "")
  else()
    string(SUBSTRING "${${text}}" 0 ${guide_end} ${line})
    math(EXPR guide_end "${guide_end} + 1")
    string(SUBSTRING "${${text}}" ${guide_end} -1 ${text})
  endif()
endmacro()

# guide_length(<string> <out>): the characters of a UTF-8 string, its bytes
# less those that continue a character (0x80 to 0xBF).
function(guide_length string out)
  string(ASCII 128 first)
  string(ASCII 191 last)
  string(REGEX REPLACE "[${first}-${last}]" "" leads "${string}")
  string(LENGTH "${leads}" length)
  set(${out} ${length} PARENT_SCOPE)
endfunction()

set(guide_upper "АБВГДЕЁЖЗИЙКЛМНОПРСТУФХЦЧШЩЪЫЬЭЮЯ")
set(guide_lower "абвгдеёжзийклмнопрстуфхцчшщъыьэюя")
# Dropped as GitHub drops every character that is neither a letter, a
# digit, '-', '_' nor a space: the guide's symbols outside ASCII (not ² or
# ¹, which GitHub keeps as digits).
set(guide_symbols "·" "—" "–" "«" "»" "×" "≤" "≥" "≈" "…" "‖" "∞" "→" "←" "−" "⁻")

# guide_anchor(<heading> <out>): GitHub's anchor for a heading's text: lower
# case, the other characters dropped, each space a hyphen. A character it
# cannot tell (neither ASCII, a Russian letter nor a symbol above) stops the
# build, rather than make a link that leads nowhere.
function(guide_anchor heading out)
  string(TOLOWER "${heading}" anchor)
  foreach(at RANGE 0 64 2)
    string(SUBSTRING "${guide_upper}" ${at} 2 upper)
    string(SUBSTRING "${guide_lower}" ${at} 2 lower)
    string(REPLACE "${upper}" "${lower}" anchor "${anchor}")
  endforeach()
  # ASCII's punctuation but '-' and '_': ! to , then . / : to @ [ \ ] ^ ` { to ~
  string(REGEX REPLACE "[]!-,./:-@[\\^`{-~]" "" anchor "${anchor}")
  foreach(symbol IN LISTS guide_symbols)
    string(REPLACE "${symbol}" "" anchor "${anchor}")
  endforeach()
  set(rest "${anchor}")
  foreach(at RANGE 0 64 2)
    string(SUBSTRING "${guide_lower}" ${at} 2 lower)
    string(REPLACE "${lower}" "" rest "${rest}")
  endforeach()
  if(rest MATCHES "[^ -~]")
    message(FATAL_ERROR "The guide's heading \"${heading}\" has a character whose anchor is not known here")
  endif()
  string(REPLACE " " "-" anchor "${anchor}")
  set(${out} "${anchor}" PARENT_SCOPE)
endfunction()

# guide_headings(<markdown> <levels> <anchors>): each ATX heading outside the
# code blocks, in order: its level and its anchor, the second of a name
# getting "-1", the third "-2", as on GitHub. Every link to "#anchor" in the
# text must lead to one of them.
function(guide_headings markdown levels_out anchors_out)
  set(rest "${markdown}")
  set(fence FALSE)
  set(levels)
  set(anchors)
  while(NOT rest STREQUAL "")
    guide_next_line(rest line)
    if(line MATCHES "^ *```")
      if(fence)
        set(fence FALSE)
      else()
        set(fence TRUE)
      endif()
    elseif(NOT fence AND line MATCHES "^(#+) +(.*)$")
      string(LENGTH "${CMAKE_MATCH_1}" level)
      guide_anchor("${CMAKE_MATCH_2}" anchor)
      set(unique "${anchor}")
      set(copy 0)
      while(unique IN_LIST anchors)
        math(EXPR copy "${copy} + 1")
        set(unique "${anchor}-${copy}")
      endwhile()
      list(APPEND levels ${level})
      list(APPEND anchors "${unique}")
    endif()
  endwhile()
  # Walked as a string too: a list of "](#...)" would not split at its ';'.
  set(rest "${markdown}")
  while(TRUE)
    string(FIND "${rest}" "](#" at)
    if(at EQUAL -1)
      break()
    endif()
    math(EXPR at "${at} + 3")
    string(SUBSTRING "${rest}" ${at} -1 rest)
    string(FIND "${rest}" ")" end)
    string(SUBSTRING "${rest}" 0 ${end} target)
    if(NOT target IN_LIST anchors)
      message(FATAL_ERROR "The guide links to #${target}, which no heading of it is; its headings are: ${anchors}")
    endif()
  endwhile()
  set(${levels_out} "${levels}" PARENT_SCOPE)
  set(${anchors_out} "${anchors}" PARENT_SCOPE)
endfunction()
