#!/usr/bin/env bash
# quorvane-setup.exe under Wine: a silent install puts quorvane.scr in place and makes it
# the screen saver; the silent uninstall takes both away and leaves another saver chosen,
# and the folders the installer made, when empty, but none that was there before.
source "$(dirname "$0")/wine_lib.sh"
SETUP=$BUILD_WINDOWS/quorvane-setup.exe
[ -f "$SETUP" ] || fail "no $SETUP"
start_wine
UNINSTALL_KEY='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quorvane'
dir="$WINEPREFIX/drive_c/Program Files/Quorvane"
rm -rf "$dir"

"$WINE" "$SETUP" /S /AllUsers >>"$WORK/stderr" 2>&1 </dev/null || fail "setup failed"
[ -f "$dir/quorvane.scr" ] || fail "quorvane.scr not installed"
cmp -s "$dir/quorvane.scr" "$SCR" || fail "the installed quorvane.scr is not the build's"
saver=$(reg query "$DESKTOP_KEY" /v SCRNSAVE.EXE | tr -d '\r' | awk '$1 == "SCRNSAVE.EXE" {print $3}')
case "$saver" in
    *\\quorvane.scr) ;;
    *) fail "SCRNSAVE.EXE is '$saver'" ;;
esac
reg query "$UNINSTALL_KEY" /v QuietUninstallString | grep -q 'uninstall.exe" /AllUsers /S' ||
    fail "no uninstaller registered"

uninstall() {
    "$WINE" "C:\\Program Files\\Quorvane\\uninstall.exe" /AllUsers /S >>"$WORK/stderr" 2>&1 \
        </dev/null || fail "uninstall failed"
    # It runs on from a copy of itself, so the folder goes a moment later.
    for _ in $(seq 100); do
        [ -e "$dir" ] || return 0
        sleep 0.2
    done
    fail "the uninstaller left $dir"
}
uninstall
! reg query "$DESKTOP_KEY" /v SCRNSAVE.EXE >/dev/null || fail "SCRNSAVE.EXE left behind"
! reg query "$UNINSTALL_KEY" >/dev/null || fail "the uninstaller's entry left behind"

# Another saver chosen after the install stays chosen.
"$WINE" "$SETUP" /S /AllUsers >>"$WORK/stderr" 2>&1 </dev/null || fail "second setup failed"
reg add "$DESKTOP_KEY" /v SCRNSAVE.EXE /t REG_SZ /d 'C:\windows\system32\other.scr' /f >/dev/null
uninstall
reg query "$DESKTOP_KEY" /v SCRNSAVE.EXE | grep -q 'other.scr' || fail "another saver's choice was removed"

# Folders the installer made above its own go with the uninstall, when left empty; one
# that was there before stays.
drive_c="$WINEPREFIX/drive_c"
rm -rf "$drive_c/quorvane-made" "$drive_c/quorvane-kept"
mkdir -p "$drive_c/quorvane-kept"
for top in made kept; do
    "$WINE" "$SETUP" /S /CurrentUser "/D=C:\quorvane-$top\Savers\Quorvane" >>"$WORK/stderr" 2>&1 \
        </dev/null || fail "setup into quorvane-$top failed"
    [ -f "$drive_c/quorvane-$top/Savers/Quorvane/quorvane.scr" ] ||
        fail "not installed into C:\quorvane-$top\Savers\Quorvane"
    "$WINE" "C:\quorvane-$top\Savers\Quorvane\uninstall.exe" /CurrentUser /S \
        >>"$WORK/stderr" 2>&1 </dev/null || fail "uninstall from quorvane-$top failed"
    for _ in $(seq 100); do
        [ -e "$drive_c/quorvane-$top/Savers" ] || break
        sleep 0.2
    done
done
[ -e "$drive_c/quorvane-made" ] && fail "the uninstaller left the empty folders it had made"
[ -d "$drive_c/quorvane-kept" ] || fail "the uninstaller took a folder that was there before"
[ -e "$drive_c/quorvane-kept/Savers" ] && fail "the uninstaller left C:\quorvane-kept\Savers"
rm -rf "$drive_c/quorvane-kept"
echo "PASS: installed as $saver, uninstalled, another saver kept, the folders made taken away"
