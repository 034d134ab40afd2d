#!/usr/bin/env bash
# Responsiveness of the main window while it installs a game: a ~300 MB mixed archive is
# downloaded over HTTPS on loopback and extracted by the real window (offscreen); the longest
# gap between two engine ticks (due every 15 ms) is reported for both phases. Target: < 50 ms.
# Usage: bench/library/run.sh [BUILD_DIR] [MiB] [ROUNDS]
set -euo pipefail
BENCH_TARGETS="bench_make_tree bench_file_server bench_window_ticks" source "$(dirname "$0")/../support/common.sh"
mib=${2:-300}
rounds=${3:-3}

mkdir -p "$work/files" "$work/runtime" && chmod 700 "$work/runtime"
make_game_archive "$mib" "$work/files/Game.zip"
echo "archive: $(stat -c %s "$work/files/Game.zip") bytes"

start_file_server "$work"

for round in $(seq "$rounds"); do
  printf 'round %d: ' "$round"
  QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 XDG_RUNTIME_DIR="$work/runtime" QUORVEL_CA_FILE="$work/certs/ca.pem" \
    "$build/bin/bench_window_ticks" "$base" Game.zip
done
