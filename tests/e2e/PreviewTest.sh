# /p <id>: the saver draws in a child of the host window and ends when the host's window
# goes, whether destroyed or taken along by its owner's exit. Bad handles show nothing.
source "$(dirname "$0")/lib.sh"
HOST_BIN=${QUORVANE_TEST_HOST:?QUORVANE_TEST_HOST names the test host program}
start_xvfb 800x600x24

# Runs a preview in a fresh host; leaves SAVER running with its child window checked.
start_preview() {
    local id_text=$1
    start_host
    QUORVANE_TRACE_FIRST_FRAME=1 "$QUORVANE" /p "$(printf "$id_text" "$HOST_ID")" \
        2>"$WORK/stderr" &
    SAVER=$!
    PIDS+=("$SAVER")
    local child=""
    for _ in $(seq 150); do
        child=$(xwininfo -children -id "$HOST_ID" 2>/dev/null |
            awk '/^ +0x/ && /Quorvane 2.0/ {print $1; exit}')
        [ -n "$child" ] && break
        sleep 0.1
    done
    [ -n "$child" ] || fail "no saver window inside the host"
    local size
    size=$(window_size "$child")
    [ "$size" = "320x240" ] || fail "preview window is $size, not the host's 320x240"
    for _ in $(seq 100); do grep -q "first frame presented" "$WORK/stderr" && break; sleep 0.1; done
    grep -q "first frame presented" "$WORK/stderr" || fail "no frame presented in the preview"
}

# Decimal id; the host destroys its window and stays alive.
start_preview "%d"
# Keys and mouse travel never end a preview.
xdotool mousemove 20 20 mousemove 300 200 mousemove 20 20 mousemove 300 200
xdotool key a Escape
sleep 0.5
kill -0 "$SAVER" 2>/dev/null || fail "input ended the preview"
kill -USR1 "$HOST"
wait_exit "$SAVER" 10 || fail "preview outlived its destroyed host window"
[ "$RC" = 0 ] || fail "preview exit code $RC after the host window was destroyed"
kill "$HOST"

# Hexadecimal id; the host's owner exits.
start_preview "0x%x"
kill "$HOST"
wait_exit "$SAVER" 10 || fail "preview outlived its host's owner"
[ "$RC" = 0 ] || fail "preview exit code $RC after the host exited"

# The host's window destroyed at any moment of the start-up: no crash, a quiet exit with
# 0. A window gone before the saver first looked cannot be told from a wrong handle and
# gets that answer.
for delay in 0.05 0.1 0.15 0.2 0.3 0.4 0.5; do
    start_host
    "$QUORVANE" /p "$HOST_ID" 2>"$WORK/vanish.err" &
    SAVER=$!
    PIDS+=("$SAVER")
    sleep "$delay"
    kill -USR1 "$HOST"
    wait_exit "$SAVER" 30 || fail "preview outlived a host window destroyed after $delay s"
    if [ "$RC" = 2 ]; then
        grep -q "no window" "$WORK/vanish.err" ||
            fail "exit code 2 without the no-window message, host destroyed after $delay s"
    else
        [ "$RC" = 0 ] || fail "exit code $RC for a host window destroyed after $delay s"
    fi
    kill "$HOST"
done

# An InputOnly host has no pixels to show a preview in: one line and exit 1, the code
# for no window to draw in.
start_host --input-only
"$QUORVANE" /p "$HOST_ID" 2>"$WORK/inputonly.err" &
SAVER=$!
wait_exit "$SAVER" 30 || fail "preview in an InputOnly host did not end"
[ "$RC" = 1 ] || fail "exit code $RC for an InputOnly host, want 1"
[ "$(wc -l <"$WORK/inputonly.err")" = 1 ] && grep -q "^quorvane: .*input-only" "$WORK/inputonly.err" ||
    fail "no one-line message for an InputOnly host: $(cat "$WORK/inputonly.err")"
kill "$HOST"

# Missing, malformed or dead handles: a message, a non-zero exit, no window mapped.
xev -root -event substructure >"$WORK/xev" 2>/dev/null &
PIDS+=("$!")
sleep 0.3
for args in "/p" "/p abc" "/p 0x3fffff0"; do
    # shellcheck disable=SC2086
    "$QUORVANE" $args 2>"$WORK/bad.err" &
    BAD=$!
    wait_exit "$BAD" 10 || fail "'$args' did not end"
    [ "$RC" != 0 ] || fail "'$args' ended with exit code 0"
    [ -s "$WORK/bad.err" ] || fail "'$args' said nothing on stderr"
    grep -qi "window" "$WORK/bad.err" || fail "'$args' message does not mention the window"
done
sleep 0.3
! grep -q MapNotify "$WORK/xev" || fail "a bad preview handle mapped a window"
echo "PASS"
