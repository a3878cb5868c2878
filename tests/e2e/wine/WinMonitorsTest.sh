#!/usr/bin/env bash
# /s under Wine on two monitors side by side: a nested X server with two screens joined by
# Xinerama and without RandR, from which Wine reads two monitors. The second one is black
# from before the scene's window shows until the end, never the desktop; the scene moves
# on the first; with the pointer resting on the second the saver runs on, and a key or
# mouse travel there ends it. Then again with a scene on every monitor: the second stays
# black until its own scene is whole, then shows it moving, and a key there still ends it.
source "$(dirname "$0")/wine_lib.sh"
bash "$(dirname "$0")/../../../scripts/install-deps.sh" xserver-xephyr
command -v Xephyr >/dev/null 2>&1 || fail "no Xephyr (package xserver-xephyr)"

start_xvfb 2048x768x24

# The two monitors' display, in a window of the Xvfb above; DISPLAY becomes its own.
rm -f "$WORK/xephyr.fd"
exec 4>"$WORK/xephyr.fd"
Xephyr -displayfd 4 -screen 1024x768 -screen 1024x768 +xinerama -extension RANDR \
    -nolisten tcp -noreset >"$WORK/xephyr.log" 2>&1 &
XEPHYR_PID=$!
exec 4>&-
trap 'wineserver -k >/dev/null 2>&1 || true; stop_xserver "$XEPHYR_PID"; wine_cleanup' EXIT
for _ in $(seq 400); do
    [ -s "$WORK/xephyr.fd" ] && break
    sleep 0.05
done
[ -s "$WORK/xephyr.fd" ] || fail "Xephyr did not start ($(tail -n 3 "$WORK/xephyr.log"))"
export DISPLAY=":$(head -n1 "$WORK/xephyr.fd")"
for _ in $(seq 400); do
    xdpyinfo >/dev/null 2>&1 && break
    sleep 0.05
done
heads=$(xdpyinfo -ext XINERAMA 2>/dev/null | grep -c 'head #' || true)
[ "$heads" = 2 ] || fail "the nested display has $heads Xinerama heads, not 2"
start_wine_session
desktop=$(xdpyinfo | awk '/dimensions:/ {print $2}')
[ "$desktop" = 2048x768 ] || fail "the desktop is $desktop, not two monitors of 1024x768"

# One monitor's picture, cut from the whole desktop's: $1 names it, $2 is its left edge.
monitor_shot() {
    import -window root "$WORK/root.png"
    convert "$WORK/root.png" -crop "1024x768+$2+0" +repage "$WORK/$1.png"
}

# Fails unless the second monitor shows black and nothing else; $1 says when.
expect_second_black() {
    monitor_shot second 1024
    local colours brightest
    colours=$(convert "$WORK/second.png" -format '%k' info:)
    brightest=$(convert "$WORK/second.png" -format '%[max]' info:)
    if [ "$colours" != 1 ] || [ "$brightest" != 0 ]; then
        fail "the second monitor is not black $1: $colours colours," \
            "$(pixel "$WORK/second.png" 512 384) in its middle"
    fi
}

# Starts the saver with the pointer on the second monitor; leaves SAVER, its window.
start_saver() {
    xdotool mousemove 1536 384
    run_scr /s
    SAVER=$(wait_for_window "Quorvane 2.0" 60) || fail "no saver window"
    # Made before the scene's window, which shows only once the scene is whole.
    local cover
    cover=$(xdotool search --onlyvisible --name '^Quorvane 2.0 cover$' 2>/dev/null || true)
    [ "$(echo "$cover" | grep -c .)" = 1 ] ||
        fail "not one cover when the saver's window showed (Wine may see one monitor): '$cover'"
    eval "$(xdotool getwindowgeometry --shell "$SAVER")"
    [ "$X,$Y,$WIDTH,$HEIGHT" = 0,0,1024,768 ] ||
        fail "the saver's window is at $X,$Y, ${WIDTH}x$HEIGHT, not the first monitor"
    eval "$(xdotool getwindowgeometry --shell "$cover")"
    [ "$X,$Y,$WIDTH,$HEIGHT" = 1024,0,1024,768 ] ||
        fail "the cover is at $X,$Y, ${WIDTH}x$HEIGHT, not the second monitor"
}

