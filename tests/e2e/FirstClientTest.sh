# A server whose last client leaves resets (here: ends, with -terminate). The saver's own
# look at the display must not be that last client before Qt connects: Qt would find no
# server, or one in the middle of its reset.
source "$(dirname "$0")/lib.sh"

# Runs that end on their own once Qt has looked for the window they were given.
for args in "/p 0x3fffff0" "--root --window-id 0x3fffff0"; do
    # A fresh server that no client has touched yet; nothing may wait for it by connecting.
    launch_xvfb 800x600x24 -terminate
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
