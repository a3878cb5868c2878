# A server whose last client leaves resets (here: ends, with -terminate). The saver's own
# look at the display must not be that last client before Qt connects: Qt would find no
# server, or one in the middle of its reset.
source "$(dirname "$0")/lib.sh"

# A fresh server that no client has touched yet; nothing may wait for it by connecting.
start_lonely_xvfb() {
    rm -f "$WORK/displayfd"
    exec 3>"$WORK/displayfd"
    Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -terminate >"$WORK/xvfb.log" 2>&1 &
    XVFB_PID=$!
    exec 3>&-
    for _ in $(seq 400); do
        [ -s "$WORK/displayfd" ] && break
        sleep 0.05
    done
    [ -s "$WORK/displayfd" ] || fail "Xvfb did not start"
    export DISPLAY=":$(head -n1 "$WORK/displayfd")"
}

# Runs that end on their own once Qt has looked for the window they were given.
for args in "/p 0x3fffff0" "--root --window-id 0x3fffff0"; do
    start_lonely_xvfb
    # shellcheck disable=SC2086
    "$QUORVANE" $args 2>"$WORK/stderr" &
    pid=$!
    wait_exit "$pid" 30 || fail "'$args' did not end"
    [ "$RC" -lt 128 ] || fail "'$args' as the server's first client ended with $RC"
    grep -q "no window 0x3fffff0" "$WORK/stderr" ||
        fail "'$args' as the server's first client did not reach its window check"
    stop_xserver "$XVFB_PID"
done
echo "PASS"
