#!/bin/sh
# guide_links_test.sh PAGE...: in each page that holds the guide (its page
# on the site, the one-file page), every link to "#id" leads to an element
# with that id (cmark-gfm writes the guide's links percent-encoded, which
# the browser decodes before it looks for the id), and no id is there twice.
set -eu
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
for page in "$@"; do
  LC_ALL=C grep -o ' id="[^"]*"' "$page" | sed 's/^ id="//; s/"$//' | LC_ALL=C sort >"$work/ids"
  twice=$(uniq -d "$work/ids")
  [ -z "$twice" ] || { echo "$page: ids given twice: $twice"; failed=1; }
  # %D0%BA and the like are the bytes of a letter.
  LC_ALL=C grep -o 'href="#[^"]*"' "$page" | sed 's/^href="#//; s/"$//' | LC_ALL=C awk '
    BEGIN { for (i = 0; i < 256; i++) hex[sprintf("%02X", i)] = sprintf("%c", i) }
    { out = ""; line = $0
      while ((at = index(line, "%")) > 0) {
        out = out substr(line, 1, at - 1) hex[toupper(substr(line, at + 1, 2))]; line = substr(line, at + 3)
      }
      print out line }' >"$work/links"
  [ -s "$work/links" ] || { echo "$page has no link to a section"; failed=1; }
  while IFS= read -r target; do
    grep -qxF -- "$target" "$work/ids" || { echo "$page: the link to #$target leads to no id"; failed=1; }
  done <"$work/links"
done
exit "$failed"
