# Switches that select nothing end at once, showing nothing and touching nothing.
source "$(dirname "$0")/lib.sh"
start_xvfb 1024x768x24
xev -root -event substructure >"$WORK/xev" 2>/dev/null &
PIDS+=("$!")
sleep 0.3
for arg in /a /s:1 /p:123 --s; do
    "$QUORVANE" "$arg" 2>"$WORK/err" &
    pid=$!
    wait_exit "$pid" 5 || fail "'$arg' did not end at once"
    [ "$RC" = 0 ] || fail "'$arg' ended with exit code $RC"
done
sleep 0.3
! grep -q MapNotify "$WORK/xev" || fail "a window was mapped: $(grep -A2 MapNotify "$WORK/xev")"
[ ! -e "$XDG_CONFIG_HOME/Tessary Screen Savers./quorvane.conf" ] || fail "settings were written"
echo "PASS"
