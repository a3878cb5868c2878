# Shared by the scripts that drive the Windows program under Wine on a private Xvfb:
#   source wine_lib.sh /path/to/build-windows
# Leaves SCR (the program), a Wine session of its own on that display (reg, run_scr) and
# everything of tests/e2e/lib.sh. One prefix for all these scripts, made once (a new one
# costs 15-20 s); ctest keeps them apart with a resource lock.
BUILD_WINDOWS=${1:?usage: bash script.sh /path/to/build-windows}
SCR=$BUILD_WINDOWS/quorvane.scr
# shellcheck source=../lib.sh
source "$(dirname "${BASH_SOURCE[0]}")/../lib.sh" "$SCR"

bash "$(dirname "${BASH_SOURCE[0]}")/../../../scripts/install-deps.sh" \
  wine wine64 xvfb xauth x11-utils x11-xserver-utils xdotool imagemagick

export WINEPREFIX=${QUORVANE_WINE_E2E_PREFIX:-$BUILD_WINDOWS/wine-e2e-prefix}
export WINEDEBUG=${WINEDEBUG:--all}
export WINEDLLOVERRIDES="mscoree,mshtml="
WINE="$(cd "$(dirname "${BASH_SOURCE[0]}")/../../../scripts" && pwd)/wine.sh"
SETTINGS_KEY='HKCU\Software\Tessary Screen Savers.\quorvane'
DESKTOP_KEY='HKCU\Control Panel\Desktop'

wine_cleanup() {
    # Only this prefix's server and its programs; the next script starts its own session
    # on its own display.
    wineserver -k >/dev/null 2>&1 || true
    cleanup
}
trap wine_cleanup EXIT

# Starts Xvfb and a Wine session on it; the settings and the saver choice start empty.
start_wine() {
    start_xvfb "${1:-1024x768x24}"
    start_wine_session
}

# A Wine session of its own on $DISPLAY, which takes Wine's idea of the screen from it.
# Wine's helpers keep output pipes open, so nothing of theirs goes to a pipe.
start_wine_session() {
    xsetroot -solid '#3060a0'
    wineserver -k >/dev/null 2>&1 || true
    mkdir -p "$WINEPREFIX"
    wineserver -p >"$WORK/wineserver.log" 2>&1 || fail "wineserver did not start"
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        "$WINE" wineboot -i >"$WORK/wineboot.log" 2>&1 || fail "wineboot did not make the prefix"
    fi
    reg delete "$SETTINGS_KEY" /f >/dev/null 2>&1 || true
    reg delete "$DESKTOP_KEY" /v SCRNSAVE.EXE /f >/dev/null 2>&1 || true
}

reg() { "$WINE" reg "$@" 2>/dev/null < /dev/null; }

# "TYPE DATA" of a settings value, or nothing when it is absent.
setting() {
    reg query "$SETTINGS_KEY\\Configuration" /v "$1" | tr -d '\r' |
        awk -v n="$1" '$1 == n {print $2, $3}'
}

# Starts the program with the given arguments; SCR_PID is Wine's loader for it.
run_scr() {
    "$WINE" "$SCR" "$@" >>"$WORK/stderr" 2>&1 </dev/null &
    SCR_PID=$!
    PIDS+=("$SCR_PID")
}

# The colour of one pixel of a screenshot, as ImageMagick names it (srgb(r,g,b)).
pixel() {
    convert "$1" -format "%[pixel:p{$2,$3}]" info:
}
