#!/usr/bin/env bash
# Installs every Debian package Quorvel needs to build, run, test and benchmark.
# Idempotent and non-interactive; run as root (or through sudo).
set -euo pipefail

PACKAGES=(
  # build
  build-essential cmake ninja-build pkg-config git
  # launcher
  qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-webengine-dev
  libqt6opengl6-dev libgl-dev
  libzip-dev zlib1g-dev libssl-dev libcurl4-openssl-dev
  libxcb1-dev libxcb-ewmh-dev libqrencode-dev
  # reference service
  libcpp-httplib-dev libsqlite3-dev libsodium-dev sqlite3 openssl
  # tests and benchmarks
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth x11-utils imagemagick pulseaudio xdotool
  curl unzip zip wrk valgrind
  # fuzz targets: clang with its libFuzzer and sanitizer runtimes
  clang libclang-rt-14-dev
  # fonts so that the launcher draws real text under Xvfb and offscreen
  fonts-dejavu-core fontconfig
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=300 update -qq
$SUDO apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${missing[@]}"
