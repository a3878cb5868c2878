# Without an X display: switches that show nothing, --help and --version end normally,
# the windowed modes say why in one line and fail, the headless renderer's usage errors
# stay its own.
source "$(dirname "$0")/lib.sh"
unset DISPLAY WAYLAND_DISPLAY

run() {
    RC=0
    "$QUORVANE" "$@" >"$WORK/out" 2>"$WORK/err" || RC=$?
}

for arg in /a /s:1 x /p:123; do
    run "$arg"
    [ "$RC" = 0 ] || fail "'$arg' without a display ended with $RC"
    [ ! -s "$WORK/err" ] || fail "'$arg' said: $(cat "$WORK/err")"
done

run --help
[ "$RC" = 0 ] || fail "--help ended with $RC"
grep -q -- "--balls N" "$WORK/out" || fail "--help does not list the options"

# The version the build was configured with.
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "${QUORVANE_BUILD_DIR:?}/CMakeCache.txt")
run --version
[ "$RC" = 0 ] || fail "--version ended with $RC"
[ "$(cat "$WORK/out")" = "quorvane $version" ] || fail "--version printed '$(cat "$WORK/out")', not 'quorvane $version'"

for args in "/s" "/p 123" "/c" "" "--root"; do
    # shellcheck disable=SC2086
    run $args
    [ "$RC" != 0 ] && [ "$RC" -lt 128 ] || fail "'$args' without a display ended with $RC"
    [ "$(wc -l <"$WORK/err")" = 1 ] || fail "'$args' without a display said: $(cat "$WORK/err")"
    grep -qi "display" "$WORK/err" || fail "'$args' did not mention the display: $(cat "$WORK/err")"
done

run --root --balls 5000
[ "$RC" = 2 ] || fail "--root --balls 5000 ended with $RC, not 2"

run --render
[ "$RC" != 0 ] && [ "$RC" -lt 128 ] || fail "--render usage error ended with $RC"
grep -q "usage" "$WORK/err" || fail "--render without arguments printed no usage"
echo "PASS"
