#!/usr/bin/env bash
# Cross-builds the Windows build into build-windows/ with Debian's mingw-w64, and the tools
# that run while building into build-windows/host/ for this machine:
#   bash scripts/build-windows.sh [TARGET...]
# Idempotent: installs what is missing, configures once, then builds what changed.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh \
  cmake ninja-build ccache g++ pkg-config libfreetype-dev libfontconfig-dev libpng-dev \
  g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools googletest nsis

launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f build-windows/build.ninja ]; then
  cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_TOOLCHAIN_FILE="$PWD/cmake/mingw-w64-x86_64.cmake" "${launcher[@]}"
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build-windows -j "${QUORVANE_JOBS:-$(nproc)}" "${targets[@]}"
