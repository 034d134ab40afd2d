#!/usr/bin/env bash
# Installs, builds and runs every test with ctest. Works with no display: it starts its own
# X server for the tests that need one.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh

cleanup() { [ -n "${XVFB_PID:-}" ] && kill "$XVFB_PID" 2>/dev/null || true; }
trap cleanup EXIT
if [ -z "${DISPLAY:-}" ]; then
  for n in $(seq 90 120); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then
      Xvfb ":$n" -screen 0 1920x1080x24 -noreset -nolisten tcp >/dev/null 2>&1 &
      XVFB_PID=$!
      export DISPLAY=":$n"
      break
    fi
  done
  for _ in $(seq 1 100); do [ -e "/tmp/.X11-unix/X${DISPLAY#:}" ] && break; sleep 0.1; done
fi
export QTWEBENGINE_DISABLE_SANDBOX=1

# Every fuzz target for about 20 s from its seeds (fuzz/corpus; an input that once crashed a
# target joins them when mended), and the core tests built with AddressSanitizer and
# UndefinedBehaviorSanitizer. Before ctest, so that its summary closes the run; a failure of
# either still fails the run.
status=0
bash scripts/fuzz.sh 20 || status=1
bash scripts/test-sanitizers.sh || status=1

(cd build && ctest --output-on-failure --timeout 900 -j2) || status=1
exit "$status"
