#!/usr/bin/env bash
# End to end with the README's main command: scripts/run.sh builds, starts the reference
# service and the launcher (here on an Xvfb of this script's own). The player alice types her
# e-mail and password into the launcher's login box and presses Enter, as a player does
# (xdotool); bob, a scripted client (curl), logs in, says hello to everyone and whispers to
# alice; alice answers through the launcher's chat input, and bob's poll must read her line.
# Screenshot of alice's launcher with both lines: docs/screenshots/e2e-chat.png. Alt+F4 ends
# the launcher, and run.sh stops the service.
# Under scripts/deploy-local.sh (`scripts/deploy-local.sh build/bin 2 -- scripts/e2e-chat.sh`)
# the same against the local deployment: the demo content goes into it, the launcher and bob
# talk to nginx, and the launcher is started by this script.
# Usage: scripts/e2e-chat.sh
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
cd "$ROOT"
for tool in Xvfb xdotool import curl; do
  command -v $tool >/dev/null || { echo "missing $tool: run scripts/install-deps.sh" >&2; exit 1; }
done
. scripts/lib/xvfb.sh
. scripts/lib/e2e-target.sh
start_xvfb 1920x1080
work=$(mktemp -d)
RUN_PID=
cleanup() {
  # run.sh's children (the service, the launcher), or the launcher started here.
  if [ -n "$RUN_PID" ]; then
    if e2e_on_deployment; then kill "$RUN_PID" 2>/dev/null || true; else pkill -P "$RUN_PID" 2>/dev/null || true; fi
  fi
  kill "$XVFB_PID" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

fail() { echo "e2e-chat: FAILED: $*" >&2; echo "--- run.sh output" >&2; tail -20 "$work/run.log" >&2; exit 1; }
step() { echo "e2e-chat: $*"; }

if e2e_on_deployment; then
  origin=$QUORVEL_DEPLOY_ORIGIN ca=$QUORVEL_CA_FILE accounts=$work/demo-accounts.txt
  cmake --build build --target quorvel_runtime >/dev/null
  version=$(sed -n 's/^project(Quorvel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
  e2e_deployment_content "$version" "$accounts"
  mkdir -p "$work/launcher"
  # The web view's sandbox cannot run as root.
  [ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
  (cd "$work/launcher" && QUORVEL_SERVICE_ORIGIN=$origin exec "$ROOT/build/bin/Quorvel") >"$work/run.log" 2>&1 &
  RUN_PID=$!
else
  export QUORVEL_DEMO_PORT=${QUORVEL_DEMO_PORT:-8453}
  origin="https://127.0.0.1:$QUORVEL_DEMO_PORT" ca=run/certs/ca.pem accounts=run/data/demo-accounts.txt
  bash scripts/run.sh >"$work/run.log" 2>&1 &
  RUN_PID=$!
fi
for _ in $(seq 1800); do # the first run builds everything
  curl -s --cacert "$ca" "$origin/" >/dev/null 2>&1 && break
  kill -0 "$RUN_PID" 2>/dev/null || fail "the launcher (or scripts/run.sh) ended early"
  sleep 1
done
window=""
for _ in $(seq 120); do
  window=$(xdotool search --name "^Quorvel   v" 2>/dev/null | head -1) && [ -n "$window" ] && break
  sleep 0.5
done
[ -n "$window" ] || fail "no launcher window"
step "the service answers at $origin and the launcher window is up"
sleep 4 # the first status reply: the login box accepts a login only while the service is "ON"

read -r alice_mail alice_password < <(grep '^alice@' "$accounts")
read -r bob_mail bob_password < <(grep '^bob@' "$accounts")
xdotool windowfocus --sync "$window"
xdotool type --delay 20 "$alice_mail"
xdotool key Tab
xdotool type --delay 20 "$alice_password"
xdotool key Return
step "alice typed her e-mail and password and pressed Enter"

post() { curl -sS --fail --cacert "$ca" "$origin$1" "${@:2}"; }
reply=$(post /game/login.server.php --data-urlencode "message=LogIn Request." \
  --data-urlencode "email=$bob_mail" --data-urlencode "password=$bob_password")
case "$reply" in "LogIn Granted! "*) ;; *) fail "bob's login: $reply" ;; esac
bob_id=${reply##*|}
bob_name=${reply#LogIn Granted! }
bob_name=${bob_name%|*}
chat() { post /game/chat.php --data-urlencode "username=$bob_name" --data-urlencode "loginid=$bob_id" "$@"; }
chat --data-urlencode "command=Join!" --data-urlencode "channel=Global" >/dev/null
sleep 3 # alice's login and her join of Global
said=$(chat --data-urlencode "command=Send!" --data-urlencode "channel=Global" \
  --data-urlencode "chattext=hello from bob")
whispered=$(chat --data-urlencode "command=Whisper" --data-urlencode "wshpto=alice" \
  --data-urlencode "chattext=psst, alice")
step "bob said \"$said\" and whispered \"$whispered\""
case "$whispered" in *"to alice"*) ;; *) fail "the whisper did not reach alice's session: $whispered" ;; esac

sleep 2 # alice's chat polls every 500 ms
# The README's screenshot is the single instance's; a run on the deployment keeps none.
shot=$ROOT/docs/screenshots/e2e-chat.png
e2e_on_deployment && shot=$work/e2e-chat.png
import -window root "$shot"
step "screenshot: $shot"

# Alice answers: Enter opens the chat input, Enter sends the line.
xdotool windowfocus --sync "$window"
xdotool key Return
xdotool type --delay 20 "hi bob"
xdotool key Return
heard=""
for _ in $(seq 20); do
  heard+=$(chat --data-urlencode "command=CheckChat" --data-urlencode "channel=Global")
  case "$heard" in *"alice: hi bob"*) break ;; esac
  sleep 0.5
done
case "$heard" in *"alice: hi bob"*) step "bob's poll read alice's answer: \"$heard\"" ;; *) fail "bob never read alice's answer" ;; esac

xdotool windowfocus --sync "$window"
xdotool key alt+F4
for _ in $(seq 20); do kill -0 "$RUN_PID" 2>/dev/null || break; sleep 0.5; done
kill -0 "$RUN_PID" 2>/dev/null && fail "the launcher did not end after Alt+F4"
RUN_PID=
step "Alt+F4: the launcher ended$(e2e_on_deployment || echo " and run.sh stopped the service")"
echo "e2e-chat: PASSED"
