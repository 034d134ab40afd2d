#!/usr/bin/env bash
# Continued downloads: a ~1 GiB file served by the reference service over HTTPS on loopback.
#  1. Through a relay that resets the connection at 50 % and at 90 % of the file: the bytes
#     FileDownloadJob fetched in total against the file's size.
#  2. The download process killed (SIGKILL) at 50 %, then started again on the same folder: the
#     bytes the second start fetched.
# Usage: bench/download/resume.sh [BUILD_DIR] [MiB]
set -euo pipefail
BENCH_TARGETS="bench_download bench_reset_relay quorvel-service" source "$(dirname "$0")/../support/common.sh"
source "$source_dir/bench/service/bench-service.sh" # listening_port
mib=${2:-1024}

mkdir -p "$work/data" "$work/relayed" "$work/killed"
"$source_dir/scripts/make-certs.sh" "$work/certs" >/dev/null
"$build/bin/quorvel-service" init "$work/data" >/dev/null
mkdir -p "$work/data/download"
head -c "$((mib * 1024 * 1024))" /dev/urandom > "$work/data/download/Game.zip"
size=$(stat -c %s "$work/data/download/Game.zip")
"$build/bin/quorvel-service" serve "$work/data" --port 0 --cert "$work/certs/server.pem" \
  --key "$work/certs/server.key" > "$work/serve.out" 2>&1 &
server_pid=$!
port=$(listening_port "$work/serve.out")
[ -n "$port" ] || { echo "the service did not start:" >&2; cat "$work/serve.out" >&2; exit 1; }
export QUORVEL_CA_FILE="$work/certs/ca.pem"

"$build/bin/bench_reset_relay" "$port" "$size" 0.5 0.9 > "$work/relay.port" 2> "$work/relay.log" &
relay_pid=$!
trap 'kill "$relay_pid" 2>/dev/null; bench_cleanup' EXIT
for _ in $(seq 50); do [ -s "$work/relay.port" ] && break; sleep 0.1; done
relayed=$("$build/bin/bench_download" "https://127.0.0.1:$(cat "$work/relay.port")/download/" Game.zip "$work/relayed")
cmp -s "$work/data/download/Game.zip" "$work/relayed/Game.zip" || { echo "the continued file differs" >&2; exit 1; }
fetched=$(sed -E 's/.*fetched_bytes=([0-9]+).*/\1/' <<<"$relayed")
printf 'resets at 50 %% and 90 %% (%s): fetched %d bytes for a %d-byte file, %.4f x its size, %d bytes over it (%s)\n' \
  "$(grep "^reset" "$work/relay.log" | tr '\n' ';')" "$fetched" "$size" "$(divide "$fetched" "$size")" "$((fetched - size))" "$relayed"

"$build/bin/bench_download" "https://127.0.0.1:$port/download/" Game.zip "$work/killed" > /dev/null 2>&1 &
kill_at_half "$!" "$work/killed/Game.zip.part" "$size"
kept=$(stat -c %s "$work/killed/Game.zip.part")
again=$("$build/bin/bench_download" "https://127.0.0.1:$port/download/" Game.zip "$work/killed")
cmp -s "$work/data/download/Game.zip" "$work/killed/Game.zip" || { echo "the file after the kill differs" >&2; exit 1; }
fetched=$(sed -E 's/.*fetched_bytes=([0-9]+).*/\1/' <<<"$again")
printf 'killed at 50 %% with %d bytes on disk; the next start fetched %d bytes, %.4f x the file (%s)\n' \
  "$kept" "$fetched" "$(divide "$fetched" "$size")" "$again"
