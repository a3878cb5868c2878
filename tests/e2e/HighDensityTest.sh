# High-density screens (Xft.dpi 192, QT_SCALE_FACTOR=2): the saver window covers exactly
# the screen or the host, the picture fills it, and mouse travel counts screen pixels.
source "$(dirname "$0")/lib.sh"
HOST_BIN=${QUORVANE_TEST_HOST:?QUORVANE_TEST_HOST names the test host program}
start_xvfb 1024x768x24
write_settings PelsWidth=1024 PelsHeight=768

# The host also keeps a client connected, so the server does not reset and drop the
# resources set below.
start_host
xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	192"

# Share of pixels in a part of a screenshot that are not black.
lit() {
    convert "$1" -crop "$2" +repage -colorspace gray -threshold 4% -format '%[fx:mean]' info:
}

# Screenshots until more than 0.3 of a part is lit, for up to 20 s (a sanitized build
# takes a while to draw); prints the last share.
wait_lit() {
    local share=0
    for _ in $(seq 40); do
        import -window root "$WORK/$1.png"
        share=$(lit "$WORK/$1.png" "$2")
        if awk -v s="$share" 'BEGIN { exit !(s > 0.3) }'; then
            echo "$share"
            return 0
        fi
        sleep 0.5
    done
    echo "$share"
    return 1
}

wait_first_frame() {
    for _ in $(seq 300); do grep -q "first frame presented" "$1" && return 0; sleep 0.1; done
    fail "no frame presented"
}

xdotool mousemove 512 384
QUORVANE_TRACE_FIRST_FRAME=1 "$QUORVANE" /s 2>"$WORK/full.err" &
SAVER=$!
PIDS+=("$SAVER")
id=$(wait_for_window "Quorvane 2.0") || fail "no saver window"
size=$(window_size "$id")
[ "$size" = "1024x768" ] || fail "at 192 dpi the saver window is $size, not the screen's 1024x768"
wait_first_frame "$WORK/full.err"
share=$(wait_lit full 1024x768+0+0) || fail "at 192 dpi only $share of the screen is drawn"
xdotool key a
wait_exit "$SAVER" 10 || fail "a key did not end the saver"

QUORVANE_TRACE_FIRST_FRAME=1 "$QUORVANE" /p "$HOST_ID" 2>"$WORK/preview.err" &
SAVER=$!
PIDS+=("$SAVER")
wait_first_frame "$WORK/preview.err"
child=$(xwininfo -children -id "$HOST_ID" | awk '/^ +0x/ && /Quorvane 2.0/ {print $1; exit}')
[ -n "$child" ] || fail "no preview window inside the host"
size=$(window_size "$child")
[ "$size" = "320x240" ] || fail "at 192 dpi the preview is $size, not the host's 320x240"
share=$(wait_lit preview 320x240+10+10) || fail "at 192 dpi only $share of the preview is drawn"
kill -USR1 "$HOST"
wait_exit "$SAVER" 10 || fail "the preview outlived its host window"
# Drawing for a host on the root window, which changes size: the saver follows exactly.
xrandr --newmode 800x600_hd 40 800 840 968 1056 600 601 605 628 >/dev/null 2>&1
xrandr --addmode screen 800x600_hd || fail "cannot add an 800x600 mode"
"$QUORVANE" --root 2>/dev/null &
SAVER=$!
PIDS+=("$SAVER")
id=$(wait_for_window "Quorvane 2.0") || fail "no saver window on the root window"
size=$(window_size "$id")
[ "$size" = "1024x768" ] || fail "at 192 dpi the root's saver window is $size, not 1024x768"
xrandr --output screen --mode 800x600_hd --fb 800x600 || fail "xrandr to 800x600 failed"
for _ in $(seq 100); do [ "$(window_size "$id")" = "800x600" ] && break; sleep 0.1; done
size=$(window_size "$id")
[ "$size" = "800x600" ] || fail "at 192 dpi the saver window is $size on an 800x600 root"
kill -TERM "$SAVER"
wait_exit "$SAVER" 10 || fail "SIGTERM did not end the saver on the root window"
xrandr --output screen --mode 1024x768 --fb 1024x768
echo "PASS (192 dpi)"

# Twice the pixels per logical unit: 450 screen pixels within a second are not enough to
# end the saver, 600 are. Each round starts a measuring window of its own after a pause;
# a slow frame may merge the opening move with the jump, so the closing jump gets a few
# tries.
xprop -root -remove RESOURCE_MANAGER
xdotool mousemove 200 100
QT_SCALE_FACTOR=2 QUORVANE_TRACE_FIRST_FRAME=1 "$QUORVANE" /s 2>"$WORK/scaled.err" &
SAVER=$!
PIDS+=("$SAVER")
wait_first_frame "$WORK/scaled.err"
x=200
round() {
    local jump=$1 step=1
    [ "$x" -gt 400 ] && { step=-1; jump=$((-jump)); }
    sleep 1.2
    x=$((x + step))
    xdotool mousemove "$x" 100
    sleep 0.15
    x=$((x + jump))
    xdotool mousemove "$x" 100
    sleep 0.5
}
for _ in 1 2 3; do
    round 450
    kill -0 "$SAVER" 2>/dev/null || fail "450 screen pixels within a second ended the saver"
done
for _ in 1 2 3 4 5; do
    round 600
    kill -0 "$SAVER" 2>/dev/null || break
done
wait_exit "$SAVER" 5 || fail "600 screen pixels within a second did not end the saver"
[ "$RC" = 0 ] || fail "exit code $RC after the mouse moved"
echo "PASS (scale factor 2)"
