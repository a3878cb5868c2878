# P and F steer the saver by the key's Latin meaning whatever the layout: with a Russian
# layout the keys where a US keyboard has P and F (typing з and а) pause and toggle the
# statistics; any other key still ends the saver. With a Latin group in the layout the
# letter that group puts on the key counts (Dvorak has P where US has R).
source "$(dirname "$0")/lib.sh"
start_xvfb 1024x768x24
write_settings PelsWidth=1024 PelsHeight=768

shot() {
    import -window root -crop 1024x600+0+0 +repage "$WORK/$1.png"
}
same() {
    [ "$(compare -metric AE "$WORK/$1.png" "$WORK/$2.png" null: 2>&1)" = 0 ]
}

start_saver() {
    xdotool mousemove 512 384
    QUORVANE_TRACE_FIRST_FRAME=1 "$QUORVANE" /s 2>"$WORK/stderr" &
    SAVER=$!
    PIDS+=("$SAVER")
    wait_for_window "Quorvane 2.0" >/dev/null || fail "no saver window"
    for _ in $(seq 300); do grep -q "first frame presented" "$WORK/stderr" && break; sleep 0.1; done
    sleep 1.5
}

# Pauses with the key typing $1: the picture stands still; the same key resumes it.
# A slow saver (a sanitized build under load) may take a while to act on the key, so
# each check tries for up to 10 s.
check_pause() {
    xdotool key "$1"
    sleep 1
    kill -0 "$SAVER" 2>/dev/null || fail "the key typing $1 ended the saver"
    local paused=false resumed=false
    shot b
    for _ in $(seq 14); do
        mv "$WORK/b.png" "$WORK/a.png"
        sleep 0.7
        shot b
        if same a b; then
            paused=true
            break
        fi
    done
    $paused || fail "the key typing $1 did not pause the saver"
    xdotool key "$1"
    for _ in $(seq 20); do
        sleep 0.5
        shot c
        if ! same b c; then
            resumed=true
            break
        fi
    done
    $resumed || fail "the key typing $1 again did not resume the saver"
    kill -0 "$SAVER" 2>/dev/null || fail "the key typing $1 ended the saver"
}

# The server resets, dropping the layout, when its last client leaves: keep one.
xev -root -event property >/dev/null 2>&1 &
PIDS+=("$!")
sleep 0.3
setxkbmap ru
start_saver
check_pause Cyrillic_ze
xdotool key Cyrillic_a
sleep 1
kill -0 "$SAVER" 2>/dev/null || fail "the key typing а (F's place) ended the saver"
xdotool key Cyrillic_ve
wait_exit "$SAVER" 10 || fail "another key did not end the saver"
[ "$RC" = 0 ] || fail "exit code $RC after a key"
echo "PASS (ru)"

setxkbmap -layout ru,us -variant ,dvorak
start_saver
# Cyrillic_ka sits where US has R and Dvorak has P.
check_pause Cyrillic_ka
xdotool key Cyrillic_ze
wait_exit "$SAVER" 10 || fail "the key where Dvorak has L did not end the saver"
echo "PASS (ru with a Dvorak group)"
