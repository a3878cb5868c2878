# --root inside a screen-saver host's window: our own child window the host's size in
# device pixels whatever Qt's scale says, following the host's size, no frames while the
# host is hidden, a quiet end on SIGTERM or when the host window goes, 24- and 32-bit
# host windows, and options for one run checked before anything is shown.
source "$(dirname "$0")/lib.sh"
HOST_BIN=${QUORVANE_TEST_HOST:?QUORVANE_TEST_HOST names the test host program}
start_xvfb 800x600x24

# Our window inside the host, waiting up to 15 s.
child_of_host() {
    local child=""
    for _ in $(seq 150); do
        child=$(xwininfo -children -id "$HOST_ID" 2>/dev/null |
            awk '/^ +0x/ && /Quorvane 2.0/ {print $1; exit}')
        [ -n "$child" ] && break
        sleep 0.1
    done
    echo "$child"
}

# Starts `quorvane --root ARGS` the way XScreenSaver does (upper-case hex in the variable)
# with Qt told to scale by 2, and checks the first frame and the window's size.
start_guest() {
    XSCREENSAVER_WINDOW=$(printf "0x%X" "$HOST_ID") QT_SCALE_FACTOR=2 \
        QUORVANE_TRACE_FIRST_FRAME=1 "$QUORVANE" --root "$@" 2>"$WORK/stderr" &
    SAVER=$!
    PIDS+=("$SAVER")
    CHILD=$(child_of_host)
    [ -n "$CHILD" ] || fail "no saver window inside the host"
    local size
    size=$(window_size "$CHILD")
    [ "$size" = "320x240" ] || fail "saver window is $size, not the host's 320x240"
    for _ in $(seq 150); do grep -q "first frame presented" "$WORK/stderr" && break; sleep 0.1; done
    grep -q "first frame presented" "$WORK/stderr" || fail "no frame presented in the host"
}

# Clock ticks of CPU the process used during $2 seconds.
cpu_ticks() {
    local before after
    before=$(awk '{print $14 + $15}' "/proc/$1/stat")
    sleep "$2"
    after=$(awk '{print $14 + $15}' "/proc/$1/stat")
    echo $((after - before))
}

# Only the trace line may be on stderr: hosts copy it into their logs.
quiet_stderr() {
    local other
    other=$(grep -v "first frame presented" "$WORK/stderr" || true)
    [ -z "$other" ] || fail "$1 wrote to stderr: $other"
}

snapshot() { import -window "$HOST_ID" -depth 8 "rgb:$1" 2>/dev/null; }

start_host --report-input
start_guest --fps --visual best --delay 20000
# An animated picture: two looks at the host differ.
snapshot "$WORK/a.rgb"
sleep 0.5
snapshot "$WORK/b.rgb"
cmp -s "$WORK/a.rgb" "$WORK/b.rgb" && fail "the picture in the host does not move"

# No input for a guest: P does not pause it, and keys and clicks over it reach the host.
xdotool mousemove 100 100 key p f click 1
sleep 0.3
snapshot "$WORK/a.rgb"
sleep 0.5
snapshot "$WORK/b.rgb"
cmp -s "$WORK/a.rgb" "$WORK/b.rgb" && fail "P paused the picture in the host"
[ "$(grep -c '^key' "$WORK/host.out")" -ge 2 ] || fail "the keys did not reach the host"
grep -q '^button 1' "$WORK/host.out" || fail "the click did not reach the host"
kill -0 "$SAVER" 2>/dev/null || fail "input ended the saver in the host"

# The host resizes its window in place (a RandR change): ours follows.
xdotool windowsize "$HOST_ID" 400 300
for _ in $(seq 50); do [ "$(window_size "$CHILD")" = "400x300" ] && break; sleep 0.1; done
[ "$(window_size "$CHILD")" = "400x300" ] || fail "saver window is $(window_size "$CHILD") after the host grew to 400x300"

