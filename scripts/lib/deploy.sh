# Sourced by scripts that need the service as a deployment on this machine: a PostgreSQL server,
# N service instances on it and nginx in front (dist/service/nginx-site.conf.in), each on
# loopback ports of its own, everything in one temporary folder and run in the foreground of
# this shell, so that deploy_down (call it from the caller's EXIT trap) ends every process.
# The instances speak plain HTTP on loopback (serve --plain-http), as in the units; with
# DEPLOY_INSTANCE_TLS=1 they speak TLS with the deployment's certificate, nginx checking it.
#   deploy_up BIN_DIR INSTANCES   starts it all; sets DEPLOY_DIR, DEPLOY_ORIGIN (https://...),
#                                 DEPLOY_PORT, DEPLOY_CA, DEPLOY_DATA (download/ and ads/),
#                                 DEPLOY_DATABASE and exports PGPASSFILE
#   deploy_service ARGS...        runs an operator's command on the deployment's data and database
#   deploy_kill_instance I [SIG]  ends instance I (0-based; default SIGKILL) and waits for it
#   deploy_start_instance I       starts instance I again on its port
#   deploy_restart_database       stops PostgreSQL (fast shutdown) and starts it again
#   deploy_down                   ends nginx, the instances and PostgreSQL; removes the folder
#   deploy_end_process SIG PID    sends SIG to the child PID and waits for it, never failing
# The server programs come from Debian's packages: nginx, postgresql (scripts/install-deps.sh).

DEPLOY_DIR=
DEPLOY_BIN=
deploy_instance_pids=()
deploy_instance_ports=()
deploy_nginx_pid=
deploy_pg_bin=
deploy_pg_port=

# PostgreSQL refuses to run as root, and nginx's workers leave root for this user.
deploy_unprivileged=nobody

# Sends SIGNAL to a child PID and waits for it; never fails, so that under errexit a clean-up in a
# trap runs every one of its steps whatever the one before returned.
deploy_end_process() {
  kill "-$1" "$2" 2>/dev/null || true
  wait "$2" 2>/dev/null || true
}

_deploy_as_database_user() {
  if [ "$(id -u)" -eq 0 ]; then runuser -u "$deploy_unprivileged" -- "$@"; else "$@"; fi
}

