# xsecurelock runs the installed hack (XSECURELOCK_SAVER) with -root and a decimal window
# id: our window fills its saver window and moves, and when the locker ends, SIGTERM ends
# the saver within a second, with nothing on stderr.
source "$(dirname "$0")/lib.sh"
command -v xsecurelock >/dev/null || { echo "SKIP: xsecurelock is not installed (scripts/install-deps.sh)"; exit 77; }
BUILD=${QUORVANE_BUILD_DIR:?QUORVANE_BUILD_DIR names the build directory}
cmake --install "$BUILD" --prefix "$WORK/prefix" >"$WORK/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -5 "$WORK/install.log")"
HACK=$WORK/prefix/libexec/xscreensaver/quorvane
start_xvfb 1024x768x24

XSECURELOCK_SAVER=$HACK QUORVANE_TRACE_FIRST_FRAME=1 xsecurelock >"$WORK/locker.out" 2>&1 &
LOCKER=$!
PIDS+=("$LOCKER")
alive() { [ -e "/proc/$1" ] && ! grep -q '^State:.*Z' "/proc/$1/status" 2>/dev/null; }
SAVER=""
for _ in $(seq 300); do
    SAVER=$(pgrep -f "^$WORK/prefix/libexec/xscreensaver/quorvane -root\$" | head -n1 || true)
    [ -n "$SAVER" ] && grep -q "first frame presented" "$WORK/locker.out" && break
    sleep 0.1
done
[ -n "$SAVER" ] || fail "xsecurelock did not start the hack: $(tail -5 "$WORK/locker.out")"
grep -q "first frame presented" "$WORK/locker.out" || fail "no frame from the saver"
# The locker's window may sit in the composite overlay, out of the root's tree: ask the
# saver which window it was given.
HOST_ID=$(tr '\0' '\n' <"/proc/$SAVER/environ" | sed -n 's/^XSCREENSAVER_WINDOW=//p')
[ -n "$HOST_ID" ] || fail "the saver was given no XSCREENSAVER_WINDOW"
host_size=$(window_size "$HOST_ID")
size=$(xwininfo -tree -id "$HOST_ID" | awk '/"Quorvane 2.0"/ {print $(NF-1); exit}' | cut -d+ -f1)
[ "$size" = "$host_size" ] || fail "saver window is $size in the locker's $host_size window"
moving=""
for _ in $(seq 40); do
    import -window root -depth 8 "rgb:$WORK/a.rgb" 2>/dev/null
    sleep 0.5
    import -window root -depth 8 "rgb:$WORK/b.rgb" 2>/dev/null
    cmp -s "$WORK/a.rgb" "$WORK/b.rgb" || { moving=1; break; }
done
[ -n "$moving" ] || fail "the picture does not move"

kill -TERM "$LOCKER"
for _ in $(seq 10); do alive "$SAVER" || break; sleep 0.1; done
alive "$SAVER" && fail "the saver outlived the locker by a second"
said=$(grep "quorvane" "$WORK/locker.out" | grep -v "first frame presented" || true)
[ -z "$said" ] || fail "the saver said: $said"
echo "PASS"
