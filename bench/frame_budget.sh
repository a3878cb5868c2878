#!/usr/bin/env bash
# Processor time and frame times of host runs (quorvane --root, the defaults) under Xvfb
# on the software rasteriser: uncapped, at --max-fps 30 and at --delay 100000, and in a
# 1 x 1 host window (a settings tool's thumbnail). Each run is measured over SECONDS once
# its start-up is over. Prints the saver's and the X server's processor time (user +
# system, from /proc) as a share of one core, the frames a second and the spread of the
# frame times (mean, 5th and 95th percentile).
#
#   bench/frame_budget.sh [QUORVANE] [SECONDS] [SCREEN]
#
# QUORVANE defaults to build/app/quorvane, SECONDS to 10, SCREEN to 640x480 (small enough
# that an uncapped run goes well above 30 frames a second here). The 1 x 1 window comes
# from the test host, $QUORVANE_TEST_HOST or build/tests/e2e/quorvane_test_host. A build
# without the frame trace (an older one) gets its processor time measured only.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh xvfb x11-utils >/dev/null
program=$(realpath "${1:-build/app/quorvane}")
seconds=${2:-10}
screen=${3:-640x480}
host_bin=$(realpath "${QUORVANE_TEST_HOST:-build/tests/e2e/quorvane_test_host}")
work=$(mktemp -d)
export XDG_CONFIG_HOME=$work/config XDG_RUNTIME_DIR=$work/runtime
mkdir -p "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
unset QT_QPA_PLATFORM WAYLAND_DISPLAY
pids=()
cleanup() {
    for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT

exec 3>"$work/displayfd"
Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xvfb=$!
pids+=("$xvfb")
exec 3>&-
for _ in $(seq 400); do [ -s "$work/displayfd" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/displayfd")"
for _ in $(seq 400); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done

ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }

# run NAME [ARGS...]: one run, measured after its start-up.
run() {
    local name=$1
    shift
    local args=(--root "$@") host=""
    if [ "$name" = "1x1 window" ]; then
        "$host_bin" 1 1 >"$work/host.out" &
        host=$!
        pids+=("$host")
        for _ in $(seq 200); do [ -s "$work/host.out" ] && break; sleep 0.05; done
        args=(--window-id "$(head -n1 "$work/host.out")" "$@")
    fi
    QUORVANE_TRACE_FRAMES=1 QUORVANE_TRACE_SCENE_BUILT=1 "$program" "${args[@]}" \
        2>"$work/trace" &
    local saver=$!
    pids+=("$saver")
    for _ in $(seq 600); do grep -q "scene built" "$work/trace" && break; sleep 0.05; done
    sleep 2 # the title's fade and the first frames' warm-up
    local from to saver0 x0 saver1 x1
    from=$(wc -l <"$work/trace")
    saver0=$(cpu_ticks "$saver")
    x0=$(cpu_ticks "$xvfb")
    sleep "$seconds"
    saver1=$(cpu_ticks "$saver")
    x1=$(cpu_ticks "$xvfb")
    to=$(wc -l <"$work/trace")
    kill "$saver"
    wait "$saver" 2>/dev/null || true
    [ -n "$host" ] && { kill "$host"; wait "$host" 2>/dev/null || true; }
    # The frames of the measured span only: the intervals between their starts (the
    # pacing) and between their pictures (the pacing and how long each frame took).
    local what
    for what in started presented; do
        awk -v from="$from" -v to="$to" -v what="$what" \
            'NR > from && NR <= to && $3 == what {
                if (n++) printf "%.3f\n", ($NF - last) / 1000
                last = $NF
            }' "$work/trace" | sort -n >"$work/$what"
    done
    awk -v name="$name" -v seconds="$seconds" -v saver=$((saver1 - saver0)) \
        -v x=$((x1 - x0)) -v hz="$ticks" -v started="$work/started" -v presented="$work/presented" '
        function spread(file,    d, m, sum, line) {
            while ((getline line < file) > 0) { d[++m] = line; sum += line }
            close(file)
            if (!m) return "no frames traced"
            return sprintf("mean %6.2f p5 %6.2f p95 %6.2f", sum / m, d[int((m - 1) * 0.05) + 1],
                           d[int((m - 1) * 0.95) + 1])
        }
        BEGIN {
            while ((getline line < presented) > 0) frames++
            close(presented)
            printf "%-15s saver %5.1f%% of a core, Xvfb %5.1f%%, %6.1f frames/s\n", name,
                100 * saver / hz / seconds, 100 * x / hz / seconds, frames / seconds
            printf "%15s   ms between starts:   %s\n", "", spread(started)
            printf "%15s   ms between pictures: %s\n", "", spread(presented)
        }'
}

echo "$(basename "$program") on ${screen}, $seconds s each, $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg)"
run "uncapped"
run "--max-fps 30" --max-fps 30
run "--delay 100000" --delay 100000
run "1x1 window"
