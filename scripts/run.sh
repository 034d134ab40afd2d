#!/usr/bin/env bash
# Installs, builds, starts the reference service with demo content on loopback, and starts
# the launcher pointed at it. Everything the demo writes lives in run/:
#   run/certs     throw-away certificate authority and server certificate
#   run/data      the service's data (accounts, downloads, advertisement pages)
#   run/installer the demo publisher key and the signed demo installer
#   run/launcher  the launcher's own folder (settings files, Temp, Games)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
port=${QUORVEL_DEMO_PORT:-8443}
version=$(sed -n 's/^project(Quorvel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
next_version=$(echo "$version" | awk -F. '{ printf "%d.%d.%d.%d", $1, $2, $3, $4 + 1 }')

# The demo installer is signed by a demo publisher key; the launcher is built to trust it.
# The signing tool comes first, so that the launcher is built once, already with that key.
bash scripts/build.sh quorvel-sign
publisher_key=$(bash scripts/make-demo-installer.sh run/installer "$next_version")
if grep -q "QUORVEL_PUBLISHER_KEY:STRING=$publisher_key" build/CMakeCache.txt; then
  bash scripts/build.sh quorvel_runtime
else
  bash scripts/build.sh -DQUORVEL_PUBLISHER_KEY="$publisher_key" quorvel_runtime
fi

[ -f run/certs/ca.pem ] || bash scripts/make-certs.sh run/certs
bash scripts/make-demo-content.sh run/data build/bin "$version"
cp run/installer/QuorvelSetup.exe run/data/download/QuorvelSetup.exe

pids=()
cleanup() { for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done; }
trap cleanup EXIT

build/bin/quorvel-service serve run/data --address 127.0.0.1 --port "$port" \
  --cert run/certs/server.pem --key run/certs/server.key &
pids+=($!)
for _ in $(seq 1 100); do
  curl -s --cacert run/certs/ca.pem "https://127.0.0.1:$port/" >/dev/null && break
  sleep 0.1
done

if [ -z "${DISPLAY:-}" ]; then
  echo "run: no display; the launcher runs on a virtual screen :94 (Xvfb)"
  Xvfb :94 -screen 0 1920x1080x24 -noreset -nolisten tcp >/dev/null 2>&1 &
  pids+=($!)
  export DISPLAY=:94
  sleep 1
fi

echo
echo "Reference service: https://127.0.0.1:$port   (operator: build/bin/quorvel-service ... run/data)"
echo "Demo accounts (e-mail password):"
sed 's/^/  /' run/data/demo-accounts.txt
echo "To watch a launcher update: build/bin/quorvel-service set-launcher-version run/data $next_version"
echo

# The web view's sandbox cannot run as root.
[ "$(id -u)" -eq 0 ] && export QTWEBENGINE_DISABLE_SANDBOX=1
mkdir -p run/launcher
cd run/launcher
QUORVEL_SERVICE_ORIGIN="https://127.0.0.1:$port" QUORVEL_CA_FILE="$root/run/certs/ca.pem" \
  "$root/build/bin/Quorvel"
