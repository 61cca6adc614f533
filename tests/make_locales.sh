#!/bin/sh
# make_locales.sh DIR: compiles the locales the transcripts run under into DIR
# (point LOCPATH at it). Sources come from Debian's locales package.
set -u
dir=$1
mkdir -p "$dir"
status=0
for entry in ru_RU.UTF-8:ru_RU:UTF-8 ru_RU.KOI8-R:ru_RU:KOI8-R ru_RU.CP1251:ru_RU:CP1251 \
            ru_RU.IBM866:ru_RU:IBM866 ru_RU.ISO-8859-5:ru_RU:ISO-8859-5 \
            en_US.UTF-8:en_US:UTF-8 C.UTF-8:C:UTF-8; do
  name=${entry%%:*}; rest=${entry#*:}; source=${rest%%:*}; charmap=${rest#*:}
  [ -f "$dir/$name/LC_CTYPE" ] && continue
  # localedef warns (and exits 1) on harmless notes; the compiled files decide.
  localedef -c -i "$source" -f "$charmap" "$dir/$name" 2>/dev/null
  if [ ! -f "$dir/$name/LC_CTYPE" ]; then echo "cannot compile locale $name" >&2; status=1; fi
done
exit $status
