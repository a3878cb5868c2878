# At the dialog's largest values a frame takes seconds (the first, which also builds each
# ball's sphere, tens of seconds on a busy machine); a key, more than 500 pixels of mouse
# travel within a second, the loss of the focus and SIGTERM still end the full-screen saver at
# once, as they do between frames. Each comes a second into the first frame. The bound
# is generous on purpose, and no speed check: a saver that waits for the frame's end
# misses it by seconds, one that ends within the frame needs a few hundred milliseconds
# even on a loaded machine. The saver switches to a mode of its own, which every way out
# must restore.
source "$(dirname "$0")/lib.sh"
start_xvfb 1024x768x24
output=$(xrandr | awk '/ connected/ {print $1; exit}')
xrandr --newmode 800x600_quorvane 40 800 840 968 1056 600 601 605 628
xrandr --addmode "$output" 800x600_quorvane
write_settings PelsWidth=800 PelsHeight=600 NoBalls=1000 BgNumSta=20000 BaDetail=100
HOST_BIN=${QUORVANE_TEST_HOST:?QUORVANE_TEST_HOST names the test host program}
BOUND_MS=1500

now_ms() { date +%s%3N; }

# Starts the saver and waits until its first frame is a second old.
start_saver() {
    xdotool mousemove 512 384
    QUORVANE_TRACE_SCENE_BUILT=1 "$QUORVANE" /s 2>"$WORK/stderr" &
    SAVER=$!
    PIDS+=("$SAVER")
    SAVER_ID=$(wait_for_window "Quorvane 2.0" 60) || fail "no saver window"
    [[ "$(xdpyinfo | grep dimensions)" == *800x600* ]] || fail "the saver did not switch the mode"
    for _ in $(seq 1200); do
        grep -q "scene built" "$WORK/stderr" && break
        kill -0 "$SAVER" 2>/dev/null || fail "the saver ended while it started"
        sleep 0.1
    done
    grep -q "scene built" "$WORK/stderr" || fail "the scene was not built within 2 minutes"
    sleep 1
}

# Runs the action $2 (named $1) and checks how soon the window and the process are gone.
check_end() {
    local name=$1 action=$2 start gone=""
    start=$(now_ms)
    eval "$action"
    for _ in $(seq 600); do
        if [ -z "$gone" ] && ! xwininfo -id "$SAVER_ID" >/dev/null 2>&1; then gone=$(now_ms); fi
        if ! kill -0 "$SAVER" 2>/dev/null || grep -q '^State:.*Z' "/proc/$SAVER/status" 2>/dev/null
        then
            break
        fi
        sleep 0.01
    done
    local ended
    ended=$(now_ms)
    wait_exit "$SAVER" 60 || fail "$name did not end the saver"
    [ "$RC" = 0 ] || fail "exit code $RC after $name"
    [ -n "$gone" ] || gone=$ended
    echo "$name: window gone after $((gone - start)) ms, process after $((ended - start)) ms"
    [ $((gone - start)) -lt $BOUND_MS ] ||
        fail "$name took $((gone - start)) ms to close the window: it waited for the frame"
    [ $((ended - start)) -lt $BOUND_MS ] ||
        fail "$name took $((ended - start)) ms to end the process"
    dims=$(xdpyinfo | grep dimensions)
    [[ "$dims" == *1024x768* ]] || fail "the screen was not restored after $name: $dims"
}

start_saver
check_end "a key" "xdotool key a"
echo "PASS (key)"

start_saver
check_end "the mouse" "xdotool mousemove 100 100 mousemove 700 550"
echo "PASS (mouse)"

# A host's SIGTERM is heard between frames too; it must not wait for the frame either.
start_saver
check_end "SIGTERM" "kill -TERM $SAVER"
echo "PASS (SIGTERM)"

# Another window takes the focus.
start_host
start_saver
check_end "the focus" "xdotool windowfocus $HOST_ID"
echo "PASS (focus)"
