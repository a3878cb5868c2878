# The compositor ends under a running /s (a crash, the session's end): the saver ends too,
# at once, with exit status 1 and one line of its own on stderr.
source "$(dirname "$0")/wayland_lib.sh"

start_sway disable
hold_keyboard
start_saver gone /s
wait_first_frame "$WL/gone.err"
sleep 0.3
kill -KILL "$SWAY_PID"
wait "$SWAY_PID" 2>/dev/null || true
SWAY_PID=
wait_exit "$SAVER" 2 || wl_fail "the saver still runs 2 s after the compositor ended"
[ "$RC" = 1 ] || fail "exit status $RC after the compositor ended, not 1 ($(cat "$WL/gone.err"))"
said=$(grep -v '^quorvane: first frame presented' "$WL/gone.err" || true)
[ "$(printf '%s\n' "$said" | wc -l)" = 1 ] || fail "not one line on stderr: $said"
case "$said" in
    "quorvane: the Wayland compositor"*) ;;
    *) fail "not the saver's own message: $said" ;;
esac
echo "PASS: $said"
