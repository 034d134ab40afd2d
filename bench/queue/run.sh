#!/usr/bin/env bash
# Downloads the player controls, measured through the reset relay held to a link's rate:
#  1. The speed limit: a relay at 50 MiB/s, a limit of 10 MiB/s for 32 s, then 4 MiB/s for
#     10 s (the rate over 30 s against the limit, and how soon the change holds).
#  2. Pause 1 s after the first byte, 10 s paused, resume (relay at 50 MiB/s): the bytes the
#     relay carried while paused, and in all against the archive's size.
#  3. A queue of three installs through a relay at 100 MiB/s (QUEUE_RATE) against the sum of
#     the three downloads alone, with each game's phases (download end, game placed).
#  4. Kill -9 with a paused, a running and a queued job; the restart lists them again and all
#     three finish.
#     The kill case runs KILL_RUNS times in a row, each restart given 180 s to finish.
# Usage: bench/queue/run.sh [BUILD_DIR] [MiB of each game's tree, 100] [KILL_RUNS, 10]
set -euo pipefail
BENCH_TARGETS="bench_limited_download bench_queue bench_download bench_file_server bench_reset_relay bench_make_tree quorvel-service" \
  source "$(dirname "$0")/../support/common.sh"
source "$source_dir/bench/service/bench-service.sh" # listening_port
tree_mib=${2:-100}
kill_runs=${3:-10}
queue_rate=${QUEUE_RATE:-100} # MiB/s of the relay for the queue of three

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
kill "$server_pid"; server_pid=""; rm -rf "$work/files" "$work/limited"

# The reference service serves the games with their validators (a pause continues with a range).
mkdir -p "$work/data"
"$source_dir/scripts/make-certs.sh" "$work/certs2" >/dev/null
"$build/bin/quorvel-service" init "$work/data" >/dev/null
mkdir -p "$work/data/download"
for i in 0 1 2; do make_game_archive "$tree_mib" "$work/data/download/Game$i.zip"; done
game_bytes=$(stat -c %s "$work/data/download/Game0.zip")
echo "games: 3 archives of $game_bytes bytes ($tree_files files, $tree_bytes bytes each unpacked)"
"$build/bin/quorvel-service" serve "$work/data" --port 0 --cert "$work/certs2/server.pem" \
  --key "$work/certs2/server.key" > "$work/serve.out" 2>&1 &
service_pid=$!
trap '[ -n "${relay_pid:-}" ] && kill "$relay_pid" 2>/dev/null; kill "$service_pid" 2>/dev/null; bench_cleanup' EXIT
file_port=$(listening_port "$work/serve.out")
[ -n "$file_port" ] || { echo "the service did not start" >&2; cat "$work/serve.out" >&2; exit 1; }
export QUORVEL_CA_FILE="$work/certs2/ca.pem"

echo "load: $(uptime)"
relay 50
mkdir -p "$work/paused"
"$build/bin/bench_queue" pause "$relay_base" "$work/paused" "$relay_pid"
kill "$relay_pid"; wait "$relay_pid" 2>/dev/null || true; relay_pid=""
counts=($(sed -n 's/^count: \([0-9]*\) bytes.*/\1/p' "$work/relay.log"))
total=$(sed -n 's/^closed; \([0-9]*\) bytes.*/\1/p' "$work/relay.log" | tail -1)
printf 'pause: %d bytes relayed during the pause (from 1 s into it to its end); %d bytes in all for a %d-byte archive, %d over it (limit 1048576)\n' \
  "$((counts[1] - counts[0]))" "$total" "$game_bytes" "$((total - game_bytes))"
[ -n "$(ls -A "$work/paused/Games/Game0" 2>/dev/null)" ] || { echo "Game0 is not installed after the pause" >&2; exit 1; }

echo "load: $(uptime)"
relay "$queue_rate"
alone=0
for i in 0 1 2; do
  rm -rf "$work/alone"; mkdir -p "$work/alone"
  line=$("$build/bin/bench_download" "$relay_base" "Game$i.zip" "$work/alone")
  seconds=$(sed -E 's/.*seconds=([0-9.]+).*/\1/' <<<"$line")
  echo "download alone, Game$i: $line"
  alone=$(awk -v a="$alone" -v b="$seconds" 'BEGIN { print a + b }')
done
# The same three installs each alone, one after the other: what the queue saves over them.
installs=0
for i in 0 1 2; do
  rm -rf "$work/one"; mkdir -p "$work/one/Temp"
  line=$("$build/bin/bench_queue" queue "$relay_base" "$work/one" 1 | tr '\n' ' ')
  installs=$(awk -v a="$installs" -v b="$(sed -E 's/.*seconds=([0-9.]+).*/\1/' <<<"$line")" 'BEGIN { print a + b }')
done
echo "three whole installs alone (download and extraction), one after the other: $installs s"
mkdir -p "$work/queued"
line=$("$build/bin/bench_queue" queue "$relay_base" "$work/queued" 3 | tr '\n' ' ')
queued=$(sed -E 's/.*seconds=([0-9.]+).*/\1/' <<<"$line")
printf 'queue of three installs: %.3f s against %.3f s for the three downloads alone: %.4f x (%s)\n' \
  "$queued" "$alone" "$(divide "$queued" "$alone")" "$line"
kill "$relay_pid"; wait "$relay_pid" 2>/dev/null || true; relay_pid=""

echo "load: $(uptime)"
relay 50
# The kill case again and again: a restart that stops moving is a fault seen only now and then.
for run in $(seq "$kill_runs"); do
  rm -rf "$work/killed"; mkdir -p "$work/killed"
  "$build/bin/bench_queue" restart "$relay_base" "$work/killed" > "$work/first.out" 2>&1 &
  first=$!
  for _ in $(seq 600); do grep -q "^listed:" "$work/first.out" && break; sleep 0.05; done
  sleep 1
  kill -KILL "$first"; wait "$first" 2>/dev/null || true
  kill -0 "$relay_pid" 2>/dev/null || { echo "kill case $run: the relay ended with the killed launcher" >&2; exit 1; }
  echo "kill case $run/$kill_runs, killed with: $(grep '^listed:' "$work/first.out"); Jobs.dat: $(tail -n +2 "$work/killed/Jobs.dat" | tr '\n' ';') kept: $(find "$work/killed/Temp" -name '*.part' -printf '%f %s B; ' 2>/dev/null)"
  if ! timeout 180 "$build/bin/bench_queue" restart "$relay_base" "$work/killed" > "$work/second.out" 2>&1; then
    echo "kill case $run: the restart did not finish within 180 s: $(tr '\n' ' ' < "$work/second.out"); kept: $(find "$work/killed/Temp" -name '*.part' -printf '%f %s B; ' 2>/dev/null)" >&2
    exit 1
  fi
  echo "  restart: $(tr '\n' ' ' < "$work/second.out")"
  for i in 0 1 2; do
    [ -n "$(ls -A "$work/killed/Games/Game$i" 2>/dev/null)" ] || { echo "Game$i is not installed after the restart" >&2; exit 1; }
  done
  echo "  after the restart: Game0 Game1 Game2 installed; Jobs.dat: $(tail -n +2 "$work/killed/Jobs.dat" | tr '\n' ';')(empty = nothing left)"
done
echo "kill case: $kill_runs of $kill_runs restarts finished"
kill "$relay_pid"; wait "$relay_pid" 2>/dev/null || true; relay_pid=""
