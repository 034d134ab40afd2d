#!/usr/bin/env bash
# Memory of quorvel-service under oversized requests: three connections sending 300 MiB of
# header lines each, then one request announcing and sending a 100 MiB body. Prints the status
# line each got and the service's resident memory (now and peak) before and after.
# Usage: bench/service/run-abuse-bench.sh BIN_DIR
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 BIN_DIR" >&2
  exit 2
fi
bin=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
server_pid=
cleanup() {
  stop_bench_service
  rm -rf "$work"
}
trap cleanup EXIT
source "$here/bench-service.sh"
start_bench_service "$bin" "$work"
echo "quorvel-service on port $port; before: $(service_memory)"

# The first status line the service answered on one TLS connection fed by the command given.
status_of() {
  local reply
  reply=$("$@" 2>/dev/null | openssl s_client -quiet -connect "127.0.0.1:$port" 2>/dev/null | head -n 1 | tr -d '\r') || true
  echo "${reply:-(connection closed without a reply)}"
}
header_flood() {
  printf 'GET /status HTTP/1.1\r\nHost: localhost\r\n'
  yes 'X-Filler: aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa' | head -c 300M | sed 's/$/\r/'
}
large_body() {
  printf 'POST /login HTTP/1.1\r\nHost: localhost\r\nContent-Type: application/x-www-form-urlencoded\r\n'
  printf 'Content-Length: 104857600\r\n\r\n'
  head -c 100M /dev/zero
}

floods=()
for i in 1 2 3; do
  ( echo "header flood $i (300 MiB of header lines): $(status_of header_flood)" ) &
  floods+=($!)
done
wait "${floods[@]}"
echo "after the header floods: $(service_memory)"
echo "100 MiB body: $(status_of large_body)"
echo "after the body: $(service_memory)"
peak=$(awk '/^VmHWM/ { print int($2 / 1024) }' "/proc/$server_pid/status")
[ "$peak" -lt 100 ] && echo "peak resident memory $peak MiB: under 100 MiB" || { echo "peak resident memory $peak MiB: 100 MiB or more"; exit 1; }
