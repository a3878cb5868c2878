# The start-up console of the live saver uses the whole window: its first lines at the top
# left, one below the other, not squeezed into a corner, and it is presented while the
# start-up goes on (the ball count moves on in its place). Many balls make the start slow
# enough to photograph.
source "$(dirname "$0")/lib.sh"
start_xvfb 1024x768x24
write_settings PelsWidth=1024 PelsHeight=768 NoBalls=500 TexVerb=1

# Share of console-orange pixels in a part of a screenshot.
orange() {
    convert "$1" -crop "$2" +repage -fuzz 20% -fill white -opaque "rgb(255,125,20)" \
        -fill black +opaque white -format '%[fx:mean]' info:
}

xdotool mousemove 512 384
QUORVANE_TRACE_FIRST_FRAME=1 QUORVANE_TRACE_SCENE_BUILT=1 "$QUORVANE" /s 2>"$WORK/stderr" &
SAVER=$!
PIDS+=("$SAVER")
# Generous: the sanitized build on a loaded machine starts slowly.
if ! wait_for_window "Quorvane 2.0" 60 >/dev/null; then
    kill -0 "$SAVER" 2>/dev/null || { wait "$SAVER" && RC=0 || RC=$?; fail "the saver ended with code $RC before its window showed"; }
    fail "no saver window"
fi
# Judged once the driver lines are up (the heading's first line alone would be too
# early); the ball count comes after them, long before the start-up ends.
seen=""
for _ in $(seq 100); do
    import -window root "$WORK/console.png"
    middle=$(orange "$WORK/console.png" 1024x200+0+100)
    if awk -v s="$middle" 'BEGIN { exit !(s > 0.002) }'; then
        seen=yes
        break
    fi
    sleep 0.2
done
[ -n "$seen" ] || fail "no console lines down the screen"
top=$(orange "$WORK/console.png" 1024x40+0+0)
awk -v s="$top" 'BEGIN { exit !(s > 0.002) }' || fail "no console line at the top of the screen"
bottom=$(orange "$WORK/console.png" 1024x300+0+468)
awk -v s="$bottom" 'BEGIN { exit !(s == 0) }' || fail "console text at the bottom of the screen"
# The ball line (baseline at y 0.40 of the console, row 230) changes while the driver
# line above it stays.
ball_band=1024x26+0+206
convert "$WORK/console.png" -crop "$ball_band" +repage "$WORK/ball-first.png"
moved=""
for _ in $(seq 100); do
    import -window root "$WORK/later.png"
    convert "$WORK/later.png" -crop "$ball_band" +repage "$WORK/ball-later.png"
    if [ "$(compare -metric AE "$WORK/ball-first.png" "$WORK/ball-later.png" null: 2>&1)" != 0 ]; then
        moved=yes
        break
    fi
    sleep 0.2
done
[ -n "$moved" ] || fail "the ball count did not move on during the start-up"
ball=$(orange "$WORK/later.png" "$ball_band")
awk -v s="$ball" 'BEGIN { exit !(s > 0.002) }' || fail "no ball count on its line"
driver=$(orange "$WORK/later.png" 1024x26+0+183)
awk -v s="$driver" 'BEGIN { exit !(s > 0.002) }' || fail "the driver line went away"
# Hosts and tests take the first frame for the moving scene: the console's pictures before
# it do not count.
for _ in $(seq 600); do grep -q "first frame presented" "$WORK/stderr" && break; sleep 0.1; done
order=$(grep -o -E "scene built|first frame presented" "$WORK/stderr" | head -n2 | tr '\n' ,)
[ "$order" = "scene built,first frame presented," ] ||
    fail "the first frame was reported before the scene was built ($order)"
xdotool key a
wait_exit "$SAVER" 30 || fail "a key did not end the saver"
echo "PASS"
