#!/usr/bin/env bash
# quorvane --render: numbered frames with no X server at all, identical when replayed
# with the same seed and frame time, and drawn with the stored settings.
set -euo pipefail
quorvane=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY
export XDG_CONFIG_HOME=$work/config
fail() { echo "FAIL: $*" >&2; exit 1; }

render() { "$quorvane" --render "$work/$1" --size 160x90 --frames 3 --dt 0.5 --seed "$2"; }

render a 7
render b 7
[ "$(cd "$work/a" && echo *)" = "frame0000.png frame0001.png frame0002.png" ] ||
  fail "unexpected files: $(ls "$work/a")"
[ "$(identify -format '%w %h' "$work/a/frame0000.png")" = "160 90" ] || fail "wrong size"
for f in "$work"/a/*.png; do
  cmp -s "$f" "$work/b/$(basename "$f")" || fail "$(basename "$f") differs on replay"
done
cmp -s "$work/a/frame0001.png" "$work/a/frame0002.png" && fail "the scene does not move"
render c 8
cmp -s "$work/a/frame0000.png" "$work/c/frame0000.png" && fail "another seed, the same picture"

# Stored settings reach the scene: a black sky without stars, balls or lights.
mkdir -p "$XDG_CONFIG_HOME/Tessary Screen Savers."
cat >"$XDG_CONFIG_HOME/Tessary Screen Savers./$(basename "$quorvane").conf" <<'CONF'
[Configuration]
NoBalls=0
NoLights=0
BgNumSta=0
BgCo1R=0
BgCo1G=0
BgCo1B=0
BgCo2R=0
BgCo2G=0
BgCo2B=0
CONF
render d 7
top=$(convert "$work/d/frame0000.png" -crop 160x12+0+0 -format '%[fx:mean]' info:)
awk -v m="$top" 'BEGIN { exit !(m < 0.01) }' || fail "sky not black with black colours ($top)"
top=$(convert "$work/a/frame0000.png" -crop 160x12+0+0 -format '%[fx:mean]' info:)
awk -v m="$top" 'BEGIN { exit !(m > 0.05) }' || fail "default sky is dark ($top)"

out=$("$quorvane" --render --bench --size 160x90 --frames 5 --dt 0.04 --seed 1)
grep -q '^frames/second : [0-9.]*$' <<<"$out" || fail "bench output: $out"
grep -q '^ms/frame      : [0-9.]*$' <<<"$out" || fail "bench output: $out"
[ ! -e "$work/bench" ] || fail "bench wrote files"

set +e
"$quorvane" --render --size 160x90 2>/dev/null
code=$?
set -e
[ "$code" = 2 ] || fail "missing directory accepted (exit $code)"
echo "headless render OK"
