#!/usr/bin/env bash
# Installs the packages and builds into build/ (idempotent).
#   scripts/build.sh [-DNAME=VALUE ...] [TARGET ...]
# -D settings go to CMake's configure step; without a TARGET everything is built.
# An existing build folder is configured again only when settings are given: the build
# itself re-runs CMake when a CMakeLists.txt changed.
set -euo pipefail
cd "$(dirname "$0")/.."
settings=() targets=()
for arg in "$@"; do
  case $arg in
    -D*) settings+=("$arg") ;;
    *) targets+=(--target "$arg") ;;
  esac
done
bash scripts/install-deps.sh
if [ ! -f build/build.ninja ] || [ ${#settings[@]} -gt 0 ]; then
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${settings[@]}"
fi
cmake --build build -j"$(nproc)" "${targets[@]}"
