# Shared by the Wine e2e scripts, after lib.sh: the saver is $1 (quorvane.scr), the test
# host $2. Wine runs in the build's prefix (or $WINEPREFIX) with a persistent wineserver,
# so each Wine start costs a fraction of a second instead of seconds.
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../.." && pwd)
HOST_EXE=${2:?usage: bash script.sh quorvane.scr test-host.exe}
bash "$ROOT/scripts/install-deps.sh" wine wine64 xvfb xauth x11-utils xdotool imagemagick \
    >"$WORK/install.log" 2>&1 || true
WINE="$ROOT/scripts/wine.sh"
export WINEPREFIX=${WINEPREFIX:-$(cd "$(dirname "$QUORVANE")" && pwd)/wine-prefix}
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
if ! command -v "$WINE" >/dev/null 2>&1; then
    echo "SKIP: wine is not installed and could not be (see scripts/install-deps.sh)"
    exit 77
fi
# Its helpers keep inherited pipes open: everything goes to files.
wineserver -p >"$WORK/wineserver.log" 2>&1 </dev/null || true
# The key is named after the program file: a copy of our own keeps other runs' settings
# apart and lets pgrep find exactly our processes.
SCR=$WORK/quorvane.scr
cp "$QUORVANE" "$SCR"
KEY='HKEY_CURRENT_USER\Software\Tessary Screen Savers.\quorvane'

# Milliseconds since the epoch.
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Replaces the saver's stored settings with the given lines ("Name"=dword:... or
# "Name"="text"); none leaves the key empty.
store_settings() {
    {
        echo "REGEDIT4"
        echo
        echo "[-$KEY]"
        echo
        echo "[$KEY\\Configuration]"
        for line in "$@"; do echo "$line"; done
    } >"$WORK/settings.reg"
    "$WINE" regedit /S "$(winepath_of "$WORK/settings.reg")" >>"$WORK/wine.log" 2>&1 ||
        fail "regedit could not import the settings"
}

# Z: maps the Unix root, as in every Wine prefix.
winepath_of() { echo "Z:${1//\//\\}"; }

forget_settings() {
    printf 'REGEDIT4\n\n[-%s]\n' "$KEY" >"$WORK/forget.reg"
    "$WINE" regedit /S "$(winepath_of "$WORK/forget.reg")" >>"$WORK/wine.log" 2>&1 || true
}

# True while a saver started from $SCR with these arguments runs (Wine shows the path in
# Unix or Windows form).
saver_running() { pgrep -f "${WORK##*/}.quorvane\\.scr $1\$" >/dev/null 2>&1; }

# Size of the first mapped window with this exact title ("WxH"), or nothing.
titled_size() {
    local id
    id=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n1 || true)
    [ -n "$id" ] && window_size "$id"
}

# Waits up to $2 s for the picture of window $1 to change between two screenshots half a
# second apart; the start-up console and the first frames come first.
wait_for_motion() {
    local id=$1 seconds=$2 diff
    for _ in $(seq $((seconds * 2))); do
        import -window "$id" "$WORK/a.png" 2>/dev/null || true
        sleep 0.5
        import -window "$id" "$WORK/b.png" 2>/dev/null || true
        diff=$(compare -metric AE "$WORK/a.png" "$WORK/b.png" null: 2>&1 || true)
        if [ -n "$diff" ] && [ "${diff%%.*}" -gt 1000 ] 2>/dev/null; then
            MOTION=$diff
            return 0
        fi
    done
    return 1
}
