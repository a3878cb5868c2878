#!/usr/bin/env bash
# Installs the .deb on a minimal Debian 12 made for the purpose, as a new user would
# (`apt install ./quorvane_*.deb`), and checks that its Depends bring everything: --help,
# the headless renderer, and the installed hack in host mode on an X server outside the
# chroot (only the X socket is shared), with a screenshot. Then `apt remove` must leave
# none of the package's files. Needs root, mmdebstrap and the Debian mirror; takes a few
# minutes, so it is run by hand, not in CI.
#
#   scripts/check-clean-install.sh [BUILD_DIR]
#
# BUILD_DIR (default build) must be built with its tests (the host-mode check uses
# tests/e2e/quorvane_test_host for a host window).
# QUORVANE_BOOKWORM_TAR=file reuses a tarball made by `mmdebstrap --variant=minbase
# bookworm file`; MIRROR overrides the Debian mirror; KEEP=dir keeps the screenshot and
# the first rendered frame there. Recommends are not installed, so only Depends count;
# RECOMMENDS=1 installs them as apt does by default. HOSTS=1 also installs
# mate-screensaver in the chroot and has it run the installed saver.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=$(realpath "${1:-build}")
MIRROR=${MIRROR:-http://deb.debian.org/debian}
fail() {
    echo "FAIL: $*" >&2
    exit 1
}
step() { echo "== $(date -u +%H:%M:%S) $*"; }
[ "$(id -u)" = 0 ] || fail "run as root (it builds and enters a chroot)"
HOST_BIN=$BUILD/tests/e2e/quorvane_test_host
[ -x "$HOST_BIN" ] || fail "$HOST_BIN is missing: build the tests"
for tool in mmdebstrap Xvfb import xdotool cpack; do
    command -v "$tool" >/dev/null || fail "$tool is missing"
done

WORK=$(mktemp -d /var/tmp/quorvane-clean.XXXXXX)
ROOT=$WORK/root
XVFB_PID=""
RUN=""
cleanup() {
    # A chroot run still going (after a failure) ends with its pid namespace.
    [ -n "$RUN" ] && kill "$RUN" 2>/dev/null && sleep 0.5
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    [ -n "${HOST:-}" ] && kill "$HOST" 2>/dev/null || true
    # The chroot's mounts lived in its own mount namespace, so only files are left.
    rm -rf "$WORK"
}
trap cleanup EXIT

step "building the .deb"
(cd "$BUILD" && cpack -G DEB -B "$WORK/deb" >"$WORK/cpack.log" 2>&1) || fail "cpack failed: $(tail -5 "$WORK/cpack.log")"
DEB=$(ls "$WORK"/deb/quorvane_*.deb)
echo "$(basename "$DEB") $(stat -c %s "$DEB") bytes; Depends: $(dpkg-deb -f "$DEB" Depends)"

step "making a minimal Debian 12"
if [ -n "${QUORVANE_BOOKWORM_TAR:-}" ]; then
    mkdir -p "$ROOT"
    tar -C "$ROOT" -xf "$QUORVANE_BOOKWORM_TAR"
else
    start=$SECONDS
    mmdebstrap --variant=minbase bookworm "$ROOT" "$MIRROR" >"$WORK/mmdebstrap.log" 2>&1 ||
        fail "mmdebstrap failed: $(tail -5 "$WORK/mmdebstrap.log")"
    echo "mmdebstrap took $((SECONDS - start)) s"
fi
echo "$(chroot "$ROOT" dpkg-query -W | wc -l) packages in the fresh system"
cp "$DEB" "$ROOT/root/"

# Runs a command in the chroot, in private mount and pid namespaces; the X socket is the
# only thing shared with this machine besides the network.
in_root() {
    unshare --mount --fork --pid --kill-child --propagation private bash -c '
        root=$1; shift
        mount -t proc proc "$root/proc"
        mount --rbind /dev "$root/dev"
        mount -t sysfs sys "$root/sys"
        mount -t tmpfs tmp "$root/tmp"
        mkdir -p "$root/tmp/.X11-unix"
        mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"
        exec chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
            DEBIAN_FRONTEND=noninteractive "$@"
    ' in_root "$ROOT" "$@"
}

step "apt install ${RECOMMENDS:+(with Recommends) }./$(basename "$DEB")"
in_root apt-get update -q >"$WORK/update.log" 2>&1 || fail "apt-get update failed: $(tail -5 "$WORK/update.log")"
start=$SECONDS
recommends=--no-install-recommends
[ -n "${RECOMMENDS:-}" ] && recommends=""
in_root sh -c "cd /root && apt-get install -y $recommends ./quorvane_*.deb" >"$WORK/install.log" 2>&1 ||
    fail "apt install failed: $(tail -20 "$WORK/install.log")"
grep -E "newly installed|^After this operation" "$WORK/install.log"
echo "apt install took $((SECONDS - start)) s"
in_root dpkg-query -W -f='${Status} ${Version}\n' quorvane

step "libraries and plugins"
missing=$(in_root sh -c 'ldd /usr/bin/quorvane /usr/lib/x86_64-linux-gnu/qt6/plugins/platforms/libqxcb.so \
    /usr/lib/x86_64-linux-gnu/qt6/plugins/xcbglintegrations/*.so' | grep "not found" || true)
[ -z "$missing" ] || fail "libraries missing: $missing"
echo "ldd: every library found"
# Hosts find the hack where the entries and MATE look for it.
in_root sh -c 'hack=$(sed -n "s/^TryExec=//p" /usr/share/applications/screensavers/quorvane.desktop) &&
    [ "$hack" = /usr/libexec/xscreensaver/quorvane ] && [ -x "$hack" ] &&
    [ -s /usr/share/xscreensaver/config/quorvane.xml ]' ||
    fail "the MATE entry, the hack or the XScreenSaver description is not where the hosts look"
echo "MATE entry, hack and XScreenSaver description in place"

step "quorvane --help"
in_root /usr/bin/quorvane --help >"$WORK/help.txt" 2>&1 || fail "--help failed: $(cat "$WORK/help.txt")"
head -n 2 "$WORK/help.txt"
in_root man -w quorvane 2>/dev/null || echo "(man-db is not in a minimal system; the page is $(in_root dpkg -L quorvane | grep "quorvane\.6"))"

step "headless renderer"
start=$SECONDS
in_root /usr/bin/quorvane --render /root/frames --size 640x360 --frames 3 --dt 0.04 --seed 7 \
    >"$WORK/render.log" 2>&1 || fail "the headless renderer failed: $(tail -5 "$WORK/render.log")"
ls "$ROOT/root/frames"
[ "$(ls "$ROOT/root/frames" | wc -l)" = 3 ] || fail "the renderer wrote $(ls "$ROOT/root/frames" | wc -l) frames, not 3"
# Not black: the mean brightness of the last frame.
mean=$(convert "$ROOT/root/frames/frame0002.png" -colorspace gray -format "%[fx:mean]" info:)
echo "3 frames in $((SECONDS - start)) s; mean brightness of the last: $mean"
awk -v m="$mean" 'BEGIN { exit !(m > 0.02) }' || fail "the rendered frame is black"
[ -n "${KEEP:-}" ] && mkdir -p "$KEEP" && cp "$ROOT/root/frames/frame0002.png" "$KEEP/clean-render.png"

step "host mode under Xvfb"
exec 3>"$WORK/displayfd"
Xvfb -displayfd 3 -screen 0 1024x600x24 -nolisten tcp -noreset >"$WORK/xvfb.log" 2>&1 &
XVFB_PID=$!
exec 3>&-
for _ in $(seq 100); do [ -s "$WORK/displayfd" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$WORK/displayfd")"
"$HOST_BIN" 640 360 >"$WORK/host.out" &
HOST=$!
for _ in $(seq 100); do [ -s "$WORK/host.out" ] && break; sleep 0.05; done
HOST_ID=$(head -n1 "$WORK/host.out")
[ -n "$HOST_ID" ] || fail "the test host did not start"
in_root sh -c '
    XSCREENSAVER_WINDOW=$1 DISPLAY=$2 QUORVANE_TRACE_FIRST_FRAME=1 /usr/libexec/xscreensaver/quorvane --root \
        2>/root/saver.err &
    saver=$!
    while [ ! -e /root/stop ] && kill -0 $saver 2>/dev/null; do sleep 0.1; done
    start=$(date +%s%N)
    kill -TERM $saver 2>/dev/null
    wait $saver
    echo "exit $? $((($(date +%s%N) - start) / 1000000)) ms after SIGTERM" >/root/saver.end
' host "$HOST_ID" "$DISPLAY" &
RUN=$!
start=$SECONDS
for _ in $(seq 600); do
    grep -q "first frame presented" "$ROOT/root/saver.err" 2>/dev/null && break
    [ -e "$ROOT/root/saver.end" ] && break
    sleep 0.1
done
grep -q "first frame presented" "$ROOT/root/saver.err" ||
    fail "no frame from the installed hack: $(cat "$ROOT/root/saver.err" "$ROOT/root/saver.end" 2>/dev/null)"
echo "first frame after $((SECONDS - start)) s"
sleep 2
import -window "$HOST_ID" "$WORK/host.png"
[ -n "${KEEP:-}" ] && cp "$WORK/host.png" "$KEEP/clean-host.png"
mean=$(convert "$WORK/host.png" -colorspace gray -format "%[fx:mean]" info:)
echo "screenshot of the host window $(identify -format %wx%h "$WORK/host.png"): mean brightness $mean"
touch "$ROOT/root/stop"
wait "$RUN" || true
cat "$ROOT/root/saver.end"
grep -q "^exit 0 " "$ROOT/root/saver.end" || fail "the hack did not end with 0 on SIGTERM"
awk -v m="$mean" 'BEGIN { exit !(m > 0.02) }' || fail "the host window stays black"
said=$(grep -v "first frame presented" "$ROOT/root/saver.err" || true)
[ -z "$said" ] || echo "the hack said on stderr: $said"

step "configuration dialog"
rm -f "$ROOT/root/stop"
in_root sh -c '
    DISPLAY=$1 /usr/bin/quorvane /c >/root/dialog.log 2>&1 &
    dialog=$!
    while [ ! -e /root/stop ] && kill -0 $dialog 2>/dev/null; do sleep 0.1; done
    kill -TERM $dialog 2>/dev/null
    wait $dialog
' dialog "$DISPLAY" &
RUN=$!
WIN=""
for _ in $(seq 300); do
    WIN=$(xdotool search --onlyvisible --name '^Quorvane 2.0$' 2>/dev/null | head -n1 || true)
    [ -n "$WIN" ] && break
    sleep 0.1
done
[ -n "$WIN" ] || fail "the configuration dialog did not appear: $(cat "$ROOT/root/dialog.log")"
sleep 1
import -window "$WIN" "$WORK/dialog.png"
[ -n "${KEEP:-}" ] && cp "$WORK/dialog.png" "$KEEP/clean-dialog.png"
mean=$(convert "$WORK/dialog.png" -colorspace gray -format "%[fx:mean]" info:)
echo "dialog window $(identify -format %wx%h "$WORK/dialog.png"): mean brightness $mean"
touch "$ROOT/root/stop"
wait "$RUN" || true
awk -v m="$mean" 'BEGIN { exit !(m > 0.05) }' || fail "the dialog is blank"
[ -s "$ROOT/root/dialog.log" ] && echo "the dialog said: $(cat "$ROOT/root/dialog.log")"

if [ -n "${HOSTS:-}" ]; then
    step "mate-screensaver runs the installed saver"
    in_root apt-get install -y -q --no-install-recommends mate-screensaver libglib2.0-bin dbus \
        >"$WORK/mate-install.log" 2>&1 || fail "installing mate-screensaver failed: $(tail -5 "$WORK/mate-install.log")"
    rm -f "$ROOT/root/stop"
    in_root sh -c '
        export DISPLAY=$1 HOME=/root/mate GSETTINGS_BACKEND=keyfile NO_AT_BRIDGE=1
        mkdir -p $HOME
        gsettings set org.mate.screensaver lock-enabled false
        gsettings set org.mate.screensaver mode single
        gsettings set org.mate.screensaver themes "['"'"'screensavers-quorvane'"'"']"
        exec dbus-run-session -- sh -c "
            mate-screensaver --no-daemon >/root/mate.log 2>&1 &
            daemon=\$!
            for i in \$(seq 100); do mate-screensaver-command --query >/dev/null 2>&1 && break; sleep 0.1; done
            mate-screensaver-command --activate >/root/mate-commands.log 2>&1
            while [ ! -e /root/stop ]; do sleep 0.1; done
            start=\$(date +%s%N)
            mate-screensaver-command --deactivate >>/root/mate-commands.log 2>&1
            echo \"deactivate answered in \$(((\$(date +%s%N) - start) / 1000000)) ms\" >/root/mate.end
            sleep 1
            mate-screensaver-command --query >>/root/mate.end 2>&1
            kill \$daemon
        "
    ' mate "$DISPLAY" &
    RUN=$!
    SAVER=""
    for _ in $(seq 300); do
        SAVER=$(pgrep -f '^/usr/libexec/xscreensaver/quorvane --root$' | while read -r pid; do
            [ "$(readlink "/proc/$pid/root")" = "$ROOT" ] && echo "$pid"; done | head -n1 || true)
        [ -n "$SAVER" ] && break
        sleep 0.1
    done
    [ -n "$SAVER" ] || fail "mate-screensaver started no saver: $(tail -5 "$ROOT/root/mate.log" "$ROOT/root/mate-commands.log")"
    sleep 3
    import -window root "$WORK/mate.png"
    [ -n "${KEEP:-}" ] && cp "$WORK/mate.png" "$KEEP/clean-mate.png"
    mean=$(convert "$WORK/mate.png" -colorspace gray -format "%[fx:mean]" info:)
    touch "$ROOT/root/stop"
    start=$(date +%s%N)
    for _ in $(seq 100); do [ -e "/proc/$SAVER" ] || break; sleep 0.02; done
    [ -e "/proc/$SAVER" ] && fail "the saver outlived --deactivate by 2 s"
    echo "saver ran as '/usr/libexec/xscreensaver/quorvane --root', screen mean brightness $mean; gone $((($(date +%s%N) - start) / 1000000)) ms after the stop was asked"
    wait "$RUN" || true
    cat "$ROOT/root/mate.end"
    grep -q "is inactive" "$ROOT/root/mate.end" || fail "mate-screensaver did not come back inactive"
    awk -v m="$mean" 'BEGIN { exit !(m > 0.02) }' || fail "the screen stayed black under MATE"
fi

step "apt remove quorvane"
in_root dpkg -L quorvane >"$WORK/files"
in_root apt-get remove -y quorvane >"$WORK/remove.log" 2>&1 || fail "apt remove failed: $(tail -5 "$WORK/remove.log")"
left=""
while read -r f; do
    [ -d "$ROOT$f" ] && continue
    if [ -e "$ROOT$f" ] || [ -L "$ROOT$f" ]; then left="$left $f"; fi
done <"$WORK/files"
[ -z "$left" ] || fail "apt remove left:$left"
status=$(in_root dpkg-query -W -f='${Status}' quorvane 2>/dev/null || echo "unknown to dpkg")
echo "after apt remove: $(grep -c . "$WORK/files") paths checked, none left; dpkg status: $status"
echo "PASS"
