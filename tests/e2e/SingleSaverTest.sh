# One full-screen saver per user and display: a second /s ends at once with 0 and leaves
# the first running; a first one killed outright does not block the next; a saver on
# another display is not held back.
source "$(dirname "$0")/lib.sh"
start_xvfb 1024x768x24
write_settings PelsWidth=1024 PelsHeight=768

# No window manager: the keyboard focus follows the pointer, so park it on the screen.
xdotool mousemove 512 384
"$QUORVANE" /s 2>"$WORK/stderr" &
FIRST=$!
PIDS+=("$FIRST")
first_id=$(wait_for_window "Quorvane 2.0") || fail "no window for the first saver"

"$QUORVANE" /s 2>"$WORK/stderr.second" &
SECOND=$!
PIDS+=("$SECOND")
wait_exit "$SECOND" 20 || fail "the second saver did not end at once"
[ "$RC" = 0 ] || fail "exit code $RC for the second saver"
[ ! -s "$WORK/stderr.second" ] || fail "the second saver said: $(cat "$WORK/stderr.second")"
# It would have taken the focus, and so ended the first, had it shown a window.
sleep 1
kill -0 "$FIRST" 2>/dev/null || fail "the second saver ended the first"
windows=$(xdotool search --onlyvisible --name "^Quorvane 2.0\$" | wc -l)
[ "$windows" = 1 ] || fail "$windows saver windows"
[ "$(window_size "$first_id")" = "1024x768" ] || fail "the first saver's window changed"
echo "PASS (second saver)"

# A saver that dies without cleaning up leaves no lock behind.
kill -KILL "$FIRST"
wait "$FIRST" 2>/dev/null || true
"$QUORVANE" /s 2>"$WORK/stderr" &
THIRD=$!
PIDS+=("$THIRD")
wait_for_window "Quorvane 2.0" >/dev/null || fail "a killed saver blocked the next"
echo "PASS (after a killed saver)"

# Another display has a saver of its own.
FIRST_DISPLAY=$DISPLAY
PIDS+=("$XVFB_PID")
start_xvfb 1024x768x24
xdotool mousemove 512 384
"$QUORVANE" /s 2>"$WORK/stderr.other" &
OTHER=$!
PIDS+=("$OTHER")
wait_for_window "Quorvane 2.0" >/dev/null ||
    fail "a saver on $FIRST_DISPLAY held back one on $DISPLAY: $(cat "$WORK/stderr.other")"
xdotool key a
wait_exit "$OTHER" 30 || fail "a key did not end the saver on $DISPLAY"
stop_xserver "$XVFB_PID"
export DISPLAY=$FIRST_DISPLAY
kill -0 "$THIRD" 2>/dev/null || fail "the saver on the first display ended"
xdotool key a
wait_exit "$THIRD" 30 || fail "a key did not end the saver"
[ "$RC" = 0 ] || fail "exit code $RC"
echo "PASS (one per display)"