# A loopback port nothing listens on at the moment (the caller retries if it is taken meanwhile).
_deploy_free_port() {
  local port
  for _ in $(seq 50); do
    port=$((20000 + RANDOM % 20000))
    if ! (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null; then
      echo "$port"
      return 0
    fi
  done
  return 1
}

_deploy_pg_ctl() {
  _deploy_as_database_user "$deploy_pg_bin/pg_ctl" -D "$DEPLOY_DIR/pg/data" "$@"
}

_deploy_start_database() {
  _deploy_pg_ctl -l "$DEPLOY_DIR/pg/server.log" -w -t 60 \
    -o "-c listen_addresses=127.0.0.1 -c port=$deploy_pg_port -c unix_socket_directories='' -c max_connections=200" \
    start >/dev/null
}

_deploy_up_database() {
  deploy_pg_bin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
  [ -n "$deploy_pg_bin" ] && [ -x "$deploy_pg_bin/initdb" ] ||
    { echo "deploy: the postgresql package is not installed" >&2; return 1; }
  mkdir -p "$DEPLOY_DIR/pg"
  # A password on loopback TCP, from a password file: what the service takes in a deployment.
  (umask 077; openssl rand -hex 16 > "$DEPLOY_DIR/pg/password")
  [ "$(id -u)" -eq 0 ] && chown -R "$deploy_unprivileged": "$DEPLOY_DIR/pg"
  _deploy_as_database_user "$deploy_pg_bin/initdb" -D "$DEPLOY_DIR/pg/data" -U quorvel \
    --pwfile="$DEPLOY_DIR/pg/password" -A scram-sha-256 -E UTF8 --no-locale >/dev/null
  for _ in 1 2 3 4 5; do
    deploy_pg_port=$(_deploy_free_port) && _deploy_start_database && break
    deploy_pg_port=
  done
  [ -n "$deploy_pg_port" ] || { echo "deploy: PostgreSQL did not start:" >&2; tail -5 "$DEPLOY_DIR/pg/server.log" >&2; return 1; }
  (umask 077; echo "127.0.0.1:$deploy_pg_port:*:quorvel:$(cat "$DEPLOY_DIR/pg/password")" > "$DEPLOY_DIR/pgpass")
  export PGPASSFILE=$DEPLOY_DIR/pgpass
  DEPLOY_DATABASE="postgresql://quorvel@127.0.0.1:$deploy_pg_port/postgres"
}

deploy_service() {
  local command=$1
  shift
  "$DEPLOY_BIN/quorvel-service" "$command" "$DEPLOY_DATA" "$@" --database "$DEPLOY_DATABASE"
}

_deploy_instance_tls() { [ "${DEPLOY_INSTANCE_TLS:-0}" = 1 ]; }

# Starts instance I on PORT (0: a free one) and waits for its "listening on" line.
_deploy_serve() {
  local index=$1 port=$2 out="$DEPLOY_DIR/instance$1.out" listen=(--plain-http)
  _deploy_instance_tls && listen=(--cert "$DEPLOY_DIR/certs/server.pem" --key "$DEPLOY_DIR/certs/server.key")
  : > "$out"
  "$DEPLOY_BIN/quorvel-service" serve "$DEPLOY_DATA" --address 127.0.0.1 --port "$port" "${listen[@]}" \
    --database "$DEPLOY_DATABASE" --trusted-proxy 127.0.0.1 --connections-per-address 100000 \
    ${SERVICE_THREADS:+--threads "$SERVICE_THREADS"} >> "$out" 2>&1 &
  deploy_instance_pids[$index]=$!
  for _ in $(seq 300); do
    grep -q "^listening on" "$out" && break
    kill -0 "${deploy_instance_pids[$index]}" 2>/dev/null || break
    sleep 0.1
  done
  port=$(sed -n 's/^listening on https\{0,1\}:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$out")
  [ -n "$port" ] || { echo "deploy: instance $index did not start:" >&2; cat "$out" >&2; return 1; }
  deploy_instance_ports[$index]=$port
}

deploy_start_instance() {
  _deploy_serve "$1" "${deploy_instance_ports[$1]}"
}

deploy_kill_instance() {
  deploy_end_process "${2:-KILL}" "${deploy_instance_pids[$1]}"
  deploy_instance_pids[$1]=
}

deploy_restart_database() {
  _deploy_pg_ctl -m fast -w -t 60 stop >/dev/null
  _deploy_start_database
}

# nginx's main file: the rendered site inside an http block of this deployment's own folders.
_deploy_nginx_conf() {
  local instances=() port upstream=http
  for port in "${deploy_instance_ports[@]}"; do instances+=(--instance "127.0.0.1:$port"); done
  _deploy_instance_tls && upstream=https
  "$DEPLOY_ROOT/dist/service/quorvel-nginx-site" --listen "127.0.0.1:$DEPLOY_PORT" --upstream "$upstream" \
    --cert "$DEPLOY_DIR/certs/server.pem" --key "$DEPLOY_DIR/certs/server.key" --static "$DEPLOY_DATA" \
    --server-name localhost --upstream-ca "$DEPLOY_CA" --upstream-name localhost "${instances[@]}" \
    > "$DEPLOY_DIR/nginx/site.conf"
  {
    [ "$(id -u)" -eq 0 ] && echo "user $deploy_unprivileged $(id -gn "$deploy_unprivileged");"
    cat <<EOF
worker_processes ${NGINX_WORKERS:-4};
worker_rlimit_nofile 65536;
error_log $DEPLOY_DIR/nginx/error.log warn;
events { worker_connections 32768; }
http {
    include /etc/nginx/mime.types;
    access_log off;
    client_body_temp_path $DEPLOY_DIR/nginx/body;
    proxy_temp_path $DEPLOY_DIR/nginx/proxy;
    fastcgi_temp_path $DEPLOY_DIR/nginx/fastcgi;
    uwsgi_temp_path $DEPLOY_DIR/nginx/uwsgi;
    scgi_temp_path $DEPLOY_DIR/nginx/scgi;
    include $DEPLOY_DIR/nginx/site.conf;
}
EOF
  } > "$DEPLOY_DIR/nginx/nginx.conf"
}

_deploy_up_nginx() {
  mkdir -p "$DEPLOY_DIR/nginx"
  [ "$(id -u)" -eq 0 ] && chown "$deploy_unprivileged": "$DEPLOY_DIR/nginx"
  for _ in 1 2 3 4 5; do
    DEPLOY_PORT=$(_deploy_free_port) || return 1
    _deploy_nginx_conf
    /usr/sbin/nginx -p "$DEPLOY_DIR/nginx" -c "$DEPLOY_DIR/nginx/nginx.conf" \
      -g "daemon off; pid $DEPLOY_DIR/nginx/nginx.pid;" 2>> "$DEPLOY_DIR/nginx/error.log" &
    deploy_nginx_pid=$!
    for _ in $(seq 100); do
      kill -0 "$deploy_nginx_pid" 2>/dev/null || break
      curl -s -o /dev/null --cacert "$DEPLOY_CA" "https://127.0.0.1:$DEPLOY_PORT/" && break
      sleep 0.1
    done
    if curl -s -o /dev/null --cacert "$DEPLOY_CA" "https://127.0.0.1:$DEPLOY_PORT/"; then
      DEPLOY_ORIGIN=https://127.0.0.1:$DEPLOY_PORT
      return 0
    fi
    deploy_end_process TERM "$deploy_nginx_pid"
    deploy_nginx_pid=
  done
  echo "deploy: nginx did not start:" >&2
  tail -5 "$DEPLOY_DIR/nginx/error.log" >&2
  return 1
}

deploy_up() {
  DEPLOY_BIN=$(realpath "$1")
  local instances=$2 index
  DEPLOY_ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
  [ -x /usr/sbin/nginx ] || { echo "deploy: the nginx package is not installed" >&2; return 1; }
  DEPLOY_DIR=$(mktemp -d /tmp/quorvel-deploy-XXXXXX)
  chmod 755 "$DEPLOY_DIR"
  "$DEPLOY_ROOT/scripts/make-certs.sh" "$DEPLOY_DIR/certs" >/dev/null
  DEPLOY_CA=$DEPLOY_DIR/certs/ca.pem
  DEPLOY_DATA=$DEPLOY_DIR/data
  _deploy_up_database
  deploy_service init >/dev/null
  # With the storage in PostgreSQL the data folder holds only what nginx serves to everyone.
  chmod 755 "$DEPLOY_DATA" "$DEPLOY_DATA/download" "$DEPLOY_DATA/ads"
  for ((index = 0; index < instances; index++)); do
    _deploy_serve "$index" 0
  done
  _deploy_up_nginx
}

deploy_down() {
  local pid
  [ -z "$deploy_nginx_pid" ] || deploy_end_process QUIT "$deploy_nginx_pid"
  deploy_nginx_pid=
  for pid in "${deploy_instance_pids[@]}"; do
    [ -z "$pid" ] || deploy_end_process TERM "$pid"
  done
  deploy_instance_pids=()
  if [ -n "$deploy_pg_port" ]; then
    _deploy_pg_ctl -m immediate -w stop >/dev/null 2>&1 || true
    deploy_pg_port=
  fi
  [ -z "$DEPLOY_DIR" ] || rm -rf "$DEPLOY_DIR"
  DEPLOY_DIR=
}
