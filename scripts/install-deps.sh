#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, or the packages
# named on the command line instead (scripts/build-windows.sh names its own).
# Idempotent: when everything is present it only checks and returns.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config clang-format ccache
  clang libclang-rt-14-dev
  qt6-base-dev qt6-qpa-plugins libqt6opengl6-dev
  libgl-dev libglu1-mesa-dev libegl-dev libgl1-mesa-dri libegl-mesa0 libgles-dev
  libx11-dev libxrandr-dev libxext-dev libxi-dev libxinerama-dev
  libfreetype-dev libfontconfig-dev libpng-dev fonts-liberation
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xserver-xephyr xauth x11-utils x11-xserver-utils xdotool imagemagick
  desktop-file-utils man-db
  xscreensaver xscreensaver-gl xsecurelock mate-screensaver at-spi2-core python3-pyatspi
  libglib2.0-bin dbus dpkg-dev python3
  libwayland-dev wayland-protocols
  qt6-wayland sway swayidle swaylock grim wtype wayvnc xwayland
)
if [ $# -gt 0 ]; then PACKAGES=("$@"); fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Installing: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=600 update -q
$SUDO apt-get -o DPkg::Lock::Timeout=600 install -y -q --no-install-recommends "${missing[@]}"
