#!/usr/bin/env bash
# Installs, builds and starts the launcher. Its files (settings, Temp, Games) live in run/launcher.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
mkdir -p run/launcher
cd run/launcher
exec ../../build/bin/Quorvel
