#!/usr/bin/env bash
# The configuration dialog of quorvane.scr under Wine: its outline, what OK, Escape and a
# refused field write to the registry, and switches clicked with the mouse.
source "$(dirname "$0")/wine_lib.sh"
start_wine

# Opens the dialog and leaves DLG (its window) and its geometry X Y WIDTH HEIGHT.
open_dialog() {
    run_scr "$@"
    DLG=$(wait_for_window "Quorvane 2.0" 30) || fail "no dialog for quorvane.scr $*"
    eval "$(xdotool getwindowgeometry --shell "$DLG")"
    sleep 1  # the controls paint after the window maps
}

# Centre of a control given in dialog units (x y w h), on the screen.
click_control() {
    local x=$(($1 * 2 + $3)) y=$(($2 * 2 + $4))
    xdotool mousemove $((X + x * WIDTH / 856)) $((Y + y * HEIGHT / 590))
    sleep 0.3  # the button takes the hover first, as a pointer moving there would
    xdotool click 1
    sleep 0.5
}

closed() { wait_exit "$SCR_PID" 20 || fail "quorvane.scr did not end"; }

# --- the window takes the outline of the skin; the corners show the desktop below ---
open_dialog /c
[ "$WIDTH" -ge 600 ] && [ "$HEIGHT" -ge 400 ] || fail "dialog is ${WIDTH}x${HEIGHT}"
import -window root "$WORK/open.png"
desktop=$(pixel "$WORK/open.png" 1 1)
for corner in "$((X + 1)) $((Y + 1))" "$((X + WIDTH - 2)) $((Y + 1))" \
    "$((X + 1)) $((Y + HEIGHT - 2))" "$((X + WIDTH - 2)) $((Y + HEIGHT - 2))"; do
    # shellcheck disable=SC2086
    [ "$(pixel "$WORK/open.png" $corner)" = "$desktop" ] ||
        fail "corner $corner is not the desktop ($(pixel "$WORK/open.png" $corner))"
done
body=$(pixel "$WORK/open.png" $((X + WIDTH / 2)) $((Y + HEIGHT / 2)))
[ "$body" != "$desktop" ] || fail "the dialog's body shows the desktop"
[ -n "${QUORVANE_SHOT:-}" ] && cp "$WORK/open.png" "$QUORVANE_SHOT"

# --- Escape: nothing written, not even the key ---
xdotool key --window "$DLG" Escape
closed
! reg query "$SETTINGS_KEY" >/dev/null || fail "Escape wrote settings"

# --- a value out of range: its message, the dialog stays, nothing written ---
WINEDEBUG=-all,+msgbox open_dialog /c
click_control 64 66 24 12  # balls
xdotool key End BackSpace BackSpace BackSpace BackSpace type 1001
xdotool key Return
box=$(wait_for_window quorvane 10) || fail "no message for 1001 balls"
grep -q "Geben Sie bitte eine ganze Zahl zwischen 0 und 1000 ein." "$WORK/stderr" ||
    fail "the range message was not shown"
xdotool key --window "$box" Return
sleep 1
xdotool search --onlyvisible --name "^Quorvane 2.0\$" >/dev/null || fail "the dialog closed"
! reg query "$SETTINGS_KEY" >/dev/null || fail "a refused field wrote settings"
xdotool key --window "$DLG" Escape
closed

# --- OK at once: every setting with its type, the defaults and the mode in use ---
open_dialog /c
xdotool key --window "$DLG" Return
closed
want=(
    "NoBalls REG_DWORD 0x8" "BaDetail REG_DWORD 0xa" "NoLights REG_DWORD 0x3"
    "LightnDi REG_DWORD 0x28" "LightnDa REG_DWORD 0x8" "DeBalls REG_DWORD 0xa"
    "DiLightn REG_DWORD 0x28" "DeLightn REG_DWORD 0x8" "PhyGForce REG_DWORD 0x13"
    "GForce REG_DWORD 0x13" "BgNumSta REG_DWORD 0x5dc" "TiShowTi REG_DWORD 0x5"
    "BgCo1R REG_DWORD 0xfa" "BgCo1G REG_DWORD 0x99" "BgCo1B REG_DWORD 0x16"
    "BgCo2R REG_DWORD 0x3c" "BgCo2G REG_DWORD 0xa0" "BgCo2B REG_DWORD 0xf0"
    "TexFps REG_DWORD 0x0" "TexVerb REG_DWORD 0x1" "Interact REG_DWORD 0x0"
    "AllMonitors REG_DWORD 0x0"
    "BaSolid REG_DWORD 0x1" "BaWire REG_DWORD 0x1" "BaText REG_DWORD 0x1"
    "BTLuxo REG_DWORD 0x1" "BTMarb REG_DWORD 0x1" "BTWood REG_DWORD 0x1"
    "BTChe1 REG_DWORD 0x1" "BTChe2 REG_DWORD 0x1"
    "BaRadMin REG_SZ 5.000000" "BaRadMax REG_SZ 15.000000" "BaExp REG_SZ 3.000000"
    "BgDetail REG_SZ 1.500000"
    "PelsWidth REG_DWORD 0x400" "PelsHeight REG_DWORD 0x300"
)
for entry in "${want[@]}"; do
    name=${entry%% *}
    [ "$name $(setting "$name")" = "$entry" ] || fail "$name is '$(setting "$name")', not '${entry#* }'"
done
for name in Number BitsPerPel DisplayFrequency DisplayFlags; do
    setting "$name" | grep -q '^REG_DWORD ' || fail "$name is '$(setting "$name")'"
done
count=$(reg query "$SETTINGS_KEY\\Configuration" | grep -c ' REG_')
[ "$count" -eq 40 ] || fail "$count values written, not 40"

# --- switches clicked with the mouse; the last ball kind is refused with its box ---
open_dialog /c
click_control 324 85 11 9    # Show Fps: on
click_control 324 147 11 10  # All Monitors: on
click_control 31 171 24 24   # Solid: off
click_control 62 146 33 32   # Wireframe: off
click_control 18 137 22 21   # Texture: refused, the last kind
box=$(wait_for_window "Sorry ." 10) || fail "no refusal for the last ball kind"
xdotool key --window "$box" Return
sleep 1
xdotool key --window "$DLG" Return
closed
for entry in "TexFps REG_DWORD 0x1" "BaSolid REG_DWORD 0x0" "BaWire REG_DWORD 0x0" \
    "BaText REG_DWORD 0x1" "TexVerb REG_DWORD 0x1" "AllMonitors REG_DWORD 0x1"; do
    name=${entry%% *}
    [ "$name $(setting "$name")" = "$entry" ] || fail "after the clicks $name is '$(setting "$name")'"
done
echo "PASS: outline ${WIDTH}x${HEIGHT}, Escape, range message, $count values on OK, switches"
