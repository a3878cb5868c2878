# /s under Wine, in a virtual desktop because bare Xvfb offers no display modes: a moving
# picture in the stored mode and the desktop's own mode back afterwards (after mouse travel,
# a key, a fault and abort()), one saver at a time, the system's close swallowed, P; hostile
# stored values neither hang nor crash, and at the largest values a key still ends it.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/winlib.sh"
start_xvfb 1280x1024x24
DESKTOP=quorvane-$$
trap 'forget_settings; cleanup' EXIT

desktop_size() {
    xwininfo -root -tree | grep -F "\"$DESKTOP - Wine desktop\":" | head -n1 |
        awk '{print $(NF-1)}' | sed 's/+.*//'
}

# A test host keeps the desktop, and its mode, alive between the savers; it ends when this
# script closes its input.
mkfifo "$WORK/keeper.in"
exec 5<>"$WORK/keeper.in"
"$WINE" explorer "/desktop=$DESKTOP,1024x768" "$HOST_EXE" 64 64 <"$WORK/keeper.in" \
    >"$WORK/keeper.out" 2>&1 &
PIDS+=($!)
for _ in $(seq 600); do [ -s "$WORK/keeper.out" ] && break; sleep 0.05; done
[ "$(desktop_size)" = 1024x768 ] || fail "no 1024x768 Wine desktop (got '$(desktop_size)')"

# Starts the full-screen saver in the desktop; leaves WINDOW, its window, and reports how
# long it took to show a moving picture.
start_saver() {
    local expect=$1 start shown
    start=$(now_ms)
    "$WINE" explorer "/desktop=$DESKTOP,1024x768" "$(winepath_of "$SCR")" /s \
        >>"$WORK/stderr" 2>&1 &
    PIDS+=($!)
    WINDOW=$(wait_for_window "Quorvane 2.0" 60) || fail "no saver window"
    shown=$(now_ms)
    [ "$(window_size "$WINDOW")" = "$expect" ] ||
        fail "saver window is $(window_size "$WINDOW"), not $expect"
    wait_for_motion "$WINDOW" 90 || fail "the picture does not move"
    echo "window after $((shown - start)) ms, moving picture after $(($(now_ms) - start)) ms" \
        "($MOTION pixels changed in 0.5 s)"
}

# Waits for the saver to end after the input that ends it; $1 names the input.
expect_end() {
    local start=$(now_ms)
    for _ in $(seq 300); do
        saver_running /s || break
        sleep 0.1
    done
    saver_running /s && fail "the saver did not end on $1"
    echo "ended $(($(now_ms) - start)) ms after $1"
}

# The stored mode, 800 x 600 at 32 bits, for the run only.
store_settings '"PelsWidth"=dword:00000320' '"PelsHeight"=dword:00000258' \
    '"BitsPerPel"=dword:00000020'
start_saver 800x600
[ "$(desktop_size)" = 800x600 ] || fail "the desktop is $(desktop_size) during the run, not 800x600"

# Windows starts a saver again while one runs: the second ends at once and changes nothing.
start=$(now_ms)
RC=0
"$WINE" "$SCR" /s >"$WORK/second.err" 2>&1 || RC=$?
echo "second /s ended with $RC after $(($(now_ms) - start)) ms"
[ "$RC" = 0 ] || fail "second /s exit code $RC"
saver_running /s || fail "the first saver ended when a second started"
[ "$(xdotool search --onlyvisible --name '^Quorvane 2.0$' | wc -l)" = 1 ] ||
    fail "a second saver window appeared"

# The system's close and start-screen-saver commands are swallowed.
ends=$(grep -c '^end' "$WORK/keeper.out" || true)
echo syscommand >&5
for _ in $(seq 100); do
    [ "$(grep -c '^end' "$WORK/keeper.out" || true)" -gt "$ends" ] && break
    sleep 0.05
done
grep -q '^posted' "$WORK/keeper.out" || fail "the test host found no saver window to command"
sleep 1
saver_running /s || fail "the saver ended on the system's close or screen-save command"

