#!/usr/bin/env bash
# Start-up to the first painted main window, whole process, under Xvfb at 1920x1080:
# the median of 5 runs. Usage: bench/mainwindow/startup.sh [build-dir]
set -euo pipefail
BUILD=${1:-build}
BIN=$(cd "$BUILD/bin" && pwd)
PROGRAM=$BIN/quorvel_bench_first_paint
[ -x "$PROGRAM" ] || { echo "build the target quorvel_bench_first_paint first" >&2; exit 1; }

DISPLAY_NUMBER=:93
Xvfb $DISPLAY_NUMBER -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
XVFB_PID=$!
WORK=$(mktemp -d)
trap 'kill $XVFB_PID 2>/dev/null; rm -rf "$WORK"' EXIT
for _ in $(seq 100); do xdpyinfo -display $DISPLAY_NUMBER >/dev/null 2>&1 && break; sleep 0.05; done

export DISPLAY=$DISPLAY_NUMBER QT_QPA_PLATFORM=xcb
cd "$WORK"
timeout 20 "$PROGRAM" >/dev/null 2>&1 || true # warm the file cache once
times=()
for run in 1 2 3 4 5; do
  start=$(date +%s%N)
  timeout 20 "$PROGRAM" >/dev/null 2>&1 || { echo "run $run failed" >&2; exit 1; }
  end=$(date +%s%N)
  ms=$(( (end - start) / 1000000 ))
  times+=("$ms")
  echo "run $run: $ms ms"
done
median=$(printf '%s\n' "${times[@]}" | sort -n | sed -n 3p)
echo "start-up to first painted window: median $median ms (target < 300 ms)"
