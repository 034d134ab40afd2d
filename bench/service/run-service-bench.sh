#!/usr/bin/env bash
# Load benchmark of quorvel-service: LAUNCHERS simulated launchers for SECONDS seconds, each a
# keep-alive every 3 s and a chat request every 500 ms over kept-alive TLS connections.
# With SLOW_CLIENTS > 0, that many connections from one more address (127.1.0.1) trickle a
# request that never ends, all along.
# Usage: bench/service/run-service-bench.sh BIN_DIR [LAUNCHERS=300] [SECONDS=60] [SLOW_CLIENTS=0]
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 BIN_DIR [LAUNCHERS] [SECONDS] [SLOW_CLIENTS]" >&2
  exit 2
fi
bin=$(realpath "$1") launchers=${2:-300} seconds=${3:-60} slow=${4:-0}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
server_pid=
slow_pid=
cleanup() {
  [ -n "$slow_pid" ] && kill "$slow_pid" 2>/dev/null && wait "$slow_pid" 2>/dev/null
  stop_bench_service
  rm -rf "$work"
}
trap cleanup EXIT

source "$here/bench-service.sh"
start_bench_service "$bin" "$work"

echo "quorvel-service on port $port; $(nproc) cores; $launchers launchers for $seconds s; $slow slow clients"
set +e
if [ "$slow" -gt 0 ]; then
  # Bounded: it ends on its own an hour later at the latest.
  "$bin/quorvel-service-slow-clients" "$port" 127.1.0.1 "$slow" 3600 &
  slow_pid=$!
fi
"$bin/quorvel-service-bench" --port "$port" --ca "$work/certs/ca.pem" --accounts "$work/accounts" \
  --launchers "$launchers" --seconds "$seconds"
status=$?
if [ -n "$slow_pid" ]; then
  kill -TERM "$slow_pid"
  wait "$slow_pid"
  slow_pid=
fi
echo "service: $(ps -o rss=,nlwp=,time= -p "$server_pid" | awk '{print "RSS " int($1/1024) " MiB, " $2 " threads, CPU " $3}')"
exit $status
