# The XRandR display modes: enumerate, switch to a mode added for the purpose, restore.
source "$(dirname "$0")/lib.sh"
CHECK=${QUORVANE_RANDR_CHECK:?QUORVANE_RANDR_CHECK names the display-mode check program}
start_xvfb 1024x768x24
"$CHECK" || fail "display-mode check failed"
dims=$(xdpyinfo | grep dimensions)
[[ "$dims" == *1024x768* ]] || fail "the screen was not restored: $dims"

# The refused default (640 x 480 is not on this screen) shows its message box and ends
# with 0 once it is dismissed, leaving the screen as it was.
xdotool mousemove 512 384
"$QUORVANE" /s 2>/dev/null &
SAVER=$!
PIDS+=("$SAVER")
box=$(wait_for_window "Quorvane error ..") || fail "no message box for the refused mode"
xdotool search --onlyvisible --name "^Quorvane 2.0\$" >/dev/null 2>&1 &&
    fail "the saver window opened despite the refused mode"
xdotool windowfocus "$box" 2>/dev/null || true
xdotool key Return
wait_exit "$SAVER" 10 || fail "dismissing the box did not end the program"
[ "$RC" = 0 ] || fail "exit code $RC after the refused mode"
echo "PASS"
