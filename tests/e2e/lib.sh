# Shared by the e2e scripts: a private Xvfb, a private settings directory, waiting helpers.
set -euo pipefail

QUORVANE=${1:?usage: bash script.sh /path/to/quorvane}
WORK=$(mktemp -d)
export XDG_CONFIG_HOME=$WORK/config
export XDG_RUNTIME_DIR=$WORK/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM
PIDS=()

# Waits for an X server to be gone, so that the next test, which may start its own at
# once, never meets this one on its way out.
stop_xserver() {
    local pid=$1
    kill "$pid" 2>/dev/null || return 0
    for _ in $(seq 100); do
        kill -0 "$pid" 2>/dev/null || return 0
        sleep 0.05
    done
    kill -KILL "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
}

cleanup() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    [ -n "${XVFB_PID:-}" ] && stop_xserver "$XVFB_PID"
    rm -rf "$WORK"
}
trap cleanup EXIT

# The saver's own messages say why when a script sends them to $WORK/stderr.
fail() {
    echo "FAIL: $*" >&2
    if [ -n "${XVFB_PID:-}" ]; then
        kill -0 "$XVFB_PID" 2>/dev/null || echo "--- Xvfb ${DISPLAY:-} has ended" >&2
        if [ -s "$WORK/xvfb.log" ]; then
            echo "--- Xvfb's log:" >&2
            tail -n 20 "$WORK/xvfb.log" >&2
        fi
    fi
    if [ -n "${DISPLAY:-}" ]; then
        if xdpyinfo >/dev/null 2>&1; then
            echo "--- $DISPLAY answers now" >&2
        else
            echo "--- $DISPLAY does not answer now" >&2
        fi
    fi
    if [ -s "$WORK/stderr" ]; then
        echo "--- the saver's stderr:" >&2
        tail -n 40 "$WORK/stderr" >&2
    fi
    exit 1
}

# Starts Xvfb on a free display number (it picks one itself) with the given screen and
# any further Xvfb arguments, and exports DISPLAY. Nothing connects to it here.
launch_xvfb() {
    local screen=$1
    shift
    rm -f "$WORK/displayfd"
    exec 3> "$WORK/displayfd"
    Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp "$@" >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    exec 3>&-
    for _ in $(seq 400); do
        [ -s "$WORK/displayfd" ] && break
        sleep 0.05
    done
    [ -s "$WORK/displayfd" ] || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$WORK/displayfd")"
}

# launch_xvfb, and waits until it answers. -noreset: by default the server resets when its
# last client leaves (an xdotool call, a closed tool), and a client that connects during
# the reset can be dropped: the next program then finds no display.
start_xvfb() {
    local screen=${1:-1024x768x24}
    shift || true
    launch_xvfb "$screen" -noreset "$@"
    for _ in $(seq 400); do
        xdpyinfo >/dev/null 2>&1 && return 0
        sleep 0.05
    done
    fail "Xvfb $DISPLAY does not answer"
}

# Writes settings into the private store.
write_settings() {
    mkdir -p "$XDG_CONFIG_HOME/Tessary Screen Savers."
    {
        echo "[Configuration]"
        for kv in "$@"; do echo "$kv"; done
    } >"$XDG_CONFIG_HOME/Tessary Screen Savers./quorvane.conf"
}

# Prints the id of the first mapped window with this exact title, waiting up to $2 s.
wait_for_window() {
    local title=$1 seconds=${2:-15} id
    for _ in $(seq $((seconds * 10))); do
        id=$(xdotool search --onlyvisible --name "^${title}\$" 2>/dev/null | head -n1 || true)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Waits up to $2 s for process $1 (a child of this shell) to end; sets RC to its exit
# code. Fails when it is still running.
wait_exit() {
    local pid=$1 seconds=${2:-10}
    for _ in $(seq $((seconds * 10))); do
        if ! kill -0 "$pid" 2>/dev/null || grep -q '^State:.*Z' "/proc/$pid/status" 2>/dev/null
        then
            RC=0
            wait "$pid" || RC=$?
            return 0
        fi
        sleep 0.1
    done
    return 1
}

# Width x height of a window, as "WxH".
window_size() {
    xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}

# Starts the test host ($HOST_BIN) with a 320x240 window; extra arguments go to it.
# Leaves HOST (its pid) and HOST_ID (its window).
start_host() {
    # The old id must go first: the wait below could read it before the new host's
    # redirection empties the file.
    rm -f "$WORK/host.out"
    "$HOST_BIN" 320 240 "$@" >"$WORK/host.out" &
    HOST=$!
    PIDS+=("$HOST")
    # Generous: a sanitized host on a busy machine can take seconds to show its window.
    for _ in $(seq 600); do
        [ -s "$WORK/host.out" ] && break
        kill -0 "$HOST" 2>/dev/null || break
        sleep 0.05
    done
    HOST_ID=$(head -n1 "$WORK/host.out" 2>/dev/null)
    [ -n "$HOST_ID" ] || fail "test host did not start"
}
