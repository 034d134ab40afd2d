#!/usr/bin/env bash
# Downloads the player controls, measured through the reset relay held to a link's rate:
#  1. The speed limit: a relay at 50 MiB/s, a limit of 10 MiB/s for 32 s, then 4 MiB/s for
#     10 s (the rate over 30 s against the limit, and how soon the change holds).
# Usage: bench/queue/run.sh [BUILD_DIR]
set -euo pipefail
BENCH_TARGETS="bench_limited_download bench_file_server bench_reset_relay" source "$(dirname "$0")/../support/common.sh"

mkdir -p "$work/files" "$work/limited"
head -c $((600 * 1024 * 1024)) /dev/zero > "$work/files/Game.zip"
size=$(stat -c %s "$work/files/Game.zip")
start_file_server "$work" > /dev/null
export QUORVEL_CA_FILE="$work/certs/ca.pem"
file_port=$(cat "$work/port")

# relay RATE_MIB: a relay of the file server at that rate; sets relay_pid and relay_base.
relay() {
  "$build/bin/bench_reset_relay" "$file_port" "$size" --rate "$1" > "$work/relay.port" 2> "$work/relay.log" &
  relay_pid=$!
  for _ in $(seq 50); do [ -s "$work/relay.port" ] && break; sleep 0.1; done
  relay_base="https://127.0.0.1:$(cat "$work/relay.port")/download/"
}
trap '[ -n "${relay_pid:-}" ] && kill "$relay_pid" 2>/dev/null; bench_cleanup' EXIT

echo "load: $(uptime)"
relay 50
"$build/bin/bench_limited_download" "$relay_base" Game.zip "$work/limited" 10 32 4 10
kill "$relay_pid"; wait "$relay_pid" 2>/dev/null || true; relay_pid=""
