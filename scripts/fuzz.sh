#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang (libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) in build-fuzz/ and runs each for the given seconds (default 60).
#   scripts/fuzz.sh [seconds] [target ...]     (no target: every fuzz/fuzz_*.cpp)
# The seeds in fuzz/corpus/<target>/ are read, never changed; what a run finds goes to
# build-fuzz/corpus/<target>/, a crash to build-fuzz/crashes/<target>/. Exits non-zero when a
# target crashed.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_TARGET="${1:-60}"
shift $(( $# > 0 ? 1 : 0 ))
if [ $# -gt 0 ]; then
  targets=("$@")
else
  targets=()
  for source in fuzz/fuzz_*.cpp; do targets+=("$(basename "$source" .cpp)"); done
fi
BUILD=build-fuzz
mkdir -p "$BUILD"

CC=clang CXX=clang++ nice -n 10 cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DQUORVEL_FUZZ=ON >"$BUILD/configure.log" 2>&1 || { cat "$BUILD/configure.log"; exit 1; }
nice -n 10 cmake --build "$BUILD" --target quorvel_fuzz_targets

export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export QT_QPA_PLATFORM=offscreen
status=0
summary=()
for target in "${targets[@]}"; do
  [ -f "fuzz/$target.cpp" ] || { echo "fuzz: no target $target" >&2; exit 2; }
  corpus="$BUILD/corpus/$target"
  crashes="$BUILD/crashes/$target"
  rm -rf "$crashes"
  mkdir -p "$corpus" "$crashes"
  log="$BUILD/$target.log"
  echo "fuzz: $target for ${SECONDS_PER_TARGET} s"
  set +e
  nice -n 10 "$BUILD/bin/$target" -max_total_time="$SECONDS_PER_TARGET" -timeout=25 -rss_limit_mb=2048 \
    -max_len=65536 -print_final_stats=1 -artifact_prefix="$crashes/" "$corpus" "fuzz/corpus/$target" >"$log" 2>&1
  rc=$?
  set -e
  runs="$(grep -o '^stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || true)"
  found="$(find "$crashes" -type f \( -name 'crash-*' -o -name 'timeout-*' -o -name 'oom-*' -o -name 'leak-*' \) | wc -l)"
  if [ "$rc" -ne 0 ]; then
    status=1
    tail -n 40 "$log"
  fi
  summary+=("$target: ${runs:-?} executions, $found crashes (exit $rc)")
done
printf 'fuzz summary:\n'
printf '  %s\n' "${summary[@]}"
exit "$status"
