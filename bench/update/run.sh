#!/usr/bin/env bash
# Bytes of an update, every way, on one game and three new versions (bench_update_tree):
#   few   2 % of the files changed
#   pack  three scattered 64 KiB edits and one 4 KiB insertion in the 500 MB pack, one new file
#   all   every file changed
# For each: the patch the service publishes (quorvel-service publish), the entry layer (changed
# entries of the update archive and its central directory), the whole update archive, and, on
# the same files, the sum of `xdelta3 -9` over the changed files and what a 1 MiB-chunk scheme
# fetches. Then the patch is applied and switched in, and applied again KILLS times killed at a
# random moment: every restart must find the old version or the new one whole. The launcher's
# own update (VersionUpdateJob, bench_update_launcher) then runs against the reference service
# through a relay of 100 MiB/s, once with the patch and once without (the entry layer): the
# bytes it fetched and its time from start to the new version in place, beside the time those
# bytes take at 100 MiB/s; and it is killed KILLS times at random moments of an update.
# Usage: bench/update/run.sh [BUILD_DIR] [MiB] [zstd level] [KILLS]
set -euo pipefail
BENCH_TARGETS="bench_update_tree bench_update_figures bench_update_apply bench_update_launcher bench_reset_relay quorvel-service" \
  source "$(dirname "$0")/../support/common.sh"
source "$source_dir/bench/service/bench-service.sh" # listening_port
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

"$source_dir/scripts/make-certs.sh" "$work/certs" >/dev/null
export QUORVEL_CA_FILE="$work/certs/ca.pem"
service_pid="" relay_pid=""
stop_serving() {
  local pid
  for pid in $relay_pid $service_pid; do
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
  relay_pid="" service_pid=""
  return 0
}
trap 'stop_serving; bench_cleanup' EXIT
# serve DATA: the reference service on DATA and a relay of 100 MiB/s in front of it; sets url.
serve() {
  stop_serving
  "$service" serve "$1" --port 0 --cert "$work/certs/server.pem" --key "$work/certs/server.key" > "$work/serve.out" 2>&1 &
  service_pid=$!
  local port
  port=$(listening_port "$work/serve.out")
  [ -n "$port" ] || { echo "the service did not start:" >&2; cat "$work/serve.out" >&2; exit 1; }
  rm -f "$work/relay.port"
  "$build/bin/bench_reset_relay" "$port" 1 --rate 100 > "$work/relay.port" 2> /dev/null &
  relay_pid=$!
  for _ in $(seq 50); do [ -s "$work/relay.port" ] && break; sleep 0.1; done
  url="https://127.0.0.1:$(cat "$work/relay.port")/download/"
}
# install_old: Games/<game> holds 1.0.0.0 as an install leaves it (linked: an update only reads it).
install_old() {
  rm -rf "$work/Games" "$work/Temp" && mkdir -p "$work/Games" "$work/Temp"
  cp -al "$work/v0" "$work/Games/$game"
  "$build/bin/bench_update_launcher" record "$work/Games/$game" "$work/data0/download/$game.zip" 1.0.0.0
}
# launcher_update DATA LAYER (patch or entries): our update of the installed 1.0.0.0; prints
# "FETCHED SECONDS". Without a patch on the service the entry layer runs.
launcher_update() {
  local patch=$1/download/$game.P.1.0.0.0-1.1.0.0.patch out
  install_old
  [ "$2" = entries ] && mv "$patch" "$patch.aside"
  out=$("$build/bin/bench_update_launcher" update "$url" "$work/Games/$game" "$work/Temp" "$game" 1.1.0.0 1.0.0.0)
  [ "$2" = entries ] && mv "$patch.aside" "$patch"
  [ "$(sed 's/^layer=\([a-z]*\).*/\1/' <<<"$out")" = "$2" ] || { echo "update: the $2 layer did not run: $out" >&2; exit 1; }
  [ "$("$build/bin/bench_update_apply" check "$work/Games/$game" "$1/download/$game.M.1.0.0.0.manifest" \
        "$1/download/$game.M.1.1.0.0.manifest")" = new ] || { echo "update: our $2 update did not give the new version" >&2; exit 1; }
  sed 's/.*fetched=\([0-9]*\) seconds=\([0-9.]*\).*/\1 \2/' <<<"$out"
}
# over_link BYTES SECONDS: SECONDS over the time BYTES take at 100 MiB/s.
over_link() { awk -v b="$1" -v s="$2" 'BEGIN { printf "%.2f", s / (b / (100 * 1048576)) }'; }
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { printf "%.3f", a / b }'; }

