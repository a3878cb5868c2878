#!/usr/bin/env bash
# Installs what is missing, builds, and runs the saver full screen on the current X
# display. Without a display it renders frames on the offscreen context into out/frames
# and runs the saver in a virtual X server for a screenshot (out/screenshot.png).
set -euo pipefail
cd "$(dirname "$0")/.."
# Only the program: the tests and benchmarks are scripts/test.sh's business.
bash scripts/build.sh quorvane
if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec ./build/app/quorvane /s
fi
mkdir -p out
echo "No X display: rendering frames headlessly into out/frames ..."
./build/app/quorvane --render out/frames --size 1280x720 --frames 6 --dt 1.5
echo "Running the saver in a virtual X server (1280x720) for a screenshot ..."
display=:97
while [ -e "/tmp/.X${display#:}-lock" ]; do display=":$(( ${display#:} + 1 ))"; done
# -noreset: the server would reset when the probe below leaves, and could drop the saver
# if it connected meanwhile.
Xvfb "$display" -screen 0 1280x720x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "${virtual_config:-}"' EXIT
for _ in $(seq 50); do DISPLAY=$display xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
# The virtual screen offers one mode, 1280x720; ask for it so the switch succeeds. The
# user's own settings are left alone.
virtual_config=$(mktemp -d)
mkdir -p "$virtual_config/Tessary Screen Savers."
printf '[Configuration]\nPelsWidth=1280\nPelsHeight=720\n' \
  > "$virtual_config/Tessary Screen Savers./quorvane.conf"
DISPLAY=$display XDG_CONFIG_HOME=$virtual_config ./build/app/quorvane /s &
saver=$!
sleep 10
DISPLAY=$display import -window root out/screenshot.png
kill $saver 2>/dev/null || true
wait $saver 2>/dev/null || true
echo "Frames rendered without a display: $(pwd)/out/frames/frame0000.png ... frame0005.png"
echo "Screenshot of the running saver:   $(pwd)/out/screenshot.png"
