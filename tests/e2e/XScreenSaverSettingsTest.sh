# The real xscreensaver-settings, driven through its accessibility tree, changes three of
# Quorvane's controls in its Settings dialog and writes them as options on Quorvane's
# `programs:` line; the line it wrote then runs as a saver. The tool reads settings
# descriptions only from /usr/share/xscreensaver/config, so the installed quorvane.xml
# is laid over that folder in a private mount namespace, leaving the system untouched.
if [ -z "${QUORVANE_MOUNT_NS:-}" ]; then
    command -v xscreensaver-settings >/dev/null || {
        echo "SKIP: xscreensaver-settings is not installed (scripts/install-deps.sh)"
        exit 77
    }
    /usr/bin/python3 -c "import pyatspi" 2>/dev/null || {
        echo "SKIP: python3-pyatspi is not installed (scripts/install-deps.sh)"
        exit 77
    }
    [ "$(id -u)" = 0 ] || { echo "SKIP: needs root for a private mount namespace"; exit 77; }
    exec unshare --mount --propagation private env QUORVANE_MOUNT_NS=1 bash "$0" "$@"
fi
source "$(dirname "$0")/lib.sh"
BUILD=${QUORVANE_BUILD_DIR:?QUORVANE_BUILD_DIR names the build directory}
HOST_BIN=${QUORVANE_TEST_HOST:?QUORVANE_TEST_HOST names the test host program}
CONFIG=/usr/share/xscreensaver/config
[ -d "$CONFIG" ] || fail "$CONFIG does not exist"
cmake --install "$BUILD" --prefix "$WORK/prefix" >"$WORK/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -5 "$WORK/install.log")"
mkdir -p "$WORK/upper" "$WORK/overlay-work"
cp "$WORK/prefix/share/xscreensaver/config/quorvane.xml" "$WORK/upper/"
mount -t overlay quorvane-test -o "lowerdir=$CONFIG,upperdir=$WORK/upper,workdir=$WORK/overlay-work" "$CONFIG" ||
    fail "cannot lay an overlay over $CONFIG"

export HOME=$WORK/home PATH=$WORK/prefix/bin:$PATH
unset NO_AT_BRIDGE
mkdir -p "$HOME"
# A user's list with two other savers, Quorvane added the way the README says.
cat >"$HOME/.xscreensaver" <<'PREFS'
mode:		one
selected:	0
programs:						\
		      qix -root -solid -segments 100		    \n\
  GL:		      gears -root				    \n
PREFS
quorvane --register >"$WORK/register.out" 2>&1 || fail "quorvane --register failed: $(cat "$WORK/register.out")"
grep -q 'quorvane --root' "$HOME/.xscreensaver" || fail "--register did not add Quorvane"
grep -E 'quorvane --root' "$HOME/.xscreensaver" | grep -qE -- '--balls|--gravity|--fps' &&
    fail "the registered entry already has options"

start_xvfb 1280x720x24
DRIVER=$(dirname "$0")/xscreensaver_settings_driver.py
# The tool and the accessibility bus live on one session bus; the tool stays open until
# the test has read the file, as a user would keep it open.
dbus-run-session -- bash -c '
    xscreensaver-settings >"$1/settings.out" 2>&1 &
    tool=$!
    /usr/bin/python3 "$2" >"$1/driver.out" 2>&1
    echo $? >"$1/driver.rc"
    while [ ! -e "$1/done" ] && kill -0 $tool 2>/dev/null; do sleep 0.2; done
    kill $tool 2>/dev/null
    wait $tool
' session "$WORK" "$DRIVER" >"$WORK/session.log" 2>&1 &
SESSION=$!
PIDS+=("$SESSION")
trap 'touch "$WORK/done"; sleep 0.3; cleanup' EXIT
for _ in $(seq 900); do [ -s "$WORK/driver.rc" ] && break; sleep 0.1; done
[ "$(cat "$WORK/driver.rc" 2>/dev/null)" = 0 ] ||
    fail "driving the settings tool failed: $(cat "$WORK/driver.out") $(tail -5 "$WORK/settings.out")"
cat "$WORK/driver.out"

