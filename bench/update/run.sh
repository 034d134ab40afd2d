#!/usr/bin/env bash
# Bytes of an update, every way, on one game and three new versions (bench_update_tree):
#   few   2 % of the files changed
#   pack  three scattered 64 KiB edits and one 4 KiB insertion in the 500 MB pack, one new file
#   all   every file changed
# For each: the patch the service publishes (quorvel-service publish), the entry layer (changed
# entries of the update archive and its central directory), the whole update archive, and, on
# the same files, the sum of `xdelta3 -9` over the changed files and what a 1 MiB-chunk scheme
# fetches. Then the patch is applied and switched in, and applied again KILLS times killed at a
# random moment: every restart must find the old version or the new one whole.
# Usage: bench/update/run.sh [BUILD_DIR] [MiB] [zstd level] [KILLS]
set -euo pipefail
BENCH_TARGETS="bench_update_tree bench_update_figures bench_update_apply quorvel-service" \
  source "$(dirname "$0")/../support/common.sh"
mib=${2:-1024}
level=${3:-19}
kills=${4:-20}
service=$build/bin/quorvel-service
game=StarfallDrift

"$build/bin/bench_update_tree" base "$work/v0" "$mib"
echo "game: $(du -sb "$work/v0" | cut -f1) bytes in $(find "$work/v0" -type f | wc -l) files, zstd level $level"
"$service" init "$work/data0" >/dev/null
"$service" publish "$work/data0" "$game" "$work/v0" 1.0.0.0 --level "$level" >/dev/null

# xdelta_sum LIST OLD NEW: the sum of xdelta3 -9 of every listed file (against its old file
# when there is one, its source window the whole old file).
xdelta_sum() {
  local sum=0 path out=$work/xdelta.out window
  while IFS= read -r path; do
    if [ -f "$2/$path" ]; then
      window=$(( $(stat -c %s "$2/$path") > 16777216 ? $(stat -c %s "$2/$path") : 16777216 ))
      xdelta3 -9 -e -f -D -R -B "$window" -s "$2/$path" "$3/$path" "$out"
    else
      xdelta3 -9 -e -f -D -R "$3/$path" "$out"
    fi
    sum=$((sum + $(stat -c %s "$out")))
  done < "$1"
  echo "$sum"
}
figure() { sed -n "s/^$1 //p" "$work/figures"; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

rows=()
for kind in few pack all; do
  cp -a "$work/v0" "$work/$kind"
  "$build/bin/bench_update_tree" "$kind" "$work/$kind"
  # The service's data folder with 1.0.0.0 published (the kept build linked, not copied; the
  # database copied, it is written in place).
  data=$work/data-$kind
  cp -al "$work/data0" "$data"
  rm -f "$data"/quorvel.db*
  cp -a "$work/data0"/quorvel.db* "$data"/
  start=$(now)
  "$service" publish "$data" "$game" "$work/$kind" 1.1.0.0 --level "$level" >/dev/null
  publish_seconds=$(awk -v s="$start" -v e="$(now)" 'BEGIN { printf "%.1f", e - s }')
  patch_bytes=$(stat -c %s "$data/download/$game.P.1.0.0.0-1.1.0.0.patch")
  "$build/bin/bench_update_figures" "$work/v0" "$work/$kind" "$data/download/$game.U.1.1.0.0.zip" \
    "$work/changed" > "$work/figures"
  xdelta_bytes=$(xdelta_sum "$work/changed" "$work/v0" "$work/$kind")

  # The launcher's side: the installed 1.0.0.0 (linked: applying only reads it) updated by the patch.
  rm -rf "$work/Games" && mkdir "$work/Games"
  cp -al "$work/v0" "$work/Games/$game"
  apply_seconds=$("$build/bin/bench_update_apply" apply "$work/Games/$game" \
    "$data/download/$game.P.1.0.0.0-1.1.0.0.patch" "$data/download/$game.M.1.0.0.0.manifest" | sed -n 's/^applied \([0-9.]*\) s$/\1/p')
  [ "$("$build/bin/bench_update_apply" check "$work/Games/$game" "$data/download/$game.M.1.0.0.0.manifest" \
        "$data/download/$game.M.1.1.0.0.manifest")" = new ] || { echo "update: $kind did not give the new version" >&2; exit 1; }

  rows+=("$(printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s s | %s s |' "$kind" "$(figure changed_files)" \
    "$(figure changed_bytes)" "$patch_bytes" "$xdelta_bytes" "$(ratio "$patch_bytes" "$xdelta_bytes")" \
    "$(figure chunk_bytes)" "$(ratio "$patch_bytes" "$(figure chunk_bytes)")" \
    "$(figure entry_bytes) / $(figure archive_bytes)" "$publish_seconds" "$apply_seconds")")
  [ "$kind" = few ] && kill_data=$data && kill_apply=$apply_seconds
  [ "$kind" = all ] || rm -rf "$work/$kind"
done

echo
echo "| version | files changed | their bytes | patch | xdelta3 -9 sum | patch / xdelta3 | 1 MiB chunks | patch / chunks | entry layer / whole archive | publish | apply + switch |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"

# Kills at random moments of applying the "few" patch: each restart recovers and checks.
old=0 new=0 mix=0
for round in $(seq "$kills"); do
  rm -rf "$work/Games" && mkdir "$work/Games"
  cp -al "$work/v0" "$work/Games/$game"
  "$build/bin/bench_update_apply" apply "$work/Games/$game" "$kill_data/download/$game.P.1.0.0.0-1.1.0.0.patch" \
    "$kill_data/download/$game.M.1.0.0.0.manifest" >/dev/null 2>&1 &
  pid=$!
  sleep "$(awk -v t="$kill_apply" -v r="$RANDOM" 'BEGIN { printf "%.3f", t * 1.2 * r / 32767 }')"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  case $("$build/bin/bench_update_apply" check "$work/Games/$game" "$kill_data/download/$game.M.1.0.0.0.manifest" \
           "$kill_data/download/$game.M.1.1.0.0.manifest") in
    old) old=$((old + 1)) ;;
    new) new=$((new + 1)) ;;
    *) mix=$((mix + 1)) ;;
  esac
done
echo
echo "killed $kills times while applying and switching: old version whole $old, new version whole $new, mixed $mix"
[ "$mix" -eq 0 ]
