#!/usr/bin/env bash
# Whole install against what a user does by hand: a ~1 GiB mixed archive (as in the extraction
# bench) served over HTTPS on loopback by the reference service; rounds alternating
#   (a) curl to a file alone, (b) curl then unzip, (c) the real window's install, from the
#   Install click to the end of the job that offers Play (offscreen), (d) the launcher's
#   extraction alone (bench_extract) of the archive on disk,
# and the ratios c/a, c/b and c/max(a,d) (max(a,d): the floor of a pipeline whose download and
# extraction overlap; below 1 = ours is quicker). Before each side the earlier sides' writes
# reach the disk and the page cache is dropped where allowed, the served archive read back in
# (settle_page_cache). Also the window's peak memory and its longest tick gap. With RATE_MIB
# set, every side fetches through a relay that holds the server's bytes to that many MiB/s, as
# a link of that speed.
# Usage: [RATE_MIB=N] bench/install/run.sh [BUILD_DIR] [TREE_MiB] [ROUNDS]
set -euo pipefail
BENCH_TARGETS="bench_make_tree bench_extract bench_window_ticks bench_reset_relay quorvel-service" source "$(dirname "$0")/../support/common.sh"
source "$(dirname "$0")/serve-game.sh"
tree_mib=${2:-1400}
rounds=${3:-5}

mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
serve_game_archive "$tree_mib"
if [ -n "${RATE_MIB:-}" ]; then
  "$build/bin/bench_reset_relay" "$port" "$archive_bytes" --rate "$RATE_MIB" > "$work/relay.port" 2> "$work/relay.log" &
  relay_pid=$!
  trap 'kill "$relay_pid" 2>/dev/null; bench_cleanup' EXIT
  for _ in $(seq 50); do [ -s "$work/relay.port" ] && break; sleep 0.1; done
  port=$(cat "$work/relay.port")
  echo "through a relay at $RATE_MIB MiB/s"
fi
base="https://127.0.0.1:$port/download/"
served="$work/data/download/Game.zip"

seconds_of() { local start end; start=$(now); "$@"; end=$(now); awk -v s="$start" -v e="$end" 'BEGIN { print e - s }'; }
run_a() { rm -f "$work/a.zip"; settle_page_cache "$served"; a=$(seconds_of curl -sS --fail --cacert "$work/certs/ca.pem" -o "$work/a.zip" "${base}Game.zip"); rm -f "$work/a.zip"; }
by_hand() {
  curl -sS --fail --cacert "$work/certs/ca.pem" -o "$work/b.zip" "${base}Game.zip"
  unzip -q "$work/b.zip" -d "$work/b"
}
run_b() { rm -rf "$work/b.zip" "$work/b"; settle_page_cache "$served"; b=$(seconds_of by_hand); rm -rf "$work/b.zip" "$work/b"; }
run_c() {
  settle_page_cache "$served"
  ours=$(QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 XDG_RUNTIME_DIR="$work/runtime" \
    QUORVEL_CA_FILE="$work/certs/ca.pem" "$build/bin/bench_window_ticks" "$base" Game.zip)
  grep -q "installed=yes" <<<"$ours" || { echo "the install failed: $ours" >&2; exit 1; }
  c=$(sed -E 's/.*install_ms=([0-9]+).*/\1/' <<<"$ours" | awk '{ print $1 / 1000 }')
}

# The extraction alone reads the archive from the page cache, as the install's extraction reads
# the part its download has just written.
run_d() {
  rm -rf "$work/d"
  settle_page_cache "$served"
  extraction=$("$build/bin/bench_extract" "$served" "$work/d" Game)
  d=$(sed -E 's/.*seconds=([0-9.]+).*/\1/' <<<"$extraction")
  rm -rf "$work/d"
}

ca=() cb=() cf=()
for round in $(seq "$rounds"); do
  mapfile -t order < <(round_order "$round" a b c d)
  for side in "${order[@]}"; do "run_$side"; done
  ca+=("$(divide "$c" "$a")")
  cb+=("$(divide "$c" "$b")")
  cf+=("$(divide "$c" "$(larger "$a" "$d")")")
  printf 'round %d: (a) curl %.2f s, (b) curl+unzip %.2f s, (c) install %.2f s, (d) extraction alone %.2f s; c/a %.2f, c/b %.2f, c/max(a,d) %.2f (%s; extraction alone: %s)\n' \
    "$round" "$a" "$b" "$c" "$d" "${ca[-1]}" "${cb[-1]}" "${cf[-1]}" "$ours" "$extraction"
done
lowest() { printf '%s\n' "$@" | sort -g | head -1; }
highest() { printf '%s\n' "$@" | sort -g | tail -1; }
printf 'of %d rounds (page cache %s before each side): c/a best %.2f median %.2f worst %.2f; c/b best %.2f median %.2f; c/max(a,d) best %.2f median %.2f worst %.2f\n' \
  "$rounds" "$page_cache" "$(lowest "${ca[@]}")" "$(median "${ca[@]}")" "$(highest "${ca[@]}")" \
  "$(lowest "${cb[@]}")" "$(median "${cb[@]}")" \
  "$(lowest "${cf[@]}")" "$(median "${cf[@]}")" "$(highest "${cf[@]}")"
