# A save after OK that cannot be made says why in a box and keeps the dialog, whatever
# stops it: a settings folder the user may not write to, a file they may not read, a
# directory or a FIFO in the file's place, XDG_CONFIG_HOME=/dev/null, another process
# holding the save lock. A held lock is waited for a bounded time, SIGTERM ends the wait,
# and OK once the lock is free saves what was typed. A FIFO hangs no mode.
source "$(dirname "$0")/lib.sh"
start_xvfb 1024x768x24
# Root may write anywhere: its permission cases run as nobody, who needs folders it can
# reach. Anyone else runs them as themselves.
USERS=$(mktemp -d /tmp/quorvane-save.XXXXXX)
trap 'cleanup; chmod -R u+rwX "$USERS"; rm -rf "$USERS"' EXIT
chmod 755 "$USERS"
mkdir -p "$USERS/run"
chmod 700 "$USERS/run"
UNPRIVILEGED=self
if [ "$(id -u)" = 0 ]; then
    UNPRIVILEGED=nobody
    chown nobody:nogroup "$USERS/run"
fi

TITLE="Quorvane 2.0"
BOX_TITLE=$(basename "$QUORVANE")

# Starts "/c" with XDG_CONFIG_HOME=$2 as user $1 (self or nobody); leaves APP, DLG and the
# dialog's position in DX, DY.
start_dialog() {
    local who=$1 config=$2
    if [ "$who" = nobody ]; then
        setpriv --reuid=nobody --regid=nogroup --clear-groups \
            env -i HOME="$USERS" DISPLAY="$DISPLAY" XDG_CONFIG_HOME="$config" \
            XDG_RUNTIME_DIR="$USERS/run" NO_AT_BRIDGE=1 \
            DBUS_SESSION_BUS_ADDRESS=unix:path=/nonexistent \
            "$QUORVANE" /c 2>"$WORK/stderr" &
    else
        XDG_CONFIG_HOME="$config" "$QUORVANE" /c 2>"$WORK/stderr" &
    fi
    APP=$!
    PIDS+=("$APP")
    # This process's window: the last run's may not be gone from the server yet.
    DLG=""
    for _ in $(seq 300); do
        DLG=$(xdotool search --onlyvisible --pid "$APP" --name "^$TITLE\$" 2>/dev/null |
            head -n1 || true)
        [ -n "$DLG" ] && break
        kill -0 "$APP" 2>/dev/null || fail "the program ended before its dialog opened"
        sleep 0.1
    done
    [ -n "$DLG" ] || fail "the dialog did not open"
    sleep 0.5
    eval "$(xdotool getwindowgeometry --shell "$DLG")"
    DX=$X
    DY=$Y
}
click_ok() { xdotool mousemove $((DX + 599)) $((DY + 134)) click 1; }
# The balls field gets the text $1.
type_balls() {
    xdotool mousemove $((DX + 114)) $((DY + 117)) click --repeat 3 1
    sleep 0.2
    xdotool type "$1"
}
# Waits for the box, checks the reason on stderr, dismisses the box and checks that the
# dialog is still there.
expect_box() {
    local label=$1 reason=$2 box
    box=$(wait_for_window "$BOX_TITLE" 10) || fail "$label: no box after OK"
    grep -qF "the settings were not saved ($reason)" "$WORK/stderr" ||
        fail "$label: stderr does not give the reason '$reason'"
    # The box closes on key down; the key-up then finds no window and must be sent
    # again, or the key repeats into the next window.
    xdotool key --window "$box" Return 2>/dev/null || true
    xdotool keyup Return
    for _ in $(seq 50); do
        [ -z "$(xdotool search --onlyvisible --name "^$BOX_TITLE\$" 2>/dev/null)" ] && break
        sleep 0.1
    done
    kill -0 "$APP" 2>/dev/null || fail "$label: the program ended with the box"
    [ -n "$(xdotool search --onlyvisible --name "^$TITLE\$" 2>/dev/null)" ] ||
        fail "$label: the dialog closed after the box"
}
# Escape ends the dialog without saving; the exit code is 0.
cancel_dialog() {
    xdotool key --window "$DLG" Escape 2>/dev/null || true
    xdotool keyup Escape
    wait_exit "$APP" 10 || fail "$1: Escape did not end the dialog"
    [ "$RC" = 0 ] || fail "$1: exit code $RC after Escape"
}
# What is at the path; the bytes only of a regular file (reading a FIFO would wait).
fingerprint() {
    stat -c '%F %s %Y' "$1" 2>/dev/null || echo absent
    if [ -f "$1" ] && [ -r "$1" ]; then md5sum <"$1"; fi
}

ORIGINAL=$'[Configuration]\nNoBalls=3\n\n[Other]\nkept=yes\n'

# OK, the box with the reason, the dialog still there, Escape, and the file as it was.
# Arguments: label, user, XDG_CONFIG_HOME, the settings file, the reason.
run_case() {
    local label=$1 who=$2 config=$3 file=$4 reason=$5 before
    before=$(fingerprint "$file")
    start_dialog "$who" "$config"
    click_ok
    expect_box "$label" "$reason"
    cancel_dialog "$label"
    [ "$(fingerprint "$file")" = "$before" ] || fail "$label: the settings file changed"
}
NAME="Tessary Screen Savers./$(basename "$QUORVANE").conf"

