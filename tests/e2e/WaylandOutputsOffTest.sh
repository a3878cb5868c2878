# /s while the compositor shows none of its outputs (outputs switched off, or the session
# shown elsewhere): the saver draws nothing and spends next to no processor time, and
# draws again when they come back. Headless sway cannot switch an output off, so the
# session runs in a second sway nested in the first, whose output is a window there:
# while the outer sway shows another workspace, the nested output is not drawn and its
# clients hear of no frame wanted, as on an output that is off. A key then still ends it.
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
"${PREFIX[@]}" WLR_BACKENDS=wayland WLR_WL_OUTPUTS=1 WLR_RENDERER=pixman \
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

hold_keyboard
session_prefix
"${PREFIX[@]}" QUORVANE_TRACE_FIRST_FRAME=1 QUORVANE_TRACE_FRAMES=1 "$QUORVANE" /s \
    2>"$WL/off.err" &
SAVER=$!
PIDS+=("$SAVER")
wait_first_frame "$WL/off.err"
sleep 0.5

# Frames presented and processor ticks (1/100 s) over two seconds.
FRAMES=0
TICKS=0
measure() {
    local f1 t1
    f1=$(grep -c "frame presented" "$WL/off.err" || true)
    t1=$(awk '{ print $14 + $15 }' "/proc/$SAVER/stat")
    sleep 2
    FRAMES=$(($(grep -c "frame presented" "$WL/off.err" || true) - f1))
    TICKS=$(($(awk '{ print $14 + $15 }' "/proc/$SAVER/stat") - t1))
}

measure
[ "$FRAMES" -ge 10 ] || wl_fail "only $FRAMES frames in 2 s while shown"
echo "shown: $FRAMES frames, $TICKS ticks in 2 s"

SWAYSOCK=$OUTER_SOCK as_user swaymsg workspace 2 >/dev/null
sleep 0.5
kill -0 "$SAVER" 2>/dev/null || wl_fail "the saver ended when its outputs went dark ($(cat "$WL/off.err"))"
measure
echo "dark: $FRAMES frames, $TICKS ticks in 2 s"
[ "$FRAMES" -le 1 ] || wl_fail "$FRAMES frames in 2 s while no output shows the saver"
[ "$TICKS" -le 20 ] || wl_fail "$TICKS ticks in 2 s while no output shows the saver"

SWAYSOCK=$OUTER_SOCK as_user swaymsg workspace 1 >/dev/null
sleep 0.5
measure
echo "shown again: $FRAMES frames, $TICKS ticks in 2 s"
[ "$FRAMES" -ge 10 ] || wl_fail "only $FRAMES frames in 2 s once shown again"

# A key while nothing is shown still ends it at once: a saver waiting for the compositor
# to take a picture hears nothing.
SWAYSOCK=$OUTER_SOCK as_user swaymsg workspace 2 >/dev/null
sleep 1
as_user wtype a
wait_exit "$SAVER" 1 || wl_fail "a key did not end the saver within a second while it was not shown"
[ "$RC" = 0 ] || wl_fail "exit code $RC after a key"
echo PASS
