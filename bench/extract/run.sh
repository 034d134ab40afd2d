#!/usr/bin/env bash
# Extraction throughput: ExtractionJob against unzip and bsdtar on the same ~300 MB mixed
# archive (headers, shared libraries, random blobs), in the same run, rounds alternating the
# order, warm cache. Ratios above 1: ours is faster.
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
unzip_ratios=()
bsdtar_ratios=()
best_ours=0
best_unzip=0
best_bsdtar=0
for round in $(seq "$rounds"); do
  rm -rf "$work/unzip" "$work/bsdtar" "$work/Games"
  mkdir "$work/bsdtar"
  run_ours() {
    sync
    ours=$("$build/bin/bench_extract" "$work/Game.zip" "$work/Games" Game)
  }
  run_unzip() { unzip -q "$work/Game.zip" -d "$work/unzip"; }
  run_bsdtar() { bsdtar -xf "$work/Game.zip" -C "$work/bsdtar"; }
  alternate_round "$round" run_ours run_unzip run_bsdtar
  rm -rf "$work/unzip" "$work/bsdtar"
  unzip_seconds=${theirs_seconds[0]}
  bsdtar_seconds=${theirs_seconds[1]}
  ours_seconds=$(sed -E 's/.*seconds=([0-9.]+).*/\1/' <<<"$ours")
  unzip_ratio=$(divide "$unzip_seconds" "$ours_seconds")
  bsdtar_ratio=$(divide "$bsdtar_seconds" "$ours_seconds")
  unzip_ratios+=("$unzip_ratio")
  bsdtar_ratios+=("$bsdtar_ratio")
  printf 'round %d: ExtractionJob %.2f s (%.1f MiB/s), unzip %.2f s (%.1f MiB/s), bsdtar %.2f s (%.1f MiB/s); bsdtar/ours %.2f, unzip/ours %.2f (%s)\n' \
    "$round" "$ours_seconds" "$(rate "$ours_seconds")" "$unzip_seconds" "$(rate "$unzip_seconds")" \
    "$bsdtar_seconds" "$(rate "$bsdtar_seconds")" "$bsdtar_ratio" "$unzip_ratio" "$ours"
  best_ours=$(larger "$(rate "$ours_seconds")" "$best_ours")
  best_unzip=$(larger "$(rate "$unzip_seconds")" "$best_unzip")
  best_bsdtar=$(larger "$(rate "$bsdtar_seconds")" "$best_bsdtar")
done
printf 'best of %d: ExtractionJob %.1f MiB/s, unzip %.1f MiB/s, bsdtar %.1f MiB/s; bsdtar/ours %.2f, unzip/ours %.2f\n' \
  "$rounds" "$best_ours" "$best_unzip" "$best_bsdtar" "$(divide "$best_ours" "$best_bsdtar")" \
  "$(divide "$best_ours" "$best_unzip")"
printf 'median of the round ratios: bsdtar/ours %.2f, unzip/ours %.2f\n' "$(median "${bsdtar_ratios[@]}")" \
  "$(median "${unzip_ratios[@]}")"
