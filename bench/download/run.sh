#!/usr/bin/env bash
# Download throughput: FileDownloadJob against curl, the same file over HTTPS on loopback, in
# the same run. Each round runs three sides, ours and curl twice (curl against curl: the
# bench's own spread), in the order given in odd rounds and reversed in even ones; each side
# writes a fresh file on the same file system after a sync, with the page cache dropped and
# the served file read back in (see settle_page_cache; where the cache cannot be dropped, or
# with FLUSH=1, each side's time includes the fsync of its own file). Times are each
# program's own: curl's time_total, the job's start to its end (HEAD and GET both).
# Usage: [FLUSH=1] bench/download/run.sh [BUILD_DIR] [MiB=1024] [ROUNDS=7]
set -euo pipefail
BENCH_TARGETS="bench_file_server bench_download" source "$(dirname "$0")/../support/common.sh"
mib=${2:-1024}
rounds=${3:-7}

mkdir -p "$work/files"
served="$work/files/Archive.zip"
head -c "$((mib * 1024 * 1024))" /dev/urandom > "$served"

start_file_server "$work"

fetch_ours() {
  ours=$(QUORVEL_CA_FILE="$work/certs/ca.pem" "$build/bin/bench_download" "$base" Archive.zip "$1")
  seconds=$(sed -E 's/.*seconds=([0-9.]+).*/\1/' <<<"$ours")
}
fetch_curl() {
  seconds=$(curl -sS --fail --cacert "$work/certs/ca.pem" -o "$1/Archive.zip" -w '%{time_total}' "${base}Archive.zip")
}
# run_side SIDE (ours, curl or curl2): sets rate[SIDE] in MiB/s.
declare -A rate
run_side() {
  local folder="$work/$1" flush
  rm -rf "$folder"
  mkdir "$folder"
  settle_page_cache "$served"
  if [ "$1" = ours ]; then fetch_ours "$folder"; else fetch_curl "$folder"; fi
  flush=$(flush_seconds "$folder/Archive.zip")
  rate[$1]=$(awk -v m="$mib" -v s="$seconds" -v f="$flush" 'BEGIN { print m / (s + f) }')
  cmp -s "$served" "$folder/Archive.zip" || { echo "the file $1 downloaded differs" >&2; exit 1; }
  rm -rf "$folder"
}

ratios=() spreads=() ours_rates=() curl_rates=()
for round in $(seq "$rounds"); do
  mapfile -t order < <(round_order "$round" ours curl curl2)
  for side in "${order[@]}"; do run_side "$side"; done
  ratios+=("$(divide "${rate[ours]}" "${rate[curl]}")")
  spreads+=("$(divide "${rate[curl2]}" "${rate[curl]}")")
  ours_rates+=("${rate[ours]}")
  curl_rates+=("${rate[curl]}" "${rate[curl2]}")
  printf 'round %d (%s): curl %.1f and %.1f MiB/s, FileDownloadJob %.1f MiB/s; ours/curl %.2f, curl/curl %.2f (%s)\n' \
    "$round" "${order[*]}" "${rate[curl]}" "${rate[curl2]}" "${rate[ours]}" "${ratios[-1]}" "${spreads[-1]}" "$ours"
done
lowest() { printf '%s\n' "$@" | sort -g | head -1; }
highest() { printf '%s\n' "$@" | sort -g | tail -1; }
[ "$page_cache" = dropped ] && cache="page cache dropped before each side" || cache="each side's time includes its fsync"
printf 'of %d rounds (%s): FileDownloadJob %.1f-%.1f MiB/s, curl %.1f-%.1f MiB/s; ours/curl lowest %.2f, median %.2f, best %.2f; curl/curl %.2f-%.2f, median %.2f\n' \
  "$rounds" "$cache" "$(lowest "${ours_rates[@]}")" "$(highest "${ours_rates[@]}")" \
  "$(lowest "${curl_rates[@]}")" "$(highest "${curl_rates[@]}")" \
  "$(lowest "${ratios[@]}")" "$(median "${ratios[@]}")" "$(highest "${ratios[@]}")" \
  "$(lowest "${spreads[@]}")" "$(highest "${spreads[@]}")" "$(median "${spreads[@]}")"
