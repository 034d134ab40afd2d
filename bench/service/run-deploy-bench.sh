#!/usr/bin/env bash
# Faults under load on the local deployment (scripts/lib/deploy.sh: nginx in front of INSTANCES
# service instances on one PostgreSQL): LAUNCHERS simulated launchers (LauncherLoad.cpp) through
# nginx's one address for SECONDS seconds; a third of the way in (40 s of 120) instance 0 is
# killed with SIGKILL, at 7/12 (70 s) it is started again, at 3/4 (90 s) PostgreSQL restarts
# (fast shutdown, then start). Each launcher sends a numbered chat line now and then
# (MESSAGE_PERIOD seconds apart, default 100) and every launcher's reads are checked against the
# lines sent (--chat-ledger). Prints, for each period between the faults, the requests, the
# failed ones by kind, p50/p99/max and the time until every launcher that failed in it was
# served again; the sessions lost; the chat lines acknowledged and how often they were read.
# LOAD_THREADS (default 2) and SERVICE_THREADS as in the other benches; NGINX_WORKERS (default
# 4: two workers spend most of their time on the TLS of 10,000 launcher connections, and fall
# behind when a fault makes launchers reconnect); DEPLOY_INSTANCE_TLS=1 for TLS between nginx
# and the instances (scripts/lib/deploy.sh).
# Usage: bench/service/run-deploy-bench.sh BIN_DIR [LAUNCHERS=5000] [SECONDS=120] [INSTANCES=3]
set -euo pipefail
if [ $# -lt 1 ]; then
  echo "usage: $0 BIN_DIR [LAUNCHERS] [SECONDS] [INSTANCES]" >&2
  exit 2
fi
bin=$(realpath "$1") launchers=${2:-5000} seconds=${3:-120} instances=${4:-3}
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../../scripts/lib/deploy.sh"
load_pid=
cleanup() {
  [ -z "$load_pid" ] || deploy_end_process TERM "$load_pid"
  deploy_down
}
trap cleanup EXIT
# Two connections a launcher, and nginx's to the instances: more files than a default soft limit.
ulimit -n "$(ulimit -Hn)"

deploy_up "$bin" "$instances"
deploy_service set max-sessions $(( launchers > 1000 ? launchers : 1000 )) >/dev/null
deploy_service set account-sessions 1000 >/dev/null
deploy_service set-launcher-version 1.0.0.1 >/dev/null
( umask 077; "$bin/quorvel-service-bench-accounts" "$DEPLOY_DATA" 20 --database "$DEPLOY_DATABASE" > "$DEPLOY_DIR/accounts" )

kill_at=$((seconds * 40 / 120)) restart_at=$((seconds * 70 / 120)) database_at=$((seconds * 90 / 120))
echo "deployment: nginx on $DEPLOY_ORIGIN, $instances instances, PostgreSQL; $(nproc) cores;" \
  "$launchers launchers for $seconds s; faults at $kill_at s (kill instance 0), $restart_at s (its restart)," \
  "$database_at s (PostgreSQL restart)"
"$bin/quorvel-service-bench" --port "$DEPLOY_PORT" --ca "$DEPLOY_CA" --accounts "$DEPLOY_DIR/accounts" \
  --launchers "$launchers" --seconds "$seconds" --threads "${LOAD_THREADS:-2}" \
  --message-period "${MESSAGE_PERIOD:-100}" --chat-ledger on --marks "$kill_at,$restart_at,$database_at" \
  > "$DEPLOY_DIR/load.out" 2>&1 &
load_pid=$!
# The window starts when the load prints it; the faults are timed from there. The logins of
# thousands of launchers take minutes at most.
for _ in $(seq 6000); do
  grep -q "measuring for" "$DEPLOY_DIR/load.out" && break
  kill -0 "$load_pid" 2>/dev/null || break
  sleep 0.05
done
grep -q "measuring for" "$DEPLOY_DIR/load.out" || { cat "$DEPLOY_DIR/load.out" >&2; exit 1; }
start=$EPOCHREALTIME
at() { # waits until SECONDS into the window
  local wait
  wait=$(awk -v s="$start" -v n="$EPOCHREALTIME" -v t="$1" 'BEGIN { w = s + t - n; print (w > 0 ? w : 0) }')
  sleep "$wait"
}
since() { awk -v s="$start" -v n="$EPOCHREALTIME" 'BEGIN { printf "%.2f", n - s }'; }

at "$kill_at"
deploy_kill_instance 0 KILL
echo "fault: instance 0 killed (SIGKILL) at $(since) s"
at "$restart_at"
deploy_start_instance 0 || echo "fault: instance 0 did not start again"
echo "fault: instance 0 serving again at $(since) s"
at "$database_at"
begin=$(since)
deploy_restart_database
echo "fault: PostgreSQL restarted from $begin s to $(since) s (fast shutdown and start)"

set +e
wait "$load_pid"
status=$?
load_pid=
set -e
cat "$DEPLOY_DIR/load.out"
for index in "${!deploy_instance_pids[@]}"; do
  pid=${deploy_instance_pids[$index]}
  echo "instance $index: $(ps -o rss=,nlwp=,time= -p "$pid" | awk '{print "RSS " int($1/1024) " MiB, " $2 " threads, CPU " $3}')"
done
echo "nginx: CPU $(ps -o times= -p "$deploy_nginx_pid" --ppid "$deploy_nginx_pid" | awk '{s += $1} END {print s}') s"
# What nginx logged (warnings and errors), by kind.
sed -E 's/^[0-9/: ]+\[([a-z]+)\] [0-9#]+: (\*[0-9]+ )?/\1: /; s/, client: .*//; s/[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+:[0-9]+/ADDRESS/g' \
  "$DEPLOY_DIR/nginx/error.log" | sort | uniq -c | sort -rn | head -12 | sed 's/^/nginx log: /'
exit $status
