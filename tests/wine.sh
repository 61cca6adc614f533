#!/bin/sh
# wine.sh start|stop PREFIX: starts a private Wine prefix's server and keeps it
# running, or stops it. Wine's helper processes inherit the caller's
# descriptors and hold them open, so every start here has its output sent to
# the null device, and nothing of Wine's lingers on a test's pipes.
set -u
export WINEPREFIX="$2" WINEDEBUG=-all
case "$1" in
  start)
    mkdir -p "$WINEPREFIX"
    wineboot --init </dev/null >/dev/null 2>&1
    wineserver -p </dev/null >/dev/null 2>&1
    wine cmd /c exit </dev/null >/dev/null 2>&1  # the warm-up run
    [ -f "$WINEPREFIX/system.reg" ] || { echo "cannot make the Wine prefix $WINEPREFIX" >&2; exit 1; }
    ;;
  stop)
    wineserver -k </dev/null >/dev/null 2>&1
    exit 0
    ;;
esac
