#!/usr/bin/env bash
# Cross-builds the Windows build and runs its tests under Wine: bash scripts/test-windows.sh
# [CTEST-ARG...]. A private Xvfb and a persistent wineserver serve the whole run; the Wine
# prefix in build-windows/ is made once and kept. Idempotent; cleans up however it ends.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh wine wine64 xvfb xauth
bash scripts/build-windows.sh

export WINEPREFIX="$PWD/build-windows/wine-prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
logs="$PWD/build-windows/wine-logs"
mkdir -p "$WINEPREFIX" "$logs"

xvfb_pid=""
cleanup() {
  # Every Wine process of the prefix goes with its server.
  wineserver -k >/dev/null 2>&1 || true
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  rm -f "$logs/displayfd"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

# Xvfb picks a free display itself and writes its number.
rm -f "$logs/displayfd"
exec 3>"$logs/displayfd"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$logs/xvfb.log" 2>&1 &
xvfb_pid=$!
exec 3>&-
for _ in $(seq 200); do
  [ -s "$logs/displayfd" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || break
  sleep 0.05
done
[ -s "$logs/displayfd" ] || { echo "quorvane: Xvfb did not start; see $logs/xvfb.log" >&2; exit 1; }
export DISPLAY=":$(head -n1 "$logs/displayfd")"

# Started first and kept running, with Wine's own services, all writing to files: each test
# program then starts in a fraction of a second, and no helper of Wine's inherits (and
# holds open, hanging ctest) the output pipe of a test.
wineserver -k >/dev/null 2>&1 || true
wineserver -p >"$logs/wineserver.log" 2>&1 </dev/null
bash scripts/wine-prefix.sh
bash scripts/wine-console-font.sh
bash scripts/wine-run.sh wineboot >"$logs/wineboot.log" 2>&1 </dev/null

cd build-windows
ctest --output-on-failure -j "$(nproc)" --timeout 300 "$@"
