#!/bin/sh
# readme_plot_test.sh README BINARY: runs the README's plotting block as a
# reader copies it, in a folder of its own where build/release/itersolve is
# BINARY, and checks that it made trace.csv and a PNG of it. Where gnuplot
# is not installed it says so and ends with 77, which ctest counts as
# skipped.
set -eu
readme=$1 binary=$2
if ! command -v gnuplot >/dev/null; then
  echo "gnuplot is not installed (Debian's package gnuplot-nox): the README's plot is not tried"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The block: the fenced one that sets a PNG terminal.
awk '/^```/ { if (fence) { if (found) exit; fence = 0; block = "" } else fence = 1; next }
     fence { block = block $0 "\n"; if (/set terminal png/) found = 1 }
     END { if (found) printf "%s", block }' "$readme" >"$work/block.sh"
[ -s "$work/block.sh" ] || { echo "the README has no block that plots to a PNG"; exit 1; }
mkdir -p "$work/build/release"
ln -s "$binary" "$work/build/release/itersolve"
(cd "$work" && sh -eu block.sh) || { cat "$work/block.sh"; echo "the README's plot failed"; exit 1; }
[ "$(head -n 1 "$work/trace.csv")" = "k,x1,x2,d,bound" ] || { echo "the block made no history"; exit 1; }
[ "$(head -c 8 "$work/trace.png" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] ||
  { echo "the block made no PNG file, trace.png"; exit 1; }
