#!/usr/bin/env bash
# Writes the ~/.xscreensaver files in this folder with XScreenSaver's own settings tool,
# headlessly: a private Xvfb and HOME, the tool driven through its accessibility tree
# (it writes the file when a setting changes), a system list cut to six hacks so the
# files stay small. Needs root (the tool refuses to run as root, so it runs as nobody).
#   bash tests/unit/xscreensaver/regenerate.sh build/app/quorvane
set -euo pipefail
QUORVANE=$(realpath "${1:?usage: regenerate.sh path/to/quorvane}")
OUT=$(cd "$(dirname "$0")" && pwd)
[ "$(id -u)" = 0 ] || { echo "run as root" >&2; exit 1; }
WORK=$(mktemp -d)
chmod 755 "$WORK"
trap 'kill "${XVFB:-}" 2>/dev/null || true; rm -rf "$WORK"' EXIT

exec 3>"$WORK/displayfd"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp -noreset >/dev/null 2>&1 &
XVFB=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$WORK/displayfd" ] && break; sleep 0.1; done
export DISPLAY=":$(head -n1 "$WORK/displayfd")"

# The tool merges the system list into every file it writes: six hacks, two disabled.
mkdir "$WORK/app-defaults"
python3 - /etc/X11/app-defaults/XScreenSaver "$WORK/app-defaults/XScreenSaver" <<'PY'
import sys
text = open(sys.argv[1]).read()
start = text.index("*programs:")
lines = text[start:].split("\n")
end = next(i for i, l in enumerate(lines) if not l.endswith("\\"))
keep = [l for l in lines[1:end + 1]
        if any(h in l for h in ("maze ", "antmaze ", "superquadrics ", "noseguy ", "nakagin "))]
last = next(l for l in lines[1:end + 1] if "squirtorus " in l).rstrip("\\")
open(sys.argv[2], "w").write(text[:start] + "\n".join([lines[0]] + keep + [last])
                             + "\n" + "\n".join(lines[end + 1:]))
PY

cat >"$WORK/toggle.py" <<'PY'
import time, pyatspi
def walk(acc):
    yield acc
    for i in range(acc.childCount):
        child = acc.getChildAtIndex(i)
        if child is not None:
            yield from walk(child)
def tool():
    desk = pyatspi.Registry.getDesktop(0)
    return next((a for a in (desk.getChildAtIndex(i) for i in range(desk.childCount))
                 if a is not None and a.name == "xscreensaver-settings"), None)
for _ in range(150):
    app = tool()
    if app is not None and app.childCount:
        break
    time.sleep(0.2)
time.sleep(2)
box = next(a for a in walk(app) if a.getRoleName() == "check box" and a.name == "Lock Screen")
for _ in range(2):  # on and off again: the file is written, the setting as it was
    box.queryAction().doAction(0)
    time.sleep(1)
PY
chmod -R a+rX "$WORK"

# Has the tool read and write $1/.xscreensaver.
write_with_tool() {
    chown -R nobody:nogroup "$1"
    setpriv --reuid=nobody --regid=nogroup --clear-groups \
        env HOME="$1" XDG_RUNTIME_DIR="$1" XAPPLRESDIR="$WORK/app-defaults/" \
        timeout 60 dbus-run-session -- bash -c \
        'xscreensaver-settings >/dev/null 2>&1 & python3 "$0"; kill $!' "$WORK/toggle.py" \
        >/dev/null 2>&1
    [ -s "$1/.xscreensaver" ] || { echo "the tool wrote nothing" >&2; exit 1; }
}
# The file with an entry of ours put before the last hack.
with_entry() {
    python3 - "$WORK/written/.xscreensaver" "$1" "$2/.xscreensaver" <<'PY'
import sys
text = open(sys.argv[1]).read()
at = text.index("  GL: \t\t\t\tnakagin")
open(sys.argv[3], "w").write(text[:at] + sys.argv[2] + "\t\\n\\\n" + text[at:])
PY
}

mkdir "$WORK/written" "$WORK/registered" "$WORK/disabled" "$WORK/wrapped"
write_with_tool "$WORK/written"
cp "$WORK/written/.xscreensaver" "$WORK/registered/"
HOME=$WORK/registered "$QUORVANE" --register >/dev/null
write_with_tool "$WORK/registered"
with_entry "- GL: quorvane --root --balls 12" "$WORK/disabled"
write_with_tool "$WORK/disabled"
with_entry "  GL: quorvane --root --balls 12 --gravity 50 --lights 4 --stars 900 --fps" "$WORK/wrapped"
write_with_tool "$WORK/wrapped"
for name in written registered disabled wrapped; do
    cp "$WORK/$name/.xscreensaver" "$OUT/$name.xscreensaver"
done
echo "written: $(ls "$OUT"/*.xscreensaver | tr '\n' ' ')"