rows=() launcher_rows=()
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

  serve "$data"
  figures=$(launcher_update "$data" patch)
  read -r ours_patch ours_patch_seconds <<<"$figures"
  figures=$(launcher_update "$data" entries)
  read -r ours_entries ours_entries_seconds <<<"$figures"

  rows+=("$(printf '| %s | %s | %s | %s | %s | %s | %s | %s | %s | %s s | %s s |' "$kind" "$(figure changed_files)" \
    "$(figure changed_bytes)" "$patch_bytes" "$xdelta_bytes" "$(ratio "$patch_bytes" "$xdelta_bytes")" \
    "$(figure chunk_bytes)" "$(ratio "$patch_bytes" "$(figure chunk_bytes)")" \
    "$(figure entry_bytes) / $(figure archive_bytes)" "$publish_seconds" "$apply_seconds")")
  launcher_rows+=("$(printf '| %s | %s | %s s | %s | %s | %s s | %s | %s |' "$kind" \
    "$ours_patch" "$ours_patch_seconds" "$(over_link "$ours_patch" "$ours_patch_seconds")" \
    "$ours_entries" "$ours_entries_seconds" "$(over_link "$ours_entries" "$ours_entries_seconds")" \
    "$(ratio "$ours_entries" "$(figure entry_bytes)")")")
  [ "$kind" = few ] && launcher_kill_seconds=$ours_entries_seconds
  [ "$kind" = few ] && kill_data=$data && kill_apply=$apply_seconds
  [ "$kind" = all ] || rm -rf "$work/$kind"
done

echo
echo "| version | files changed | their bytes | patch | xdelta3 -9 sum | patch / xdelta3 | 1 MiB chunks | patch / chunks | entry layer / whole archive | publish | apply + switch |"
echo "|---|---|---|---|---|---|---|---|---|---|---|"
printf '%s\n' "${rows[@]}"
echo
echo "The launcher's update (VersionUpdateJob) against the reference service through a 100 MiB/s relay:"
echo "| version | fetched with the patch | time | time / those bytes at 100 MiB/s | fetched without (entry layer) | time | time / those bytes at 100 MiB/s | entry layer fetched / computed |"
echo "|---|---|---|---|---|---|---|---|"
printf '%s\n' "${launcher_rows[@]}"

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

# Kills of the launcher's update at random moments of the "few" version's update, with the
# patch in odd rounds and the entry layer in even ones; each restart recovers and checks.
serve "$kill_data"
patch=$kill_data/download/$game.P.1.0.0.0-1.1.0.0.patch
lold=0 lnew=0 lmix=0
for round in $(seq "$kills"); do
  install_old
  [ $((round % 2)) -eq 0 ] && mv "$patch" "$patch.aside"
  "$build/bin/bench_update_launcher" update "$url" "$work/Games/$game" "$work/Temp" "$game" 1.1.0.0 1.0.0.0 \
    >/dev/null 2>&1 &
  pid=$!
  sleep "$(awk -v t="$launcher_kill_seconds" -v r="$RANDOM" 'BEGIN { printf "%.3f", t * 1.2 * r / 32767 }')"
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  [ -f "$patch.aside" ] && mv "$patch.aside" "$patch"
  case $("$build/bin/bench_update_apply" check "$work/Games/$game" "$kill_data/download/$game.M.1.0.0.0.manifest" \
           "$kill_data/download/$game.M.1.1.0.0.manifest") in
    old) lold=$((lold + 1)) ;;
    new) lnew=$((lnew + 1)) ;;
    *) lmix=$((lmix + 1)) ;;
  esac
done
echo "killed the launcher's update $kills times: old version whole $lold, new version whole $lnew, mixed $lmix"
[ "$lmix" -eq 0 ]
