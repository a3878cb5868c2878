# Two monitors on one X screen, joined by Xinerama (Xephyr nested in Xvfb; it reports a
# single RandR monitor for both heads): full screen draws the scene on the first and covers
# the second black, or with AllMonitors=1 draws a scene on each; the pointer crossing from
# one to the other is no travel, and a key with the pointer on the second ends the saver.
source "$(dirname "$0")/lib.sh"
command -v Xephyr >/dev/null || exit 77
start_xvfb 2048x768x24
OUTER=$DISPLAY

rm -f "$WORK/xephyr.fd"
exec 4> "$WORK/xephyr.fd"
Xephyr -displayfd 4 -screen 1024x768 -screen 1024x768 +xinerama -noreset -nolisten tcp \
    >"$WORK/xephyr.log" 2>&1 &
XEPHYR=$!
PIDS+=("$XEPHYR")
exec 4>&-
for _ in $(seq 200); do [ -s "$WORK/xephyr.fd" ] && break; sleep 0.05; done
[ -s "$WORK/xephyr.fd" ] || fail "Xephyr did not start: $(cat "$WORK/xephyr.log")"
export DISPLAY=":$(head -n1 "$WORK/xephyr.fd")"
for _ in $(seq 200); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
xdpyinfo -ext XINERAMA | grep -q "head #1" || fail "Xephyr on $DISPLAY (in $OUTER) has one head"

# The desktop is red: none of it may show.
xsetroot -solid red

# Mean red, green and blue (0 to 1) of a region of the screen.
colour_of() {
    import -window root "$WORK/shot.png"
    convert "$WORK/shot.png" -crop "$1" -format "%[fx:mean.r] %[fx:mean.g] %[fx:mean.b]" info:
}

# Fails unless the region shows a moving picture that is not the desktop within 30 s
# (another monitor's scene starts after the first one's).
expect_scene() {
    local first second r g
    for _ in $(seq 30); do
        first=$(colour_of "$1")
        sleep 1
        second=$(colour_of "$1")
        read -r r g _ <<<"$second"
        [ "$first" != "$second" ] && awk -v r="$r" -v g="$g" 'BEGIN { exit !(r < 0.9 || g > 0.1) }' &&
            return 0
    done
    fail "$2 shows no moving scene ($first, then $second)"
}

# The second monitor black by default, with a scene of its own with AllMonitors=1.
for all in 0 1; do
    write_settings NoBalls=3 AllMonitors=$all
    xdotool mousemove 512 384
    "$QUORVANE" /s 2>"$WORK/stderr" &
    SAVER=$!
    PIDS+=("$SAVER")
    wait_for_window "Quorvane 2.0" 20 >/dev/null || fail "no saver window"
    sleep 5
    kill -0 "$SAVER" 2>/dev/null || fail "the saver ended by itself"
    if [ "$all" = 0 ]; then
        read -r r g b <<<"$(colour_of 1024x768+1024+0)"
        awk -v r="$r" -v g="$g" -v b="$b" 'BEGIN { exit !(r < 0.01 && g < 0.01 && b < 0.01) }' ||
            fail "the second monitor is not black: mean colour $r $g $b"
    else
        expect_scene 1024x768+1024+0 "the second monitor"
    fi
    expect_scene 1024x768+0+0 "the first monitor"
    echo "PASS (AllMonitors=$all: scene on the first monitor, the second $([ "$all" = 1 ] && echo "a scene too" || echo black))"

    # From one monitor into the other, a few pixels at a time: each window counts its own
    # pixels, so the jump of coordinates is no travel.
    for x in 1000 1010 1020 1030 1040 1050; do
        xdotool mousemove "$x" 384
        sleep 0.05
    done
    sleep 1
    kill -0 "$SAVER" 2>/dev/null || fail "the pointer crossing into the second monitor ended the saver"
    echo "PASS (crossing monitors)"

    xdotool mousemove 1500 400
    sleep 0.5
    xdotool key space
    wait_exit "$SAVER" 2 || fail "a key with the pointer on the second monitor did not end the saver"
    [ "$RC" = 0 ] || fail "exit code $RC"
    echo "PASS (a key on the second monitor)"
done