# The command of our entry as the daemon reads the list: continued lines joined, entries
# split at "\n", the visual and label dropped.
our_command() {
    /usr/bin/python3 - "$HOME/.xscreensaver" <<'PY'
import re, shlex, sys
text = open(sys.argv[1]).read().replace("\\\n", "")
m = re.search(r"^programs:(.*)$", text, re.M)
for entry in (m.group(1).split("\\n") if m else []):
    words = shlex.split(re.sub(r"^\s*-?\s*([A-Za-z0-9_-]+:)?\s*", "", entry))
    if words and words[0].rsplit("/", 1)[-1] == "quorvane":
        print(" ".join(words))
PY
}
# The tool writes the file when the dialog is saved.
line=""
for _ in $(seq 100); do
    line=$(our_command)
    case "$line" in *--balls*) break ;; esac
    sleep 0.1
done
echo "programs: entry written by the tool: $line"
grep -B1 -A1 'quorvane' "$HOME/.xscreensaver"
for option in "--balls 12" "--gravity 50" "--fps"; do
    case " $line " in *" $option "*) ;; *) fail "the tool did not write '$option': '$line'" ;; esac
done
grep -q '^[[:space:]]*qix -root -solid -segments 100' "$HOME/.xscreensaver" || fail "the tool lost the qix entry"
touch "$WORK/done"

# The written line runs as a saver: the options are accepted and it draws in its window.
start_host
read -r -a words <<<"$line"
XSCREENSAVER_WINDOW=$HOST_ID QUORVANE_TRACE_FIRST_FRAME=1 "${words[@]}" 2>"$WORK/saver.err" &
SAVER=$!
PIDS+=("$SAVER")
# Start-up is slow on a loaded machine and slower still in a sanitized build.
for _ in $(seq 600); do
    grep -q "first frame presented" "$WORK/saver.err" && break
    kill -0 "$SAVER" 2>/dev/null || break
    sleep 0.1
done
grep -q "first frame presented" "$WORK/saver.err" || fail "'$line' drew nothing: $(cat "$WORK/saver.err")"
kill -TERM "$SAVER"
wait_exit "$SAVER" 5 || fail "'$line' outlived SIGTERM"
[ "$RC" = 0 ] || fail "'$line' ended with $RC: $(cat "$WORK/saver.err")"

# The tool's file as --register and --unregister meet it: listed once, and taken out whole.
cp "$HOME/.xscreensaver" "$WORK/written"
quorvane --register >"$WORK/register.out" 2>&1 || fail "quorvane --register failed: $(cat "$WORK/register.out")"
cmp -s "$HOME/.xscreensaver" "$WORK/written" || fail "--register changed a file that lists Quorvane"
quorvane --unregister >"$WORK/register.out" 2>&1 || fail "quorvane --unregister failed: $(cat "$WORK/register.out")"
[ -z "$(our_command)" ] || fail "--unregister left Quorvane listed"
left=$(diff "$WORK/written" "$HOME/.xscreensaver" | grep '^>' || true)
[ -z "$left" ] || fail "--unregister added lines: $left"
gone=$(diff "$WORK/written" "$HOME/.xscreensaver" | grep '^<' | grep -vc 'quorvane\|--fps' || true)
[ "$gone" = 0 ] || fail "--unregister took out other lines: $(diff "$WORK/written" "$HOME/.xscreensaver")"
grep -q -- '--fps' "$HOME/.xscreensaver" && fail "--unregister left part of the wrapped entry: $(grep -- --fps "$HOME/.xscreensaver")"
# On the tool's file without us, --register and --unregister give it back byte for byte.
cp "$HOME/.xscreensaver" "$WORK/without"
quorvane --register >"$WORK/register.out" 2>&1 || fail "quorvane --register failed: $(cat "$WORK/register.out")"
quorvane --unregister >"$WORK/register.out" 2>&1 || fail "quorvane --unregister failed: $(cat "$WORK/register.out")"
cmp -s "$HOME/.xscreensaver" "$WORK/without" ||
    fail "--register and --unregister changed the tool's file: $(diff "$WORK/without" "$HOME/.xscreensaver" | cat -A)"
echo "PASS"
