#!/bin/sh
# wine.sh start|stop PREFIX LOADER: starts a private Wine prefix's server and
# keeps it running, or stops it; LOADER is the Wine the tests start programs
# with. Wine's helper processes inherit the caller's descriptors and hold them
# open, so every start here has its output sent to the null device, and
# nothing of Wine's lingers on a test's pipes.
set -u
export WINEPREFIX="$2" WINEDEBUG=-all WINELOADER="$3"
case "$1" in
  start)
    mkdir -p "$WINEPREFIX"
    "$WINELOADER" wineboot --init </dev/null >/dev/null 2>&1
    # Kept running between the tests' programs, but not for ever: a run of
    # the tests stopped before wine_stop leaves no server behind for long.
    wineserver -p60 </dev/null >/dev/null 2>&1
    "$WINELOADER" cmd /c exit </dev/null >/dev/null 2>&1  # the warm-up run
    [ -f "$WINEPREFIX/system.reg" ] || { echo "cannot make the Wine prefix $WINEPREFIX" >&2; exit 1; }
    ;;
  stop)
    wineserver -k </dev/null >/dev/null 2>&1
    exit 0
    ;;
esac
