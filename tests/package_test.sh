#!/bin/sh
# package_test.sh BUILD_DIR GOLDEN_TEST VERSION SOURCE_DIR: makes the .deb
# with cpack, unpacks it with dpkg-deb, checks what it holds, and runs one
# transcript with the packaged binary through the transcript runner.
set -eu
build=$1 golden=$2 version=$3 source=$4
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
deb=$(ls "$work"/out/itersolve_*.deb)
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || { echo "package version is not $version"; exit 1; }
dpkg-deb -x "$deb" "$work/root"
for file in usr/bin/itersolve usr/share/man/man1/itersolve.1.gz usr/share/man/ru/man1/itersolve.1.gz \
            usr/share/doc/itersolve/copyright usr/share/doc/itersolve/changelog.gz \
            usr/share/doc/itersolve/guide-ru.md.gz; do
  [ -f "$work/root/$file" ] || { echo "the package lacks $file"; exit 1; }
done
# The Russian page and guide are the Russian ones, whole: the page's name
# section, and the guide as it is in the tree.
zcat "$work/root/usr/share/man/ru/man1/itersolve.1.gz" | grep -q '^\.SH ИМЯ$' ||
  { echo "usr/share/man/ru/man1/itersolve.1.gz is not the Russian page"; exit 1; }
zcat "$work/root/usr/share/doc/itersolve/guide-ru.md.gz" | cmp -s - "$source/docs/guide-ru.md" ||
  { echo "usr/share/doc/itersolve/guide-ru.md.gz is not docs/guide-ru.md"; exit 1; }
# A filter that matched nothing would pass: exactly one transcript must run.
ITERSOLVE_TARGET="posix|$work/root/usr/bin/itersolve" "$golden" \
  --gtest_filter='Transcripts/Golden.OutputMatchesByteForByte/two_by_two_seidel_C' >"$work/log" 2>&1 ||
  { cat "$work/log"; exit 1; }
grep -q '^\[  PASSED  \] 1 test\.$' "$work/log" || { cat "$work/log"; echo "not exactly one transcript ran"; exit 1; }
