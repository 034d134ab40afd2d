#!/usr/bin/env bash
# Builds the core tests (and the programs they start) with AddressSanitizer and
# UndefinedBehaviorSanitizer in build-sanitize/ and runs each test program; any report of
# either sanitizer fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=build-sanitize
mkdir -p "$BUILD"

nice -n 10 cmake -S . -B "$BUILD" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_SANITIZE=ON \
  >"$BUILD/configure.log" 2>&1 || { cat "$BUILD/configure.log"; exit 1; }
nice -n 10 cmake --build "$BUILD" --target quorvel_core_tests

# Leaks are not checked: Qt keeps process-wide caches until exit.
export ASAN_OPTIONS="detect_leaks=0:abort_on_error=1:strict_string_checks=1:detect_stack_use_after_return=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
status=0
summary=()
while read -r test; do
  [ -n "$test" ] || continue
  log="$BUILD/$test.log"
  set +e
  "$BUILD/bin/$test" --gtest_brief=1 >"$log" 2>&1
  rc=$?
  set -e
  if [ "$rc" -ne 0 ] || grep -q -e 'ERROR: AddressSanitizer' -e 'runtime error:' "$log"; then
    status=1
    tail -n 60 "$log"
    summary+=("$test: FAILED (exit $rc)")
  else
    summary+=("$test: $(grep -o '\[  PASSED  \] [0-9]* tests\?' "$log" | tail -1)")
  fi
done <"$BUILD/core-tests.txt"
printf 'sanitizer summary:\n'
printf '  %s\n' "${summary[@]}"
exit "$status"
