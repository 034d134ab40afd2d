# Shared by the bench run.sh scripts: folders, the build, time and rate helpers.
# Expects: BENCH_TARGETS (programs to build); reads $1 as the build folder. Sets work, a fresh
# folder removed at exit together with the file server if one was started.
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$source_dir/build}" && pwd)
cmake --build "$build" --target $BENCH_TARGETS >/dev/null

work=$(mktemp -d)
server_pid=""
bench_cleanup() { [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null; rm -rf "$work"; }
trap bench_cleanup EXIT

now() { date +%s.%N; }
# larger A B
larger() { awk -v a="$1" -v b="$2" 'BEGIN { print (a > b ? a : b) }'; }
# divide A B
divide() { awk -v a="$1" -v b="$2" 'BEGIN { print a / b }'; }
# median VALUES...
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
# alternate_round ROUND OURS THEIRS...: runs the commands, ours first and the others in the
# order given in odd rounds, all in reverse order in even ones, so that a warmer or quieter
# moment favours none. Each of THEIRS is timed (after a sync, so earlier writes do not land in
# its time) into the array theirs_seconds, in the order given ($theirs_seconds: the first).
alternate_round() {
  # Names of its own that the commands, run in its scope, do not clash with.
  local _round=$1 _ours=$2 _start _end _i _cmd
  shift 2
  local _order=("$@") _seconds=()
  if [ $((_round % 2)) -eq 0 ]; then
    _order=()
    for ((_i = $#; _i >= 1; --_i)); do _order+=("${!_i}"); done
  else
    "$_ours"
  fi
  for _cmd in "${_order[@]}"; do
    sync
    _start=$(now)
    "$_cmd"
    _end=$(now)
    _seconds+=("$(awk -v s="$_start" -v e="$_end" 'BEGIN { print e - s }')")
  done
  [ $((_round % 2)) -eq 0 ] && "$_ours"
  # Back into the order given.
  theirs_seconds=()
  if [ $((_round % 2)) -eq 0 ]; then
    for ((_i = ${#_seconds[@]} - 1; _i >= 0; --_i)); do theirs_seconds+=("${_seconds[_i]}"); done
  else
    theirs_seconds=("${_seconds[@]}")
  fi
}
# round_order ROUND NAME...: the names in the order given in odd rounds, reversed in even ones.
round_order() {
  local round=$1 i
  shift
  if [ $((round % 2)) -eq 1 ]; then printf '%s\n' "$@"; else for ((i = $#; i >= 1; --i)); do printf '%s\n' "${!i}"; done; fi
}
# settle_page_cache FILE...: before a side is timed, the earlier sides' writes reach the disk
# (sync) and the page cache is dropped (root only; a container may refuse it), then FILE...
# (what the server reads) is read back in, so that every side starts from the same cache. Sets
# page_cache to "dropped", or to "flushed" when it could not be dropped or FLUSH is set: each
# side's figure then includes the fsync of its own file (flush_seconds).
settle_page_cache() {
  local file
  sync
  if [ -z "${FLUSH:-}" ] && { echo 3 > /proc/sys/vm/drop_caches; } 2>/dev/null; then
    page_cache=dropped
  else
    page_cache=flushed
  fi
  for file in "$@"; do cat "$file" > /dev/null; done
}
# flush_seconds FILE: the seconds an fsync of FILE takes when page_cache is "flushed", else 0.
flush_seconds() {
  [ "$page_cache" = flushed ] || { echo 0; return; }
  local start end
  start=$(now)
  sync "$1"
  end=$(now)
  awk -v s="$start" -v e="$end" 'BEGIN { print e - s }'
}
# kill_at_half PID FILE BYTES: SIGKILL to PID once FILE holds half of BYTES (or PID has ended).
kill_at_half() {
  local size
  while kill -0 "$1" 2>/dev/null; do
    size=$(stat -c %s "$2" 2>/dev/null || echo 0)
    [ "$size" -ge $(($3 / 2)) ] && break
    sleep 0.01
  done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
# make_game_archive MIB ZIP: a ~MIB MiB game-like tree (bench_make_tree) packed by zip -6 into
# ZIP; sets tree_bytes and tree_files of the tree, which is removed again.
make_game_archive() {
  "$build/bin/bench_make_tree" "$work/tree" "$1"
  (cd "$work/tree" && zip -qr -6 "$2" .)
  tree_bytes=$(du -sb "$work/tree" | cut -f1)
  tree_files=$(find "$work/tree" -type f | wc -l)
  rm -rf "$work/tree"
}
# start_file_server WORK: throw-away certificates in WORK/certs and the files of WORK/files
# served over HTTPS on 127.0.0.1 by bench_file_server; sets server_pid and base (the
# download URL). The caller stops the server (kill "$server_pid").
start_file_server() {
  "$source_dir/tests/support/make-test-certs.sh" "$1/certs"
  "$build/bin/bench_file_server" "$1/certs/server.pem" "$1/certs/server.key" "$1/files" > "$1/port" &
  server_pid=$!
  for _ in $(seq 50); do [ -s "$1/port" ] && break; sleep 0.1; done
  base="https://127.0.0.1:$(cat "$1/port")/download/"
}
