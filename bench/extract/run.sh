#!/usr/bin/env bash
# Extraction throughput: ExtractionJob against unzip on the same ~300 MB mixed archive
# (headers, shared libraries, random blobs), in the same run, rounds alternating, warm cache.
# Usage: bench/extract/run.sh [BUILD_DIR] [MiB] [ROUNDS]
set -euo pipefail
BENCH_TARGETS="bench_make_tree bench_extract" source "$(dirname "$0")/../support/common.sh"
mib=${2:-300}
rounds=${3:-3}

make_game_archive "$mib" "$work/Game.zip"
size=$tree_bytes
sync  # the new archive and the removed tree reach the disk before any timing
cat "$work/Game.zip" > /dev/null
echo "archive: $(stat -c %s "$work/Game.zip") bytes, $tree_files files, $size bytes uncompressed"

rate() { awk -v b="$size" -v s="$1" 'BEGIN { print b / 1048576 / s }'; }
ratios=()
best_unzip=0
best_ours=0
for round in $(seq "$rounds"); do
  rm -rf "$work/unzip" "$work/Games"
  run_ours() {
    sync
    ours=$("$build/bin/bench_extract" "$work/Game.zip" "$work/Games" Game)
  }
  run_unzip() { unzip -q "$work/Game.zip" -d "$work/unzip"; }
  alternate_round "$round" run_ours run_unzip
  rm -rf "$work/unzip"
  unzip_seconds=$theirs_seconds
  ours_seconds=$(sed -E 's/.*seconds=([0-9.]+).*/\1/' <<<"$ours")
  ratio=$(divide "$unzip_seconds" "$ours_seconds")
  ratios+=("$ratio")
  printf 'round %d: unzip %.2f s (%.1f MiB/s), ExtractionJob %.2f s (%.1f MiB/s), ratio %.2f (%s)\n' "$round" \
    "$unzip_seconds" "$(rate "$unzip_seconds")" "$ours_seconds" "$(rate "$ours_seconds")" "$ratio" "$ours"
  best_unzip=$(larger "$(rate "$unzip_seconds")" "$best_unzip")
  best_ours=$(larger "$(rate "$ours_seconds")" "$best_ours")
done
printf 'best of %d: unzip %.1f MiB/s, ExtractionJob %.1f MiB/s, ratio %.2f; median of the round ratios %.2f\n' \
  "$rounds" "$best_unzip" "$best_ours" "$(divide "$best_ours" "$best_unzip")" "$(median "${ratios[@]}")"
