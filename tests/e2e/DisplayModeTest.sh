# The XRandR display modes: enumerate, switch to a mode added for the purpose, restore.
source "$(dirname "$0")/lib.sh"
CHECK=${QUORVANE_RANDR_CHECK:?QUORVANE_RANDR_CHECK names the display-mode check program}
start_xvfb 1024x768x24
"$CHECK" || fail "display-mode check failed"
dims=$(xdpyinfo | grep dimensions)
[[ "$dims" == *1024x768* ]] || fail "the screen was not restored: $dims"

# A stored mode the screen lacks (640 x 480 is not on it) shows its message box and, once
# it is dismissed, ends with 1 and one line on stderr, leaving the screen as it was.
write_settings PelsWidth=640 PelsHeight=480
xdotool mousemove 512 384
"$QUORVANE" /s 2>"$WORK/stderr" &
SAVER=$!
PIDS+=("$SAVER")
box=$(wait_for_window "Quorvane error ..") || fail "no message box for the refused mode"
xdotool search --onlyvisible --name "^Quorvane 2.0\$" >/dev/null 2>&1 &&
    fail "the saver window opened despite the refused mode"
xdotool windowfocus "$box" 2>/dev/null || true
xdotool key Return
wait_exit "$SAVER" 10 || fail "dismissing the box did not end the program"
[ "$RC" = 1 ] || fail "exit code $RC after the refused mode"
grep -q "^quorvane: .*640x480" "$WORK/stderr" || fail "no reason on stderr for the refused mode"
echo "PASS (refused mode)"

# With no mode stored (a fresh profile) the saver keeps the mode in use: no box, no switch,
# a window as large as the screen.
rm -rf "$XDG_CONFIG_HOME"/*
"$QUORVANE" /s 2>"$WORK/stderr" &
SAVER=$!
PIDS+=("$SAVER")
id=$(wait_for_window "Quorvane 2.0") || fail "no saver window with no mode stored"
xdotool search --onlyvisible --name "^Quorvane error \.\.\$" >/dev/null 2>&1 &&
    fail "a message box with no mode stored"
size=$(window_size "$id")
[ "$size" = "1024x768" ] || fail "saver window is $size with no mode stored"
dims=$(xdpyinfo | grep dimensions)
[[ "$dims" == *1024x768* ]] || fail "the screen changed with no mode stored: $dims"
xdotool key a
wait_exit "$SAVER" 30 || fail "a key did not end the saver"
[ "$RC" = 0 ] || fail "exit code $RC with no mode stored"
echo "PASS (no mode stored)"
