#!/usr/bin/env bash
# The launcher self-update end to end, under Xvfb, as a newcomer would watch it:
#   1. the reference service announces the launcher's own version: no "Update";
#   2. it announces the next version: "Update" appears in the status bar;
#   3. "Update" is pressed (xdotool): the signed demo installer is downloaded, verified, run,
#      and the launcher exits; the installer writes update-installed.txt;
#   4. the next start shows "Quorvel was updated to v<next>." and removes the marker.
# Screenshots go to docs/screenshots/self-update-*.png. Uses build/ (configured with the demo
# publisher key, as scripts/run.sh does) and keeps the demo key in run/installer.
# Under scripts/deploy-local.sh (`scripts/deploy-local.sh build/bin 2 -- scripts/e2e-self-update.sh`)
# the same against the local deployment: the versions are announced through its database and
# the installer is nginx's download; the screenshots are then not kept.
# Usage: scripts/e2e-self-update.sh
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd) ROOT=$(pwd)
source scripts/lib/e2e-target.sh
shots=$root/docs/screenshots
version=$(sed -n 's/^project(Quorvel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
next_version=$(echo "$version" | awk -F. '{ printf "%d.%d.%d.%d", $1, $2, $3, $4 + 1 }')
for tool in Xvfb xdotool import xdpyinfo curl; do
  command -v $tool >/dev/null || { echo "missing $tool: run scripts/install-deps.sh" >&2; exit 1; }
done

step() { echo "e2e: $*"; }
fail() { echo "e2e: FAILED: $*" >&2; exit 1; }

# The launcher trusts the demo publisher key, exactly as the main command builds it.
publisher_key=$(bash scripts/make-demo-installer.sh run/installer "$next_version")
if ! grep -q "QUORVEL_PUBLISHER_KEY:STRING=$publisher_key" build/CMakeCache.txt 2>/dev/null; then
  cmake -S . -B build -G Ninja -DQUORVEL_PUBLISHER_KEY="$publisher_key" >/dev/null
fi
cmake --build build -j2 --target Quorvel quorvel-service >/dev/null
step "launcher v$version built with the demo publisher key ${publisher_key:0:16}..."

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

service=build/bin/quorvel-service
if e2e_on_deployment; then
  data=$QUORVEL_DEPLOY_DATA origin=$QUORVEL_DEPLOY_ORIGIN ca=$QUORVEL_CA_FILE shots=$work/screenshots
  operator() { e2e_deployment_command "$@"; }
else
  data=$work/data origin= ca=$work/certs/ca.pem
  operator() { local command=$1; shift; "$service" "$command" "$data" "$@"; }
  bash scripts/make-certs.sh "$work/certs" >/dev/null
  operator init >/dev/null
fi
operator set-launcher-version "$version" >/dev/null
cp run/installer/QuorvelSetup.exe "$data/download/QuorvelSetup.exe"
if [ -z "$origin" ]; then
  port=$(( 20000 + RANDOM % 20000 ))
  origin=https://127.0.0.1:$port
  "$service" serve "$data" --address 127.0.0.1 --port "$port" \
    --cert "$work/certs/server.pem" --key "$work/certs/server.key" >/dev/null 2>&1 &
  pids+=($!)
fi
for _ in $(seq 100); do
  curl -s --cacert "$ca" "$origin/" >/dev/null && break
  sleep 0.1
done
step "reference service on $origin announces v$version"

# A virtual screen on a free display number (Xvfb writes the number it took).
Xvfb -displayfd 3 -screen 0 1920x1080x24 -noreset -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=:$(cat "$work/display") QT_QPA_PLATFORM=xcb
for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
mkdir -p "$work/launcher" "$work/runtime" && chmod 700 "$work/runtime"
# The web view's sandbox cannot run as root.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

start_launcher() {
  (cd "$work/launcher" && XDG_RUNTIME_DIR="$work/runtime" QUORVEL_SERVICE_ORIGIN="$origin" \
     QUORVEL_CA_FILE="$ca" exec "$root/build/bin/Quorvel") \
    >"$work/launcher.log" 2>&1 &
  app_pid=$!
  pids+=($app_pid)
  wid=$(xdotool search --sync --onlyvisible --name '^Quorvel   v' | head -1)
  eval "$(xdotool getwindowgeometry --shell "$wid" | sed 's/^/W/')"
  sleep 1.5
}

# The Update button: from 0.33 of the status bar's width, centred at 0.04 of the window height.
# Its text is orange (255, 165, 0): the button shows when orange pixels are there.
update_x() { awk -v x="$WX" -v w="$WWIDTH" 'BEGIN { printf "%d", x + w * 0.345 }'; }
update_y() { awk -v y="$WY" -v h="$WHEIGHT" 'BEGIN { printf "%d", y + h * 0.04 }'; }
update_shown() {
  local w=$(( WWIDTH / 7 )) h=$(( WHEIGHT * 6 / 100 ))
  local x=$(( WX + WWIDTH * 33 / 100 )) y=$(( WY + WHEIGHT / 100 ))
  import -window root -crop "${w}x${h}+${x}+${y}" -depth 8 txt:- 2>/dev/null | grep -o 'srgb([0-9,]*)' |
    awk -F'[(),]' '$2 > 200 && $3 > 120 && $4 < 80 { n++ } END { exit !(n > 20) }'
}
snap() { import -window root "$shots/self-update-$1.png"; step "wrote $shots/self-update-$1.png"; }

mkdir -p "$shots"
start_launcher
step "launcher started (window ${WWIDTH}x${WHEIGHT} at $WX,$WY)"
sleep 3.5 # one keep-alive round
update_shown && fail "Update shows while the service announces the launcher's own version"
step "no Update while the service announces v$version"

operator set-launcher-version "$next_version" >/dev/null
step "the service now announces v$next_version"
shown=no
for _ in $(seq 40); do
  if update_shown; then shown=yes; break; fi
  sleep 0.25
done
[ $shown = yes ] || fail "Update did not appear within 10 s"
step "Update appeared"
snap button

xdotool mousemove "$(update_x)" "$(update_y)" click 1
step "Update pressed"
sleep 0.3
snap download-bar

for _ in $(seq 300); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app_pid" 2>/dev/null && fail "the launcher did not exit after the update"
step "the launcher exited"
for _ in $(seq 100); do [ -f "$work/launcher/update-installed.txt" ] && break; sleep 0.1; done
[ -f "$work/launcher/update-installed.txt" ] || fail "the demo installer did not run"
step "the demo installer ran: update-installed.txt = $(cat "$work/launcher/update-installed.txt")"

start_launcher
snap next-start
for _ in $(seq 50); do [ -f "$work/launcher/update-installed.txt" ] || break; sleep 0.1; done
[ -f "$work/launcher/update-installed.txt" ] && fail "the next start left the marker in place"
step "the next start reported the update (see self-update-next-start.png) and removed the marker"
xdotool key --window "$wid" alt+F4
for _ in $(seq 50); do kill -0 "$app_pid" 2>/dev/null || break; sleep 0.1; done
step "PASSED"
