# The configuration dialog on Wayland: its skin keeps its outline (the corners outside it
# show the magenta background below), and dragging its body moves it through the
# compositor.
source "$(dirname "$0")/wayland_lib.sh"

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
    kill -TERM "$SAVER"
    wait_exit "$SAVER" 10 || wl_fail "the dialog did not end on SIGTERM"
    stop_sway
    echo "PASS (Xwayland $xwayland)"
done
