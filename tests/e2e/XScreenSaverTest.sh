# The real XScreenSaver daemon runs `quorvane --root`: one launch per activation, an
# animated picture, a shrink and a grow of the screen followed, two monitors drawn by two
# processes, deactivation ends the saver within a second with nothing in the log, and the
# settings tool's preview runs it with --window-id and ends it by closing.
source "$(dirname "$0")/lib.sh"
command -v xscreensaver >/dev/null || { echo "SKIP: xscreensaver is not installed (scripts/install-deps.sh)"; exit 77; }
# The daemon will not run hacks as root; it runs as nobody, who needs a home and a copy of
# the program it can read.
start_xvfb 1280x720x24
# A smaller mode to change to, as a monitor's resolution change does.
xrandr --newmode 1024x600 0 1024 0 0 0 600 0 0 0
xrandr --addmode screen 1024x600
SAVER_HOME=$(mktemp -d /tmp/quorvane-xss.XXXXXX)
cleanup_home() { rm -rf "$SAVER_HOME"; }
trap 'cleanup; cleanup_home' EXIT
mkdir -p "$SAVER_HOME/bin"
cp "$QUORVANE" "$SAVER_HOME/bin/quorvane"
# Hacks run at nice 10 by default; on a busy test machine that starves the start-up.
cat >"$SAVER_HOME/.xscreensaver" <<'PREFS'
timeout:	1:00:00
lock:		False
fade:		False
unfade:		False
splash:		False
dpmsEnabled:	False
grabDesktopImages: False
grabVideoFrames: False
nice:		0
mode:		one
selected:	0
programs:						\
  GL:		quorvane --root --lights 4		    \n
PREFS
chmod -R a+rX "$SAVER_HOME"
chown -R nobody:nogroup "$SAVER_HOME"
LOG=$SAVER_HOME/log

as_nobody() {
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env -i HOME="$SAVER_HOME" DISPLAY="$DISPLAY" PATH="$SAVER_HOME/bin:/usr/bin:/bin" \
        QUORVANE_TRACE_FIRST_FRAME=1 NO_AT_BRIDGE=1 DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
        "$@"
}
as_nobody xscreensaver --no-splash --log "$LOG" &
DAEMON=$!
PIDS+=("$DAEMON")
for _ in $(seq 100); do xscreensaver-command -version >/dev/null 2>&1 && break; sleep 0.1; done
xscreensaver-command -version >/dev/null 2>&1 || fail "the daemon does not answer: $(tail -5 "$LOG")"

