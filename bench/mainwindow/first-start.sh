#!/usr/bin/env bash
# The README's main command, timed: starts scripts/run.sh of a clone on an Xvfb of its own at
# 1920x1080 and prints the seconds from the start to the launcher's visible window, then ends
# run.sh (and with it the service and the launcher). On a fresh clone this is the first start
# (install check, build, demo content); run it again on the same clone for a second start.
# Usage: bench/mainwindow/first-start.sh CLONE_DIR [PORT=18443] [LOG=CLONE_DIR/first-start.log]
set -euo pipefail
CLONE=$(cd "$1" && pwd)
PORT=${2:-18443}
LOG=${3:-$CLONE/first-start.log}

. "$(dirname "$0")/../../scripts/lib/xvfb.sh"
start_xvfb 1920x1080
RUN_PID=""
cleanup() {
  [ -n "$RUN_PID" ] && kill -- "-$RUN_PID" 2>/dev/null && wait "$RUN_PID" 2>/dev/null
  # The launcher ends through its exit sequence (about 1.5 s) and holds the one-launcher lock
  # until then: the next start waits for it.
  for _ in $(seq 100); do pgrep -f "^$CLONE/build/bin/Quorvel" >/dev/null || break; sleep 0.1; done
  kill "$XVFB_PID" 2>/dev/null || true
}
trap cleanup EXIT

start=$(date +%s%N)
# A session of its own, so that the whole of run.sh can be ended at once.
(cd "$CLONE" && QUORVEL_DEMO_PORT=$PORT exec setsid bash scripts/run.sh) >"$LOG" 2>&1 &
RUN_PID=$!
until xdotool search --onlyvisible --name "^Quorvel   v" >/dev/null 2>&1; do
  kill -0 "$RUN_PID" 2>/dev/null || { echo "run.sh ended before the window showed; see $LOG" >&2; exit 1; }
  sleep 0.2
done
end=$(date +%s%N)
echo "launcher window after $(( (end - start) / 1000000 )) ms (load average $(cut -d' ' -f1-3 /proc/loadavg))"
