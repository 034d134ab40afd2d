#!/usr/bin/env bash
# Start-up to the first painted main window, whole process (from just before it is started,
# libraries loading included, to the first paint on the screen), under Xvfb at 1920x1080:
# the median of 5 runs, with the load average of the machine as it was.
# Usage: bench/mainwindow/startup.sh [build-dir]
set -euo pipefail
BUILD=${1:-build}
BIN=$(cd "$BUILD/bin" && pwd)
PROGRAM=$BIN/quorvel_bench_first_paint
[ -x "$PROGRAM" ] || { echo "build the target quorvel_bench_first_paint first" >&2; exit 1; }

DISPLAY_NUMBER=:93
Xvfb $DISPLAY_NUMBER -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
WORK=$(mktemp -d)
mkdir -p "$WORK/runtime" && chmod 700 "$WORK/runtime"
trap 'kill $XVFB_PID 2>/dev/null; rm -rf "$WORK"' EXIT
for _ in $(seq 100); do xdpyinfo -display $DISPLAY_NUMBER >/dev/null 2>&1 && break; sleep 0.05; done

export DISPLAY=$DISPLAY_NUMBER QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$WORK/runtime
cd "$WORK"
timeout 20 "$PROGRAM" >/dev/null 2>&1 || true # warm the file cache once
times=()
for run in 1 2 3 4 5; do
  out=$(QUORVEL_BENCH_START_NS=$(date +%s%N) timeout 20 "$PROGRAM" 2>/dev/null) || { echo "run $run failed" >&2; exit 1; }
  ms=$(echo "$out" | sed -n 's/^first paint \([0-9]*\) ms after the start$/\1/p')
  [ -n "$ms" ] || { echo "run $run: no figure" >&2; exit 1; }
  times+=("$ms")
  echo "run $run: $ms ms"
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)
echo "start-up to first painted window: median $median ms (target < 300 ms); load average $(cut -d' ' -f1-3 /proc/loadavg)"
