#!/usr/bin/env bash
# CPU used by an idle launcher on the login screen under Xvfb, from /proc/<pid>/stat: with the
# reference service on loopback answering the keep-alives (online), and with no service at
# all (every status request times out); and online with a game controller connected (SDL's
# virtual one, attached inside quorvel_bench_gamepad_window, which shows the same window). Each
# case: the median of 3 runs.
# Usage: bench/mainwindow/idle_cpu.sh [build-dir] [seconds per run]
set -euo pipefail
BUILD=${1:-build}
SECONDS_MEASURED=${2:-20}
BIN=$(cd "$BUILD/bin" && pwd)
SOURCE=$(cd "$(dirname "$0")/../.." && pwd)

. "$SOURCE/scripts/lib/xvfb.sh"
start_xvfb 1920x1080
WORK=$(mktemp -d)
mkdir -p "$WORK/runtime" && chmod 700 "$WORK/runtime"
cleanup() {
  [ -n "${APP_PID:-}" ] && kill "$APP_PID" 2>/dev/null
  [ -n "${SERVICE_PID:-}" ] && kill "$SERVICE_PID" 2>/dev/null
  kill "$XVFB_PID" 2>/dev/null
  rm -rf "$WORK"
}
trap cleanup EXIT

. "$SOURCE/bench/mainwindow/bench-service.sh"
start_bench_service "$BIN" "$WORK"

ticks() { awk '{ split($0, a, ") "); split(a[2], f, " "); print f[12] + f[13] }' "/proc/$APP_PID/stat"; }
hz=$(getconf CLK_TCK)

# measure ORIGIN [PROGRAM]: the launcher's share of one core in percent, over SECONDS_MEASURED.
measure() {
  mkdir -p "$WORK/launcher" && cd "$WORK/launcher"
  QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR="$WORK/runtime" QUORVEL_SERVICE_ORIGIN="$1" \
    QUORVEL_CA_FILE="$CA_FILE" "${2:-$BIN/Quorvel}" >/dev/null 2>"$WORK/stderr" &
  APP_PID=$!
  sleep 4 # past the start-up
  local before after
  before=$(ticks)
  sleep "$SECONDS_MEASURED"
  after=$(ticks)
  kill "$APP_PID"
  wait "$APP_PID" 2>/dev/null || true
  APP_PID=""
  awk -v t=$((after - before)) -v hz="$hz" -v s="$SECONDS_MEASURED" 'BEGIN { printf "%.2f", 100 * t / hz / s }'
}

cases="online offline"
# The controller case where the build has its program (not in builds from before it).
[ -x "$BIN/quorvel_bench_gamepad_window" ] && cases="$cases controller"
for case in $cases; do
  origin=$ORIGIN program=$BIN/Quorvel
  [ "$case" = offline ] && origin=https://127.0.0.1:9 # nothing listens there
  [ "$case" = controller ] && program=$BIN/quorvel_bench_gamepad_window
  runs=()
  for run in 1 2 3; do runs+=("$(measure "$origin" "$program")"); done
  [ "$case" = controller ] && grep -h "controller connected" "$WORK/stderr" || true
  median=$(printf '%s\n' "${runs[@]}" | sort -g | sed -n 2p)
  echo "idle CPU, login screen, $case: median $median % of one core (runs ${runs[*]} %, ${SECONDS_MEASURED} s each; target < 1 %)"
done
echo "load average $(cut -d' ' -f1-3 /proc/loadavg)"
