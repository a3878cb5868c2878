#!/usr/bin/env bash
# What a frame costs as the dialog's values grow: headless runs (--render --bench, 1280 x 720,
# the software rasteriser) of one or two builds, alternated case by case, best of ROUNDS.
# Prints per case frames a second, peak resident memory, the time from start to the first
# frame, and from the last frame to the process's end; with two builds also the ratio of
# their frame rates (AFTER / BEFORE).
#
#   bench/cost_table.sh [BEFORE] AFTER [ROUNDS] [CASES...]
#
# A case is a name from the list below. Give the older build as BEFORE in a directory of
# its own, named quorvane (the settings file is named after the program).
set -euo pipefail
cd "$(dirname "$0")/.."
programs=()
[ $# -ge 2 ] && [ -x "$2" ] && { programs+=("$(realpath "$1")"); shift; }
programs+=("$(realpath "${1:-build/app/quorvane}")")
shift || true
rounds=${1:-3}
shift || true
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY

# name, frames, settings
cases=(
  "defaults|60|"
  "balls-10|40|NoBalls=10"
  "balls-100|20|NoBalls=100"
  "balls-300|10|NoBalls=300"
  "balls-1000|4|NoBalls=1000"
  "stars-5000|40|BgNumSta=5000"
  "stars-20000|40|BgNumSta=20000"
  "detail-50|40|BaDetail=50"
  "detail-100|40|BaDetail=100"
  "largest|3|NoBalls=1000 BaDetail=100 BgNumSta=20000"
)
wanted=("$@")

# run PROGRAM FRAMES SETTINGS: "fps rssMB firstFrameMs exitMs"
run() {
  local home=$work/home
  rm -rf "$home"
  mkdir -p "$home/Tessary Screen Savers."
  { echo '[Configuration]'; for kv in $3; do echo "$kv"; done; } \
    >"$home/Tessary Screen Savers./quorvane.conf"
  local start end out
  start=$(date +%s%3N)
  out=$(XDG_CONFIG_HOME=$home /usr/bin/time -f 'maxrss %M' "$1" --render --bench \
    --size 1280x720 --frames "$2" --seed 7 2>&1)
  end=$(date +%s%3N)
  awk -v start="$start" -v end="$end" '
    /^frames\/second/ { fps = $3 }
    /^maxrss/ { rss = $2 / 1024 }
    /^first frame at/ { first = $4 }
    /^last frame at/ { last = $5 }
    END {
      printf "%s %.0f %s %s\n", fps, rss, first ? first - start : "-", last ? end - last : "-"
    }' <<<"$out"
}

printf '%-12s' case
for p in "${programs[@]}"; do printf ' | %-36s' "$(basename "$(dirname "$p")")/$(basename "$p")"; done
[ ${#programs[@]} -eq 2 ] && printf ' | ratio'
printf '\n%-12s' ''
for _ in "${programs[@]}"; do printf ' | %7s %6s %9s %8s ' fps/s MB first-ms exit-ms; done
echo
for c in "${cases[@]}"; do
  IFS='|' read -r name frames settings <<<"$c"
  if [ ${#wanted[@]} -gt 0 ] && [[ ! " ${wanted[*]} " =~ " $name " ]]; then continue; fi
  declare -A best=()
  for _ in $(seq "$rounds"); do
    for i in "${!programs[@]}"; do
      read -r fps rss first exit < <(run "${programs[$i]}" "$frames" "$settings")
      if [ -z "${best[$i]:-}" ] || awk -v a="$fps" -v b="${best[$i]%% *}" 'BEGIN { exit !(a > b) }'; then
        best[$i]="$fps $rss $first $exit"
      fi
    done
  done
  printf '%-12s' "$name"
  for i in "${!programs[@]}"; do
    read -r fps rss first exit <<<"${best[$i]}"
    printf ' | %7s %6s %9s %8s ' "$fps" "$rss" "$first" "$exit"
  done
  if [ ${#programs[@]} -eq 2 ]; then
    awk -v a="${best[0]%% *}" -v b="${best[1]%% *}" 'BEGIN { printf " | %.2f", b / a }'
  fi
  echo
  unset best
done
