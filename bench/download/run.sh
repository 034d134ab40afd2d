#!/usr/bin/env bash
# Download throughput: FileDownloadJob against curl, the same 1 GiB file over HTTPS on loopback,
# in the same run, rounds alternating. Usage: bench/download/run.sh [BUILD_DIR] [MiB] [ROUNDS]
set -euo pipefail
BENCH_TARGETS="bench_file_server bench_download" source "$(dirname "$0")/../support/common.sh"
mib=${2:-1024}
rounds=${3:-3}

mkdir -p "$work/files" "$work/curl" "$work/ours"
head -c "$((mib * 1024 * 1024))" /dev/urandom > "$work/files/Archive.zip"

start_file_server "$work"

ratios=()
best_curl=0
best_ours=0
for round in $(seq "$rounds"); do
  rm -f "$work/curl/Archive.zip" "$work/ours/Archive.zip"
  run_ours() {
    sync # the other side's writes reach the disk first, as before curl's timing
    ours=$(QUORVEL_CA_FILE="$work/certs/ca.pem" "$build/bin/bench_download" "$base" Archive.zip "$work/ours")
  }
  run_curl() { curl -sS --fail --cacert "$work/certs/ca.pem" -o "$work/curl/Archive.zip" "${base}Archive.zip"; }
  alternate_round "$round" run_ours run_curl
  curl_rate=$(awk -v m="$mib" -v s="$theirs_seconds" 'BEGIN { print m / s }')
  ours_rate=$(sed -E 's/.*mib_per_s=([0-9.]+).*/\1/' <<<"$ours")
  cmp -s "$work/files/Archive.zip" "$work/ours/Archive.zip" || { echo "downloaded file differs" >&2; exit 1; }
  ratio=$(divide "$ours_rate" "$curl_rate")
  ratios+=("$ratio")
  printf 'round %d: curl %.1f MiB/s, FileDownloadJob %.1f MiB/s, ratio %.2f (%s)\n' "$round" "$curl_rate" \
    "$ours_rate" "$ratio" "$ours"
  best_curl=$(larger "$curl_rate" "$best_curl")
  best_ours=$(larger "$ours_rate" "$best_ours")
done
printf 'best of %d: curl %.1f MiB/s, FileDownloadJob %.1f MiB/s, ratio %.2f; median of the round ratios %.2f\n' \
  "$rounds" "$best_curl" "$best_ours" "$(divide "$best_ours" "$best_curl")" "$(median "${ratios[@]}")"
