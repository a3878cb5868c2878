# mate-screensaver runs the installed entry. MATE lists an entry only when its TryExec
# exists and runs a hack only from /usr/libexec/xscreensaver (or a few folders of its
# own), so the test installs into /usr, over an overlay in a private mount namespace that
# leaves the real system untouched. Activation starts the hack with --root and it draws;
# deactivation ends it within a second and the daemon goes on answering.
if [ -z "${QUORVANE_MOUNT_NS:-}" ]; then
    command -v mate-screensaver >/dev/null || {
        echo "SKIP: mate-screensaver is not installed (scripts/install-deps.sh)"
        exit 77
    }
    [ "$(id -u)" = 0 ] || { echo "SKIP: needs root for a private mount namespace"; exit 77; }
    exec unshare --mount --propagation private env QUORVANE_MOUNT_NS=1 bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
BUILD=${QUORVANE_BUILD_DIR:?QUORVANE_BUILD_DIR names the build directory}
PREFIX=/usr
mkdir -p "$WORK/upper" "$WORK/overlay-work"
mount -t overlay quorvane-test -o "lowerdir=$PREFIX,upperdir=$WORK/upper,workdir=$WORK/overlay-work" "$PREFIX" ||
    fail "cannot lay an overlay over $PREFIX"
cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 || fail "cmake --install failed: $(tail -5 "$WORK/install.log")"
HACK=$PREFIX/libexec/xscreensaver/quorvane
[ -x "$HACK" ] || fail "$HACK was not installed"

start_xvfb 1280x720x24
export HOME=$WORK/home GSETTINGS_BACKEND=keyfile NO_AT_BRIDGE=1
unset XDG_DATA_DIRS
mkdir -p "$HOME"
gsettings set org.mate.screensaver lock-enabled false
gsettings set org.mate.screensaver idle-activation-enabled false
gsettings set org.mate.screensaver mode single
gsettings set org.mate.screensaver themes "['screensavers-quorvane']"

# Only savers in this mount namespace are ours.
NS=$(readlink /proc/self/ns/mnt)
alive() { [ -e "/proc/$1" ] && ! grep -q '^State:.*Z' "/proc/$1/status" 2>/dev/null; }
savers() {
    for pid in $(pgrep -f "^$HACK --root\$"); do
        [ "$(readlink "/proc/$pid/ns/mnt")" = "$NS" ] && alive "$pid" && echo "$pid"
    done
    true
}
# More than a twentieth of the screen is not black.
drawn() {
    import -window root -depth 8 "gray:$WORK/screen.gray" 2>/dev/null
    python3 - "$WORK/screen.gray" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
sys.exit(0 if data and sum(1 for b in data if b > 16) > len(data) // 20 else 1)
PY
}

dbus-run-session -- bash -c '
    mate-screensaver --no-daemon --debug >"$1/daemon.log" 2>&1 &
    echo $! >"$1/daemon.pid"
    for _ in $(seq 100); do mate-screensaver-command --query >/dev/null 2>&1 && break; sleep 0.1; done
    mate-screensaver-command --query >/dev/null 2>&1 || exit 3
    echo "$DBUS_SESSION_BUS_ADDRESS" >"$1/bus"
    # Keeps the session bus until the test is done with it.
    while [ ! -e "$1/done" ]; do sleep 0.2; done
    kill "$(cat "$1/daemon.pid")"
' session "$WORK" >"$WORK/session.log" 2>&1 &
SESSION=$!
PIDS+=("$SESSION")
trap 'touch "$WORK/done"; sleep 0.5; cleanup' EXIT
for _ in $(seq 150); do [ -s "$WORK/bus" ] && break; alive "$SESSION" || break; sleep 0.1; done
[ -s "$WORK/bus" ] || fail "mate-screensaver does not answer: $(tail -5 "$WORK/daemon.log" "$WORK/session.log")"
export DBUS_SESSION_BUS_ADDRESS
DBUS_SESSION_BUS_ADDRESS=$(cat "$WORK/bus")
command_timed() {
    local start end
    start=$(date +%s%N)
    timeout 10 mate-screensaver-command "$@" >"$WORK/command.out" 2>&1 ||
        fail "mate-screensaver-command $* did not answer within 10 s: $(cat "$WORK/command.out")"
    end=$(date +%s%N)
    echo "mate-screensaver-command $* answered in $(((end - start) / 1000000)) ms"
}

command_timed --activate
SAVER=""
for _ in $(seq 150); do
    SAVER=$(savers | head -n1)
    [ -n "$SAVER" ] && break
    sleep 0.1
done
[ -n "$SAVER" ] || fail "activation started no saver: $(grep -iE 'theme|job|command' "$WORK/daemon.log" | tail -5)"
[ "$(savers | wc -l)" = 1 ] || fail "activation started $(savers | wc -l) savers"
tr '\0' '\n' <"/proc/$SAVER/environ" | grep -q '^XSCREENSAVER_WINDOW=0x' ||
    fail "the saver was given no XSCREENSAVER_WINDOW"
for _ in $(seq 60); do drawn && break; sleep 0.5; done
drawn || fail "the screen stays black under the saver"
import -window root "$WORK/mate.png" 2>/dev/null
[ -n "${QUORVANE_KEEP_SCREENSHOT:-}" ] && cp "$WORK/mate.png" "$QUORVANE_KEEP_SCREENSHOT"

start=$(date +%s%N)
command_timed --deactivate
for _ in $(seq 20); do alive "$SAVER" || break; sleep 0.05; done
alive "$SAVER" && fail "the saver outlived deactivation by a second"
echo "saver ended $((($(date +%s%N) - start) / 1000000)) ms after --deactivate was sent"
command_timed --query
grep -q "is inactive" "$WORK/command.out" || fail "the daemon is not inactive: $(cat "$WORK/command.out")"
[ -z "$(savers)" ] || fail "a saver runs after deactivation"

# A second activation starts it again: the daemon was not left waiting on the first.
command_timed --activate
for _ in $(seq 150); do [ -n "$(savers)" ] && break; sleep 0.1; done
[ -n "$(savers)" ] || fail "the second activation started no saver"
command_timed --deactivate
for _ in $(seq 20); do [ -z "$(savers)" ] && break; sleep 0.05; done
[ -z "$(savers)" ] || fail "the second saver outlived deactivation by a second"
echo "PASS"
