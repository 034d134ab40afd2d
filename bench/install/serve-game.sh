# Sourced by the install benches after bench/support/common.sh: a ~TREE_MiB game archive
# (make_game_archive) in a fresh data folder of the reference service, served over HTTPS on
# loopback with throw-away certificates in $work/certs.
#   serve_game_archive TREE_MiB   sets archive_bytes, server_pid and port
source "$source_dir/bench/service/bench-service.sh" # listening_port

serve_game_archive() {
  mkdir -p "$work/data"
  "$source_dir/scripts/make-certs.sh" "$work/certs" >/dev/null
  "$build/bin/quorvel-service" init "$work/data" >/dev/null
  mkdir -p "$work/data/download"
  make_game_archive "$1" "$work/data/download/Game.zip"
  archive_bytes=$(stat -c %s "$work/data/download/Game.zip")
  echo "archive: $archive_bytes bytes, $tree_files files, $tree_bytes bytes uncompressed"
  "$build/bin/quorvel-service" serve "$work/data" --port 0 --cert "$work/certs/server.pem" \
    --key "$work/certs/server.key" > "$work/serve.out" 2>&1 &
  server_pid=$!
  port=$(listening_port "$work/serve.out")
  [ -n "$port" ] || { echo "the service did not start:" >&2; cat "$work/serve.out" >&2; exit 1; }
}
