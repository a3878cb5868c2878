# The configuration dialog on Wayland: its skin keeps its outline (the corners outside it
# show the magenta background below), dragging its body moves it through the compositor,
# it lies wholly on a small output (720p at scale 2), and OK keeps the stored video mode,
# which Xwayland's emulated modes must not replace.
source "$(dirname "$0")/wayland_lib.sh"

STORED_MODE=(Number=2 PelsWidth=1920 PelsHeight=1080 BitsPerPel=32 DisplayFrequency=75
    DisplayFlags=0)
SETTINGS_FILE="$XDG_CONFIG_HOME/Tessary Screen Savers./quorvane.conf"

# OK (Enter) saves every setting but the video mode, which stays as stored. $1: the run,
# $2: the number of balls to find saved (8 unless typed).
ok_keeps_the_stored_mode() {
    as_user wtype -k Return
    wait_exit "$SAVER" 10 || wl_fail "Enter did not end the dialog ($1)"
    [ "$RC" = 0 ] || wl_fail "the dialog ended with $RC ($1): $(cat "$WL/dialog.err")"
    grep -qx "NoBalls=${2:-8}" "$SETTINGS_FILE" ||
        wl_fail "OK did not save NoBalls=${2:-8} ($1): $(cat "$SETTINGS_FILE")"
    for kv in "${STORED_MODE[@]}"; do
        grep -qx "$kv" "$SETTINGS_FILE" ||
            wl_fail "OK did not keep $kv ($1): $(grep -E '^(Number|Pels|Bits|Display)' "$SETTINGS_FILE" | tr '\n' ' ')"
    done
}

# x y width height of the dialog, as sway places it.
dialog_rect() {
    swaymsg_ -t get_tree | python3 -c '
import json, sys
def walk(n):
    if n.get("pid") and n.get("name") == "Quorvane 2.0":
        r = n["rect"]
        print(r["x"], r["y"], r["width"], r["height"])
    for c in n.get("nodes", []) + n.get("floating_nodes", []): walk(c)
walk(json.load(sys.stdin))'
}

pixel() { convert "$WL/dialog.png" -format "%[pixel:p{$1,$2}]" info:; }

for xwayland in disable enable; do
    start_sway "$xwayland"
    write_user_settings "${STORED_MODE[@]}"
    hold_keyboard
    start_vnc
    start_saver dialog
    for _ in $(seq 150); do
        rect=$(dialog_rect)
        [ -n "$rect" ] && break
        sleep 0.1
    done
    [ -n "$rect" ] || wl_fail "no dialog (Xwayland $xwayland): $(cat "$WL/dialog.err")"
    sleep 1.5
    read -r x y w h <<<"$rect"
    shoot HEADLESS-1 dialog
    # The skin's corners lie outside its outline; its middle is the skin.
    for corner in "$((x + 2)) $((y + 2))" "$((x + w - 3)) $((y + 2))" \
        "$((x + 2)) $((y + h - 3))" "$((x + w - 3)) $((y + h - 3))"; do
        # shellcheck disable=SC2086
        colour=$(pixel $corner)
        [ "$colour" = "srgb(255,0,255)" ] || [ "$colour" = "srgba(255,0,255,1)" ] ||
            wl_fail "the dialog's corner at $corner is $colour, not what lies below (Xwayland $xwayland)"
    done
    convert "$WL/dialog.png" -crop "$((w / 2))x$((h / 2))+$((x + w / 4))+$((y + h / 4))" \
        +repage "$WL/middle.png"
    inside=$(magenta_pixels "$WL/middle.png")
    [ "$inside" = 0 ] || wl_fail "$inside magenta pixels inside the dialog"

    # Pressed on the skin away from every control, moved 100 up and left, released.
    px=$((x + w / 2)) py=$((y + h - 30))
    pointer "$px,$py,300" "$px,$py,300,1" "$((px - 50)),$((py - 50)),100,1" \
        "$((px - 100)),$((py - 100)),300,1" "$((px - 100)),$((py - 100)),300"
    sleep 0.5
    moved=$(dialog_rect)
    [ "$moved" = "$((x - 100)) $((y - 100)) $w $h" ] ||
        wl_fail "dragging the body moved the dialog from $rect to $moved (Xwayland $xwayland)"
    ok_keeps_the_stored_mode "Xwayland $xwayland"
    stop_sway
    echo "PASS (Xwayland $xwayland)"
done

# A 1280 x 720 output at scale 2 is 640 x 360 logical pixels, less than the skin: the
# dialog shrinks to lie wholly on it, its fields still take input, and OK keeps the stored
# mode although Xwayland offers 640 x 360 there.
start_sway enable
swaymsg_ output HEADLESS-1 scale 2 >/dev/null
write_user_settings "${STORED_MODE[@]}"
hold_keyboard
start_saver dialog
for _ in $(seq 150); do
    rect=$(dialog_rect)
    [ -n "$rect" ] && break
    sleep 0.1
done
[ -n "$rect" ] || wl_fail "no dialog at scale 2: $(cat "$WL/dialog.err")"
sleep 1
read -r x y w h <<<"$(dialog_rect)"
read -r ow oh <<<"$(swaymsg_ -t get_outputs | python3 -c '
import json, sys
r = [o for o in json.load(sys.stdin) if o["name"] == "HEADLESS-1"][0]["rect"]
print(r["width"], r["height"])')"
[ "$ow $oh" = "640 360" ] || wl_fail "the scaled output is $ow x $oh logical pixels, not 640 x 360"
[ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le "$ow" ] && [ $((y + h)) -le "$oh" ] ||
    wl_fail "the dialog at $x,$y ${w}x$h does not lie on the ${ow}x$oh output"
[ "$h" -ge $((oh * 9 / 10)) ] || wl_fail "the dialog shrank to ${w}x$h, more than it needs"
# The first field has the focus; what is typed there is saved.
as_user wtype -M ctrl a -m ctrl 12
ok_keeps_the_stored_mode "scale 2" 12
stop_sway
echo "PASS (scale 2)"
