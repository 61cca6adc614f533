#!/bin/sh
# guide_text_test.sh SOURCE_DIR TEXT [CMAKE]: TEXT, the guide as plain text
# for Notepad (ПРОЧТИ.txt without its mark and CRs), reads as plain text: no
# line over 100 characters, no Markdown left (headings' '#', fences, '**',
# backquotes, links, table bars), no pointer to the README the zip lacks;
# and nothing of the guide lost on the way: every heading of
# docs/guide-ru.md stands in it underlined, and every code block indented,
# line for line. With CMAKE, TEXT is first made from the guide by it.
set -eu
source=$1 text=$2
if [ $# -ge 3 ]; then
  "$3" -DGUIDE="$source/docs/guide-ru.md" -DOUTPUT="$text" -P "$source/cmake/guide_text.cmake"
fi
guide=$source/docs/guide-ru.md
failed=0
fail() { echo "$*"; failed=1; }

# Characters, not bytes: a UTF-8 byte from 0x80 to 0xBF continues one.
long=$(LC_ALL=C awk '{ l = $0; gsub(/[\200-\277]/, "", l); if (length(l) > 100) print NR ": " length(l) }' "$text")
[ -z "$long" ] || fail "lines over 100 characters (line: characters): $long"

markup=$(LC_ALL=C grep -n -e '^#' -e '```' -e '\*\*' -e '`' -e '](' -e '^|' -e '|-' -e 'README' "$text" || true)
[ -z "$markup" ] || fail "Markdown or a pointer to a missing file left in the text:
$markup"

# Every heading: its text, then a line of '=' or '-' as long as it (the
# inline code of a heading in «»).
LC_ALL=C awk '
  FNR == NR {
    if ($0 ~ /^ *```/) { fence = !fence; next }
    if (!fence && $0 ~ /^#+ /) { h = $0; sub(/^#+ +/, "", h); gsub(/\*\*/, "", h); headings[++n] = h }
    next
  }
  { line[FNR] = $0 }
  END {
    for (i = 1; i <= n; i++) {
      h = headings[i]
      # backquotes alternate as opening and closing quotes
      out = ""; open = 0
      while ((at = index(h, "`")) > 0) { out = out substr(h, 1, at - 1) (open ? "»" : "«"); open = !open; h = substr(h, at + 1) }
      h = out h
      chars = h; gsub(/[\200-\277]/, "", chars)
      found = 0
      for (j = 1; j < FNR; j++) {
        if (line[j] != h) continue
        rule = line[j + 1]
        if (length(rule) == length(chars) && (rule ~ /^=+$/ || rule ~ /^-+$/)) found = 1
      }
      if (!found) { print "the heading \"" h "\" is not in the text underlined"; bad = 1 }
    }
    exit bad
  }' "$guide" "$text" || failed=1

# Every code block, its fence's indentation taken off, then four spaces more
# than that put on each line that is not empty: whole in the text.
LC_ALL=C awk '
  FNR == NR {
    if (match($0, /^ *```/)) {
      if (fence) { fence = 0; n++ } else { fence = 1; indent = substr($0, 1, RLENGTH - 3); block[n + 1] = "" }
      next
    }
    if (fence) {
      l = $0
      if (substr(l, 1, length(indent)) == indent) l = substr(l, length(indent) + 1)
      block[n + 1] = block[n + 1] (l == "" ? "" : indent "    " l) "\n"
    }
    next
  }
  { all = all $0 "\n" }
  END {
    for (i = 1; i <= n; i++)
      if (index("\n" all, "\n" block[i]) == 0) { printf "code block %d of the guide is not in the text:\n%s", i, block[i]; bad = 1 }
    exit bad
  }' "$guide" "$text" || failed=1
exit "$failed"
