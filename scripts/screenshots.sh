#!/usr/bin/env bash
# Screenshots of the real launcher under Xvfb at three screen sizes, written to
# docs/screenshots/<screen>-<width>x<height>.png. Screens are reached with xdotool as a
# player would: keys and clicks at the layout's fractions of the window. The launcher talks
# to the reference service with demo content on loopback; a second player is scripted with
# curl for the chat.
# With "2x" after the build folder, the screens are taken on a screen scaled by 2 (Qt's
# QT_SCALE_FACTOR=2 on an Xvfb of twice the pixels) at 1366x768, written as
# <screen>-<width>x<height>@2x.png.
# With SCREENSHOT_LANGUAGE=de (or fr), the launcher runs in that language and the login,
# settings, shop and details screens are taken at 1366x768 and 1920x1080, written as
# <screen>-<width>x<height>-<language>.png.
# SCREENSHOT_DISPLAY picks the Xvfb display (default :95).
# Usage: scripts/screenshots.sh [build-dir] [2x]
# Extend it by adding a line to the `shoot` sequence at the bottom.
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
SCALE=1 SUFFIX= SIZES="1366x768 1920x1080 2560x1440"
if [ "${2:-}" = 2x ]; then
  SCALE=2 SUFFIX=@2x SIZES="1366x768"
  export QT_SCALE_FACTOR=2
fi
LANGUAGE_SHOTS=${SCREENSHOT_LANGUAGE:-}
if [ -n "$LANGUAGE_SHOTS" ]; then
  SUFFIX="-$LANGUAGE_SHOTS$SUFFIX"
  [ "$SCALE" = 1 ] && SIZES="1366x768 1920x1080"
  export LANGUAGE=$LANGUAGE_SHOTS
fi
OUT=$ROOT/docs/screenshots
mkdir -p "$OUT"
for tool in Xvfb xdotool import xdpyinfo curl openssl zip; do
  command -v $tool >/dev/null || { echo "missing $tool: run scripts/install-deps.sh" >&2; exit 1; }
done

DISPLAY_NUMBER=${SCREENSHOT_DISPLAY:-:95}
export DISPLAY=$DISPLAY_NUMBER QT_QPA_PLATFORM=xcb
# The web view's sandbox cannot run as root.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1

# The reference service with demo content, announcing the launcher's own version.
DEMO=$(mktemp -d)
SERVICE_PID= XVFB_PID= APP_PID=
cleanup() {
  for pid in $APP_PID $XVFB_PID $SERVICE_PID; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$DEMO"
}
trap cleanup EXIT
version=$(sed -n 's/^project(Quorvel VERSION \([0-9.]*\).*/\1/p' "$ROOT/CMakeLists.txt")
bash "$ROOT/scripts/make-certs.sh" "$DEMO/certs" >/dev/null
bash "$ROOT/scripts/make-demo-content.sh" "$DEMO/data" "$BUILD/bin" "$version" >/dev/null
"$BUILD/bin/quorvel-service" serve "$DEMO/data" --address 127.0.0.1 --port 0 \
  --cert "$DEMO/certs/server.pem" --key "$DEMO/certs/server.key" >"$DEMO/service.out" 2>/dev/null &
SERVICE_PID=$!
for _ in $(seq 100); do grep -q listening "$DEMO/service.out" && break; sleep 0.1; done
ORIGIN=$(sed -n 's/^listening on //p' "$DEMO/service.out" | head -1)
[ -n "$ORIGIN" ] || { echo "the reference service did not start" >&2; exit 1; }
account() { sed -n "s/^$1@example.com //p" "$DEMO/data/demo-accounts.txt"; }
# The player on the screenshots has a throw-away password of this demo folder only.
echo "screenshots" | "$BUILD/bin/quorvel-service" add-user "$DEMO/data" "sam@example.com" "sam" >/dev/null

