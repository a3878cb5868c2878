#!/usr/bin/env bash
# quorvane.scr --render under Wine draws what the Linux renderer draws: seed 7 at 640x360,
# frame by frame, with the stored settings' defaults and with the statistics shown (the
# console's glyphs in the picture), up to a few pixels a level or two apart (the two GL
# stacks round a little differently). Another seed, as a control, must not pass the same
# comparison.
#   bash RenderMatchesLinuxTest.sh LINUX-QUORVANE QUORVANE.SCR
set -euo pipefail
source "$(dirname "$0")/../lib.sh"
scr=${2:?usage: bash RenderMatchesLinuxTest.sh LINUX-QUORVANE QUORVANE.SCR}
root=$(cd "$(dirname "$0")/../../.." && pwd)
[ -x "$QUORVANE" ] || fail "no Linux program at $QUORVANE (bash scripts/build.sh quorvane)"
[ -f "$scr" ] || fail "no $scr (bash scripts/build-windows.sh quorvane_scr)"
bash "$root/scripts/install-deps.sh" wine wine64 xvfb xauth x11-utils imagemagick

# Pixels farther apart than this count as differing; at most this many may differ a frame.
readonly FUZZ=2% MAX_DIFFERING=16
readonly SIZE=640x360 FRAMES=4 DT=0.5

# Wine: the test harness's prefix, display and server when it runs this, our own otherwise.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
export WINEPREFIX=${WINEPREFIX:-$(cd "$(dirname "$scr")" && pwd)/wine-prefix}
[ -n "${DISPLAY:-}" ] || start_xvfb 1280x1024x24
wine="$root/scripts/wine.sh"
mkdir -p "$WINEPREFIX"
# Under a name of its own, so its settings key is its own in a prefix other tests share.
cp "$scr" "$WORK/quorvane-render-e2e.scr"
scr=$WORK/quorvane-render-e2e.scr
readonly KEY='HKCU\Software\Tessary Screen Savers.\quorvane-render-e2e'
# A server in the foreground exits at once when the prefix has one already; else it is ours
# and goes at the end. Its output goes to files: Wine's helpers would hold a pipe open.
wineserver -f -p >"$WORK/wineserver.log" 2>&1 </dev/null &
server=$!
# One that exited stays a zombie until reaped, and kill -0 still finds it.
ours() { kill -0 "$server" 2>/dev/null && ! grep -q '^State:.*Z' "/proc/$server/status"; }
stop_wine() {
    "$wine" reg delete "$KEY" /f >/dev/null 2>&1 </dev/null || true
    if ours; then wineserver -k >/dev/null 2>&1 || true; fi
    cleanup
}
trap stop_wine EXIT
bash "$root/scripts/wine-prefix.sh"
bash "$root/scripts/wine-console-font.sh"

render_linux() {
    "$QUORVANE" --render "$WORK/$1" --size $SIZE --frames $FRAMES --dt $DT --seed "$2" \
        2>>"$WORK/stderr" || fail "the Linux renderer failed"
}
render_windows() {
    "$wine" "$scr" --render "Z:$WORK/$1" --size $SIZE --frames $FRAMES --dt $DT --seed "$2" \
        >>"$WORK/stdout" 2>>"$WORK/stderr" </dev/null || fail "quorvane.scr --render failed"
}

# Prints "frame differing any largest" for every frame: pixels beyond the fuzz, pixels not
# equal, the largest difference in levels of 255.
compare_frames() {
    local a=$1 b=$2 frame n differing any largest
    for ((n = 0; n < FRAMES; n++)); do
        frame=$(printf 'frame%04d' "$n")
        [ -f "$WORK/$a/$frame.png" ] || fail "$a/$frame.png missing"
        [ -f "$WORK/$b/$frame.bmp" ] || fail "$b/$frame.bmp missing"
        # compare exits 1 when the pictures differ; the figures are on stderr.
        differing=$(compare -metric AE -fuzz $FUZZ "$WORK/$a/$frame.png" "$WORK/$b/$frame.bmp" \
            null: 2>&1 || true)
        any=$(compare -metric AE "$WORK/$a/$frame.png" "$WORK/$b/$frame.bmp" null: 2>&1 || true)
        largest=$(compare -metric PAE "$WORK/$a/$frame.png" "$WORK/$b/$frame.bmp" null: 2>&1 ||
            true)
        largest=$(awk -v v="${largest#*(}" 'BEGIN { printf "%.0f", v * 255 }')
        [[ $differing =~ ^[0-9]+$ ]] || fail "compare: $differing"
        echo "$frame $differing $any $largest"
    done
}

render_linux linux 7
render_windows windows 7
render_windows control 8
[ "$(identify -format '%w %h' "$WORK/windows/frame0000.bmp")" = "640 360" ] ||
    fail "the Windows frame is not 640x360"
# The statistics on, in both platforms' stores.
store="$XDG_CONFIG_HOME/Tessary Screen Savers."
mkdir -p "$store"
printf '[Configuration]\nTexFps=1\n' >"$store/$(basename "$QUORVANE").conf"
"$wine" reg add "$KEY\\Configuration" /v TexFps /t REG_DWORD /d 1 /f >"$WORK/reg.log" 2>&1 \
    </dev/null || fail "reg add: $(cat "$WORK/reg.log")"
render_linux linux-statistics 7
render_windows windows-statistics 7
compare -metric AE -fuzz $FUZZ "$WORK/linux/frame0000.png" "$WORK/linux-statistics/frame0000.png" \
    null: >/dev/null 2>&1 && fail "the statistics do not show on Linux"

compare_frames linux windows >"$WORK/same.txt"
compare_frames linux-statistics windows-statistics >"$WORK/statistics.txt"
compare_frames linux control >"$WORK/control.txt"
echo "seed 7, Linux against Wine (frame, pixels beyond $FUZZ, pixels not equal, largest"
echo "difference in levels of 255):"
while read -r frame differing any largest; do
    echo "  $frame $differing $any $largest"
    [ "$differing" -le $MAX_DIFFERING ] || fail "$frame: $differing pixels differ"
done <"$WORK/same.txt"
echo "the same with the statistics shown:"
while read -r frame differing any largest; do
    echo "  $frame $differing $any $largest"
    [ "$differing" -le $MAX_DIFFERING ] || fail "$frame with statistics: $differing pixels differ"
done <"$WORK/statistics.txt"
echo "control, seed 7 on Linux against seed 8 on Wine:"
while read -r frame differing any largest; do
    echo "  $frame $differing $any $largest"
    [ "$differing" -gt $MAX_DIFFERING ] || fail "$frame: another seed passes the comparison"
done <"$WORK/control.txt"
echo "Wine renders as Linux does"