C=$USERS/readonly
mkdir -p "$C/Tessary Screen Savers."
printf '%s' "$ORIGINAL" >"$C/$NAME"
chmod -R a+rX,a-w "$C/Tessary Screen Savers."
run_case "read-only folder" $UNPRIVILEGED "$C" "$C/$NAME" \
    "cannot write in $C/Tessary Screen Savers.: Permission denied"

# A file the user may not read, in a folder that is theirs.
C=$USERS/unreadable
mkdir -p "$C/Tessary Screen Savers."
printf '%s' "$ORIGINAL" >"$C/$NAME"
[ "$UNPRIVILEGED" = nobody ] && chown -R nobody:nogroup "$C" && chown root:root "$C/$NAME"
chmod 000 "$C/$NAME"
run_case "unreadable file" $UNPRIVILEGED "$C" "$C/$NAME" "cannot read $C/$NAME: Permission denied"

C=$WORK/directory
mkdir -p "$C/$NAME"
run_case "directory" self "$C" "$C/$NAME" "cannot read $C/$NAME: it is a directory"

run_case "XDG_CONFIG_HOME=/dev/null" self /dev/null "/dev/null/$NAME" \
    "cannot create /dev/null/Tessary Screen Savers.: Not a directory"

C=$WORK/fifo
mkdir -p "$C/Tessary Screen Savers."
mkfifo "$C/$NAME"
run_case "fifo" self "$C" "$C/$NAME" "cannot read $C/$NAME: it is not a regular file"
# No mode opens it: each says so and goes on with the defaults.
XDG_CONFIG_HOME=$C timeout 20 "$QUORVANE" --render "$WORK/frames" --size 64x48 --frames 1 \
    --dt 0.1 --seed 1 2>"$WORK/stderr" || fail "fifo: --render ended with $?"
grep -q "is unreadable (it is not a regular file); using the defaults" "$WORK/stderr" ||
    fail "fifo: --render does not say why it uses the defaults"
XDG_CONFIG_HOME=$C "$QUORVANE" --root 2>"$WORK/stderr" &
ROOT=$!
PIDS+=("$ROOT")
for _ in $(seq 100); do
    grep -q "is unreadable" "$WORK/stderr" && break
    kill -0 "$ROOT" 2>/dev/null || break
    sleep 0.1
done
grep -q "is unreadable (it is not a regular file)" "$WORK/stderr" || fail "fifo: --root hangs"
kill -TERM "$ROOT"
wait_exit "$ROOT" 5 || fail "fifo: --root does not end on SIGTERM"

# Another process holds the save lock: the box comes after a bounded wait, the typed value
# stays, and once the lock is free OK saves it beside the lines of others.
C=$WORK/locked
mkdir -p "$C/Tessary Screen Savers."
printf '%s' "$ORIGINAL" >"$C/$NAME"
LOCK="$C/Tessary Screen Savers./.$(basename "$QUORVANE").conf.lock"
# One process that holds the lock until it is killed (flock(1)'s command would inherit it).
hold_lock() {
    python3 -c 'import fcntl, sys, time
f = open(sys.argv[1], "w")
fcntl.flock(f, fcntl.LOCK_EX)
print("locked", flush=True)
time.sleep(300)' "$LOCK" >"$WORK/locker" &
    LOCKER=$!
    PIDS+=("$LOCKER")
    for _ in $(seq 100); do [ -s "$WORK/locker" ] && break; sleep 0.05; done
    [ -s "$WORK/locker" ] || fail "could not take the lock"
}
hold_lock
start_dialog self "$C"
type_balls 12
click_ok
start=$(date +%s%N)
expect_box "lock held" "they are in use by another program; try again in a moment"
waited=$((($(date +%s%N) - start) / 1000000))
[ "$waited" -lt 8000 ] || fail "lock held: the box came after $waited ms"
[ "$(cat "$C/$NAME")" = "$(printf '%s' "$ORIGINAL")" ] || fail "lock held: the file changed"
kill "$LOCKER"
wait "$LOCKER" 2>/dev/null || true
click_ok
wait_exit "$APP" 10 || fail "lock freed: OK did not end the dialog"
[ "$RC" = 0 ] || fail "lock freed: exit code $RC"
grep -qx "NoBalls=12" "$C/$NAME" || fail "lock freed: the typed value was not saved"
grep -qx "kept=yes" "$C/$NAME" || fail "lock freed: another group's line was lost"
[ "$(grep -c '^\[Configuration\]' "$C/$NAME")" = 1 ] || fail "lock freed: a second group"

# SIGTERM while the save waits for the lock ends the program at once, writing nothing.
printf '%s' "$ORIGINAL" >"$C/$NAME"
hold_lock
start_dialog self "$C"
click_ok
sleep 0.5
kill -TERM "$APP"
wait_exit "$APP" 1 || fail "lock held: SIGTERM did not end the waiting save within a second"
[ "$(cat "$C/$NAME")" = "$(printf '%s' "$ORIGINAL")" ] || fail "SIGTERM: the file changed"
echo "PASS"
