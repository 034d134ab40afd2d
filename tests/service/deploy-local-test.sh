#!/usr/bin/env bash
# The local deployment (scripts/lib/deploy.sh: nginx in front of two instances on one
# PostgreSQL, which speak plain HTTP on loopback): downloads come from nginx with ranges and validators, only plain files; the
# launcher's requests reach an instance; an instance killed with SIGKILL costs a launcher
# neither its session nor a chat line, nor a sequential request; a database restart gives error
# replies, never a hang, and is survived; nothing is left running afterwards.
# Usage: deploy-local-test.sh BIN_DIR SOURCE_DIR
set -euo pipefail
bin=$(realpath "$1") source_dir=$(realpath "$2")
source "$source_dir/scripts/lib/deploy.sh"
trap deploy_down EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

deploy_up "$bin" 2
curl_() { curl -sS --cacert "$DEPLOY_CA" --max-time 20 "$@"; }
post() { curl_ -o - -w '\n%{http_code}' --data "$2" "$DEPLOY_ORIGIN$1"; }
# "STATUS BODY" of a form POST, the body's lines joined by "|".
reply() { post "$@" | tr '\n' '|' | sed 's/|$//; s/^\(.*\)|\([0-9]*\)$/\2 \1/'; }

# TLS ends at nginx: the instances answer plain HTTP, on loopback (unless asked for TLS).
if [ "${DEPLOY_INSTANCE_TLS:-0}" != 1 ]; then
  code=$(curl -sS --max-time 20 -o /dev/null -w '%{http_code}' "http://127.0.0.1:${deploy_instance_ports[0]}/" || true)
  [ "$code" = 200 ] || fail "instance 0 answered plain HTTP with $code"
  grep -q '^listening on http://127\.0\.0\.1:' "$DEPLOY_DIR/instance0.out" || fail "instance 0: $(cat "$DEPLOY_DIR/instance0.out")"
fi

# Static files: nginx's own, from the data folder.
head -c 300000 /dev/urandom > "$DEPLOY_DATA/download/game.zip"
ln -s /etc/passwd "$DEPLOY_DATA/download/link.zip"
echo secret > "$DEPLOY_DATA/download/.hidden"
echo '<p>ad</p>' > "$DEPLOY_DATA/ads/ad1.html"
headers=$(curl_ -I "$DEPLOY_ORIGIN/download/game.zip" | tr -d '\r')
etag=$(sed -n 's/^ETag: //Ip' <<<"$headers")
grep -qi '^Content-Length: 300000$' <<<"$headers" || fail "HEAD: no length: $headers"
grep -qi '^Accept-Ranges: bytes$' <<<"$headers" || fail "HEAD: no ranges"
grep -qi '^Last-Modified: ' <<<"$headers" || fail "HEAD: no Last-Modified"
grep -qi '^Content-Type: application/zip$' <<<"$headers" || fail "HEAD: not application/zip"
[ -n "$etag" ] || fail "HEAD: no ETag"
curl_ -o "$DEPLOY_DIR/part" -H "Range: bytes=100000-" -H "If-Range: $etag" -w '%{http_code}' \
  "$DEPLOY_ORIGIN/download/game.zip" > "$DEPLOY_DIR/code"
[ "$(cat "$DEPLOY_DIR/code")" = 206 ] || fail "a range under the current ETag answered $(cat "$DEPLOY_DIR/code")"
cmp -s "$DEPLOY_DIR/part" <(tail -c +100001 "$DEPLOY_DATA/download/game.zip") || fail "the range's bytes differ"
code=$(curl_ -o /dev/null -w '%{http_code}' -H 'Range: bytes=100000-' -H 'If-Range: "stale"' "$DEPLOY_ORIGIN/download/game.zip")
[ "$code" = 200 ] || fail "a range under a stale ETag answered $code, not the whole file"
code=$(curl_ -o /dev/null -w '%{http_code}' -H "If-None-Match: $etag" "$DEPLOY_ORIGIN/download/game.zip")
[ "$code" = 304 ] || fail "a matching If-None-Match answered $code"
for path in /download/link.zip /download/.hidden /download/ /download/sub/game.zip /ads/ad1.htm /ads/x.html; do
  code=$(curl_ -o /dev/null -w '%{http_code}' "$DEPLOY_ORIGIN$path")
  [ "$code" = 404 ] || fail "$path answered $code"
