# An idle daemon starts the saver in a Wayland session as the README shows it: swayidle
# runs `quorvane /s` after the timeout, the saver covers the output, P pauses and a key
# ends it, and then swayidle's resume command runs.
source "$(dirname "$0")/wayland_lib.sh"

start_sway disable
hold_keyboard
session_prefix
"${PREFIX[@]}" swayidle -w timeout 1 "QUORVANE_TRACE_FIRST_FRAME=1 '$QUORVANE' /s 2>>'$WL/idle.err'" \
    resume "swaymsg 'output * dpms on'; echo resumed >>'$WL/resume.log'" >"$WL/swayidle.log" 2>&1 &
PIDS+=($!)
n=$(wait_windows "Quorvane 2.0" 1 20) || wl_fail "swayidle did not start the saver ($n windows)"
for _ in $(seq 300); do grep -q "first frame presented" "$WL/idle.err" 2>/dev/null && break; sleep 0.1; done
covered=$(wait_covered HEADLESS-1 0.3) || wl_fail "the saver from swayidle does not cover the output ($covered)"

# P only pauses it.
as_user wtype p
sleep 0.5
n=$(wait_windows "Quorvane 2.0" 1 1) || wl_fail "P ended the saver started by swayidle"

# With -w swayidle waits for the saver, so the resume command runs once it has ended.
as_user wtype a
n=$(wait_windows "Quorvane 2.0" 0 10) || wl_fail "a key did not end the saver started by swayidle"
for _ in $(seq 50); do [ -s "$WL/resume.log" ] && break; sleep 0.1; done
[ -s "$WL/resume.log" ] || wl_fail "swayidle ran no resume command"
echo "PASS"
