#!/usr/bin/env bash
# Runs a Windows program in a Wine virtual desktop, which offers display modes that a bare
# X server does not: bash in-virtual-desktop.sh WIDTHxHEIGHT PROGRAM.exe [ARG...]
# The desktop gets a prefix of its own beside the program: Wine keeps the screen's size per
# prefix, and a virtual desktop's would stay behind for the other tests. Wine puts the
# program into the desktop its AppDefaults name, so it runs directly and the exit code is
# its own (explorer /desktop would swallow it).
set -euo pipefail
size=$1
program=$2
shift 2
run="$(cd "$(dirname "$0")/../../scripts" && pwd)/wine-run.sh"
export WINEPREFIX="$(cd "$(dirname "$program")" && pwd)/wine-desktop-prefix"
export WINEDEBUG=-all
mkdir -p "$WINEPREFIX"
logs="$WINEPREFIX/.quorvane-logs"
mkdir -p "$logs"
# A server of its own, writing to files, so no Wine helper holds the test's output open.
# The test ends only when that server and its desktop are gone: a desktop still closing
# kept other Wine programs on the display from making GL windows.
trap 'wineserver -k >/dev/null 2>&1 || true; wineserver -w >/dev/null 2>&1 || true' EXIT
wineserver -p >"$logs/wineserver.log" 2>&1 </dev/null
bash "$run" wineboot >"$logs/wineboot.log" 2>&1 </dev/null
exe=$(basename "$program")
desktop="quorvane-tests-$size"
bash "$run" reg add "HKCU\\Software\\Wine\\Explorer\\Desktops" /v "$desktop" /d "$size" /f \
  >"$logs/reg.log" 2>&1 </dev/null
bash "$run" reg add "HKCU\\Software\\Wine\\AppDefaults\\$exe\\Explorer" /v Desktop \
  /d "$desktop" /f >>"$logs/reg.log" 2>&1 </dev/null
bash "$run" "$program" "$@"
