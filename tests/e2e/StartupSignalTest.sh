# A host may end its saver at any moment of the start-up. SIGTERM, SIGINT and SIGHUP end
# a host run at once with 0, even before the display has answered; so does SIGTERM to
# any other mode before it has touched anything.
source "$(dirname "$0")/lib.sh"
HOST_BIN=${QUORVANE_TEST_HOST:?QUORVANE_TEST_HOST names the test host program}

# A display that takes connections and never answers holds the saver in its first look
# at the display, before Qt exists.
python3 -c '
import socket
for n in range(4000, 4100):
    s = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
    try:
        s.bind("\0/tmp/.X11-unix/X%d" % n)
        break
    except OSError:
        continue
s.listen(16)
print(n, flush=True)
held = []
while True:
    held.append(s.accept()[0])
    print("accepted", flush=True)
' >"$WORK/mute" &
PIDS+=("$!")
for _ in $(seq 200); do [ -s "$WORK/mute" ] && break; sleep 0.05; done
MUTE=":$(head -n1 "$WORK/mute")"
[ "$MUTE" != ":" ] || fail "the silent display did not start"

connections() { grep -c accepted "$WORK/mute" || true; }

# Starts `quorvane ARGS` on the silent display, waits until it is waiting there, sends
# $1 and wants exit code 0 within a second.
signal_while_waiting() {
    local signal=$1
    shift
    local before
    before=$(connections)
    DISPLAY=$MUTE "$QUORVANE" "$@" 2>"$WORK/stderr" &
    local pid=$!
    PIDS+=("$pid")
    for _ in $(seq 300); do [ "$(connections)" -gt "$before" ] && break; sleep 0.05; done
    [ "$(connections)" -gt "$before" ] || fail "'$*' never reached the display"
    kill "-$signal" "$pid"
    wait_exit "$pid" 1 || fail "SIG$signal did not end '$*' waiting for its display"
    [ "$RC" = 0 ] || fail "SIG$signal to '$*' waiting for its display gave exit code $RC"
}
for signal in TERM INT HUP; do
    signal_while_waiting "$signal" --root --window-id 0x123
done
XSCREENSAVER_WINDOW=0x123 signal_while_waiting TERM --root
signal_while_waiting TERM /s
signal_while_waiting TERM /c

# Whether process $1 catches SIGTERM yet: before main runs (the loader, the libraries'
# own start) nothing of ours can.
catches_term() {
    local mask
    mask=$(awk '/^SigCgt:/ {print $2}' "/proc/$1/status" 2>/dev/null)
    [ -n "$mask" ] && (((0x$mask & 0x4000) != 0))
}

# On a display that answers, at moments all through the start-up of a host run.
start_xvfb 800x600x24
start_host
for delay in 0 0.05 0.1 0.2 0.3 0.5 0.8 1.2; do
    "$QUORVANE" --root --window-id "$HOST_ID" 2>"$WORK/stderr" &
    SAVER=$!
    PIDS+=("$SAVER")
    for _ in $(seq 1000); do catches_term "$SAVER" && break; sleep 0.005; done
    sleep "$delay"
    kill -TERM "$SAVER"
    wait_exit "$SAVER" 1 || fail "SIGTERM $delay s into a host run did not end it within a second"
    [ "$RC" = 0 ] || fail "SIGTERM $delay s into a host run gave exit code $RC"
    [ ! -s "$WORK/stderr" ] || fail "SIGTERM $delay s into a host run wrote: $(cat "$WORK/stderr")"
done
echo "PASS"
