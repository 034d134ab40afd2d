#!/usr/bin/env bash
# The launcher killed during an install, then started again: the real window (offscreen)
# installs a ~1 GiB game archive from the reference service over HTTPS on loopback, through a
# relay that counts the server's bytes (and holds them to RATE_MIB MiB/s, default 200, so that
# the kill lands near the half). At 50 % of the archive on disk the window gets SIGKILL; a new
# window on the same folders installs the game again. Prints the bytes the second start
# fetched against the archive's size, and whether the game was installed.
# Usage: [RATE_MIB=N] bench/install/kill.sh [BUILD_DIR] [TREE_MiB]
set -euo pipefail
BENCH_TARGETS="bench_make_tree bench_window_ticks bench_reset_relay quorvel-service" source "$(dirname "$0")/../support/common.sh"
source "$(dirname "$0")/serve-game.sh"
tree_mib=${2:-1400}

mkdir -p "$work/runtime" "$work/launcher" && chmod 700 "$work/runtime"
serve_game_archive "$tree_mib"
"$build/bin/bench_reset_relay" "$port" "$archive_bytes" --rate "${RATE_MIB:-200}" > "$work/relay.port" 2> "$work/relay.log" &
relay_pid=$!
trap 'kill "$relay_pid" 2>/dev/null; bench_cleanup' EXIT
for _ in $(seq 50); do [ -s "$work/relay.port" ] && break; sleep 0.1; done
base="https://127.0.0.1:$(cat "$work/relay.port")/download/"

# Runs in a subshell of its own (background or $(...)): exec makes the window that subshell's
# process, so that the kill reaches the window itself.
window() {
  QT_QPA_PLATFORM=offscreen QTWEBENGINE_DISABLE_SANDBOX=1 XDG_RUNTIME_DIR="$work/runtime" \
    QUORVEL_CA_FILE="$work/certs/ca.pem" exec "$build/bin/bench_window_ticks" "$base" Game.zip "$work/launcher"
}
# The server's bytes relayed so far, once every connection counted has closed.
relayed() {
  local count
  count=$(grep -o '^closed; [0-9]*' "$work/relay.log" | tail -n 1 | grep -o '[0-9]*$' || true)
  echo "${count:-0}"
}

part="$work/launcher/Temp/Game.zip.part"
window > "$work/first.out" 2>&1 &
kill_at_half "$!" "$part" "$archive_bytes"
[ -f "$part" ] || { echo "no part was left by the killed window:" >&2; cat "$work/first.out" >&2; exit 1; }
kept=$(stat -c %s "$part")
sleep 0.5 # the relay sees the killed window's connection close
before=$(relayed)

second=$(window)
sleep 0.5
fetched=$(( $(relayed) - before ))
printf 'killed at 50 %% with %d bytes of %d on disk; the next start fetched %d bytes (TLS and headers included), %.4f x the archive; %s\n' \
  "$kept" "$archive_bytes" "$fetched" "$(divide "$fetched" "$archive_bytes")" "$second"
grep -q "installed=yes" <<<"$second"