done
code=$(curl_ -o /dev/null -w '%{http_code}' --data x=1 "$DEPLOY_ORIGIN/download/game.zip")
[ "$code" = 403 ] || fail "a POST to a download answered $code"
[ "$(curl_ "$DEPLOY_ORIGIN/ads/ad1.html")" = '<p>ad</p>' ] || fail "the ad page"

# The launcher's requests, balanced over the instances.
for name in alice bob; do
  printf '%s-pw\n' "$name" | deploy_service add-user "$name@example.com" "$name" >/dev/null
done
login() { post /game/login.server.php "message=LogIn+Request.&email=$1%40example.com&password=$1-pw" | head -1 | sed -n 's/^LogIn Granted! .*|//p'; }
alice=$(login alice) bob=$(login bob)
[ -n "$alice" ] && [ -n "$bob" ] || fail "no logins through nginx"
keep_alive() { reply /game/check.server.php "message=Keep+Me+Loged%21&email=alice%40example.com&username=alice&loginid=$alice" | cut -c1-11; }
poll() { reply /game/chat.php "username=bob&loginid=$bob&command=CheckChat"; }
say() { reply /game/chat.php "username=alice&loginid=$alice&command=Send%21&channel=Global&chattext=$1"; }
[ "$(keep_alive)" = "200 ON!|OK|" ] || fail "keep-alive: $(keep_alive)"
[ "$(say one)" = "200 [Global] alice: one" ] || fail "the first line was not acknowledged"

# An instance dies: every request after it goes to the other one (nginx retries only what was
# never sent), with the same session, and the acknowledged line arrives once.
deploy_kill_instance 0
sleep 0.5 # nginx sees the instance's closed connections
for i in 1 2 3 4 5 6; do
  got=$(keep_alive)
  [ "$got" = "200 ON!|OK|" ] || fail "keep-alive $i after the kill: $got"
done
[ "$(poll)" = "200 [Global] alice: one" ] || fail "bob's poll after the kill: $(poll)"
for i in 1 2 3 4; do
  [ "$(say "after$i")" = "200 [Global] alice: after$i" ] || fail "line $i after the kill"
done
got=$(poll)
[ "$got" = "200 [Global] alice: after1|[Global] alice: after2|[Global] alice: after3|[Global] alice: after4" ] ||
  fail "lines sent after the kill, read by bob: $got"
deploy_start_instance 0

# The database restarts: error replies while it is away, then the same sessions again.
_deploy_pg_ctl -m fast -w stop >/dev/null
for i in 1 2 3 4; do
  got=$(keep_alive)
  [ "$got" = "500 Error!" ] || fail "keep-alive $i while the database is away: $got"
done
_deploy_start_database
for _ in $(seq 100); do [ "$(keep_alive)" = "200 ON!|OK|" ] && break; sleep 0.2; done
[ "$(keep_alive)" = "200 ON!|OK|" ] || fail "no keep-alive after the database came back"
[ "$(say back)" = "200 [Global] alice: back" ] || fail "no line after the database came back"
[ "$(poll)" = "200 [Global] alice: back" ] || fail "bob's poll after the database came back: $(poll)"

pids=("$deploy_nginx_pid" "${deploy_instance_pids[@]}" "$(head -1 "$DEPLOY_DIR/pg/data/postmaster.pid")")
deploy_down
# The database server is not this shell's child: once ended it may wait as a zombie for its
# reaper, which is not running.
for pid in "${pids[@]}"; do
  state=$(ps -o stat= -p "$pid" || true)
  [ -n "$state" ] && [[ $state != Z* ]] && fail "process $pid is still running after deploy_down: $(ps -o args= -p "$pid")"
done
if [ "$failures" -ne 0 ]; then
  echo "deploy-local-test: $failures failures" >&2
  exit 1
fi
echo "deploy-local-test: downloads, balancing, an instance kill and a database restart behave"
