#!/usr/bin/env bash
# Repair by range on the install bench's game: a ~1 GiB archive served over HTTPS on loopback
# by the reference service, its files extracted as an install places them, and a game without
# a manifest, so the first verify makes it from the archive's directory. Then three files are
# damaged (the largest: a flipped byte; two small ones: one cut short, one deleted) and the
# repair runs. Both go through a relay that counts every byte the server sends (TLS and
# headers included). Shown: the bytes the repair fetched against the compressed size of the
# three entries (bound: that + 1 MiB), and the game compared byte for byte with the archive
# unpacked by unzip.
# Usage: bench/repair/run.sh [BUILD_DIR] [TREE_MiB]
set -euo pipefail
BENCH_TARGETS="bench_make_tree bench_extract bench_repair bench_reset_relay quorvel-service" \
  source "$(dirname "$0")/../support/common.sh"
source "$(dirname "$0")/../install/serve-game.sh"
tree_mib=${2:-1700} # an archive of about 1.0 GiB

serve_game_archive "$tree_mib"
archive="$work/data/download/Game.zip"
"$build/bin/bench_extract" "$archive" "$work/Games" Game >/dev/null
game="$work/Games/Game"
rm -rf "$game/.quorvel-record" # as a launcher from before manifests left it
unzip -q "$archive" -d "$work/reference"
export QUORVEL_CA_FILE="$work/certs/ca.pem"

"$build/bin/bench_reset_relay" "$port" "$archive_bytes" > "$work/relay.port" 2> "$work/relay.log" &
relay_pid=$!
trap 'kill "$relay_pid" 2>/dev/null || true; bench_cleanup' EXIT
for _ in $(seq 50); do [ -s "$work/relay.port" ] && break; sleep 0.1; done
base="https://127.0.0.1:$(cat "$work/relay.port")/download/"
# The bytes relayed in all so far, once every connection has closed.
relayed_so_far() { sleep 0.2; grep -o 'closed; [0-9]* bytes' "$work/relay.log" | tail -1 | grep -o '[0-9]*' || echo 0; }

made=$("$build/bin/bench_repair" manifest "$game" "$base" Game.zip)
directory_bytes=$(relayed_so_far)
echo "first verify, manifest made from the archive's directory: $made; $directory_bytes bytes fetched"

# The largest file, and two small ones (of a few KiB) from the middle of the list.
(cd "$game" && find . -type f -not -path './.quorvel-record/*' -printf '%s %P\n' | sort -n) > "$work/sizes"
big=$(tail -1 "$work/sizes" | cut -d' ' -f2-)
mapfile -t small < <(awk '$1 >= 2048 && $1 <= 16384 { print }' "$work/sizes" | cut -d' ' -f2- | awk 'NR % 97 == 1' | head -2)
[ "${#small[@]}" -eq 2 ] || { echo "no two small files to damage" >&2; exit 1; }
big_bytes=$(stat -c %s "$game/$big")
offset=$((big_bytes / 2))
byte=$(dd if="$game/$big" bs=1 skip="$offset" count=1 status=none | od -An -tu1 | tr -d ' ')
printf "$(printf '\\%03o' $((byte ^ 1)))" | dd of="$game/$big" bs=1 seek="$offset" conv=notrunc status=none
truncate -s 100 "$game/${small[0]}"
rm "$game/${small[1]}"
echo "damaged: $big ($big_bytes bytes, byte $offset flipped), ${small[0]} (cut to 100 bytes), ${small[1]} (deleted)"

repaired=$("$build/bin/bench_repair" repair "$game" "$base")
relayed=$(($(relayed_so_far) - directory_bytes))
echo "repair: $repaired"

compressed=$(sed -E 's/.*entries_compressed=([0-9]+).*/\1/' <<<"$repaired")
bound=$((compressed + 1048576))
echo "bytes the server sent through the relay: $relayed; compressed size of the three entries: $compressed;" \
  "bound $bound; archive $archive_bytes"
[ "$relayed" -le "$bound" ] && echo "within the bound: yes" || { echo "within the bound: NO"; status=1; }
if diff -r --no-dereference -x .quorvel-record "$work/reference" "$game" > "$work/diff"; then
  echo "the game is byte for byte the archive's: yes"
else
  echo "the game is byte for byte the archive's: NO"; head "$work/diff"; status=1
fi
exit "${status:-0}"
