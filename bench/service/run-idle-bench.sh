#!/usr/bin/env bash
# Idle connections against quorvel-service: CONNECTIONS TLS connections from ADDRESSES loopback
# addresses (127.2.x.y; 336 × 63 fits the default 64 per address) that make their handshake
# and then say nothing; with them open, the time a new client waits for the answer to a
# keep-alive (ten times) and the service's resident memory. Loopback only, bounded: the
# opening stops after 120 s, each probe after 30 s, the crowd after 180 s.
# The service keeps this shell's descriptor limit (SERVICE_NOFILE=N sets another); the clients
# are spread over several processes, each within the hard limit. SERVICE=PATH measures another quorvel-service binary (an older
# build) with this bench's clients. REQUEST=1 has each connection ask for the home page once
# before it falls idle. SERVICE_THREADS=N gives the service N network threads (its default is
# 2; each full handshake costs it about 1.5 ms of processor time here, and a connection that
# has been idle 15 s is ended, so opening 21,000 at once wants more than two).
# SERVE_OPTIONS="--max-connections N" passes options on to serve.
# Usage: bench/service/run-idle-bench.sh BIN_DIR [CONNECTIONS=21000] [ADDRESSES=336]
set -euo pipefail

if [ $# -lt 1 ]; then
  echo "usage: $0 BIN_DIR [CONNECTIONS] [ADDRESSES]" >&2
  exit 2
fi
bin=$(realpath "$1") connections=${2:-21000} addresses=${3:-336}
service=${SERVICE:-$bin/quorvel-service}
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
source "$here/bench-service.sh"

"$here/../../scripts/make-certs.sh" "$work/certs" >/dev/null
"$service" init "$work/data" >/dev/null
# shellcheck disable=SC2086 # SERVE_OPTIONS is a list of words
(
  [ -n "${SERVICE_NOFILE:-}" ] && ulimit -n "$SERVICE_NOFILE"
  exec "$service" serve "$work/data" --port 0 --cert "$work/certs/server.pem" --key "$work/certs/server.key" \
    ${SERVICE_THREADS:+--threads "$SERVICE_THREADS"} ${SERVE_OPTIONS:-}
) > "$work/serve.out" 2>&1 &
server_pid=$!
port=$(listening_port "$work/serve.out")
[ -n "$port" ] || { echo "run-idle-bench: the service did not start:" >&2; cat "$work/serve.out" >&2; exit 1; }
echo "quorvel-service $service on port $port; $(nproc) cores; ${SERVICE_THREADS:-2} network threads;" \
  "descriptor limit $(awk '/^Max open files/ { print $4 }' "/proc/$server_pid/limits"); $connections idle" \
  "connections from $addresses addresses${SERVE_OPTIONS:+; serve $SERVE_OPTIONS}"
echo "before the crowd: $(service_memory)"
# The crowd: CROWD_PROCESSES processes (default: as many as there are cores, up to 8; a
# client's handshake costs about as much as the service's), at least one per as many
# connections as a process may open (the hard descriptor limit, less some to spare), each from
# its own share of the addresses.
per_process=$(( $(ulimit -Hn) - 256 ))
processes=$(( (connections + per_process - 1) / per_process ))
wanted=${CROWD_PROCESSES:-$(( $(nproc) < 8 ? $(nproc) : 8 ))}
[ "$processes" -ge "$wanted" ] || processes=$wanted
[ "$processes" -le "$addresses" ] || { echo "run-idle-bench: more processes than addresses" >&2; exit 2; }
holders=()
for ((j = 0; j < processes; j++)); do
  count=$(( connections / processes + (j < connections % processes ? 1 : 0) ))
  first=$(( addresses * j / processes )) share=$(( addresses * (j + 1) / processes - addresses * j / processes ))
  ( ulimit -n "$(ulimit -Hn)"
    exec "$bin/quorvel-service-idle-clients" --port "$port" --ca "$work/certs/ca.pem" --connections "$count" \
      --addresses "$share" --first-address "$first" --request "${REQUEST:-0}" --hold 180
  ) > "$work/crowd$j.out" 2>&1 &
  holders+=($!)
done
stop_holders() {
  for pid in "${holders[@]}"; do kill -TERM "$pid" 2>/dev/null || true; done
  for pid in "${holders[@]}"; do wait "$pid" 2>/dev/null || true; done
  holders=()
}
trap 'stop_holders; cleanup' EXIT
opened_all() {
  for ((j = 0; j < processes; j++)); do grep -q '^opened' "$work/crowd$j.out" || return 1; done
}
started=$SECONDS
until opened_all; do
  [ $((SECONDS - started)) -lt 130 ] || { echo "run-idle-bench: the crowd did not finish opening" >&2; cat "$work"/crowd*.out >&2; exit 1; }
  sleep 0.2
done
cat "$work"/crowd*.out
echo "with the crowd open: $(service_memory), $(ls "/proc/$server_pid/fd" | wc -l) descriptors open"
status=0
"$bin/quorvel-service-idle-clients" --port "$port" --ca "$work/certs/ca.pem" --probes 10 || status=$?
echo "after the new clients: $(service_memory)"
stop_holders
for ((j = 0; j < processes; j++)); do tail -n 1 "$work/crowd$j.out"; done
exit $status
