#!/usr/bin/env bash
# Downloads through the local deployment's nginx (scripts/lib/deploy.sh, two instances on one
# PostgreSQL), which serves download/ itself (sendfile, ranges, validators):
#  1. a MiB (default 1024) archive fetched by the launcher's download job (bench_download:
#     FileDownloadJob as the launcher runs it, HEAD then one GET into <name>.part) and by curl
#     through the same nginx, ROUNDS rounds (default 3) alternating the order;
#  2. a download during which instance 0 is killed (SIGKILL) at 50 %: the bytes fetched;
#  3. a download killed (SIGKILL) at 50 % while instance 1 is killed too, then started again
#     on the same folder: the bytes the second start fetched (a Range guarded by If-Range).
# Usage: bench/service/run-deploy-download-bench.sh [BUILD_DIR] [MiB] [ROUNDS]
set -euo pipefail
BENCH_TARGETS="bench_download quorvel-service" source "$(dirname "$0")/../support/common.sh"
source "$source_dir/scripts/lib/deploy.sh"
trap 'deploy_down; bench_cleanup' EXIT
mib=${2:-1024}
rounds=${3:-3}

deploy_up "$build/bin" 2
head -c "$((mib * 1024 * 1024))" /dev/urandom > "$DEPLOY_DATA/download/Game.zip"
size=$(stat -c %s "$DEPLOY_DATA/download/Game.zip")
export QUORVEL_CA_FILE=$DEPLOY_CA
base="$DEPLOY_ORIGIN/download/"
echo "deployment: nginx on $DEPLOY_ORIGIN, 2 instances; $(nproc) cores; a $size-byte archive"
fetched_of() { sed -E 's/.*fetched_bytes=([0-9]+).*/\1/' <<<"$1"; }

mkdir -p "$work/ours" "$work/curl"
ratios=()
for round in $(seq "$rounds"); do
  rm -f "$work/ours/Game.zip" "$work/curl/Game.zip"
  run_ours() { sync; ours=$("$build/bin/bench_download" "$base" Game.zip "$work/ours"); }
  run_curl() { curl -sS --fail --cacert "$DEPLOY_CA" -o "$work/curl/Game.zip" "${base}Game.zip"; }
  alternate_round "$round" run_ours run_curl
  cmp -s "$DEPLOY_DATA/download/Game.zip" "$work/ours/Game.zip" || { echo "the job's file differs" >&2; exit 1; }
  curl_rate=$(awk -v b="$size" -v s="$theirs_seconds" 'BEGIN { print b / 1048576 / s }')
  ours_rate=$(sed -E 's/.*mib_per_s=([0-9.]+).*/\1/' <<<"$ours")
  ratios+=("$(divide "$ours_rate" "$curl_rate")")
  printf 'round %d: curl %.1f MiB/s, FileDownloadJob %.1f MiB/s, ratio %.2f (%s)\n' "$round" "$curl_rate" \
    "$ours_rate" "${ratios[-1]}" "$ours"
done
printf 'median of the round ratios (job / curl) %.2f\n' "$(median "${ratios[@]}")"

# An instance dies mid-download: the download is nginx's and goes on.
rm -f "$work/ours/Game.zip"
"$build/bin/bench_download" "$base" Game.zip "$work/ours" > "$work/during-kill.out" &
download_pid=$!
while kill -0 "$download_pid" 2>/dev/null && [ "$(stat -c %s "$work/ours/Game.zip.part" 2>/dev/null || echo 0)" -lt $((size / 2)) ]; do
  sleep 0.01
done
deploy_kill_instance 0 KILL
wait "$download_pid" || { echo "the download failed when an instance was killed" >&2; exit 1; }
cmp -s "$DEPLOY_DATA/download/Game.zip" "$work/ours/Game.zip" || { echo "the file differs after the kill" >&2; exit 1; }
during=$(cat "$work/during-kill.out")
printf 'instance 0 killed at 50 %%: fetched %d bytes for a %d-byte file (%s)\n' "$(fetched_of "$during")" "$size" "$during"

# The download itself is killed at half, and an instance meanwhile; the next start continues.
rm -f "$work/ours/Game.zip"
"$build/bin/bench_download" "$base" Game.zip "$work/ours" > /dev/null 2>&1 &
kill_at_half "$!" "$work/ours/Game.zip.part" "$size"
kept=$(stat -c %s "$work/ours/Game.zip.part")
deploy_kill_instance 1 KILL
again=$("$build/bin/bench_download" "$base" Game.zip "$work/ours")
cmp -s "$DEPLOY_DATA/download/Game.zip" "$work/ours/Game.zip" || { echo "the continued file differs" >&2; exit 1; }
printf 'download killed at 50 %% with %d bytes on disk, no instance running: the next start fetched %d bytes, %.4f x the file (%s)\n' \
  "$kept" "$(fetched_of "$again")" "$(divide "$(fetched_of "$again")" "$size")" "$again"
