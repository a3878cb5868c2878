#!/usr/bin/env bash
# The quorvane.scr users download (in the zip; the installer test holds the installed one
# to the build's) is the build's own, carries no debug information, and leaves it beside
# itself in quorvane.scr.debug:
#   bash shipped-program.sh OBJDUMP BUILT.scr quorvane-windows.zip
set -euo pipefail
objdump=$1 built=$2 zip=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

(cd "$work" && cmake -E tar xf "$zip") || fail "cannot unpack $zip"
shipped=$work/quorvane.scr
[ -f "$shipped" ] || fail "no quorvane.scr in $zip"
cmp -s "$shipped" "$built" || fail "the zip's quorvane.scr is not the build's"

# Section names: debug information is in .debug_* (long names show as /NN offsets when the
# symbol table that names them is gone, so both count).
sections() { "$objdump" -h "$1" | awk '$1 ~ /^[0-9]+$/ {print $2}'; }
debug=$(sections "$shipped" | grep -E '^(\.debug|/[0-9]+$)' || true)
[ -z "$debug" ] || fail "the shipped quorvane.scr has debug sections: $(echo $debug)"
sections "$shipped" | grep -qx '.rsrc' || fail "the shipped quorvane.scr lost its resources"
sections "$built.debug" | grep -qx '.debug_info' ||
    fail "no debug information kept in $built.debug"
echo "PASS: quorvane.scr $(stat -c %s "$shipped") bytes, no debug sections;" \
    "$(stat -c %s "$built.debug") bytes of it in quorvane.scr.debug"
