# An idle daemon starts the saver in a Wayland session as the README shows it, without
# swayidle's -w: the saver covers the output, P pauses it and a key ends it with 0; idle
# again, it comes back, and the later timeouts still fire while it runs: the lock comes
# over it, the saver ends with 0 and the lock stays, then the outputs go off, and the
# next key runs the resume command. Idle again under the lock, no saver starts there.
source "$(dirname "$0")/wayland_lib.sh"
command -v swaylock >/dev/null 2>&1 || skip "swaylock is not installed"

LOCK_COLOUR=203040
start_sway disable
hold_keyboard
session_prefix
saver="pgrep -x swaylock >/dev/null ||
    { QUORVANE_TRACE_FIRST_FRAME=1 '$QUORVANE' /s 2>>'$WL/idle.err'; echo \$? >>'$WL/saver.exit'; }"
# What the session showed when the lock's timeout fired.
lock="swaymsg -t get_tree >'$WL/tree-at-lock.json'; swaylock -f -c $LOCK_COLOUR"
# Three idle seconds, so the saver a key ended is gone before the next one starts.
"${PREFIX[@]}" swayidle timeout 3 "$saver" timeout 15 "$lock" \
    timeout 18 "swaymsg 'output * dpms off'; echo off >>'$WL/dpms.log'" \
    resume "swaymsg 'output * dpms on'; echo resumed >>'$WL/resume.log'" \
    >"$WL/swayidle.log" 2>&1 &
PIDS+=($!)
n=$(wait_windows "Quorvane 2.0" 1 20) || wl_fail "swayidle did not start the saver ($n windows)"
for _ in $(seq 300); do grep -q "first frame presented" "$WL/idle.err" 2>/dev/null && break; sleep 0.1; done
covered=$(wait_covered HEADLESS-1 0.3) || wl_fail "the saver from swayidle does not cover the output ($covered)"

# P only pauses it.
as_user wtype p
sleep 0.5
n=$(wait_windows "Quorvane 2.0" 1 1) || wl_fail "P ended the saver started by swayidle"

as_user wtype a
n=$(wait_windows "Quorvane 2.0" 0 10) || wl_fail "a key did not end the saver started by swayidle"
# Its window goes at once; a loaded machine may take a while longer to end the process.
for _ in $(seq 200); do [ -s "$WL/saver.exit" ] && break; sleep 0.1; done
[ "$(cat "$WL/saver.exit" 2>/dev/null)" = 0 ] || wl_fail "a key ended the saver with $(cat "$WL/saver.exit")"

# Idle again from that key: the saver comes back, and the lock's timeout fires over it.
n=$(wait_windows "Quorvane 2.0" 1 20) || wl_fail "swayidle did not start the saver again ($n windows)"
for _ in $(seq 250); do [ -s "$WL/tree-at-lock.json" ] && break; sleep 0.1; done
[ -s "$WL/tree-at-lock.json" ] || wl_fail "the lock's timeout did not fire while the saver ran"
grep -q '"Quorvane 2.0"' "$WL/tree-at-lock.json" || wl_fail "the saver had ended before the lock came"
n=$(wait_windows "Quorvane 2.0" 0 10) || wl_fail "the saver stays on over the lock"
for _ in $(seq 200); do [ "$(wc -l <"$WL/saver.exit")" = 2 ] && break; sleep 0.1; done
[ "$(sed -n 2p "$WL/saver.exit")" = 0 ] ||
    wl_fail "the lock ended the saver with $(sed -n 2p "$WL/saver.exit"), not 0 ($(cat "$WL/idle.err"))"
sleep 1
lock_user=$WL_USER
[ "$(id -u)" = 0 ] || lock_user=$(id -un)
pgrep -u "$lock_user" -x swaylock >/dev/null || wl_fail "the lock did not stay"
shoot HEADLESS-1 locked
for at in "2,2" "640,360" "1277,717"; do
    colour=$(convert "$WL/locked.png" -format "%[pixel:p{$at}]" info:)
    [ "$colour" = "srgb(32,48,64)" ] || [ "$colour" = "srgba(32,48,64,1)" ] ||
        wl_fail "at $at the output shows $colour, not the lock"
done

# The outputs' timeout fires too, and a key brings them back.
for _ in $(seq 100); do [ -s "$WL/dpms.log" ] && break; sleep 0.1; done
[ -s "$WL/dpms.log" ] || wl_fail "the outputs' timeout did not fire"
as_user wtype a
for _ in $(seq 50); do [ -s "$WL/resume.log" ] && break; sleep 0.1; done
[ -s "$WL/resume.log" ] || wl_fail "swayidle ran no resume command"
# The saver's timeout comes three seconds after that key; a saver would show soon after.
n=$(wait_windows "Quorvane 2.0" 1 8) && wl_fail "a saver started under the lock"
echo "PASS"
