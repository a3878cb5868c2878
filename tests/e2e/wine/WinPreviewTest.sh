# /p <HWND> under Wine: the saver runs as a child filling the host window's client area,
# lives while the host's window lives and ends soon after it goes, whether the host
# destroys it or simply exits. Switches that name no mode end at once. Wine draws no GL
# into another process's window, so the preview is checked for its life and size only.
source "$(dirname "$0")/../lib.sh"
source "$(dirname "$0")/winlib.sh"
start_xvfb 1024x768x24

# Switches that run nothing, and a handle that names no window.
while read -r expected args; do
    start=$(now_ms)
    RC=0
    # shellcheck disable=SC2086
    "$WINE" "$SCR" $args >"$WORK/quick.err" 2>&1 || RC=$?
    echo "'$args' ended with $RC after $(($(now_ms) - start)) ms"
    [ "$RC" = "$expected" ] || fail "'$args' exit code $RC, want $expected"
done <<'EOF'
0 /a
0 /p:123
0 /s:1
2 /p 1
2 /p
EOF
grep -q "^quorvane: " "$WORK/quick.err" || fail "no reason given for /p without a handle"

# Starts the host and a preview in its window; leaves HOST_PID and SAVER.
start_preview() {
    rm -f "$WORK/host.in" "$WORK/host.out"
    mkfifo "$WORK/host.in"
    exec 5<>"$WORK/host.in"
    "$WINE" "$HOST_EXE" 320 240 <"$WORK/host.in" >"$WORK/host.out" 2>&1 &
    HOST_PID=$!
    PIDS+=("$HOST_PID")
    for _ in $(seq 600); do [ -s "$WORK/host.out" ] && break; sleep 0.05; done
    local handle
    handle=$(head -n1 "$WORK/host.out" | tr -d '\r')
    [ -n "$handle" ] || fail "the test host did not start"
    local start=$(now_ms)
    "$WINE" "$SCR" /p "$handle" 2>"$WORK/stderr" &
    SAVER=$!
    PIDS+=("$SAVER")
    local children=""
    for _ in $(seq 120); do
        children=$(ask_host children)
        [ -n "$children" ] && break
        sleep 0.5
    done
    [ "$children" = "child Quorvane 2.0 320x240" ] ||
        fail "the host's children are '$children', not the saver's 320x240 window"
    echo "preview window in the host after $(($(now_ms) - start)) ms"
}

# Sends a command to the host and prints its answer up to "end".
ask_host() {
    local ends
    ends=$(grep -c '^end' "$WORK/host.out" || true)
    echo "$1" >&5
    for _ in $(seq 100); do
        [ "$(grep -c '^end' "$WORK/host.out" || true)" -gt "$ends" ] && break
        sleep 0.05
    done
    tr -d '\r' <"$WORK/host.out" | awk -v skip="$ends" \
        '/^end/ {n++; next} n == skip && /^child / {print}'
}

# Ends the host's window with $1 and measures how long the preview outlives it.
end_host() {
    sleep 1
    kill -0 "$SAVER" 2>/dev/null || fail "the preview ended while its host lived"
    echo "$1" >&5
    if [ "$1" = destroy ]; then
        for _ in $(seq 200); do grep -q '^destroyed' "$WORK/host.out" && break; sleep 0.02; done
    else
        wait_exit "$HOST_PID" 20 || fail "the test host did not exit"
    fi
    local start=$(now_ms)
    wait_exit "$SAVER" 10 || fail "the preview outlived its host's window ($1)"
    echo "preview ended with $RC $(($(now_ms) - start)) ms after the host's window ($1)"
    [ "$RC" = 0 ] || fail "preview exit code $RC after the host's window went ($1)"
}

start_preview
end_host destroy
echo exit >&5
start_preview
end_host exit
echo "PASS"
