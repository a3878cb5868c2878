#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build-fuzz/ and runs each on its corpus
# for FUZZ_SECONDS (default 60). Usage: scripts/fuzz.sh [target ...] (default: all).
# New inputs go to build-fuzz/corpus/<target>; crashes to build-fuzz/artifacts/. To keep
# a found input, copy it into tests/fuzz/corpus/<target> and add a unit regression case.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
source scripts/sanitizer-env.sh
seconds=${FUZZ_SECONDS:-60}
targets=("$@")
if [ ${#targets[@]} -eq 0 ]; then
  targets=(SettingsFuzz RegionDataFuzz BitmapFuzz CommandLineFuzz DialogFieldFuzz)
fi
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
if [ ! -f build-fuzz/build.ninja ]; then
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DQUORVANE_FUZZ=ON -DBUILD_TESTING=OFF "${launcher[@]}"
fi
cmake --build build-fuzz -j "$(nproc)" --target quorvane_fuzzers
mkdir -p build-fuzz/artifacts
status=0
for target in "${targets[@]}"; do
  scratch=build-fuzz/corpus/$target
  mkdir -p "$scratch"
  echo "== $target: ${seconds}s"
  # Leaks of one input are not findings here (the sanitized test suite looks for leaks);
  # a crash, a sanitizer report, a hang or runaway memory is.
  if ! ASAN_OPTIONS=$ASAN_OPTIONS:detect_leaks=0 "build-fuzz/tests/fuzz/$target" \
      -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 -print_final_stats=1 \
      -artifact_prefix="build-fuzz/artifacts/$target-" \
      "$scratch" "tests/fuzz/corpus/$target" >"build-fuzz/$target.log" 2>&1; then
    echo "FAIL: $target found a fault; see build-fuzz/$target.log and build-fuzz/artifacts/"
    grep -E "ERROR|SUMMARY|fuzz:" "build-fuzz/$target.log" | head -20 || true
    status=1
  fi
  grep -E "stat::number_of_executed_units|stat::peak_rss_mb" "build-fuzz/$target.log" || true
done
exit $status
