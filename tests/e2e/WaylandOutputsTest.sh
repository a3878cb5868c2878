# /s on Wayland outputs at scales 1.5 and 2 and on several outputs: every output covered
# to its last pixel (no magenta background left), the scene on the first and black on
# the others, outputs that come while it runs covered, and the mouse rule counting the
# output's pixels.
source "$(dirname "$0")/wayland_lib.sh"

# Share of lit pixels below which an output counts as black.
dark() { awk -v s="$(lit_share "$WL/$1.png")" 'BEGIN { exit !(s < 0.01) }'; }

start_sway disable
hold_keyboard
start_vnc
for scale in 1.5 2; do
    swaymsg_ output HEADLESS-1 scale "$scale" >/dev/null
    start_saver "scale$scale" /s
    wait_first_frame "$WL/scale$scale.err"
    covered=$(wait_covered HEADLESS-1 0.3) ||
        wl_fail "at scale $scale the output is not covered and drawn ($covered: lit share, magenta pixels)"
    [ "$(image_size "$WL/HEADLESS-1.png")" = 1280x720 ] || wl_fail "unexpected output size"
    # 225 of the output's pixels twice stay within the 500; 300 twice do not, whatever
    # the compositor's units are (at 1.5 Qt takes the scale for 2). Each round opens a
    # measuring window of its own after a pause.
    pointer 300,300,1200 301,300,150 526,300,150 751,300,1200
    kill -0 "$SAVER" 2>/dev/null || wl_fail "450 output pixels within a second ended the saver at scale $scale"
    pointer 752,300,150 452,300,150 152,300,300
    wait_exit "$SAVER" 5 || wl_fail "600 output pixels within a second did not end the saver at scale $scale"
    [ "$RC" = 0 ] || wl_fail "exit code $RC after the mouse moved"
    start_saver "key$scale" /s
    wait_first_frame "$WL/key$scale.err"
    as_user wtype a
    wait_exit "$SAVER" 10 || wl_fail "a key did not end the saver at scale $scale"
    echo "PASS (scale $scale)"
done
swaymsg_ output HEADLESS-1 scale 1 >/dev/null
stop_vnc

# Two outputs side by side at mixed scales, the scene's first: within a few seconds of the
# first frame neither shows the desktop, the scene moves on the first and the second is
# black. Each: the first's mode@scale, the second's, and the second's x.
LAYOUTS=(
    # A laptop's panel beside an external monitor; the panel is 1706.67 units wide.
    "2560x1600@1.5 1920x1080@1 1707"
    "1280x720@2 1280x720@1 640"
    "1280x720@1 1280x720@2 1280"
)
for layout in "${LAYOUTS[@]}"; do
    read -r first second x <<<"$layout"
    stop_sway
    start_sway disable
    hold_keyboard
    swaymsg_ create_output >/dev/null
    swaymsg_ output HEADLESS-1 mode "${first%@*}" scale "${first#*@}" pos 0 0 >/dev/null
    swaymsg_ output HEADLESS-2 mode "${second%@*}" scale "${second#*@}" pos "$x" 0 >/dev/null
    start_saver two /s
    wait_first_frame "$WL/two.err"
    for output in HEADLESS-1 HEADLESS-2; do
        covered=$(wait_covered "$output" 0 5) ||
            wl_fail "$layout: $output shows the desktop 5 s after the first frame ($covered)"
    done
    dark HEADLESS-2 || wl_fail "$layout: the second output is not black"
    moving HEADLESS-1 || wl_fail "$layout: the scene does not move"
    n=$(wait_windows "Quorvane 2.0" 2) || wl_fail "$layout: $n windows for two outputs"
    echo "PASS (two outputs: $layout)"
    [ "$layout" = "${LAYOUTS[-1]}" ] && break
    as_user wtype a
    wait_exit "$SAVER" 10 || wl_fail "$layout: a key did not end the saver"
done

# An output plugged in while it runs is covered. (Outputs that go: WaylandOutputRemovedTest.)
swaymsg_ create_output >/dev/null
n=$(wait_windows "Quorvane 2.0" 3) || wl_fail "$n windows after a third output came"
covered=$(wait_covered HEADLESS-3 0) || wl_fail "the new output is not covered ($covered)"
dark HEADLESS-3 || wl_fail "the new output is not black"
echo "PASS (output added)"

as_user wtype a
wait_exit "$SAVER" 10 || wl_fail "a key did not end the saver on several outputs"
[ "$RC" = 0 ] || wl_fail "exit code $RC on several outputs"
echo "PASS (several outputs)"

# AllMonitors: a moving scene of its own on every output, at scales 1, 2 and 1.
write_user_settings AllMonitors=1
start_saver all /s
wait_first_frame "$WL/all.err"
for output in HEADLESS-1 HEADLESS-2 HEADLESS-3; do
    covered=$(wait_covered "$output" 0.3) || wl_fail "AllMonitors: $output shows no scene ($covered)"
    cp "$WL/$output.png" "$WL/$output-before.png"
done
sleep 1
for output in HEADLESS-1 HEADLESS-2 HEADLESS-3; do
    shoot "$output" "$output-after"
    cmp -s "$WL/$output-before.png" "$WL/$output-after.png" &&
        wl_fail "AllMonitors: the scene on $output does not move"
done
as_user wtype a
wait_exit "$SAVER" 10 || wl_fail "a key did not end the saver with a scene on every output"
[ "$RC" = 0 ] || wl_fail "exit code $RC with a scene on every output"
echo "PASS (a scene on every output)"
