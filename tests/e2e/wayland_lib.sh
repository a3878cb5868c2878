# Shared by the Wayland e2e scripts, on top of lib.sh: a private headless sway (pixman
# renderer, no input devices) run by an unprivileged user, since sway refuses to run as
# root, and helpers to run programs in that session, take screenshots and send input.
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

# 77: the environment cannot run sway at all (ctest counts it as skipped).
skip() {
    echo "SKIP: $*"
    exit 77
}

command -v sway >/dev/null 2>&1 || skip "sway is not installed (scripts/install-deps.sh sway)"
for tool in swaymsg grim wtype swayidle wayvnc; do
    command -v "$tool" >/dev/null 2>&1 || skip "$tool is not installed"
done

WL_USER=quorvane-e2e
AS_USER=()
if [ "$(id -u)" = 0 ]; then
    # Made once and kept; a parallel run may make it at the same moment.
    if ! id -u "$WL_USER" >/dev/null 2>&1; then
        useradd --system --no-create-home --shell /usr/sbin/nologin "$WL_USER" 2>/dev/null ||
            id -u "$WL_USER" >/dev/null 2>&1 || skip "cannot create the user $WL_USER"
    fi
    AS_USER=(setpriv --reuid="$WL_USER" --regid="$WL_USER" --init-groups --)
fi

