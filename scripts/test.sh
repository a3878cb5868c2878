#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test (window tests start their own Xvfb),
# then the Windows build's tests under Wine. Both run even when the first fails.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
status=0
(cd build && ctest --output-on-failure -j "$(nproc)" --timeout 600) || status=$?
bash scripts/test-windows.sh || status=$?
exit "$status"
