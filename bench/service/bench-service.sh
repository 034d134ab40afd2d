# Sourced by the service benches: a data folder with twenty accounts and a running service.
#   start_bench_service BIN_DIR WORK   sets server_pid and port; stop_bench_service ends it.
#   listening_port SERVE_OUTPUT        waits for a started service's first line, prints its port.

listening_port() {
  local out=$1
  for _ in $(seq 1 100); do
    grep -q "^listening on" "$out" && break
    sleep 0.1
  done
  sed -n 's/^listening on https:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$out"
}

start_bench_service() {
  local bin=$1 work=$2 here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  "$here/../../scripts/make-certs.sh" "$work/certs" >/dev/null
  "$bin/quorvel-service" init "$work/data" >/dev/null
  "$bin/quorvel-service" set "$work/data" max-sessions 1000 >/dev/null
  "$bin/quorvel-service" set-launcher-version "$work/data" 1.0.0.1 >/dev/null
  # Twenty accounts; the launchers share them, so an account may hold as many sessions as needed.
  "$bin/quorvel-service" set "$work/data" account-sessions 1000 >/dev/null
  ( umask 077; : > "$work/accounts" )
  local i password
  for i in $(seq 1 20); do
    password=$(openssl rand -hex 12)
    printf '%s\n' "$password" | "$bin/quorvel-service" add-user "$work/data" "player$i@example.com" "player$i" >/dev/null
    printf 'player%s@example.com %s\n' "$i" "$password" >> "$work/accounts"
  done

  "$bin/quorvel-service" serve "$work/data" --port 0 --cert "$work/certs/server.pem" \
    --key "$work/certs/server.key" > "$work/serve.out" 2>&1 &
  server_pid=$!
  port=$(listening_port "$work/serve.out")
  [ -n "$port" ] || { echo "the service did not start:" >&2; cat "$work/serve.out" >&2; return 1; }
}

stop_bench_service() {
  [ -n "${server_pid:-}" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  server_pid=
}

# "RSS n MiB, peak n MiB, n threads" of the running service.
service_memory() {
  awk '/^VmRSS/ { rss = int($2 / 1024) } /^VmHWM/ { peak = int($2 / 1024) } /^Threads/ { t = $2 }
       END { print "RSS " rss " MiB, peak " peak " MiB, " t " threads" }' "/proc/$server_pid/status"
}
