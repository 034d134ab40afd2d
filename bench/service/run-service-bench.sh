#!/usr/bin/env bash
# Load benchmark of quorvel-service: LAUNCHERS simulated launchers for SECONDS seconds, each a
# keep-alive every 3 s and a chat request every 500 ms over kept-alive TLS connections.
# With SLOW_CLIENTS > 0, that many connections from one more address (127.1.0.1) trickle a
# request that never ends, all along.
# With --postgres, a private PostgreSQL server in a temporary folder (run as the user nobody
# when this runs as root) holds the storage, and two service instances share it: the
# launchers alternate between them. SERVICE_THREADS=N gives each instance N network threads
# (the service's own default is 2); LOAD_THREADS=N runs the simulated launchers on N threads
# (default: one).
# Usage: bench/service/run-service-bench.sh [--postgres] BIN_DIR [LAUNCHERS=300] [SECONDS=60] [SLOW_CLIENTS=0]
set -euo pipefail

postgres=0
if [ "${1:-}" = "--postgres" ]; then
  postgres=1
  shift
fi
if [ $# -lt 1 ]; then
  echo "usage: $0 [--postgres] BIN_DIR [LAUNCHERS] [SECONDS] [SLOW_CLIENTS]" >&2
  exit 2
fi
bin=$(realpath "$1") launchers=${2:-300} seconds=${3:-60} slow=${4:-0}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
server_pids=()
slow_pid=
pg_dir=
pg_bin=

# The database server refuses to run as root.
as_database_user() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u nobody -- "$@"; else "$@"; fi
}
cleanup() {
  [ -n "$slow_pid" ] && kill "$slow_pid" 2>/dev/null && wait "$slow_pid" 2>/dev/null
  for pid in "${server_pids[@]}"; do
    kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  done
  if [ -n "$pg_dir" ]; then
    as_database_user "$pg_bin/pg_ctl" -D "$pg_dir/data" -m immediate -w stop >/dev/null 2>&1 || true
    rm -rf "$pg_dir"
  fi
  rm -rf "$work"
}
trap cleanup EXIT
source "$here/bench-service.sh"
# Two connections a launcher: thousands of them need more files than a default soft limit.
ulimit -n "$(ulimit -Hn)"

folders=("$work/data")
database=()
if [ $postgres -eq 1 ]; then
  pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -n "$pg_bin" ] && [ -x "$pg_bin/initdb" ] ||
    { echo "run-service-bench: the postgresql package is not installed" >&2; exit 1; }
  pg_dir=$(mktemp -d /tmp/quorvel-bench-pg-XXXXXX)
  [ "$(id -u)" -eq 0 ] && chown nobody: "$pg_dir"
  as_database_user "$pg_bin/initdb" -D "$pg_dir/data" -U quorvel -A trust -E UTF8 --no-locale >/dev/null
  as_database_user "$pg_bin/pg_ctl" -D "$pg_dir/data" -l "$pg_dir/server.log" -w \
    -o "-c listen_addresses='' -c unix_socket_directories=$pg_dir -c max_connections=200" start >/dev/null
  database=(--database "postgresql:///postgres?host=$pg_dir&user=quorvel")
  folders+=("$work/data2")
fi

"$here/../../scripts/make-certs.sh" "$work/certs" >/dev/null
for folder in "${folders[@]}"; do
  "$bin/quorvel-service" init "$folder" "${database[@]}" >/dev/null
done
data=${folders[0]}
# Room for every launcher's session (the service's own default is 500).
"$bin/quorvel-service" set "$data" max-sessions $(( launchers > 1000 ? launchers : 1000 )) "${database[@]}" >/dev/null
"$bin/quorvel-service" set-launcher-version "$data" 1.0.0.1 "${database[@]}" >/dev/null
# Twenty accounts; the launchers share them, so an account may hold as many sessions as needed.
# Their hashes are of the lowest cost, so that the logins before the measurement take seconds.
"$bin/quorvel-service" set "$data" account-sessions 1000 "${database[@]}" >/dev/null
( umask 077; "$bin/quorvel-service-bench-accounts" "$data" 20 "${database[@]}" > "$work/accounts" )

ports=()
for index in "${!folders[@]}"; do
  out="$work/serve$index.out"
  "$bin/quorvel-service" serve "${folders[$index]}" --port 0 --cert "$work/certs/server.pem" \
    --key "$work/certs/server.key" ${SERVICE_THREADS:+--threads "$SERVICE_THREADS"} "${database[@]}" > "$out" 2>&1 &
  server_pids+=($!)
  port=$(listening_port "$out")
  [ -n "$port" ] || { echo "run-service-bench: the service did not start:" >&2; cat "$out" >&2; exit 1; }
  ports+=("$port")
done

storage=SQLite
[ $postgres -eq 1 ] && storage="PostgreSQL, ${#ports[@]} instances"
echo "quorvel-service on port(s) ${ports[*]} ($storage); $(nproc) cores; $launchers launchers for $seconds s; $slow slow clients"
set +e
if [ "$slow" -gt 0 ]; then
  # Bounded: it ends on its own an hour later at the latest.
  "$bin/quorvel-service-slow-clients" "${ports[0]}" 127.1.0.1 "$slow" 3600 &
  slow_pid=$!
fi
port_args=()
for port in "${ports[@]}"; do port_args+=(--port "$port"); done
"$bin/quorvel-service-bench" "${port_args[@]}" --ca "$work/certs/ca.pem" --accounts "$work/accounts" \
  --launchers "$launchers" --seconds "$seconds" ${LOAD_THREADS:+--threads "$LOAD_THREADS"}
status=$?
if [ -n "$slow_pid" ]; then
  kill -TERM "$slow_pid"
  wait "$slow_pid"
  slow_pid=
fi
for pid in "${server_pids[@]}"; do
  echo "service: $(ps -o rss=,nlwp=,time= -p "$pid" | awk '{print "RSS " int($1/1024) " MiB, " $2 " threads, CPU " $3}')"
done
if [ -n "$pg_dir" ]; then
  # The server process and its backends, since the server started (logins included).
  postmaster=$(head -n 1 "$pg_dir/data/postmaster.pid")
  echo "database server: CPU $(ps -o times= -p "$postmaster" --ppid "$postmaster" | awk '{s += $1} END {print s}') s"
fi
exit $status
