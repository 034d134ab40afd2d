#!/usr/bin/env bash
# Whole install against what a user does by hand: a ~1 GiB mixed archive (as in the extraction
# bench) served over HTTPS on loopback by the reference service; rounds alternating
#   (a) curl to a file alone, (b) curl then unzip, (c) the real window's install, from the
#   Install click to the end of the job that offers Play (offscreen),
# and the ratios c/a and c/b (below 1 = ours is quicker). Also the window's peak memory and
# its longest tick gap. With RATE_MIB set, every side fetches through a relay that holds the
# server's bytes to that many MiB/s, as a link of that speed.
# Usage: [RATE_MIB=N] bench/install/run.sh [BUILD_DIR] [TREE_MiB] [ROUNDS]
set -euo pipefail
BENCH_TARGETS="bench_make_tree bench_window_ticks bench_reset_relay quorvel-service" source "$(dirname "$0")/../support/common.sh"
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

seconds_of() { local start end; start=$(now); "$@"; end=$(now); awk -v s="$start" -v e="$end" 'BEGIN { print e - s }'; }
run_a() { rm -f "$work/a.zip"; sync; a=$(seconds_of curl -sS --fail --cacert "$work/certs/ca.pem" -o "$work/a.zip" "${base}Game.zip"); rm -f "$work/a.zip"; }
by_hand() {
  curl -sS --fail --cacert "$work/certs/ca.pem" -o "$work/b.zip" "${base}Game.zip"
  unzip -q "$work/b.zip" -d "$work/b"
}
run_b() { rm -rf "$work/b.zip" "$work/b"; sync; b=$(seconds_of by_hand); rm -rf "$work/b.zip" "$work/b"; }
run_c() {
  sync
  ours=$(QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 XDG_RUNTIME_DIR="$work/runtime" \
    QUORVEL_CA_FILE="$work/certs/ca.pem" "$build/bin/bench_window_ticks" "$base" Game.zip)
  grep -q "installed=yes" <<<"$ours" || { echo "the install failed: $ours" >&2; exit 1; }
  c=$(sed -E 's/.*install_ms=([0-9]+).*/\1/' <<<"$ours" | awk '{ print $1 / 1000 }')
}

ca=() cb=()
for round in $(seq "$rounds"); do
  if [ $((round % 2)) -eq 1 ]; then run_a; run_b; run_c; else run_c; run_b; run_a; fi
  ca+=("$(divide "$c" "$a")")
  cb+=("$(divide "$c" "$b")")
  printf 'round %d: (a) curl %.2f s, (b) curl+unzip %.2f s, (c) install %.2f s; c/a %.2f, c/b %.2f (%s)\n' \
    "$round" "$a" "$b" "$c" "${ca[-1]}" "${cb[-1]}" "$ours"
done
printf 'of %d rounds: c/a best %.2f median %.2f; c/b best %.2f median %.2f\n' "$rounds" \
  "$(printf '%s\n' "${ca[@]}" | sort -g | head -1)" "$(median "${ca[@]}")" \
  "$(printf '%s\n' "${cb[@]}" | sort -g | head -1)" "$(median "${cb[@]}")"