# A second player, scripted: logs in once, then posts chat requests.
bob_login() {
  local reply
  reply=$(curl -s --cacert "$DEMO/certs/ca.pem" "$ORIGIN/game/login.server.php" \
    --data-urlencode "message=LogIn Request." --data-urlencode "email=bob@example.com" \
    --data-urlencode "password=$(account bob)")
  BOB_ID=${reply##*|}
}
bob_chat() {
  curl -s --cacert "$DEMO/certs/ca.pem" "$ORIGIN/game/chat.php" --data-urlencode "username=bob" \
    --data-urlencode "loginid=$BOB_ID" "$@" >/dev/null
}

# Click at fractions (fx, fy) of the launcher window.
click_at() {
  local x=$(awk -v x="$WX" -v w="$WW" -v f="$1" 'BEGIN { printf "%d", x + w * f }')
  local y=$(awk -v y="$WY" -v h="$WH" -v f="$2" 'BEGIN { printf "%d", y + h * f }')
  xdotool mousemove "$x" "$y" click 1
  sleep 0.6
}
key() { xdotool key "$@"; sleep 0.6; }
snap() { import -window root "$OUT/$1-${SIZE}${SUFFIX}.png"; echo "wrote docs/screenshots/$1-${SIZE}${SUFFIX}.png"; }

# Menu buttons: the column is 0.17 x 0.921 of the window, centred at (0.085, 0.54); each button is
# 0.7 of its width wide and width / 3.5 high, its top at the given fraction of the column height.
menu_y() { awk -v t="$1" -v w="$WW" -v h="$WH" 'BEGIN { printf "%.4f", (0.0795 * h + t * 0.921 * h + 0.1 * 0.17 * w) / h }'; }

# Starts the launcher in $WORK, pointed at the demo service, and reads its window geometry.
start_launcher() {
  (cd "$WORK" && XDG_RUNTIME_DIR="$WORK/runtime" QUORVEL_SERVICE_ORIGIN="$ORIGIN" \
    QUORVEL_CA_FILE="$DEMO/certs/ca.pem" exec "$BUILD/bin/Quorvel") >/dev/null 2>&1 &
  APP_PID=$!
  # Windows of the launcher that went before may vanish while xdotool walks the tree: retry.
  WID=
  for _ in $(seq 100); do
    WID=$(xdotool search --onlyvisible --name '^Quorvel   v' 2>/dev/null | head -1 || true)
    [ -n "$WID" ] && break
    sleep 0.1
  done
  [ -n "$WID" ] || { echo "the launcher window did not appear" >&2; exit 1; }
  sleep 1.5
  eval "$(xdotool getwindowgeometry --shell "$WID" | sed 's/^/W/')"
  WW=$WWIDTH WH=$WHEIGHT
}

# Alt+F4 runs the exit sequence; the launcher ends 1500 ms later.
stop_launcher() {
  key alt+F4
  for _ in $(seq 50); do kill -0 $APP_PID 2>/dev/null || break; sleep 0.1; done
  if kill -0 $APP_PID 2>/dev/null; then echo "the launcher did not end after Alt+F4" >&2; kill $APP_PID; fi
  wait $APP_PID 2>/dev/null || true
}

for SIZE in $SIZES; do
  PIXELS=$(echo "$SIZE" | awk -F x -v s="$SCALE" '{ printf "%dx%d", $1 * s, $2 * s }')
  Xvfb $DISPLAY_NUMBER -screen 0 ${PIXELS}x24 -nolisten tcp >/dev/null 2>&1 &
  XVFB_PID=$!
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.05; done
  kill -0 $XVFB_PID 2>/dev/null || { echo "Xvfb could not start on $DISPLAY_NUMBER (in use?)" >&2; exit 1; }
  WORK=$(mktemp -d)
  mkdir -p "$WORK/runtime" && chmod 700 "$WORK/runtime"
  start_launcher
  echo "screen $SIZE: window ${WWIDTH}x${WHEIGHT} at ${WX},${WY}"

  # The sequence of screens.
  click_at 0.5 0.3                       # focus the window (a drag surface)
  snap login
  if [ -n "$LANGUAGE_SHOTS" ]; then
    # The screens whose words a translation changes most.
    click_at 0.90 0.04 && snap settings && key Escape
    key alt+F9 && snap shop
    click_at 0.384 0.453 && snap details
    stop_launcher
    kill $XVFB_PID 2>/dev/null || true
    wait $XVFB_PID 2>/dev/null || true
    rm -rf "$WORK"
    continue
  fi
  key Return && snap console             # "Log In" with empty boxes: the console line
  sleep 4.5                              # the console hides again
  click_at 0.045 0.04 && snap credits && key Escape
  click_at 0.90 0.04 && snap settings && key Escape
  key alt+F9 && snap shop                # the hidden chord opens the shop
  click_at 0.384 0.453 && snap details # the left cover: game details
  click_at 0.085 "$(menu_y 0.175)" && snap mygames
  click_at 0.085 "$(menu_y 0.325)" && snap news
  click_at 0.085 "$(menu_y 0.4)" && snap social
  click_at 0.085 "$(menu_y 0.1)" && snap home

  stop_launcher

  # A session: sam logs in once the service reports "ON"; Home shows an advertisement and
  # the news.
  start_launcher
  sleep 3
  click_at 0.80 0.30 && xdotool type --delay 20 "sam@example.com"
  click_at 0.80 0.392 && xdotool type --delay 20 "screenshots"
  key Return
  sleep 6                                # the advertisement page loads
  snap session-home
  click_at 0.085 "$(menu_y 0.325)" && snap session-news
  click_at 0.085 "$(menu_y 0.1)"
  # bob says hello to everyone and whispers to sam; sam's next polls show both.
  bob_login
  bob_chat --data-urlencode "command=Send!" --data-urlencode "channel=Global" \
    --data-urlencode "chattext=Hello everyone, anyone up for a match?"
  bob_chat --data-urlencode "command=Whisper" --data-urlencode "wshpto=sam" \
    --data-urlencode "chattext=psst, the new update is out"
  sleep 1.5
  key Return
  xdotool type --delay 20 "hi bob, count me in"
  snap session-chat
  key Return
  stop_launcher

  kill $XVFB_PID 2>/dev/null || true
  wait $XVFB_PID 2>/dev/null || true
  rm -rf "$WORK"
done
