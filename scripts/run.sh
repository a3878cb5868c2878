#!/usr/bin/env bash
# Installs what is missing, builds, and runs the saver full screen on the current X
# display. Without a display it runs the saver in a virtual X server and saves a
# screenshot to out/screenshot.png.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec ./build/app/quorvane /s
fi
mkdir -p out
echo "No X display: running the saver in a virtual X server (Xvfb :97, 1280x720)."
Xvfb :97 -screen 0 1280x720x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
for _ in $(seq 50); do DISPLAY=:97 xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
DISPLAY=:97 ./build/app/quorvane /s &
saver=$!
sleep 8
DISPLAY=:97 import -window root out/screenshot.png
kill $saver 2>/dev/null || true
wait $saver 2>/dev/null || true
echo "Screenshot of the running saver: $(pwd)/out/screenshot.png"
