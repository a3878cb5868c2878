#!/usr/bin/env bash
# Makes the Wine prefix the Windows tests run in, once: bash scripts/wine-prefix.sh
# (WINEPREFIX, default build-windows/wine-prefix). A crash ends the crashing program as on a
# Windows without a debugger: Wine would start its own, which can wait for ever. An empty
# debugger command is none (without the value Wine falls back to its debugger).
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build-windows/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko: nothing here needs them, and their installers ask.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
ready="$WINEPREFIX/.quorvane-ready"
[ -f "$ready" ] && exit 0

wine="$here/scripts/wine.sh"
mkdir -p "$WINEPREFIX"
# Tests started together wait for the first one to finish the prefix.
exec 9>"$WINEPREFIX/.quorvane-lock"
flock 9
[ -f "$ready" ] && exit 0
log="$WINEPREFIX/.quorvane-setup.log"
{
  "$wine" wineboot -i
  "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\AeDebug' /v Debugger /d '' /f
  "$wine" reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f
} >"$log" 2>&1 </dev/null || { echo "quorvane: the Wine prefix $WINEPREFIX failed; see $log" >&2; exit 1; }
touch "$ready"
