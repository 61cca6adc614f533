#!/bin/sh
# windows_package_test.sh BUILD_DIR SOURCE_DIR VERSION CMAKE: makes the
# Windows zip with cpack and checks that a student on Windows can open all of
# it: the exe, the guide and the licence and nothing else, the texts with CRLF
# line ends as Notepad shows them, the guide as the plain text that
# cmake/guide_text.cmake makes of docs/guide-ru.md (which guide_text_test.sh
# holds to the guide), its UTF-8 marked by a byte-order mark and its Cyrillic
# name by the zip's UTF-8 flag, which Explorer reads.
set -eu
build=$1 source=$2 version=$3 cmake=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "$*"; exit 1; }
(cd "$build" && cpack -G ZIP -B "$work/out" >/dev/null)
zip=$work/out/itersolve-$version-win64.zip
[ -f "$zip" ] || fail "cpack made no itersolve-$version-win64.zip"
top=itersolve-$version-win64
guide=ПРОЧТИ.txt

# Exactly these files, so no .md (which nothing opens on a double-click);
# unzip shows UTF-8 names as they are only under a UTF-8 locale.
LC_ALL=C.UTF-8 unzip -Z1 "$zip" | LC_ALL=C sort >"$work/names"
printf '%s\n' "$top/LICENSE.txt" "$top/itersolve.exe" "$top/$guide" | LC_ALL=C sort >"$work/wanted"
cmp -s "$work/names" "$work/wanted" || { diff "$work/wanted" "$work/names"; fail "the zip holds other files"; }
LC_ALL=C.UTF-8 unzip -q "$zip" -d "$work/root"

# Every line of a text ends in CRLF, and without the CRs (and the mark) it
# is the file of the tree.
crlf_text() {  # crlf_text FILE SOURCE SKIP: SKIP bytes of a mark first
  tail -c +"$(($3 + 1))" "$1" | tr -d '\r' | cmp -s - "$2" || fail "$1 is not $2 with CRLF line ends"
  [ "$(tr -cd '\n' <"$1" | wc -c)" -eq "$(tr -cd '\r' <"$1" | wc -c)" ] || fail "$1 has a line end without CR"
  [ "$(tail -c 2 "$1" | od -An -tx1 | tr -d ' \n')" = 0d0a ] || fail "$1 does not end in CRLF"
}
crlf_text "$work/root/$top/LICENSE.txt" "$source/LICENSE" 0
[ "$(head -c 3 "$work/root/$top/$guide" | od -An -tx1 | tr -d ' \n')" = efbbbf ] ||
  fail "$guide does not start with UTF-8's byte-order mark"
"$cmake" -DGUIDE="$source/docs/guide-ru.md" -DOUTPUT="$work/guide.txt" -P "$source/cmake/guide_text.cmake"
crlf_text "$work/root/$top/$guide" "$work/guide.txt" 3
sh "$source/tests/guide_text_test.sh" "$source" "$work/guide.txt" || fail "$guide does not read as plain text"

# The general-purpose flags of the guide's two headers have bit 11, the name
# in UTF-8: the local header starts 30 bytes before the name, its flags at 6;
# the central one 46 before, its flags at 8.
bytes_at() { od -An -tx1 -j "$1" -N "$2" "$zip" | tr -d ' \n'; }
offsets=$(LC_ALL=C grep -obUa "$top/$guide" "$zip" | cut -d: -f1)
[ "$(echo "$offsets" | wc -l)" -eq 2 ] || fail "the guide's name is not in the zip's two headers"
for offset in $offsets; do
  if [ "$(bytes_at $((offset - 46)) 4)" = 504b0102 ]; then flags=$((offset - 38))
  elif [ "$(bytes_at $((offset - 30)) 4)" = 504b0304 ]; then flags=$((offset - 24))
  else fail "no zip header before the guide's name at $offset"; fi
  [ $((0x$(bytes_at $((flags + 1)) 1) & 8)) -ne 0 ] || fail "the zip does not mark the name $guide as UTF-8"
done
