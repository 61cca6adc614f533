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
    # A new prefix: wineboot makes it, but its registry (system.reg) is
    # written only by the server as it exits, a few seconds after the last
    # program, so the server is waited for (five minutes at most, then
    # stopped, which writes it too) before the prefix is looked at.
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
      "$WINELOADER" wineboot --init </dev/null >/dev/null 2>&1
      timeout 300 wineserver -w </dev/null >/dev/null 2>&1 || wineserver -k </dev/null >/dev/null 2>&1
      [ -f "$WINEPREFIX/system.reg" ] || { echo "cannot make the Wine prefix $WINEPREFIX" >&2; exit 1; }
    fi
    # Kept running between the tests' programs, but not for ever: a run of
    # the tests stopped before wine_stop leaves no server behind for long.
    wineserver -p60 </dev/null >/dev/null 2>&1
    "$WINELOADER" cmd /c exit </dev/null >/dev/null 2>&1 || {
      echo "Wine cannot run a program in the prefix $WINEPREFIX" >&2
      exit 1
    }  # the warm-up run
    ;;
  stop)
    wineserver -k </dev/null >/dev/null 2>&1
    exit 0
    ;;
esac
