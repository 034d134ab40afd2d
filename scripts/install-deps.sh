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
  # translations: lupdate and lrelease, and CMake's qt_add_translations
  qt6-l10n-tools qt6-tools-dev
  # Qt's own texts (dialog buttons, a line edit's menu) in the shipped languages
  qt6-translations-l10n
  # whole-buffer inflation of the smaller archive entries when a game is extracted
  libdeflate-dev
  # update patches (zstd with the old file as reference) and xdelta3, the update bench's reference
  libzstd-dev xdelta3
  libxcb1-dev libqrencode-dev
  # game controllers (SDL2's game controller API)
  libsdl2-dev
  # the saved password in the desktop's keyring (QtKeychain loads libsecret when it runs)
  qtkeychain-qt6-dev libsecret-1-0
  # the launcher as a native Wayland client
  qt6-wayland
  # reference service (HTTPS server: Boost.Beast/Asio, headers only; storage: SQLite, or
  # PostgreSQL through libpqxx, whose server programs the tests run in a temporary folder)
  libboost-dev libsqlite3-dev libsodium-dev sqlite3 openssl libpqxx-dev postgresql
  # the service's memory allocator
  libjemalloc-dev
  # tests and benchmarks (cpp-httplib: the independent client of the service tests and the
  # scripted servers of the download tests)
  libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  xvfb xauth x11-utils imagemagick pulseaudio xdotool
  # the start-up bench's watcher: a window's first content, seen from the X server
  libxcb-damage0-dev
  # desktop tests: a window manager, a headless Wayland compositor, a private session bus
  openbox weston dbus
  # the screen-reader test: the accessibility bus and its registry, read through pyatspi
  at-spi2-core python3-pyatspi
  # the keyring tests: a keyring daemon on a private session bus, and an independent reader
  gnome-keyring libsecret-tools
  curl unzip zip wrk valgrind
  # a web server no one here wrote: the tests of continued downloads, and the front of the
  # service's deployment (scripts/deploy-local.sh, dist/service/nginx-site.conf.in)
  nginx
  # bsdtar, the second reference of the extraction bench
  libarchive-tools
  # fuzz targets: clang with its libFuzzer and sanitizer runtimes
  clang libclang-rt-14-dev
  # fonts so that the launcher draws real text under Xvfb and offscreen
  fonts-dejavu-core fontconfig
  # the installed launcher: its checks, and the Debian package (cpack's library dependencies)
  desktop-file-utils appstream lintian dpkg-dev file
  # the service's systemd unit: systemd-analyze, and man for the unit's manual page
  systemd man-db
)

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

# One query for the whole list: every start of scripts/run.sh passes through here.
# dpkg-query fails when a name is unknown to dpkg; the others are still listed.
installed=" $( { dpkg-query -W -f='${Package} ${Status}\n' "${PACKAGES[@]}" 2>/dev/null || true; } |
  awk '$2 == "install" && $4 == "installed" { printf "%s ", $1 }')"
missing=()
for p in "${PACKAGES[@]}"; do
  [[ $installed == *" $p "* ]] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all ${#PACKAGES[@]} packages present"
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get -o DPkg::Lock::Timeout=300 update -qq
$SUDO apt-get -o DPkg::Lock::Timeout=300 install -y -qq --no-install-recommends "${missing[@]}"
