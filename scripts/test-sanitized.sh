#!/usr/bin/env bash
# Builds everything with AddressSanitizer, LeakSanitizer and UndefinedBehaviorSanitizer
# (with its float-cast-overflow and float-divide-by-zero checks, which GCC leaves out of
# "undefined") into build-sanitize/ and runs the whole test suite there. Any report fails
# its test.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/sanitizer-env.sh
# The same compiler cache keying as scripts/build.sh, so a fresh clone reuses it.
launcher=()
if command -v ccache >/dev/null 2>&1; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f build-sanitize/build.ninja ]; then
  cmake -S . -B build-sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUORVANE_SANITIZE=ON "${launcher[@]}"
fi
cmake --build build-sanitize -j "$(nproc)"
cd build-sanitize
# Sanitized programs run several times slower; the tests' own limits are scaled instead
# of being skipped.
ctest --output-on-failure -j "$(nproc)" --timeout 1200 "$@"
