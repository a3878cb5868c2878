#!/usr/bin/env bash
# The configuration dialog on a real X server: shaped outline, clicks outside the outline
# going past it, dragging by the body, the about box, and OK writing the settings file.
# Usage: config_dialog.sh /path/to/quorvane   (E2E_SHOTS=dir keeps the screenshots)
set -u
BIN=${1:?usage: config_dialog.sh /path/to/quorvane}
WORK=$(mktemp -d)
SHOTS=${E2E_SHOTS:-$WORK}
mkdir -p "$SHOTS"
XVFB_PID=""
APP_PID=""

cleanup() {
    [ -n "$APP_PID" ] && kill "$APP_PID" 2>/dev/null
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$WORK"
}
trap cleanup EXIT

fail() {
    echo "FAIL: $*" >&2
    [ -f "$WORK/app.log" ] && sed 's/^/  app: /' "$WORK/app.log" >&2
    exit 1
}

# A display number of our own: the first free one from 160 up.
DISPLAY_NO=""
for n in $(seq 160 199); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        # -wr: a white root, so the black around the skin is told apart from "no window".
        # -noreset: a client that connects while the server resets can be dropped.
        Xvfb ":$n" -screen 0 1024x768x24 -wr -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
        XVFB_PID=$!
        for _ in $(seq 50); do
            [ -e "/tmp/.X11-unix/X$n" ] && break
            kill -0 "$XVFB_PID" 2>/dev/null || break
            sleep 0.1
        done
        if kill -0 "$XVFB_PID" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
            DISPLAY_NO=$n
            break
        fi
        XVFB_PID=""
    fi
done
[ -n "$DISPLAY_NO" ] || fail "no free display for Xvfb"
export DISPLAY=":$DISPLAY_NO"
export XDG_CONFIG_HOME="$WORK/config"
export QT_QPA_PLATFORM=xcb
unset QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS
mkdir -p "$XDG_CONFIG_HOME"
SETTINGS="$XDG_CONFIG_HOME/Tessary Screen Savers./$(basename "$BIN").conf"

# "#RRGGBB" of one pixel of a PNG.
pixel() {
    convert "$1" -crop "1x1+$2+$3" -depth 8 txt:- | sed -n 's/.*\(#[0-9A-Fa-f]\{6\}\).*/\1/p' | head -n1
}

window_of() {
    xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1
}

wait_window() {
    local w=""
    for _ in $(seq 300); do
        w=$(window_of "$1")
        [ -n "$w" ] && { echo "$w"; return 0; }
        sleep 0.1
    done
    return 1
}

# Sets X and Y to the window's top-left on the screen.
position() {
    eval "$(xdotool getwindowgeometry --shell "$1")"
    X=$X
    Y=$Y
}

"$BIN" /c >"$WORK/app.log" 2>&1 &
APP_PID=$!

WIN=$(wait_window "^Quorvane 2.0$") || fail "the configuration dialog did not appear"
sleep 1
position "$WIN"
eval "$(xdotool getwindowgeometry --shell "$WIN")"
[ "$WIDTH" = 642 ] && [ "$HEIGHT" = 481 ] || fail "dialog is ${WIDTH}x${HEIGHT}, want 642x481"
DX=$X
DY=$Y

import -window root "$WORK/dialog.png" || fail "no screenshot"
cp "$WORK/dialog.png" "$SHOTS/config_dialog.png"

# Outside the outline the white root shows through; inside, the skin.
white="#FFFFFF"
corner=$(pixel "$WORK/dialog.png" $((DX + 1)) $((DY + 1)))
[ "$corner" = "$white" ] || fail "top-left corner of the dialog is $corner, want the root's white"
corner=$(pixel "$WORK/dialog.png" $((DX + 640)) $((DY + 479)))
[ "$corner" = "$white" ] || fail "bottom-right corner of the dialog is $corner, want the root's white"
body=$(pixel "$WORK/dialog.png" $((DX + 320)) $((DY + 240)))
[ "$body" != "$white" ] || fail "the middle of the dialog shows the root"
# The whole bounding box must not be one colour: the outline cut something away, but
# most of it is dialog.
inside=$(convert "$WORK/dialog.png" -crop "642x481+$DX+$DY" -fill black +opaque white \
    -format '%[fx:mean]' info:)
awk -v m="$inside" 'BEGIN { exit !(m > 0.02 && m < 0.5) }' ||
    fail "share of root pixels inside the dialog's box is $inside"

# A press-drag-release outside the outline (the top-left corner) does not reach the
# dialog: it would have dragged it.
xdotool mousemove $((DX + 1)) $((DY + 1)) mousedown 1
xdotool mousemove $((DX + 61)) $((DY + 41))
xdotool mousemove $((DX + 81)) $((DY + 51)) mouseup 1
sleep 0.5
position "$WIN"
[ "$X" = "$DX" ] && [ "$Y" = "$DY" ] ||
    fail "a drag outside the outline moved the dialog to $X,$Y from $DX,$DY"