# The session's files live in a folder the user owns; the saver's settings too.
chmod 711 "$WORK"
WL=$WORK/wl
mkdir -p "$WL/runtime" "$WL/config" "$WL/home"
chmod 700 "$WL/runtime"
[ "$(id -u)" = 0 ] && chown -R "$WL_USER:" "$WL"
export XDG_RUNTIME_DIR=$WL/runtime XDG_CONFIG_HOME=$WL/config
unset DISPLAY WAYLAND_DISPLAY SWAYSOCK
SWAY_PID=
SWAY_DISPLAY=
# Ends sway and everything started in its session.
stop_sway() {
    for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; done
    PIDS=()
    if [ -n "$SWAY_PID" ]; then
        kill "$SWAY_PID" 2>/dev/null || true
        for _ in $(seq 100); do kill -0 "$SWAY_PID" 2>/dev/null || break; sleep 0.05; done
        kill -KILL "$SWAY_PID" 2>/dev/null || true
        wait "$SWAY_PID" 2>/dev/null || true
    fi
    SWAY_PID=
    SWAY_DISPLAY=
    unset WAYLAND_DISPLAY SWAYSOCK
    rm -rf "${XDG_RUNTIME_DIR:?}"/* "$WL/display"
}
cleanup_wayland() {
    stop_sway
    cleanup
}
trap cleanup_wayland EXIT
# A test that times out is ended with a signal: sway and the saver must go with it.
trap 'exit 143' TERM INT HUP

# PREFIX: what runs a program as the session's user, with the session's environment
# and nothing else. Started in the background through it, $! is the program itself.
session_prefix() {
    PREFIX=("${AS_USER[@]}" env -i PATH="$PATH" HOME="$WL/home" USER="$WL_USER" LANG=C.UTF-8
        XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR" XDG_CONFIG_HOME="$XDG_CONFIG_HOME")
    [ -n "${WAYLAND_DISPLAY:-}" ] && PREFIX+=(WAYLAND_DISPLAY="$WAYLAND_DISPLAY")
    [ -n "${SWAYSOCK:-}" ] && PREFIX+=(SWAYSOCK="$SWAYSOCK")
    [ -n "$SWAY_DISPLAY" ] && PREFIX+=(DISPLAY="$SWAY_DISPLAY")
    # A sanitized build's leak check needs its suppressions in every process it runs.
    local name
    for name in ASAN_OPTIONS LSAN_OPTIONS UBSAN_OPTIONS; do
        [ -n "${!name:-}" ] && PREFIX+=("$name=${!name}")
    done
    return 0
}

as_user() {
    session_prefix
    "${PREFIX[@]}" "$@"
}

wl_fail() {
    if [ -s "$WL/sway.log" ]; then
        echo "--- sway's log:" >&2
        tail -n 20 "$WL/sway.log" >&2
    fi
    fail "$@"
}

# Starts sway with one headless output (HEADLESS-1, 1280x720) whose background is
# magenta, so any pixel the saver does not cover can be counted. $1: xwayland enable or
# disable. Exports WAYLAND_DISPLAY and SWAYSOCK; with Xwayland, SWAY_DISPLAY names its
# X display.
start_sway() {
    local xwayland=${1:-disable}
    cat >"$WL/sway.conf" <<EOF
output * bg #ff00ff solid_color
xwayland $xwayland
default_border none
EOF
    [ "$(id -u)" = 0 ] && chown "$WL_USER:" "$WL/sway.conf"
    session_prefix
    "${PREFIX[@]}" WLR_BACKENDS=headless WLR_RENDERER=pixman WLR_LIBINPUT_NO_DEVICES=1 \
        sway -c "$WL/sway.conf" >"$WL/sway.log" 2>&1 &
    SWAY_PID=$!
    local socket=
    for _ in $(seq 200); do
        kill -0 "$SWAY_PID" 2>/dev/null || wl_fail "sway ended at start"
        socket=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | head -n1 || true)
        if [ -n "$socket" ]; then
            export SWAYSOCK=$socket
            export WAYLAND_DISPLAY
            WAYLAND_DISPLAY=$(cd "$XDG_RUNTIME_DIR" && ls wayland-* 2>/dev/null |
                grep -v '\.lock$' | head -n1 || true)
            [ -n "$WAYLAND_DISPLAY" ] && as_user swaymsg -t get_version >/dev/null 2>&1 && break
        fi
        sleep 0.05
    done
    as_user swaymsg -t get_version >/dev/null 2>&1 || wl_fail "sway does not answer"
    if [ "$xwayland" = enable ]; then
        # Xwayland starts with the first X client; sway gives its children the display.
        as_user swaymsg exec "'echo \$DISPLAY >$WL/display'" >/dev/null
        for _ in $(seq 100); do [ -s "$WL/display" ] && break; sleep 0.05; done
        SWAY_DISPLAY=$(cat "$WL/display" 2>/dev/null)
        [ -n "$SWAY_DISPLAY" ] || wl_fail "sway gave no X display"
    fi
}

swaymsg_() { as_user swaymsg "$@"; }

# Names of the active outputs, one a line.
outputs() {
    swaymsg_ -t get_outputs | python3 -c '
import json, sys
for o in json.load(sys.stdin):
    if o.get("active"): print(o["name"])'
}

# Settings of the session's user, as write_settings writes them.
write_user_settings() {
    write_settings "$@"
    [ "$(id -u)" = 0 ] && chown -R "$WL_USER:" "$XDG_CONFIG_HOME"
    return 0
}

# wtype's keyboard lives only while it types, and a client hears of a keyboard only once
# the seat has one: the key would be gone by then. A wtype that waits keeps one there.
hold_keyboard() {
    session_prefix
    "${PREFIX[@]}" wtype -s 3600000 &
    PIDS+=($!)
    sleep 0.5
}

# A VNC server on HEADLESS-1 whose virtual pointer `pointer` drives (sway's own cursor
# commands reach no client). While it runs, headless sway stops showing the other
# outputs' new frames: stop_vnc before looking at them.
start_vnc() {
    VNC_PORT=$((20000 + RANDOM % 20000))
    session_prefix
    "${PREFIX[@]}" wayvnc -o HEADLESS-1 127.0.0.1 "$VNC_PORT" >"$WL/vnc.log" 2>&1 &
    VNC_PID=$!
    PIDS+=($!)
    for _ in $(seq 100); do
        python3 -c "import socket; socket.create_connection(('127.0.0.1', $VNC_PORT), 1).close()" \
            2>/dev/null && return 0
        sleep 0.1
    done
    wl_fail "wayvnc did not start: $(cat "$WL/vnc.log")"
}

stop_vnc() {
    kill "$VNC_PID" 2>/dev/null || true
    wait "$VNC_PID" 2>/dev/null || true
}

# Pointer positions in HEADLESS-1's pixels: X,Y[,MS[,BUTTONS]] ... (see rfb_pointer.py).
pointer() {
    python3 "$(dirname "${BASH_SOURCE[0]}")/rfb_pointer.py" 127.0.0.1 "$VNC_PORT" "$@" ||
        wl_fail "could not move the pointer"
}

# Starts the saver as the session's user; its stderr goes to $WL/$1.err. Leaves SAVER.
# Further arguments go to the saver.
start_saver() {
    local name=$1
    shift
    session_prefix
    "${PREFIX[@]}" QUORVANE_TRACE_FIRST_FRAME=1 "$QUORVANE" "$@" 2>"$WL/$name.err" &
    SAVER=$!
    PIDS+=("$SAVER")
}

wait_first_frame() {
    for _ in $(seq 300); do
        grep -q "first frame presented" "$1" && return 0
        kill -0 "$SAVER" 2>/dev/null || break
        sleep 0.1
    done
    wl_fail "no frame presented ($(cat "$1"))"
}

# Screenshot of one output into $WL/$2.png.
shoot() {
    as_user grim -o "$1" "$WL/$2.png" || wl_fail "grim could not take $1"
}

# Pixels of a screenshot that show the compositor's magenta background.
magenta_pixels() {
    # Two runs: within one, the last -fill would apply to both replacements.
    convert "$1" -alpha off -fill black +opaque '#ff00ff' png:- |
        convert - -fill white -opaque '#ff00ff' -colorspace gray -format '%[fx:mean*w*h]' info: |
        awk '{ printf "%d\n", $1 + 0.5 }'
}

# Share of pixels that are not black.
lit_share() {
    convert "$1" -alpha off -colorspace gray -threshold 4% -format '%[fx:mean]' info:
}

image_size() { identify -format '%wx%h' "$1"; }

# Screenshots of output $1 until more than $2 of it is lit and no magenta is left, for up
# to 20 screenshots or $3 s; prints the last share and magenta count. The saver is still
# starting at first.
wait_covered() {
    local output=$1 least=$2 seconds=${3:-} share=0 magenta=-1 start=$SECONDS
    for _ in $(seq 20); do
        shoot "$output" "$output"
        magenta=$(magenta_pixels "$WL/$output.png")
        share=$(lit_share "$WL/$output.png")
        if [ "$magenta" = 0 ] && awk -v s="$share" -v l="$least" 'BEGIN { exit !(s >= l) }'; then
            echo "$share $magenta"
            return 0
        fi
        [ -n "$seconds" ] && [ $((SECONDS - start)) -ge "$seconds" ] && break
        sleep 0.5
    done
    echo "$share $magenta"
    return 1
}

# Whether output $1 shows a moving picture: two screenshots a second apart differ.
moving() {
    shoot "$1" before
    sleep 1
    shoot "$1" after
    local changed
    changed=$(compare -metric AE -fuzz 2% "$WL/before.png" "$WL/after.png" null: 2>&1 || true)
    # Above a million pixels the count comes as 2.7e+06.
    awk -v n="${changed%% *}" 'BEGIN { exit !(n ~ /^[0-9.e+]+$/ && n + 0 > 1000) }'
}

# Number of windows with this title, waiting up to $3 s for there to be $2.
wait_windows() {
    local title=$1 count=$2 seconds=${3:-15} n=0
    for _ in $(seq $((seconds * 10))); do
        n=$(window_titles | grep -cx "$title" || true)
        [ "$n" = "$count" ] && break
        sleep 0.1
    done
    echo "$n"
    [ "$n" = "$count" ]
}

# Titles of the session's windows, one a line.
window_titles() {
    swaymsg_ -t get_tree | python3 -c '
import json, sys
def walk(n):
    if n.get("pid") and n.get("name") is not None: print(n["name"])
    for c in n.get("nodes", []) + n.get("floating_nodes", []): walk(c)
walk(json.load(sys.stdin))'
}
