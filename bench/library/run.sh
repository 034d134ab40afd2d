#!/usr/bin/env bash
# Responsiveness of the main window while it installs a game: a ~300 MB mixed archive is
# downloaded over HTTPS on loopback and extracted by the real window (offscreen); the longest
# gap between two engine ticks (due every 15 ms) is reported for both phases. Target: < 50 ms.
# Usage: bench/library/run.sh [BUILD_DIR] [MiB] [ROUNDS]
set -euo pipefail
BENCH_TARGETS="bench_make_tree bench_file_server bench_window_ticks" source "$(dirname "$0")/../support/common.sh"
mib=${2:-300}
rounds=${3:-3}

work=$(mktemp -d)
server_pid=""
cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"; }
trap cleanup EXIT

"$source_dir/tests/support/make-test-certs.sh" "$work/certs"
mkdir -p "$work/files" "$work/runtime" && chmod 700 "$work/runtime"
"$build/bin/bench_make_tree" "$work/tree" "$mib"
(cd "$work/tree" && zip -qr -6 "$work/files/Game.zip" .)
rm -rf "$work/tree"
echo "archive: $(stat -c %s "$work/files/Game.zip") bytes"

"$build/bin/bench_file_server" "$work/certs/server.pem" "$work/certs/server.key" "$work/files" > "$work/port" &
server_pid=$!
for _ in $(seq 50); do [ -s "$work/port" ] && break; sleep 0.1; done
base="https://127.0.0.1:$(cat "$work/port")/download/"

for round in $(seq "$rounds"); do
  printf 'round %d: ' "$round"
  QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime" QUORVEL_CA_FILE="$work/certs/ca.pem" \
    "$build/bin/bench_window_ticks" "$base" Game.zip
done
