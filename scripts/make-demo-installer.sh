#!/usr/bin/env bash
# Builds the signed demo launcher installer that the reference service ships.
#
#   scripts/make-demo-installer.sh OUT_DIR VERSION
#
# Writes OUT_DIR/QuorvelSetup.exe, signed for VERSION (four numbers, e.g. 1.0.0.2), with
# the private key OUT_DIR/publisher.key (made on the first run, reused after; owner-only;
# QUORVEL_DEMO_KEY names another file). Prints the public key, 64 hex digits, as the only
# line on stdout: configure the launcher with -DQUORVEL_PUBLISHER_KEY=<that>. Copy only
# QuorvelSetup.exe into the service's download folder, never the key.
# quorvel-sign is taken from build/bin unless QUORVEL_SIGN names it.
set -euo pipefail

if [ $# -ne 2 ]; then
  echo "usage: $0 OUT_DIR VERSION" >&2
  exit 2
fi
out=$1
version=$2
root=$(cd "$(dirname "$0")/.." && pwd)
sign=${QUORVEL_SIGN:-$root/build/bin/quorvel-sign}
key=${QUORVEL_DEMO_KEY:-$out/publisher.key}

if [[ ! $version =~ ^[0-9]+\.[0-9]+\.[0-9]+\.[0-9]+$ ]]; then
  echo "make-demo-installer: VERSION must be four numbers like 1.0.0.2, not '$version'" >&2
  exit 2
fi
if [ ! -x "$sign" ]; then
  echo "make-demo-installer: $sign is missing; build it: cmake --build build --target quorvel-sign" >&2
  exit 1
fi

mkdir -p "$out"
if [ ! -f "$key" ]; then
  "$sign" keygen "$key" >/dev/null
fi
public_key=$("$sign" pubkey "$key")

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
sed "s/@VERSION@/$version/" "$root/tools/demo-installer/QuorvelSetup.sh.in" > "$work/QuorvelSetup.sh"
"$sign" sign --key "$key" --version "$version" "$work/QuorvelSetup.sh" "$out/QuorvelSetup.exe"
"$sign" verify --pubkey "$public_key" "$out/QuorvelSetup.exe" >&2
echo "$public_key"
