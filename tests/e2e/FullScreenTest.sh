# /s: a window covering the screen that keeps presenting frames; a key ends it with 0.
source "$(dirname "$0")/lib.sh"
start_xvfb 1024x768x24
write_settings PelsWidth=1024 PelsHeight=768

# No window manager: the keyboard focus follows the pointer, so park it on the screen.
xdotool mousemove 512 384
QUORVANE_TRACE_FIRST_FRAME=1 "$QUORVANE" /s 2>"$WORK/stderr" &
SAVER=$!
PIDS+=("$SAVER")
id=$(wait_for_window "Quorvane 2.0") || fail "no saver window"
size=$(window_size "$id")
[ "$size" = "1024x768" ] || fail "saver window is $size, not the screen"
info=$(xwininfo -id "$id")
[[ "$info" == *"Absolute upper-left X:  0"* ]] || fail "window not at the left edge"
[[ "$info" == *"Absolute upper-left Y:  0"* ]] || fail "window not at the top edge"

# Frames keep coming: the first one is presented and the process spends CPU drawing.
for _ in $(seq 100); do grep -q "first frame presented" "$WORK/stderr" && break; sleep 0.1; done
grep "first frame presented" "$WORK/stderr" || fail "no frame presented"
ticks() { awk '{print $14 + $15}' "/proc/$SAVER/stat"; }
# Processor ticks (1/100 s) the saver spends in the next two seconds.
spent() {
    local before
    before=$(ticks)
    sleep 2
    echo $(($(ticks) - before))
}
n=$(spent)
[ "$n" -gt 20 ] || fail "the frame loop is idle ($n ticks in 2 s)"
kill -0 "$SAVER" || fail "saver ended on its own"

# Paused, it spends nothing until P lets it go again.
xdotool key p
sleep 1
n=$(spent)
[ "$n" -le 20 ] || fail "paused, the saver still spends $n ticks in 2 s"
xdotool key p
sleep 0.5
n=$(spent)
[ "$n" -gt 20 ] || fail "P again did not resume the frames ($n ticks in 2 s)"

# A click without movement and the window manager's close do not end it.
xdotool click 1
"$QUORVANE_TEST_HOST" --delete-window "$id"
sleep 0.5
kill -0 "$SAVER" 2>/dev/null || fail "a click or a close request ended the saver"

xdotool key a
wait_exit "$SAVER" 10 || fail "a key did not end the saver"
[ "$RC" = 0 ] || fail "exit code $RC after a key"
echo "PASS (key)"

# A screen-saver host ends its saver with SIGTERM: a clean exit with 0.
"$QUORVANE" /s 2>/dev/null &
SAVER=$!
PIDS+=("$SAVER")
wait_for_window "Quorvane 2.0" >/dev/null || fail "no saver window for the signal run"
kill -TERM "$SAVER"
wait_exit "$SAVER" 10 || fail "SIGTERM did not end the saver"
[ "$RC" = 0 ] || fail "exit code $RC after SIGTERM"
echo "PASS (signal)"