# Hidden host: no frames, no CPU; shown again: drawing goes on.
busy=$(cpu_ticks "$SAVER" 2)
xdotool windowunmap "$HOST_ID"
sleep 0.3
idle=$(cpu_ticks "$SAVER" 1.5)
xdotool windowmap "$HOST_ID"
# Other work on the machine may leave us little CPU; drawing still takes some.
[ "$busy" -gt 10 ] || fail "drawing used only $busy ticks in 2 s; the check below means nothing"
[ "$idle" -le 3 ] || fail "$idle CPU ticks in 1.5 s while the host was unmapped"
sleep 0.3
again=$(cpu_ticks "$SAVER" 2)
[ "$again" -gt 10 ] || fail "drawing did not resume after the host was mapped again ($again ticks)"

# SIGTERM, as every host ends its saver.
kill -TERM "$SAVER"
wait_exit "$SAVER" 1 || fail "SIGTERM did not end the saver within 1 s"
[ "$RC" = 0 ] || fail "exit code $RC after SIGTERM"
quiet_stderr "SIGTERM"
kill "$HOST"

# The host destroys its window without a signal: we end quietly.
start_host --argb
start_guest
kill -USR1 "$HOST"
wait_exit "$SAVER" 5 || fail "the saver outlived its host's window"
[ "$RC" = 0 ] || fail "exit code $RC after the host window was destroyed"
quiet_stderr "the end of the host window"
kill "$HOST"

# SIGINT and SIGHUP end it the same way; --window-id wins over the variable.
for signal in INT HUP; do
    start_host
    XSCREENSAVER_WINDOW=0x3fffff0 "$QUORVANE" --root --window-id "$HOST_ID" 2>"$WORK/stderr" &
    SAVER=$!
    [ -n "$(child_of_host)" ] || fail "--window-id did not draw in the host"
    kill "-$signal" "$SAVER"
    wait_exit "$SAVER" 1 || fail "SIG$signal did not end the saver within 1 s"
    [ "$RC" = 0 ] || fail "exit code $RC after SIG$signal"
    kill "$HOST"
done

# An InputOnly host window has nothing to draw in: one line and exit 1, through either
# way of naming it.
start_host --input-only
for how in variable option; do
    if [ "$how" = variable ]; then
        XSCREENSAVER_WINDOW=$HOST_ID "$QUORVANE" --root 2>"$WORK/inputonly.err" &
    else
        "$QUORVANE" --root --window-id "$HOST_ID" 2>"$WORK/inputonly.err" &
    fi
    SAVER=$!
    wait_exit "$SAVER" 30 || fail "an InputOnly host window named by $how did not end the run"
    [ "$RC" = 1 ] || fail "exit code $RC for an InputOnly host window named by $how, want 1"
    [ "$(wc -l <"$WORK/inputonly.err")" = 1 ] && grep -q "^quorvane: .*input-only" "$WORK/inputonly.err" ||
        fail "no one-line message for an InputOnly host window: $(cat "$WORK/inputonly.err")"
done
kill "$HOST"

# Bad values and dead windows: a line on stderr, a non-zero code, nothing mapped.
xev -root -event substructure >"$WORK/xev" 2>/dev/null &
PIDS+=("$!")
sleep 0.3
"$QUORVANE" --root --balls 5000 2>"$WORK/bad.err" && fail "--balls 5000 was accepted"
RC=$?
[ "$RC" = 2 ] || fail "--balls 5000 ended with $RC, not 2"
grep -q -- "--balls.*0 to 1000" "$WORK/bad.err" || fail "message does not name --balls and its range: $(cat "$WORK/bad.err")"
XSCREENSAVER_WINDOW=0x3fffff0 "$QUORVANE" --root 2>"$WORK/bad.err" && fail "a dead host window was accepted"
grep -q "window" "$WORK/bad.err" || fail "no word about the missing window: $(cat "$WORK/bad.err")"
sleep 0.3
! grep -q MapNotify "$WORK/xev" || fail "a bad host run mapped a window"
echo "PASS"
