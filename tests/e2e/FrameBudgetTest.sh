# The frame budget in real runs: --max-fps and --delay cap a host run, a stored MaxFps
# caps the full-screen saver (which a key still ends), and a 1 x 1 host window (a settings
# tool's thumbnail) draws no more than 30 frames a second. Only upper bounds are checked:
# a busy machine draws fewer frames, never more.
source "$(dirname "$0")/lib.sh"
HOST_BIN=${QUORVANE_TEST_HOST:?QUORVANE_TEST_HOST names the test host program}
# Small enough that an unlimited run here draws far more frames than the caps allow.
start_xvfb 400x300x24

# Waits for the scene, then checks that the frames started during 3 s come to at most
# RATE a second (and one or two more for the ends of the span), and to at least one.
check_rate() {
    local rate=$1 what=$2
    for _ in $(seq 600); do grep -q "scene built" "$WORK/stderr" && break; sleep 0.05; done
    grep -q "scene built" "$WORK/stderr" || fail "$what: the scene was not built"
    sleep 1
    local from to t0 t1
    from=$(grep -c "frame started" "$WORK/stderr" || true)
    t0=$(date +%s%N)
    sleep 3
    to=$(grep -c "frame started" "$WORK/stderr" || true)
    t1=$(date +%s%N)
    local frames=$((to - from))
    local allowed
    allowed=$(awk -v r="$rate" -v t=$(((t1 - t0) / 1000000)) 'BEGIN { print int(r * t / 1000) + 2 }')
    echo "$what: $frames frames in $(((t1 - t0) / 1000000)) ms, at most $allowed allowed"
    [ "$frames" -ge 1 ] || fail "$what: no frames"
    [ "$frames" -le "$allowed" ] || fail "$what: $frames frames, more than $allowed"
}

host_run() {
    QUORVANE_TRACE_FRAMES=1 QUORVANE_TRACE_SCENE_BUILT=1 "$QUORVANE" "$@" 2>"$WORK/stderr" &
    SAVER=$!
    PIDS+=("$SAVER")
}

end_run() {
    kill "$SAVER"
    wait_exit "$SAVER" 30 || fail "$1: the saver did not end on SIGTERM"
}

host_run --root --max-fps 2
check_rate 2 "--max-fps 2"
end_run "--max-fps 2"

host_run --root --delay 100000
check_rate 10 "--delay 100000"
end_run "--delay 100000"

"$HOST_BIN" 1 1 >"$WORK/host.out" &
HOST=$!
PIDS+=("$HOST")
for _ in $(seq 200); do [ -s "$WORK/host.out" ] && break; sleep 0.05; done
HOST_ID=$(head -n1 "$WORK/host.out")
[ -n "$HOST_ID" ] || fail "test host did not start"
host_run --window-id "$HOST_ID"
check_rate 30 "1x1 host window"
end_run "1x1 host window"
kill "$HOST"

write_settings MaxFps=2 TexVerb=0
xdotool mousemove 200 150
host_run /s
wait_for_window "Quorvane 2.0" 60 >/dev/null || fail "no saver window"
check_rate 2 "stored MaxFps 2, full screen"
xdotool key a
wait_exit "$SAVER" 30 || fail "a key did not end the paced saver"
echo "PASS"
