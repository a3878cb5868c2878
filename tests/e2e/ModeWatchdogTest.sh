# A full-screen saver that dies without its exit code (SIGKILL, a crash, an abort) still
# gets the display mode back: its watchdog restores it within a second.
source "$(dirname "$0")/lib.sh"
CHECK=${QUORVANE_RANDR_CHECK:?QUORVANE_RANDR_CHECK names the display-mode check program}
# A crash's core file would only slow the death down.
ulimit -c 0
start_xvfb 1024x768x24

# The watchdog run by hand, descriptor 3 not the saver's socket: one line and exit 2 at
# once. It ignores the usual signals, so a hung one is killed outright.
watchdog_by_hand() {
    case $1 in
        closed) exec "$QUORVANE" --mode-watchdog 3<&- ;;
        file) exec "$QUORVANE" --mode-watchdog 3</dev/null ;;
        pipe) exec "$QUORVANE" --mode-watchdog 3< <(sleep 30) ;;
        datagram)
            exec python3 -c 'import os, socket, sys
a, b = socket.socketpair(socket.AF_UNIX, socket.SOCK_DGRAM)
os.dup2(b.fileno(), 3)
os.execv(sys.argv[1], [sys.argv[1], "--mode-watchdog"])' "$QUORVANE" ;;
    esac
}
for fd3 in closed file pipe datagram; do
    watchdog_by_hand "$fd3" 2>"$WORK/watchdog.err" &
    BY_HAND=$!
    if ! wait_exit "$BY_HAND" 3; then
        kill -KILL "$BY_HAND" 2>/dev/null || true
        fail "--mode-watchdog with descriptor 3 $fd3 did not end"
    fi
    [ "$RC" = 2 ] || fail "--mode-watchdog with descriptor 3 $fd3 ended with $RC, not 2"
    [ "$(wc -l <"$WORK/watchdog.err")" = 1 ] && grep -q "^quorvane: .*mode-watchdog" "$WORK/watchdog.err" ||
        fail "--mode-watchdog with descriptor 3 $fd3 did not say why in one line: $(cat "$WORK/watchdog.err")"
done

"$CHECK" --hold >"$WORK/hold" &
PIDS+=($!)
for _ in $(seq 100); do grep -q ready "$WORK/hold" && break; sleep 0.05; done
grep -q ready "$WORK/hold" || fail "the 640 x 480 mode was not added"
write_settings PelsWidth=640 PelsHeight=480 TexVerb=0

screen() { xdpyinfo | awk '/dimensions:/ {print $2}'; }
# An orphan that has ended may wait a while to be reaped: a zombie counts as gone.
gone() { ! kill -0 "$1" 2>/dev/null || grep -q '^State:.*Z' "/proc/$1/status" 2>/dev/null; }

# Starts the saver and waits until it has switched to 640 x 480; sets SAVER and WATCHDOG.
start_saver() {
    "$QUORVANE" /s 2>>"$WORK/saver.log" &
    SAVER=$!
    PIDS+=("$SAVER")
    for _ in $(seq 200); do [ "$(screen)" = 640x480 ] && break; sleep 0.05; done
    [ "$(screen)" = 640x480 ] || fail "the saver did not switch to 640 x 480"
    WATCHDOG=$(pgrep -P "$SAVER" || true)
    [ -n "$WATCHDOG" ] || fail "no watchdog process beside the saver"
    PIDS+=("$WATCHDOG")
    wait_for_window "Quorvane 2.0" >/dev/null || fail "no saver window"
}

for signal in KILL SEGV ABRT; do
    start_saver
    kill -s "$signal" "$SAVER"
    wait "$SAVER" 2>/dev/null || true
    died=$(date +%s%N)
    back=""
    while :; do
        back=$(screen)
        elapsed=$((($(date +%s%N) - died) / 1000000))
        [ "$back" = 1024x768 ] || [ "$elapsed" -gt 1000 ] && break
        sleep 0.02
    done
    [ "$back" = 1024x768 ] || { cat "$WORK/saver.log" >&2; fail "a second after SIG$signal the screen is still $back"; }
    echo "SIG$signal: mode back after at most $elapsed ms"
    for _ in $(seq 20); do gone "$WATCHDOG" && break; sleep 0.05; done
    gone "$WATCHDOG" || fail "the watchdog is still running after SIG$signal"
done

# The ordinary way out restores the mode itself; the watchdog leaves without touching it.
start_saver
kill -s TERM "$SAVER"
wait_exit "$SAVER" 10 || fail "SIGTERM did not end the saver"
[ "$RC" = 0 ] || fail "exit code $RC after SIGTERM"
[ "$(screen)" = 1024x768 ] || fail "SIGTERM left the screen at $(screen)"
gone "$WATCHDOG" || fail "the watchdog outlived a normal exit"
echo "PASS"
