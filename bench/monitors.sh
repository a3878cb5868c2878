#!/usr/bin/env bash
# Frames a second of full screen on one monitor, on two with the second black, and on two
# with a scene on each (AllMonitors=1), in a nested X server (Xephyr, Xinerama) on Xvfb
# on the software rasteriser. Runs alternate, ROUNDS times each; each is measured over
# SECONDS once its start-up is over. Frames count per monitor: a round of two scenes
# presents two frames.
#
#   bench/monitors.sh [QUORVANE] [SECONDS] [ROUNDS] [MONITOR]
#
# QUORVANE defaults to build/app/quorvane, SECONDS to 8, ROUNDS to 3, MONITOR to 1280x720.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh xvfb xserver-xephyr x11-utils >/dev/null
program=$(realpath "${1:-build/app/quorvane}")
seconds=${2:-8}
rounds=${3:-3}
monitor=${4:-1280x720}
width=${monitor%x*}
height=${monitor#*x}
work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME/Tessary Screen Savers." "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

# Starts an X server that writes its display number to fd 3; prints the number.
start_server() {
    rm -f "$work/fd"
    exec 3>"$work/fd"
    "$@" -displayfd 3 -nolisten tcp >>"$work/servers.log" 2>&1 &
    pids+=($!)
    exec 3>&-
    for _ in $(seq 200); do [ -s "$work/fd" ] && break; sleep 0.05; done
    head -n1 "$work/fd"
}

export DISPLAY=":$(start_server Xvfb -screen 0 "$((2 * width))x${height}x24")"
one=":$(start_server Xephyr -screen "$monitor")"
two=":$(start_server Xephyr -screen "$monitor" -screen "$monitor" +xinerama)"
sleep 1

# Frames a second per monitor of one run: display, AllMonitors, scenes shown.
measure() {
    local display=$1 all=$2 scenes=$3 start end
    printf '[Configuration]\nAllMonitors=%s\n' "$all" \
        >"$XDG_CONFIG_HOME/Tessary Screen Savers./quorvane.conf"
    DISPLAY=$display QUORVANE_TRACE_FRAMES=1 "$program" /s 2>"$work/trace" &
    local saver=$!
    sleep $((seconds + 6))
    kill "$saver" 2>/dev/null || true
    wait "$saver" 2>/dev/null || true
    # The last SECONDS of the run, by the trace's own clock.
    end=$(grep -a 'frame presented' "$work/trace" | tail -n1 | awk '{print $5}')
    start=$((end - seconds * 1000000))
    grep -a 'frame presented' "$work/trace" |
        awk -v s="$start" -v n="$scenes" -v t="$seconds" '$5 > s { c++ } END { printf "%.1f", c / n / t }'
}

printf '%-34s' "one monitor"
printf '%-34s' "two, the second black"
printf '%s\n' "two, a scene on each"
for ((i = 0; i < rounds; i++)); do
    printf '%-34s' "$(measure "$one" 0 1)"
    printf '%-34s' "$(measure "$two" 0 1)"
    printf '%s\n' "$(measure "$two" 1 2)"
done
