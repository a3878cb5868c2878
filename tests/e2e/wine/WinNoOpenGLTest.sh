# Without OpenGL (an X server without GLX) /s shows the two messages of the failed pixel
# format once each and ends, putting no window-creation message after them; and --render
# into a drive that does not exist says so.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/winlib.sh"
start_xvfb 1024x768x24 -extension GLX
trap 'forget_settings; cleanup' EXIT
forget_settings

RC=0
"$WINE" "$SCR" --render 'Q:\frames' --frames 1 >"$WORK/render.out" 2>"$WORK/render.err" || RC=$?
[ "$RC" = 1 ] || fail "--render into a missing drive exit code $RC"
grep -qF 'cannot create Q:\frames: Q:\ does not exist' "$WORK/render.err" ||
    fail "--render into a missing drive says: $(cat "$WORK/render.err")"

# Wine traces every message box's text; each box is answered with Enter.
WINEDEBUG=+msgbox "$WINE" "$SCR" /s >"$WORK/stderr" 2>&1 </dev/null &
saver=$!
PIDS+=("$saver")
for _ in $(seq 300); do
    box=$(xdotool search --onlyvisible --name '^(quorvane|CreateEx Error|Error)$' 2>/dev/null |
        head -n1 || true)
    [ -n "$box" ] && { xdotool windowfocus "$box" 2>/dev/null; xdotool key Return; }
    kill -0 "$saver" 2>/dev/null || break
    sleep 0.2
done
kill -0 "$saver" 2>/dev/null && fail "the saver still runs without OpenGL"
texts=$(grep -a MSGBOX_OnInit "$WORK/stderr" | sed 's/.*MSGBOX_OnInit //' | tr -d '\r' || true)
echo "boxes shown:"
echo "$texts"
[ "$texts" = "$(printf 'L"ChoosePixelFormat failed."\nL"SetupPixelFormat failed.\\n"')" ] ||
    { grep -av MSGBOX "$WORK/stderr" | tail -n 20 >&2; fail "not the two pixel-format messages, once each"; }
echo "PASS"
