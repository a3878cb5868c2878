#!/usr/bin/env bash
# Gives the Wine prefix in WINEPREFIX the console's face: bash scripts/wine-console-font.sh
# Windows has "Courier New"; a Wine without Windows fonts has none, and GDI's font mapper
# then picks a proportional face. Liberation Mono has Courier New's metrics, and fontconfig
# gives it for that name on Linux too, so both platforms draw the same glyphs.
set -euo pipefail
: "${WINEPREFIX:?WINEPREFIX names the prefix}"
bash "$(dirname "$0")/install-deps.sh" fonts-liberation
wine="$(dirname "$0")/wine.sh"
# Output to a file: a Wine helper started here could hold a caller's pipe open.
WINEDEBUG=${WINEDEBUG:--all} "$wine" reg add 'HKCU\Software\Wine\Fonts\Replacements' \
  /v 'Courier New' /t REG_SZ /d 'Liberation Mono' /f >"$WINEPREFIX/.quorvane-font.log" 2>&1 \
  </dev/null
