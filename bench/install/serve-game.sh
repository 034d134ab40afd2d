# Sourced by the install benches after bench/support/common.sh: a ~TREE_MiB game archive
# (make_game_archive) in a fresh data folder of the reference service, served over HTTPS on
# loopback with throw-away certificates in $work/certs.
#   serve_game_archive TREE_MiB   sets archive_bytes, server_pid and port
# With DEPLOYMENT=INSTANCES set, the local deployment serves it instead (scripts/lib/deploy.sh:
# nginx, which serves download/ itself, in front of that many instances on one PostgreSQL):
# port is nginx's, $work/certs/ca.pem the deployment's authority, and the bench's clean-up ends
# the deployment too.
source "$source_dir/bench/service/bench-service.sh" # listening_port
[ -z "${DEPLOYMENT:-}" ] || source "$source_dir/scripts/lib/deploy.sh"

serve_game_archive_through_deployment() {
  bench_cleanup() { deploy_down; rm -rf "$work"; }
  deploy_up "$build/bin" "$DEPLOYMENT"
  mkdir -p "$work/certs" && cp "$DEPLOY_CA" "$work/certs/ca.pem"
  make_game_archive "$1" "$DEPLOY_DATA/download/Game.zip"
  archive_bytes=$(stat -c %s "$DEPLOY_DATA/download/Game.zip")
  echo "archive: $archive_bytes bytes, $tree_files files, $tree_bytes bytes uncompressed;" \
    "through nginx at $DEPLOY_ORIGIN, $DEPLOYMENT instances"
  port=$DEPLOY_PORT
}

serve_game_archive() {
  [ -z "${DEPLOYMENT:-}" ] || { serve_game_archive_through_deployment "$1"; return; }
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
