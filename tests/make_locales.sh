#!/bin/sh
# make_locales.sh DIR: compiles the locales the transcripts run under into DIR
# (point LOCPATH at it), once for every build tree that shares DIR. Each is
# compiled aside and renamed into place, so a tree that finds it finds it
# whole. Sources come from Debian's locales package.
set -u
dir=$1
mkdir -p "$dir"
status=0
for entry in ru_RU.UTF-8:ru_RU:UTF-8 ru_RU.KOI8-R:ru_RU:KOI8-R ru_RU.CP1251:ru_RU:CP1251 \
            ru_RU.IBM866:ru_RU:IBM866 ru_RU.ISO-8859-5:ru_RU:ISO-8859-5 \
            en_US.UTF-8:en_US:UTF-8 C.UTF-8:C:UTF-8 ru_RU:ru_RU:ISO-8859-5; do
  name=${entry%%:*}; rest=${entry#*:}; source=${rest%%:*}; charmap=${rest#*:}
  [ -f "$dir/$name/LC_CTYPE" ] && continue
  aside=$(mktemp -d "$dir/.$name.XXXXXX")
  # localedef warns (and exits 1) on harmless notes; the compiled files decide.
  localedef -c -i "$source" -f "$charmap" "$aside/$name" 2>/dev/null
  if [ -f "$aside/$name/LC_CTYPE" ]; then
    mv -T "$aside/$name" "$dir/$name" 2>/dev/null || [ -f "$dir/$name/LC_CTYPE" ] || status=1
  fi
  rm -rf "$aside"
  if [ ! -f "$dir/$name/LC_CTYPE" ]; then echo "cannot compile locale $name" >&2; status=1; fi
done
exit $status
