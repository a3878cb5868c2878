# `cmake --install` into a scratch prefix gives every file the hosts and desktops look
# for, the installed hack runs, the manual names every option, and cpack makes a .deb of
# the same files with its library dependencies.
source "$(dirname "$0")/lib.sh"
BUILD=${QUORVANE_BUILD_DIR:?QUORVANE_BUILD_DIR names the build directory}
PREFIX=$WORK/prefix

cmake --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log" 2>&1 ||
    fail "cmake --install failed: $(tail -5 "$WORK/install.log")"
for f in bin/quorvane libexec/xscreensaver/quorvane share/xscreensaver/config/quorvane.xml \
    share/applications/screensavers/quorvane.desktop share/applications/quorvane.desktop \
    share/man/man6/quorvane.6.gz; do
    [ -s "$PREFIX/$f" ] || fail "$f was not installed"
done

# The menu icon in every size of the hicolor theme, each as large as its folder says, and
# scalable; $1 is the root the icons lie under.
check_icons() {
    local size file
    for size in 16 22 24 32 48 64 128 256; do
        file=$1/share/icons/hicolor/${size}x${size}/apps/quorvane.png
        [ -s "$file" ] || fail "the ${size}x${size} icon is missing under $1"
        [ "$(identify -format '%wx%h %[channels]' "$file")" = "${size}x${size} srgba" ] ||
            fail "the ${size}x${size} icon is $(identify -format '%wx%h %[channels]' "$file")"
    done
    file=$1/share/icons/hicolor/scalable/apps/quorvane.svg
    python3 -c 'import sys, xml.dom.minidom
svg = xml.dom.minidom.parse(sys.argv[1]).documentElement
sys.exit(svg.tagName != "svg" or not svg.getAttribute("viewBox"))' "$file" ||
        fail "the scalable icon is not an SVG with a view box"
}
check_icons "$PREFIX"
[ -x "$PREFIX/bin/quorvane" ] || fail "bin/quorvane is not executable"
[ "$(readlink -f "$PREFIX/libexec/xscreensaver/quorvane")" = "$(readlink -f "$PREFIX/bin/quorvane")" ] ||
    fail "the hack is not the installed program"

# The hack runs from where hosts start it.
"$PREFIX/libexec/xscreensaver/quorvane" --help >"$WORK/help" || fail "the installed hack's --help failed"

python3 -c 'import sys, xml.dom.minidom; xml.dom.minidom.parse(sys.argv[1])' \
    "$PREFIX/share/xscreensaver/config/quorvane.xml" || fail "quorvane.xml is not well-formed"
grep -q '^Categories=Screensaver;$' "$PREFIX/share/applications/screensavers/quorvane.desktop" ||
    fail "the MATE entry is not in the Screensaver category"
grep -qx "Exec=$PREFIX/libexec/xscreensaver/quorvane --root" "$PREFIX/share/applications/screensavers/quorvane.desktop" ||
    fail "the MATE entry does not run the hack installed in $PREFIX with --root: $(grep Exec "$PREFIX/share/applications/screensavers/quorvane.desktop")"
if command -v desktop-file-validate >/dev/null; then
    for f in "$PREFIX"/share/applications/quorvane.desktop "$PREFIX"/share/applications/screensavers/quorvane.desktop; do
        desktop-file-validate "$f" || fail "$f is not a valid desktop entry"
    done
fi

# Every option --help lists is in the manual, which man can lay out without a warning.
zcat "$PREFIX/share/man/man6/quorvane.6.gz" >"$WORK/quorvane.6"
options=$(grep -o -- '--[a-z0-9-]*' "$WORK/help" | sort -u)
[ "$(echo "$options" | wc -l)" -gt 30 ] || fail "--help lists too few options: $options"
for o in $options; do
    grep -q -- "$(echo "$o" | sed 's/-/\\\\-/g')" "$WORK/quorvane.6" || fail "the manual lacks $o"
done
if command -v man >/dev/null; then
    MANWIDTH=80 man --warnings -l "$WORK/quorvane.6" >"$WORK/man.txt" 2>"$WORK/man.err" ||
        fail "man cannot format the page"
    [ ! -s "$WORK/man.err" ] || fail "man warns: $(cat "$WORK/man.err")"
    # The paths it names are those of this prefix, each on one line when the page is wide.
    LC_ALL=C MANWIDTH=250 man -l "$WORK/quorvane.6" >"$WORK/man-wide.txt" 2>/dev/null
    for f in libexec/xscreensaver/quorvane share/xscreensaver/config/quorvane.xml \
        share/applications/screensavers/quorvane.desktop; do
        grep -qF "$PREFIX/$f" "$WORK/man-wide.txt" || fail "the manual does not name $PREFIX/$f"
    done
    grep -q ' /usr/' "$WORK/man-wide.txt" && fail "the manual names /usr in a $PREFIX install: $(grep ' /usr/' "$WORK/man-wide.txt")"
fi
# --version names the version the manual was made for, from the build.
version=$(sed -n 's/^\.TH .*"Quorvane \([^"]*\)".*/\1/p' "$WORK/quorvane.6")
[ -n "$version" ] || fail "the manual's title names no version"
[ "$("$PREFIX/bin/quorvane" --version)" = "quorvane $version" ] ||
    fail "--version printed '$("$PREFIX/bin/quorvane" --version)', not 'quorvane $version'"

# The Debian package carries the same files and names its libraries.
if command -v cpack >/dev/null && command -v dpkg-deb >/dev/null; then
    (cd "$BUILD" && cpack -G DEB -B "$WORK/deb" >"$WORK/cpack.log" 2>&1) ||
        fail "cpack failed: $(tail -5 "$WORK/cpack.log")"
    deb=$(ls "$WORK"/deb/quorvane_*.deb)
    dpkg-deb -c "$deb" >"$WORK/contents"
    for f in bin/quorvane libexec/xscreensaver/quorvane share/xscreensaver/config/quorvane.xml \
        share/applications/screensavers/quorvane.desktop share/man/man6/quorvane.6.gz; do
        grep -q "$f" "$WORK/contents" || fail "the .deb lacks $f"
    done
    # Under /usr whatever the build's prefix, and the MATE entry names that path.
    grep -q ' \./usr/bin/quorvane$' "$WORK/contents" || fail "the .deb does not install under /usr"
    dpkg-deb -x "$deb" "$WORK/deb-root"
    check_icons "$WORK/deb-root/usr"
    dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/applications/screensavers/quorvane.desktop |
        grep -qx "Exec=/usr/libexec/xscreensaver/quorvane --root" || fail "the .deb's MATE entry does not name /usr/libexec"
    if command -v man >/dev/null; then
        dpkg-deb --fsys-tarfile "$deb" | tar -xO ./usr/share/man/man6/quorvane.6.gz | zcat |
            LC_ALL=C MANWIDTH=250 man -l - 2>/dev/null | grep -qF " /usr/libexec/xscreensaver/quorvane" ||
            fail "the .deb's manual does not name /usr/libexec"
    fi
    depends=$(dpkg-deb -f "$deb" Depends)
    for lib in libqt6gui6 libglu1-mesa libc6 qt6-qpa-plugins; do
        echo "$depends" | grep -q "$lib" || fail "the .deb does not depend on $lib: $depends"
    done
    echo "$depends" | grep -q "libwayland-client0" || fail "the .deb does not depend on libwayland-client0"
    dpkg-deb -f "$deb" Recommends | grep -q "qt6-wayland" || fail "the .deb does not recommend qt6-wayland"
fi
echo "PASS"