# Waits up to $2 s for the picture of the monitor whose left edge is $3 to change within
# half a second; $1 names it.
wait_for_motion() {
    # A deadline, not a count: a screenshot takes a good part of a second under load.
    local diff end=$((SECONDS + $2))
    while [ "$SECONDS" -lt "$end" ]; do
        monitor_shot a "$3"
        sleep 0.5
        monitor_shot b "$3"
        # Black or a picture, never the desktop's one colour: not while a scene starts, nor
        # when it takes a cover's place.
        if [ "$(convert "$WORK/b.png" -format '%k' info:)" = 1 ] &&
            [ "$(convert "$WORK/b.png" -format '%[max]' info:)" != 0 ]; then
            fail "the $1 monitor shows the desktop: $(pixel "$WORK/b.png" 512 384)"
        fi
        diff=$(compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1 || true)
        if [ "${diff%%.*}" -gt 1000 ] 2>/dev/null; then
            echo "the scene moves on the $1 monitor ($diff pixels changed in 0.5 s)"
            return 0
        fi
    done
    fail "the picture on the $1 monitor does not move"
}

expect_end() {
    wait_exit "$SCR_PID" 30 || fail "the saver did not end on $1"
    [ "$RC" = 0 ] || fail "the saver ended with $RC on $1"
    echo "ended on $1"
}

start_saver
expect_second_black "while the scene starts"
wait_for_motion first 90 0
expect_second_black "while the scene runs"
# The cover under the resting pointer, and the focus among the saver's windows, are no
# input that ends it.
sleep 2
kill -0 "$SCR_PID" 2>/dev/null || fail "the saver ended with the pointer resting on the cover"
xdotool key x
expect_end "a key with the pointer on the second monitor"

start_saver
wait_for_motion first 90 0
xdotool mousemove 1100 100 sleep 0.1 mousemove 1400 300 sleep 0.1 mousemove 1700 500
expect_end "mouse travel on the second monitor"

# A scene on every monitor: the second one's is built once the first one's runs, and takes
# the cover's place.
reg add "$SETTINGS_KEY\\Configuration" /v AllMonitors /t REG_DWORD /d 1 /f >/dev/null ||
    fail "could not store AllMonitors"
start_saver
expect_second_black "while the first monitor's scene starts"
wait_for_motion first 90 0
wait_for_motion second 90 1024
scene=$(xdotool search --onlyvisible --name '^Quorvane 2.0 scene$' 2>/dev/null || true)
[ "$(echo "$scene" | grep -c .)" = 1 ] || fail "not one scene window beside the saver's: '$scene'"
eval "$(xdotool getwindowgeometry --shell "$scene")"
[ "$X,$Y,$WIDTH,$HEIGHT" = 1024,0,1024,768 ] ||
    fail "the second scene is at $X,$Y, ${WIDTH}x$HEIGHT, not the second monitor"
cover=$(xdotool search --onlyvisible --name '^Quorvane 2.0 cover$' 2>/dev/null || true)
[ -z "$cover" ] || fail "the cover stays under the second monitor's scene: '$cover'"
wait_for_motion first 10 0
# P pauses every scene at once: neither monitor's picture changes any more.
xdotool key p
sleep 1
import -window root "$WORK/paused-a.png"
sleep 1
import -window root "$WORK/paused-b.png"
for monitor in "first 0" "second 1024"; do
    read -r name left <<<"$monitor"
    changed=$(compare -metric AE -crop "1024x768+$left+0" "$WORK/paused-a.png" \
        "$WORK/paused-b.png" null: 2>&1 || true)
    [ "${changed%%.*}" = 0 ] ||
        fail "the $name monitor's scene runs on after P: $changed pixels changed"
done
xdotool key x
expect_end "a key with the pointer on the second monitor's scene"

if grep -Eiq "unhandled|exception|fault" "$WORK/stderr" 2>/dev/null; then
    cat "$WORK/stderr" >&2
    fail "the saver crashed"
fi
echo "PASS"
