#!/bin/sh
# docs_sessions_test.sh SOURCE_DIR: the sessions and histories that the
# README and the guide show are the program's own bytes. A session (a fenced
# block from the first prompt on, the README's example among them) must be
# the screen of one of the transcripts in tests/golden, its typed answers
# without their «»; a part of one (a block from the form --ax-b shows, the
# report or the refusal on) must be lines one after another of such a screen;
# a history (a block from its header "k,x1") must be one of
# tests/golden/histories. The transcript runners hold those to the binary. A
# block inside a list item is taken without its fence's indentation. The
# parts of --details' block (from its heading, the first pass, rho or the
# residual on) and the lines of --reorder are parts of screens too.
set -eu
source=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/screens" "$work/blocks"
for transcript in "$source"/tests/golden/*.txt; do
  grep -av '^#' "$transcript" | sed 's/«//g; s/»//g' >"$work/screens/$(basename "$transcript")"
done

# Every block whose first line starts so, without the indentation of its
# fence, one file each, as DOC.N.
blocks() {  # blocks DOC PREFIX
  awk -v prefix="$2" -v out="$work/blocks/$(basename "$1")" '
    match($0, /^ *```/) {
      if (fence) { fence = 0; if (keep) close(file) } else { fence = 1; first = 1; keep = 0; indent = RLENGTH - 3 }
      next
    }
    fence { line = $0; if (match(line, /^ +/) && RLENGTH >= indent) line = substr(line, indent + 1) }
    fence && first { first = 0; if (index(line, prefix) == 1) { keep = 1; file = out "." ++n } }
    fence && keep { print line > file }' "$1"
}
# Whether the lines of BLOCK stand one after another in FILE.
part_of() {  # part_of BLOCK FILE
  awk 'FNR == NR { part = part $0 "\n"; next } { all = all $0 "\n" }
       END { exit index("\n" all, "\n" part) == 0 }' "$1" "$2"
}
failed=0
check() {  # check DOC PREFIX FOLDER WHAT [part]: each block of DOC is a file of FOLDER, or a part of one
  rm -f "$work"/blocks/*
  blocks "$1" "$2"
  found=0
  for block in "$work"/blocks/*; do
    [ -f "$block" ] || continue
    found=$((found + 1))
    match=""
    for file in "$3"/*; do
      [ -f "$file" ] || continue
      if [ "${5:-}" = part ]; then
        if part_of "$block" "$file"; then match=$file; break; fi
      elif cmp -s "$block" "$file"; then match=$file; break; fi
    done
    if [ -z "$match" ]; then
      echo "$(basename "$1"): $4 $found is not the program's:"
      cat "$block"
      failed=1
    fi
  done
  [ "$found" -gt 0 ] || { echo "$(basename "$1") shows no $4"; failed=1; }
}
check "$source/README.md" "Введите размер квадратной матрицы:" "$work/screens" session
check "$source/docs/guide-ru.md" "Введите размер квадратной матрицы:" "$work/screens" session
check "$source/docs/guide-ru.md" "Матрица A: " "$work/screens" "form and what follows" part
check "$source/docs/guide-ru.md" "Решение системы:" "$work/screens" report part
check "$source/docs/guide-ru.md" "Условие сходимости по " "$work/screens" refusal part
# The lines of --details, --reorder and the refusal's pointer to it.
check "$source/docs/guide-ru.md" "Подробности в " "$work/screens" "details block" part
check "$source/docs/guide-ru.md" "Первая итерация (" "$work/screens" "first pass" part
check "$source/docs/guide-ru.md" "Спектральный радиус " "$work/screens" "spectral radius" part
check "$source/docs/guide-ru.md" "Невязка " "$work/screens" residual part
check "$source/docs/guide-ru.md" "Уравнения переставлены " "$work/screens" "reordering" part
check "$source/docs/guide-ru.md" "Никакая перестановка " "$work/screens" "reordering refused" part
check "$source/docs/guide-ru.md" "k,x1" "$source/tests/golden/histories" history
exit "$failed"