# A process that has ended may wait a while as a zombie for this machine's init to reap it.
alive() { [ -e "/proc/$1" ] && ! grep -q '^State:.*Z' "/proc/$1/status" 2>/dev/null; }
# Other tests may run their own daemon as nobody at the same time: ours have our HOME.
ours() { tr '\0' '\n' <"/proc/$1/environ" 2>/dev/null | grep -qx "HOME=$SAVER_HOME"; }
# Pids of matching processes of ours (pgrep -f pattern).
our_pids() {
    for pid in $(pgrep -u nobody -f "$1" | sort); do ours "$pid" && alive "$pid" && echo "$pid"; done
    true
}
# Pids of our running savers.
savers() { our_pids '^quorvane --root'; }
launches() { grep -c 'forked "quorvane --root' "$LOG" || true; }
# The saver's first frame is in the log; start-up is slow on a loaded machine.
wait_first_frames() {
    for _ in $(seq 600); do
        [ "$(grep -c "first frame presented" "$LOG")" -ge "$1" ] && return 0
        sleep 0.1
    done
    return 1
}
wait_savers() {
    for _ in $(seq 100); do [ "$(savers | wc -l)" = "$1" ] && return 0; sleep 0.1; done
    return 1
}
# Size of the window the saver draws in (ours, inside the host's window).
saver_window_size() {
    xwininfo -root -tree | awk '/"Quorvane 2.0"/ {print $(NF-1); exit}' | cut -d+ -f1
}
# The rows of the screen from $2 to $3 (of width $1) come to hold something other than
# black within 20 s.
rows_drawn() {
    for _ in $(seq 40); do
        import -window root -crop "$1x$(($3 - $2))+0+$2" -depth 8 "gray:$WORK/rows.gray" 2>/dev/null
        python3 - "$WORK/rows.gray" <<'PY' && return 0
import sys
data = open(sys.argv[1], "rb").read()
sys.exit(0 if data and sum(1 for b in data if b > 16) > len(data) // 20 else 1)
PY
        sleep 0.5
    done
    return 1
}

xscreensaver-command -select 1 >/dev/null
wait_savers 1 || fail "activation started $(savers | wc -l) savers: $(tail -5 "$LOG")"
wait_first_frames 1 || fail "no frame from the saver: $(tail -5 "$LOG")"
sleep 1
[ "$(launches)" = 1 ] || fail "$(launches) launches for one activation: $(grep forked "$LOG")"
PID=$(savers)
moving() {
    for _ in $(seq 60); do
        import -window root -depth 8 "rgb:$WORK/a.rgb" 2>/dev/null
        sleep 0.5
        import -window root -depth 8 "rgb:$WORK/b.rgb" 2>/dev/null
        cmp -s "$WORK/a.rgb" "$WORK/b.rgb" || return 0
    done
    return 1
}
moving || fail "the picture does not move"
[ "$(saver_window_size)" = "1280x720" ] || fail "saver window is $(saver_window_size) on a 1280x720 screen"

# The screen shrinks and grows while the saver runs: it follows, without a black band.
for size in 1024x600 1280x720; do
    xrandr --output screen --mode "$size" --fb "$size" >"$WORK/xrandr.out" 2>&1 ||
        fail "xrandr to $size failed: $(cat "$WORK/xrandr.out")"
    for _ in $(seq 50); do [ "$(saver_window_size)" = "$size" ] && break; sleep 0.1; done
    [ "$(saver_window_size)" = "$size" ] || fail "saver window is $(saver_window_size) after xrandr --fb $size"
    height=${size#*x}
    rows_drawn "${size%x*}" $((height - 20)) "$height" || fail "the bottom of the $size screen stays black"
done
[ "$(savers)" = "$PID" ] || fail "the saver was restarted by the size changes: $(ps -o pid,ppid,args -p "$(savers | tr "\n" ",")0") for $PID; $(grep -E "forked|killing|exited|resize" "$LOG")"

# Deactivation: SIGTERM, gone within a second, nothing said about it.
lines=$(wc -l <"$LOG")
xdotool key shift
for _ in $(seq 10); do alive "$PID" || break; sleep 0.1; done
alive "$PID" && fail "the saver outlived deactivation by a second"
sleep 0.5
tail -n +"$((lines + 1))" "$LOG" >"$WORK/after"
# The daemon says it kills the saver; anything more (an exit status, a crash, our own
# stderr) is news about it.
said=$(grep -E "quorvane|pid $PID" "$WORK/after" | grep -v "killing pid $PID (quorvane)" || true)
[ -z "$said" ] || fail "the log speaks of the saver's end: $said"

# Two monitors: one process each.
xrandr --setmonitor left 640/170x720/190+0+0 screen >/dev/null
xrandr --setmonitor right 640/170x720/190+640+0 none >/dev/null
sleep 1
xscreensaver-command -select 1 >/dev/null
wait_savers 2 || fail "two monitors ran $(savers | wc -l) savers: $(tail -5 "$LOG")"
wait_first_frames 3 || fail "no frames from the two savers: $(tail -5 "$LOG")"
sleep 1
rows_drawn 1280 600 720 || fail "the bottom of the two monitors stays black"
xdotool key shift
for _ in $(seq 10); do [ -z "$(savers)" ] && break; sleep 0.1; done
[ -z "$(savers)" ] || fail "savers outlived deactivation by a second"

# The settings tool previews the selected entry in a window of its own.
as_nobody xscreensaver-settings >"$WORK/settings.out" 2>&1 &
PIDS+=("$!")
PREVIEW=""
for _ in $(seq 300); do
    PREVIEW=$(our_pids "^quorvane --root --lights 4 --window-id 0x" | head -n1)
    [ -n "$PREVIEW" ] && break
    sleep 0.1
done
[ -n "$PREVIEW" ] || fail "the settings tool did not preview the saver: $(tail -5 "$WORK/settings.out")"
PREVIEW_HOST=$(tr '\0' ' ' <"/proc/$PREVIEW/cmdline" | grep -o -- '--window-id 0x[0-9A-Fa-f]*' | cut -d' ' -f2)
for _ in $(seq 150); do
    size=$(xwininfo -tree -id "$PREVIEW_HOST" 2>/dev/null | awk '/"Quorvane 2.0"/ {print $(NF-1); exit}' | cut -d+ -f1)
    [ -n "$size" ] && break
    sleep 0.1
done
[ "$size" = "$(window_size "$PREVIEW_HOST")" ] || fail "preview window is '$size' in a $(window_size "$PREVIEW_HOST") preview area"
kill "$(our_pids '^xscreensaver-settings')"
for _ in $(seq 10); do alive "$PREVIEW" || break; sleep 0.1; done
alive "$PREVIEW" && fail "the preview outlived the settings tool by a second"
said=$(grep "quorvane" "$WORK/settings.out" | grep -v "first frame presented" || true)
[ -z "$said" ] || fail "the preview said: $said"
echo "PASS"