# The same drag on the body (skin, no control) moves it with the grab point fixed.
GX=$((DX + 320)); GY=$((DY + 20))
xdotool mousemove $GX $GY mousedown 1
xdotool mousemove $((GX - 30)) $((GY + 10))
xdotool mousemove $((GX - 60)) $((GY + 25)) mouseup 1
sleep 0.5
position "$WIN"
[ "$X" = $((DX - 60)) ] && [ "$Y" = $((DY + 25)) ] ||
    fail "a drag on the body left the dialog at $X,$Y, want $((DX - 60)),$((DY + 25))"
DX=$X
DY=$Y
[ -e "$SETTINGS" ] && fail "settings written before OK"

HOST_BIN=${QUORVANE_TEST_HOST:?QUORVANE_TEST_HOST names the test host program}
# A pop-up opened by a click on a bitmap button must find the pointer free: a grab left
# behind by the button's hover would keep every click away from it.
pointer_free() {
    [ "$("$HOST_BIN" --try-grab)" = free ]
}

# The about box over the dialog; clicks on its picture leave it open; Escape closes it.
xdotool mousemove $((DX + 533)) $((DY + 82)) click 1
ABOUT=$(wait_window "^About \.\. \.$") || fail "the about box did not open"
sleep 0.7
pointer_free || fail "the pointer is still grabbed while the about box is open"
import -window root "$WORK/about.png" && cp "$WORK/about.png" "$SHOTS/about_box.png"
eval "$(xdotool getwindowgeometry --shell "$ABOUT")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
sleep 0.3
[ -n "$(window_of '^About \.\. \.$')" ] || fail "a click on the picture closed the about box"
# The box closes on key down; the key-up then finds no window, which is fine.
xdotool key --window "$ABOUT" Escape 2>/dev/null
for _ in $(seq 50); do [ -z "$(window_of '^About \.\. \.$')" ] && break; sleep 0.1; done
[ -z "$(window_of '^About \.\. \.$')" ] || fail "Escape did not close the about box"
# Its key-up went nowhere: release the key, or it repeats into the next window.
xdotool keyup Escape 2>/dev/null
kill -0 "$APP_PID" 2>/dev/null || fail "the program ended with the about box"

# The first colour button opens the chooser, which takes mouse clicks: the white
# swatch (last of the basic colours), then its OK.
xdotool mousemove $((DX + 295)) $((DY + 336)) click 1
CHOOSER=$(wait_window "^Select Color$") || fail "the colour chooser did not open"
sleep 0.7
pointer_free || fail "the pointer is still grabbed while the colour chooser is open"
eval "$(xdotool getwindowgeometry --shell "$CHOOSER")"
xdotool mousemove $((X + 218)) $((Y + 162)) click 1
sleep 0.3
xdotool mousemove $((X + 392)) $((Y + 381)) click 1
for _ in $(seq 50); do [ -z "$(window_of '^Select Color$')" ] && break; sleep 0.1; done
[ -z "$(window_of '^Select Color$')" ] || fail "a click on OK did not close the colour chooser"

# The All Monitors switch, a lamp under Interact, turns on with a click.
xdotool mousemove $((DX + 494)) $((DY + 248)) click 1
sleep 0.3

# OK (the big round button at the right) saves and ends the program.
xdotool mousemove $((DX + 599)) $((DY + 134)) click 1
for _ in $(seq 100); do kill -0 "$APP_PID" 2>/dev/null || break; sleep 0.1; done
kill -0 "$APP_PID" 2>/dev/null && fail "the program still runs after OK"
wait "$APP_PID"
rc=$?
APP_PID=""
[ "$rc" = 0 ] || fail "exit code $rc after OK"
[ -f "$SETTINGS" ] || fail "no settings file at $SETTINGS after OK"

expect() {
    grep -qx "$1" "$SETTINGS" || fail "settings file lacks the line $1"
}
expect 'NoBalls=8'
expect 'BaRadMin=5.000000'
expect 'BgDetail=1.500000'
expect 'PhyGForce=19'
expect 'GForce=19'
expect 'BTLuxo=1'
expect 'TexFps=0'
expect 'AllMonitors=1'
# Nothing was stored: the list showed the mode in use, and OK stored its entry.
grep -qx 'Number=[0-9][0-9]*' "$SETTINGS" ||
    fail "OK stored $(grep '^Number=' "$SETTINGS"), want the entry of the mode in use"
expect 'PelsWidth=1024'
expect 'PelsHeight=768'
# The colour picked with the mouse in the chooser.
expect 'BgCo1R=255'
expect 'BgCo1G=255'
expect 'BgCo1B=255'
echo "PASS (screenshots: $SHOTS)"
