#!/usr/bin/env bash
# Verify throughput: VerifyJob against `cat` of the same files to /dev/null (the floor of
# reading the bytes) and against `sha1sum`, on the install bench's ~1.5 GB tree of ~16,000
# files, in the same run, rounds alternating the order. Warm cache first; then with the game's
# files dropped from the page cache before each command (drop_caches when allowed, else each
# file's pages dropped with posix_fadvise). Ratios above 1: ours is faster.
# Usage: bench/verify/run.sh [BUILD_DIR] [MiB] [ROUNDS]
set -euo pipefail
BENCH_TARGETS="bench_make_tree bench_extract bench_verify" source "$(dirname "$0")/../support/common.sh"
mib=${2:-1536}
rounds=${3:-5}

make_game_archive "$mib" "$work/Game.zip"
"$build/bin/bench_extract" "$work/Game.zip" "$work/Games" Game >/dev/null
"$build/bin/bench_verify" record "$work/Game.zip" "$work/Games/Game"
rm -f "$work/Game.zip"
game="$work/Games/Game"
(cd "$game" && find . -type f -not -path './.quorvel-record/*' -print0 > "$work/files")
files=$(tr -cd '\0' < "$work/files" | wc -c)
size=$(cd "$game" && xargs -0 stat -c %s < "$work/files" | awk '{ s += $1 } END { print s }')
echo "game: $files files, $size bytes"

rate() { awk -v b="$size" -v s="$1" 'BEGIN { print b / 1048576 / s }'; }
drop_cache() {
  if ! (echo 1 > /proc/sys/vm/drop_caches) 2>/dev/null; then
    "$build/bin/bench_verify" evict "$game"
  fi
}
run_rounds() { # LABEL COLD(0|1)
  local label=$1 cold=$2 cat_ratios=() sha_ratios=() gaps=()
  # Timed from outside like the others (the process start and a cache drop included).
  run_ours() {
    local start
    sync
    start=$(now)
    [ "$cold" = 1 ] && drop_cache
    ours=$("$build/bin/bench_verify" check "$game")
    ours_seconds=$(awk -v s="$start" -v e="$(now)" 'BEGIN { print e - s }')
  }
  run_cat() { [ "$cold" = 1 ] && drop_cache; (cd "$game" && xargs -0 cat < "$work/files" > /dev/null); }
  run_sha1sum() { [ "$cold" = 1 ] && drop_cache; (cd "$game" && xargs -0 sha1sum < "$work/files" > /dev/null); }
  [ "$cold" = 0 ] && run_cat # warm the cache once
  for round in $(seq "$rounds"); do
    alternate_round "$round" run_ours run_cat run_sha1sum
    cat_seconds=${theirs_seconds[0]}
    sha_seconds=${theirs_seconds[1]}
    cat_ratios+=("$(divide "$cat_seconds" "$ours_seconds")")
    sha_ratios+=("$(divide "$sha_seconds" "$ours_seconds")")
    gaps+=("$(sed -E 's/.*longest_ui_gap_ms=([0-9]+).*/\1/' <<<"$ours")")
    printf '%s round %d: VerifyJob %.2f s (%.0f MiB/s), cat %.2f s (%.0f MiB/s), sha1sum %.2f s (%.0f MiB/s); speed vs cat %.2f, vs sha1sum %.2f (%s)\n' \
      "$label" "$round" "$ours_seconds" "$(rate "$ours_seconds")" "$cat_seconds" "$(rate "$cat_seconds")" \
      "$sha_seconds" "$(rate "$sha_seconds")" "${cat_ratios[-1]}" "${sha_ratios[-1]}" "$ours"
  done
  printf '%s median of %d rounds: speed vs cat %.2f (floor 0.85), vs sha1sum %.2f (must be > 1); longest UI gap %s ms\n' \
    "$label" "$rounds" "$(median "${cat_ratios[@]}")" "$(median "${sha_ratios[@]}")" \
    "$(printf '%s\n' "${gaps[@]}" | sort -n | tail -1)"
}
run_rounds warm 0
if (echo 1 > /proc/sys/vm/drop_caches) 2>/dev/null; then
  echo "cold: page cache dropped with /proc/sys/vm/drop_caches before each command"
else
  echo "cold: /proc/sys/vm/drop_caches refused; each file's pages dropped with posix_fadvise before each command (inside every command's timing)"
fi
run_rounds cold 1
