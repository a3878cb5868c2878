# No OpenGL context for the full-screen window: the failure's message, then the program
# ends with 0 once it is dismissed, instead of running on unseen with the mode changed.
source "$(dirname "$0")/lib.sh"
start_xvfb 1024x768x24
write_settings PelsWidth=1024 PelsHeight=768

xdotool mousemove 512 384
QT_XCB_GL_INTEGRATION=none "$QUORVANE" /s 2>"$WORK/stderr" &
SAVER=$!
PIDS+=("$SAVER")
box=$(wait_for_window "quorvane" 30) || fail "no message box for the missing context"
xdotool search --onlyvisible --name "^Quorvane 2.0\$" >/dev/null 2>&1 &&
    fail "the saver window was shown without a context"
# On a busy machine the box may not have the focus yet when the first key arrives.
ended=""
for _ in 1 2 3 4 5; do
    xdotool windowfocus "$box" 2>/dev/null || true
    xdotool key Return
    if wait_exit "$SAVER" 4; then
        ended=yes
        break
    fi
done
[ -n "$ended" ] || fail "the program runs on after the context failure"
[ "$RC" = 0 ] || fail "exit code $RC after the context failure"
echo "PASS"
