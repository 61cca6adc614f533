#!/bin/sh
# lintian_test.sh BUILD_DIR: makes the .deb with cpack and holds it to
# lintian --pedantic. Any error or warning fails, but for the maintainer's
# address, which is the packager's to set (ITERSOLVE_MAINTAINER).
set -eu
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/out" >/dev/null)
lintian --pedantic "$work"/out/itersolve_*.deb >"$work/report" 2>/dev/null || true
cat "$work/report"
if grep -E '^[EW]: ' "$work/report" | grep -vqE ': (bogus-mail-host|mail-address-loops-or-bounces|maintainer-address-)'; then
  echo "lintian finds fault with the package"
  exit 1
fi
