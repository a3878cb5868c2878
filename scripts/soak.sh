#!/usr/bin/env bash
# Long runs of the scene on the offscreen context (build/ must be built): an hour of
# steady frames at the defaults, then the stalling clock at the defaults and at the
# hostile stored values of tests/soak/hostile.conf. SOAK_FRAMES sets the frames of the
# stalling runs (default 60000).
set -euo pipefail
cd "$(dirname "$0")/.."
soak=build/tests/soak/quorvane_soak
frames=${SOAK_FRAMES:-60000}
# 90000 frames of 40 ms: one hour of simulated time, every second of it drawn.
"$soak" --steady --frames 90000 --check-every 5000
"$soak" --frames "$frames" --check-every 5000 --seed 7
"$soak" --frames "$frames" --check-every 5000 --seed 11 --settings tests/soak/hostile.conf
