# Sourced by the main-window benches: start_bench_service BIN WORK starts the reference service
# of BIN on loopback with demo content and a certificate of its own under WORK, and sets
# ORIGIN (its address), CA_FILE (the authority the launcher is to trust) and SERVICE_PID.
start_bench_service() {
  local bin=$1 work=$2 source_dir
  source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  bash "$source_dir/scripts/make-certs.sh" "$work/certs" >/dev/null
  bash "$source_dir/scripts/make-demo-content.sh" "$work/data" "$bin" 1.0.0.1 >/dev/null
  "$bin/quorvel-service" serve "$work/data" --address 127.0.0.1 --port 0 \
    --cert "$work/certs/server.pem" --key "$work/certs/server.key" >"$work/service.out" 2>&1 &
  SERVICE_PID=$!
  for _ in $(seq 100); do grep -q "^listening on" "$work/service.out" && break; sleep 0.1; done
  ORIGIN=$(sed -n 's/^listening on \(https:[^ ]*\).*/\1/p' "$work/service.out")
  CA_FILE=$work/certs/ca.pem
  [ -n "$ORIGIN" ] || { echo "the reference service did not start" >&2; return 1; }
}
