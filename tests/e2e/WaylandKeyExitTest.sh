# /s on the compositor, ended by a key, many times in a row on one output and on two: each
# run must be gone within a second of the key (and of SIGTERM). A swap that waits for the compositor could
# leave the saver frozen over the desktop, not hearing keys or signals.
source "$(dirname "$0")/wayland_lib.sh"

RUNS=${QUORVANE_KEY_EXIT_RUNS:-20}

# Gone within a second: the saver's own exit, not a kill.
gone_within_a_second() {
    for _ in $(seq 20); do
        if ! kill -0 "$SAVER" 2>/dev/null || grep -q '^State:.*Z' "/proc/$SAVER/status" 2>/dev/null
        then
            RC=0
            wait "$SAVER" || RC=$?
            return 0
        fi
        sleep 0.05
    done
    return 1
}

for count in 1 2; do
    start_sway disable
    [ "$count" = 2 ] && swaymsg_ create_output >/dev/null
    [ "$(outputs | wc -l)" = "$count" ] || wl_fail "sway has not $count outputs"
    hold_keyboard
    for run in $(seq "$RUNS"); do
        start_saver "key$run" /s
        wait_first_frame "$WL/key$run.err"
        # A few frames more, so the key meets the saver in its steady loop.
        sleep 0.3
        as_user wtype -k space
        if ! gone_within_a_second; then
            echo "--- the saver's threads:" >&2
            gdb -p "$SAVER" -batch -ex 'thread apply all bt 14' 2>/dev/null | grep -E '^(#|Thread)' | head -n 150 >&2 || true
            # SIGTERM must end it too, within half a second.
            kill -TERM "$SAVER" 2>/dev/null || true
            sleep 0.5
            if kill -0 "$SAVER" 2>/dev/null; then
                kill -KILL "$SAVER" 2>/dev/null || true
                wl_fail "$count output(s), run $run: a key did not end the saver within a second, nor SIGTERM"
            fi
            wl_fail "$count output(s), run $run: a key did not end the saver within a second"
        fi
        [ "$RC" = 0 ] || wl_fail "$count output(s), run $run: exit code $RC after a key ($(cat "$WL/key$run.err"))"
    done
    # SIGTERM, as a session's end or an idle daemon sends it.
    for run in 1 2 3; do
        start_saver term$run /s
        wait_first_frame "$WL/term$run.err"
        sleep 0.3
        kill -TERM "$SAVER"
        gone_within_a_second || wl_fail "$count output(s): SIGTERM did not end the saver within a second"
        [ "$RC" = 0 ] || wl_fail "$count output(s): exit code $RC after SIGTERM ($(cat "$WL/term$run.err"))"
    done
    stop_sway
    echo "PASS: $RUNS runs on $count output(s), each ended by a key within a second; SIGTERM too"
done
