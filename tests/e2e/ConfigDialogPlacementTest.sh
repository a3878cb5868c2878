#!/usr/bin/env bash
# Where the configuration dialog opens: centred on the screen and wholly on it, at the
# usual density, at 144 dpi, and shrunk to fit a screen smaller than it (a small one, and
# one scaled twice).
source "$(dirname "$0")/lib.sh"
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR
SHOTS=${E2E_SHOTS:-$WORK}
mkdir -p "$SHOTS"

# Opens the dialog on a fresh Xvfb of the given size with the given Xft.dpi (and any
# further environment), reads where it appears, and closes it with Escape. Sets X Y W H.
open_dialog() {
    local screen=$1 dpi=$2
    shift 2
    start_xvfb "${screen}x24"
    xprop -root -f RESOURCE_MANAGER 8s -set RESOURCE_MANAGER "Xft.dpi:	$dpi"
    env "$@" QT_QPA_PLATFORM=xcb "$QUORVANE" /c 2>"$WORK/stderr" &
    local app=$!
    PIDS+=("$app")
    local id
    id=$(wait_for_window "Quorvane 2.0") || fail "no dialog at $screen, $dpi dpi, $*"
    sleep 0.5
    local info
    info=$(xwininfo -id "$id")
    X=$(awk '/Absolute upper-left X:/ {print $4}' <<<"$info")
    Y=$(awk '/Absolute upper-left Y:/ {print $4}' <<<"$info")
    W=$(awk '/Width:/ {print $2}' <<<"$info")
    H=$(awk '/Height:/ {print $2}' <<<"$info")
    import -window root "$SHOTS/placement_${screen}_${dpi}_$#.png" || true
    # The dialog closes on the key press; the release then finds no window.
    xdotool key --window "$id" Escape 2>/dev/null || true
    wait_exit "$app" 10 || fail "Escape did not close the dialog"
    stop_xserver "$XVFB_PID"
    XVFB_PID=""
}

# Centred within a pixel each way; wholly on the screen when it fits.
check() {
    local what=$1 sw=$2 sh=$3
    local cx=$(((sw - W) / 2)) cy=$(((sh - H) / 2))
    [ $((X - cx)) -ge -1 ] && [ $((X - cx)) -le 1 ] && [ $((Y - cy)) -ge -1 ] &&
        [ $((Y - cy)) -le 1 ] ||
        fail "$what: a ${W}x${H} dialog at $X,$Y on ${sw}x${sh}, want about $cx,$cy"
    if [ "$W" -le "$sw" ] && [ "$H" -le "$sh" ]; then
        [ "$X" -ge 0 ] && [ "$Y" -ge 0 ] && [ $((X + W)) -le "$sw" ] && [ $((Y + H)) -le "$sh" ] ||
            fail "$what: a ${W}x${H} dialog at $X,$Y is not wholly on the ${sw}x${sh} screen"
    fi
}

open_dialog 1024x768 96
[ "${W}x${H}" = 642x481 ] || fail "at 96 dpi the dialog is ${W}x${H}, want 642x481"
check "96 dpi" 1024 768

open_dialog 1024x768 144
[ "$W" -gt 642 ] || fail "at 144 dpi the dialog is ${W}x${H}, not scaled up"
check "144 dpi" 1024 768

open_dialog 800x600 96
check "96 dpi on 800x600" 800 600

# Less room than the skin's 642 x 481: the whole dialog shrinks, as little as it must.
open_dialog 640x400 96
[ "$H" = 400 ] && [ "$W" -le 640 ] || fail "on 640x400 the dialog is ${W}x${H}, want it 400 high"
check "96 dpi on 640x400" 640 400

# Twice the size is more than this screen: shrunk to its height, in its own pixels.
open_dialog 1280x800 96 QT_SCALE_FACTOR=2
[ "$H" -le 800 ] && [ "$H" -ge 796 ] || fail "scaled twice the dialog is ${W}x${H}, want it 800 high"
check "QT_SCALE_FACTOR=2" 1280 800
echo "PASS"
