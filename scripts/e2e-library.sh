#!/usr/bin/env bash
# End to end on a real X server: installs a sample game from the reference service, plays it,
# checks Play and Delete while its window is open and after a key closed it, deletes it, and
# writes screenshots of the shop, the details with the download bar, My Games and the running
# game to docs/screenshots/library-*.png. The test starts its own Xvfb.
# Under scripts/deploy-local.sh (`scripts/deploy-local.sh build/bin 2 -- scripts/e2e-library.sh`)
# the same against the local deployment: the demo content goes into it and the game comes from
# its nginx; the screenshots are then not kept.
# Usage: scripts/e2e-library.sh [build-dir]
set -euo pipefail
ROOT=$(cd "$(dirname "$0")/.." && pwd)
BUILD=$(cd "${1:-$ROOT/build}" && pwd)
for tool in Xvfb xdotool zip; do
  command -v $tool >/dev/null || { echo "missing $tool: run scripts/install-deps.sh" >&2; exit 1; }
done
cmake --build "$BUILD" --target library_desktop_test quorvel-service quorvel-sample-game quorvel-sample-game-next
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/runtime" && chmod 700 "$work/runtime"
shots=$ROOT/docs/screenshots
E2E_BIN=$BUILD/bin
source "$ROOT/scripts/lib/e2e-target.sh"
if e2e_on_deployment; then
  shots=$work/screenshots
  e2e_deployment_content 1.0.0.1 "$work/demo-accounts.txt"
fi
mkdir -p "$shots"
XDG_RUNTIME_DIR="$work/runtime" HOME="$work" QUORVEL_BIN_DIR="$BUILD/bin" QUORVEL_SOURCE_DIR="$ROOT" \
  QUORVEL_SCREENSHOT_DIR="$shots" "$BUILD/bin/library_desktop_test" -v1
