#!/bin/sh
# docs_plot_test.sh DOCUMENT BINARY: runs the plot of the README or of the
# guide as a reader copies it, in a folder of its own where both
# build/release/itersolve and the command itersolve are BINARY, and checks
# that it made trace.csv and a PNG of it. The README's block is commands;
# the guide's is a gnuplot script, trace.plt, run by gnuplot after the block
# that writes the history. Where gnuplot is not installed it says so and
# ends with 77, which ctest counts as skipped.
set -eu
document=$1 binary=$2
if ! command -v gnuplot >/dev/null; then
  echo "gnuplot is not installed (Debian's package gnuplot-nox): the plot of $document is not tried"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The first fenced block with a line that matches PATTERN.
block() {  # block PATTERN
  awk -v pattern="$1" '
    /^ *```/ { if (fence) { if (found) exit; fence = 0; block = "" } else fence = 1; next }
    fence { block = block $0 "\n"; if ($0 ~ pattern) found = 1 }
    END { if (found) printf "%s", block }' "$document"
}
block 'set terminal png' >"$work/plot"
[ -s "$work/plot" ] || { echo "$document has no block that plots to a PNG"; exit 1; }
mkdir -p "$work/build/release" "$work/bin"
ln -s "$binary" "$work/build/release/itersolve"
ln -s "$binary" "$work/bin/itersolve"
if head -n 1 "$work/plot" | grep -q '^set '; then
  block 'itersolve -t trace.csv' >"$work/history.sh"
  [ -s "$work/history.sh" ] || { echo "$document has no block that writes trace.csv"; exit 1; }
  mv "$work/plot" "$work/trace.plt"
  run='sh -eu history.sh >/dev/null && gnuplot trace.plt'
else
  mv "$work/plot" "$work/block.sh"
  run='sh -eu block.sh'
fi
(cd "$work" && PATH="$work/bin:$PATH" && eval "$run") || { echo "the plot of $document failed"; exit 1; }
[ "$(head -n 1 "$work/trace.csv")" = "k,x1,x2,d,bound" ] || { echo "the plot of $document made no history"; exit 1; }
[ "$(head -c 8 "$work/trace.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  { echo "the plot of $document made no PNG file, trace.png"; exit 1; }
