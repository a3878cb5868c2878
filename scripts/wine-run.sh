#!/usr/bin/env bash
# Runs a Windows program under Wine for ctest: bash scripts/wine-run.sh PROGRAM.exe [ARG...]
# Without scripts/test-windows.sh around it, it uses the build's own prefix (made on first
# use) and keeps Wine quiet; the exit code is the program's.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$here/build-windows/wine-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
[ -f "$WINEPREFIX/.quorvane-ready" ] || bash "$here/scripts/wine-prefix.sh"
exec "$here/scripts/wine.sh" "$@"