# P holds the picture and lets it go again; neither press ends the saver.
xdotool key p
sleep 0.5
import -window "$WINDOW" "$WORK/p1.png"
sleep 0.5
import -window "$WINDOW" "$WORK/p2.png"
held=$(compare -metric AE "$WORK/p1.png" "$WORK/p2.png" null: 2>&1 || true)
[ "$held" = 0 ] || fail "the picture still moves after P ($held pixels changed)"
xdotool key p
wait_for_motion "$WINDOW" 10 || fail "the picture does not move again after a second P"
saver_running /s || fail "P ended the saver"

# The desktop is back in its own mode after the saver; $1 names what ended it.
expect_desktop_back() {
    for _ in $(seq 50); do
        [ "$(desktop_size)" = 1024x768 ] && break
        sleep 0.1
    done
    [ "$(desktop_size)" = 1024x768 ] || fail "the desktop stays $(desktop_size) after $1"
}

xdotool mousemove 100 100 sleep 0.1 mousemove 400 300 sleep 0.1 mousemove 700 500
expect_end "720 pixels of mouse travel"
expect_desktop_back "mouse travel"

# A key ends it the same way, putting the mode back.
start_saver 800x600
[ "$(desktop_size)" = 800x600 ] || fail "the desktop is $(desktop_size) during the run, not 800x600"
xdotool key space
expect_end "the space bar"
expect_desktop_back "the space bar"

# So do a fault and abort(), which Wine, unlike Windows, would leave in the saver's mode;
# abort() shows no box of the C runtime that would hold the process.
before=$(wc -l <"$WORK/stderr")
for how in fault abort; do
    start_saver 800x600
    ends=$(grep -c '^end' "$WORK/keeper.out" || true)
    started=$(grep -c '^started' "$WORK/keeper.out" || true)
    echo "$how" >&5
    for _ in $(seq 100); do
        [ "$(grep -c '^end' "$WORK/keeper.out" || true)" -gt "$ends" ] && break
        sleep 0.05
    done
    [ "$(grep -c '^started' "$WORK/keeper.out" || true)" -gt "$started" ] ||
        fail "the test host found no saver to $how ($(tail -n 2 "$WORK/keeper.out" | tr '\n' ' '))"
    expect_end "a thread's $how"
    expect_desktop_back "a thread's $how"
done
# Wine's report of the faults we made is no crash of the saver's own.
head -n "$before" "$WORK/stderr" >"$WORK/stderr.kept"
mv "$WORK/stderr.kept" "$WORK/stderr"

# Far beyond every range: as many balls as 32 bits hold, an explosion of "inf".
store_settings '"NoBalls"=dword:ffffffff' '"BaExp"="inf"'
start_saver 1024x768
[ "$(desktop_size)" = 1024x768 ] || fail "no mode stored, yet the desktop is $(desktop_size)"
xdotool key x
expect_end "a key"

# Everything at its largest: the start-up alone takes many seconds under Wine, and a key
# a second into it still ends the saver. The bound is generous: a saver that waits for the
# start-up to finish misses it by many seconds.
store_settings '"NoBalls"=dword:000003e8' '"BaDetail"=dword:00000064' \
    '"BgNumSta"=dword:00004e20' '"BaRadMin"="100"' '"BaRadMax"="100"'
start=$(now_ms)
"$WINE" explorer "/desktop=$DESKTOP,1024x768" "$(winepath_of "$SCR")" /s >>"$WORK/stderr" 2>&1 &
PIDS+=($!)
WINDOW=$(wait_for_window "Quorvane 2.0" 60) || fail "no saver window at the largest values"
sleep 1
start=$(now_ms)
xdotool key x
gone=""
for _ in $(seq 300); do
    xwininfo -id "$WINDOW" >/dev/null 2>&1 || { gone=$(now_ms); break; }
    sleep 0.1
done
[ -n "$gone" ] || fail "a key during the start-up at the largest values did not end the saver"
echo "window gone $((gone - start)) ms after a key during the start-up at the largest values"
[ $((gone - start)) -lt 5000 ] || fail "the key waited for the start-up ($((gone - start)) ms)"
expect_end "a key during the start-up"

if grep -Eiq "unhandled|exception|fault" "$WORK/stderr"; then
    cat "$WORK/stderr" >&2
    fail "the saver crashed"
fi
echo "PASS"
