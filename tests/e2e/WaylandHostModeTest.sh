# The preview and the host conventions take X11 window ids, also in a Wayland session:
# without Xwayland they say so in one line and exit 1; with it they run on its X server.
source "$(dirname "$0")/wayland_lib.sh"
HOST_BIN=${QUORVANE_TEST_HOST:?QUORVANE_TEST_HOST names the test host program}

start_sway disable
for args in "/p 123" "--root" "--window-id 0x123"; do
    RC=0
    # shellcheck disable=SC2086
    as_user "$QUORVANE" $args >"$WL/out" 2>"$WL/err" || RC=$?
    [ "$RC" = 1 ] || wl_fail "'$args' without Xwayland ended with $RC, not 1: $(cat "$WL/err")"
    [ "$(wc -l <"$WL/err")" = 1 ] || wl_fail "'$args' without Xwayland said: $(cat "$WL/err")"
    grep -q "X display" "$WL/err" || wl_fail "'$args' did not name the X display: $(cat "$WL/err")"
done
stop_sway
echo "PASS (no X server)"

start_sway enable
# An X11 program's window on Xwayland, with the preview drawn inside it.
session_prefix
"${PREFIX[@]}" "$HOST_BIN" 320 240 >"$WL/host.out" 2>"$WL/host.err" &
HOST=$!
PIDS+=("$HOST")
for _ in $(seq 200); do [ -s "$WL/host.out" ] && break; sleep 0.05; done
HOST_ID=$(head -n1 "$WL/host.out" 2>/dev/null)
[ -n "$HOST_ID" ] || wl_fail "test host did not start on Xwayland: $(cat "$WL/host.err")"
start_saver preview /p "$HOST_ID"
wait_first_frame "$WL/preview.err"
child=$(as_user xwininfo -children -id "$HOST_ID" | awk '/Quorvane 2.0/ {print $1; exit}')
[ -n "$child" ] || wl_fail "no preview window inside the X11 host window"
kill -USR1 "$HOST"
wait_exit "$SAVER" 10 || wl_fail "the preview outlived its host window"
echo "PASS (preview on Xwayland)"

start_saver root --root
sleep 3
kill -0 "$SAVER" 2>/dev/null || wl_fail "--root on Xwayland ended: $(cat "$WL/root.err")"
kill -TERM "$SAVER"
wait_exit "$SAVER" 10 || wl_fail "SIGTERM did not end --root"
[ "$RC" = 0 ] || wl_fail "--root on Xwayland ended with $RC after SIGTERM"
echo "PASS (--root on Xwayland)"
