#!/usr/bin/env bash
# CPU used by an idle launcher on the login screen under Xvfb, over 20 s, from /proc/<pid>/stat.
# Usage: bench/mainwindow/idle_cpu.sh [build-dir] [seconds]
set -euo pipefail
BUILD=${1:-build}
SECONDS_MEASURED=${2:-20}
BIN=$(cd "$BUILD/bin" && pwd)

. "$(dirname "$0")/../../scripts/lib/xvfb.sh"
start_xvfb 1920x1080
WORK=$(mktemp -d)
mkdir -p "$WORK/runtime" && chmod 700 "$WORK/runtime"
cleanup() { [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null; kill $XVFB_PID 2>/dev/null; rm -rf "$WORK"; }
trap cleanup EXIT

cd "$WORK"
QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$WORK/runtime" "$BIN/Quorvel" >/dev/null 2>&1 &
APP_PID=$!
sleep 3 # past the start-up

ticks() { awk '{ split($0, a, ") "); split(a[2], f, " "); print f[12] + f[13] }' "/proc/$APP_PID/stat"; }
hz=$(getconf CLK_TCK)
before=$(ticks)
sleep "$SECONDS_MEASURED"
after=$(ticks)
awk -v t=$((after - before)) -v hz="$hz" -v s="$SECONDS_MEASURED" \
  'BEGIN { printf "idle CPU: %.2f %% of one core over %d s (target < 1 %%)\n", 100 * t / hz / s, s }'
