# /s in a Wayland session, with and without Xwayland: it runs on the compositor itself,
# a stored video mode brings no message (the compositor owns the modes), the output is
# covered and drawn, and a key, an Alt combination or the loss of focus end it.
source "$(dirname "$0")/wayland_lib.sh"

# Until the window is up and drawn; fails on a message box or a mode complaint.
started() {
    wait_first_frame "$WL/$1.err"
    covered=$(wait_covered HEADLESS-1 0.3) || wl_fail "$2: the output is not covered and drawn ($covered: lit share, magenta pixels)"
    window_titles | grep -q "^Quorvane error" && wl_fail "$2: a message box is shown"
    grep -q "cannot switch" "$WL/$1.err" && wl_fail "$2: $(cat "$WL/$1.err")"
    kill -0 "$SAVER" 2>/dev/null || wl_fail "$2: the saver ended on its own"
}

ended() {
    wait_exit "$SAVER" 10 || wl_fail "$1 did not end the saver"
    [ "$RC" = 0 ] || wl_fail "exit code $RC after $1"
}

for xwayland in disable enable; do
    start_sway "$xwayland"
    hold_keyboard
    # What the dialog stores after OK: on X11 the saver would switch to it.
    write_user_settings PelsWidth=640 PelsHeight=480 BitsPerPel=32
    start_saver keys /s
    started keys "Xwayland $xwayland"
    # P and F steer and keep it running; any other key ends it.
    as_user wtype pfp
    sleep 0.5
    kill -0 "$SAVER" 2>/dev/null || wl_fail "P or F ended the saver"
    as_user wtype a
    ended "a key (Xwayland $xwayland)"

    start_saver alt /s
    started alt "Xwayland $xwayland"
    as_user wtype -M alt x -m alt
    ended "Alt+X (Xwayland $xwayland)"

    # Switching to another workspace takes the keyboard focus away.
    start_saver focus /s
    started focus "Xwayland $xwayland"
    swaymsg_ workspace 7 >/dev/null
    ended "the loss of focus (Xwayland $xwayland)"

    if [ "$xwayland" = enable ]; then
        # Told to use X11 in a Wayland session: it runs on Xwayland and a key ends it.
        swaymsg_ workspace 1 >/dev/null
        write_user_settings
        session_prefix
        "${PREFIX[@]}" QT_QPA_PLATFORM=xcb QUORVANE_TRACE_FIRST_FRAME=1 "$QUORVANE" /s \
            2>"$WL/xcb.err" &
        SAVER=$!
        PIDS+=("$SAVER")
        started xcb "QT_QPA_PLATFORM=xcb"
        as_user wtype a
        ended "a key (QT_QPA_PLATFORM=xcb)"
    fi
    stop_sway
    echo "PASS (Xwayland $xwayland)"
done
