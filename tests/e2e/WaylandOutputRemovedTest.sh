# /s while outputs go away: a covered output's cover goes with it, and when the scene's
# own output goes the scene carries on on another one, in place of that one's cover.
# Headless sway cannot unplug an output, so the session runs in a second sway nested in
# the first, whose outputs are windows there: closing such a window unplugs the output.
source "$(dirname "$0")/wayland_lib.sh"

start_sway disable
OUTER_SOCK=$SWAYSOCK
cat >"$WL/nested.conf" <<CONF
output * bg #ff00ff solid_color
xwayland disable
default_border none
CONF
[ "$(id -u)" = 0 ] && chown "$WL_USER:" "$WL/nested.conf"
session_prefix
"${PREFIX[@]}" WLR_BACKENDS=wayland WLR_WL_OUTPUTS=2 WLR_RENDERER=pixman \
    WLR_LIBINPUT_NO_DEVICES=1 sway -c "$WL/nested.conf" >"$WL/nested.log" 2>&1 &
PIDS+=($!)
NESTED_SOCK=
for _ in $(seq 200); do
    NESTED_SOCK=$(ls "$XDG_RUNTIME_DIR"/sway-ipc.*.sock 2>/dev/null | grep -vx "$OUTER_SOCK" |
        head -n1 || true)
    [ -n "$NESTED_SOCK" ] && SWAYSOCK=$NESTED_SOCK as_user swaymsg -t get_version \
        >/dev/null 2>&1 && break
    sleep 0.05
done
[ -n "$NESTED_SOCK" ] || wl_fail "the nested sway did not start: $(tail -n 5 "$WL/nested.log")"
NESTED_DISPLAY=$(cd "$XDG_RUNTIME_DIR" && ls wayland-* | grep -v '\.lock$' |
    grep -vx "$WAYLAND_DISPLAY" | head -n1)
export WAYLAND_DISPLAY=$NESTED_DISPLAY SWAYSOCK=$NESTED_SOCK

# Unplugs the nested session's output $1.
unplug() {
    SWAYSOCK=$OUTER_SOCK as_user swaymsg "[title=\"wlroots - $1\"] kill" >/dev/null
    for _ in $(seq 100); do
        outputs | grep -qx "$1" || return 0
        sleep 0.05
    done
    wl_fail "the output $1 did not go"
}

[ "$(outputs | tr '\n' ' ')" = "WL-1 WL-2 " ] || wl_fail "the nested sway has outputs $(outputs)"
hold_keyboard
start_saver removed /s
wait_first_frame "$WL/removed.err"
n=$(wait_windows "Quorvane 2.0" 2) || wl_fail "$n windows for two outputs"

unplug WL-2
n=$(wait_windows "Quorvane 2.0" 1) || wl_fail "$n windows after the covered output went"
kill -0 "$SAVER" 2>/dev/null || wl_fail "the saver ended when a covered output went ($(cat "$WL/removed.err"))"
covered=$(wait_covered WL-1 0.3) || wl_fail "the scene's output is no longer covered ($covered)"
moving WL-1 || wl_fail "the scene stopped when another output went"
echo "PASS (covered output gone)"

as_user swaymsg create_output >/dev/null
n=$(wait_windows "Quorvane 2.0" 2) || wl_fail "$n windows after an output came"
unplug WL-1
n=$(wait_windows "Quorvane 2.0" 1) || wl_fail "$n windows after the scene's output went"
kill -0 "$SAVER" 2>/dev/null || wl_fail "the saver ended when its output went ($(cat "$WL/removed.err"))"
remaining=$(outputs)
covered=$(wait_covered "$remaining" 0.3) ||
    wl_fail "the scene did not take the remaining output $remaining ($covered)"
moving "$remaining" || wl_fail "the scene does not move on $remaining"
echo "PASS (scene's output gone)"

as_user wtype a
wait_exit "$SAVER" 10 || wl_fail "a key did not end the saver after its output went"
[ "$RC" = 0 ] || wl_fail "exit code $RC after the outputs went"
echo "PASS"
