#!/usr/bin/env bash
# Frames of two builds compared picture by picture: the same seed and frame time through
# both, once without bolts ("LightnDi" 0) and once at the defaults. Prints each frame's
# differing pixels and mean difference (fraction of full scale) and keeps an amplified
# difference image of the worst frame of each case.
#
#   bench/compare_frames.sh BEFORE AFTER OUTDIR [FRAMES] [SECONDS PER FRAME] [BALLS] [DETAIL]
#
# BALLS, when given, is stored as "NoBalls" for both cases, DETAIL as "BaDetail".
set -euo pipefail
before=$(realpath "$1")
after=$(realpath "$2")
out=$3
frames=${4:-50}
dt=${5:-0.04}
balls=${6:-}
detail=${7:-}
mkdir -p "$out"
out=$(realpath "$out")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY

render() { # program config-home directory
  XDG_CONFIG_HOME=$2 "$1" --render "$3" --size 1280x720 --frames "$frames" --dt "$dt" --seed 7 \
    >/dev/null
}

for case in nobolts defaults; do
  home=$work/$case/config
  mkdir -p "$home/Tessary Screen Savers."
  {
    printf '[Configuration]\n'
    if [ "$case" = nobolts ]; then printf 'LightnDi=0\n'; fi
    if [ -n "$balls" ]; then printf 'NoBalls=%s\n' "$balls"; fi
    if [ -n "$detail" ]; then printf 'BaDetail=%s\n' "$detail"; fi
  } >"$home/Tessary Screen Savers./quorvane.conf"
  render "$before" "$home" "$work/$case/before"
  render "$after" "$home" "$work/$case/after"
  worst=0 worstFrame="" total=0 changedFrames=0
  for a in "$work/$case/before"/*.png; do
    f=$(basename "$a")
    b=$work/$case/after/$f
    pixels=$(compare -metric AE "$a" "$b" null: 2>&1 || true)
    mean=$(compare -metric MAE "$a" "$b" null: 2>&1 | sed 's/.*(\(.*\))/\1/' || true)
    echo "$case $f differing-pixels $pixels mean $mean"
    [ "$pixels" != 0 ] && changedFrames=$((changedFrames + 1))
    total=$(awk -v t="$total" -v m="$mean" 'BEGIN { print t + m }')
    if awk -v m="$mean" -v w="$worst" 'BEGIN { exit !(m > w) }'; then
      worst=$mean worstFrame=$f
    fi
  done
  n=$(ls "$work/$case/before" | wc -l)
  echo "$case: $changedFrames of $n frames differ, mean difference $(awk -v t="$total" -v n="$n" \
    'BEGIN { printf "%.6f", t / n }'), worst $worst${worstFrame:+ in $worstFrame}"
  if [ -n "$worstFrame" ]; then
    cp "$work/$case/before/$worstFrame" "$out/$case-before-$worstFrame"
    cp "$work/$case/after/$worstFrame" "$out/$case-after-$worstFrame"
    convert "$work/$case/before/$worstFrame" "$work/$case/after/$worstFrame" \
      -compose difference -composite -auto-level "$out/$case-difference-$worstFrame"
  fi
done
