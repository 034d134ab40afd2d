#!/usr/bin/env bash
# The service as a deployment on this machine, for tests: PostgreSQL, INSTANCES service
# instances on it (default 3) and nginx in front, each on loopback ports, from a temporary
# folder (scripts/lib/deploy.sh). With a COMMAND, runs it with the deployment's addresses in
# its environment and ends everything when it ends (its exit status is this script's);
# without one, prints them and serves until Ctrl-C or SIGTERM. Nothing is left running.
#   QUORVEL_DEPLOY_ORIGIN  https://127.0.0.1:PORT, nginx (the launcher's service origin)
#   QUORVEL_CA_FILE        the authority of the deployment's throw-away certificate
#   QUORVEL_DEPLOY_DATA    the data folder: put archives in download/, pages in ads/
#   QUORVEL_DEPLOY_DATABASE, PGPASSFILE
#                          for the operator's commands: quorvel-service COMMAND
#                          "$QUORVEL_DEPLOY_DATA" ... --database "$QUORVEL_DEPLOY_DATABASE"
# Usage: scripts/deploy-local.sh BIN_DIR [INSTANCES] [-- COMMAND [ARGUMENTS...]]
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
if [ $# -lt 1 ] || [ "$1" = -- ]; then
  echo "usage: $0 BIN_DIR [INSTANCES] [-- COMMAND [ARGUMENTS...]]" >&2
  exit 2
fi
bin=$1 instances=3
shift
if [ $# -gt 0 ] && [ "$1" != -- ]; then instances=$1; shift; fi
[ $# -gt 0 ] && shift # the --
[[ $instances =~ ^[1-9]$ ]] || { echo "deploy-local: INSTANCES is 1 to 9" >&2; exit 2; }

source "$here/lib/deploy.sh"
waiting_pid=
trap '[ -z "$waiting_pid" ] || deploy_end_process TERM "$waiting_pid"; deploy_down' EXIT
trap 'exit 130' INT TERM
ulimit -n "$(ulimit -Hn)"
deploy_up "$bin" "$instances"
export QUORVEL_DEPLOY_ORIGIN=$DEPLOY_ORIGIN QUORVEL_CA_FILE=$DEPLOY_CA QUORVEL_DEPLOY_DATA=$DEPLOY_DATA \
  QUORVEL_DEPLOY_DATABASE=$DEPLOY_DATABASE
echo "deploy-local: nginx on $DEPLOY_ORIGIN, instances on 127.0.0.1:${deploy_instance_ports[*]}," \
  "PostgreSQL on 127.0.0.1:$deploy_pg_port"
if [ $# -eq 0 ]; then
  echo "QUORVEL_DEPLOY_ORIGIN=$DEPLOY_ORIGIN QUORVEL_CA_FILE=$DEPLOY_CA QUORVEL_DEPLOY_DATA=$DEPLOY_DATA"
  echo "QUORVEL_DEPLOY_DATABASE=$DEPLOY_DATABASE PGPASSFILE=$PGPASSFILE"
  echo "deploy-local: serving until Ctrl-C"
  while :; do
    sleep 3600 &
    waiting_pid=$!
    wait "$waiting_pid" || true
  done
fi
set +e
"$@"
