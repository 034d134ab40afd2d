#!/usr/bin/env bash
# Fills a quorvel-service data folder with demo content:
#   - three demo accounts (alice, bob, carol) with random passwords, written to
#     DATA_DIR/demo-accounts.txt (readable by its owner only);
#   - the launcher version LAUNCHER_VERSION, 3 advertisement pages, 5 news pictures;
#   - for every catalog game an install archive "<Folder>.zip" holding the sample game 1.0.0.0
#     and an update archive "<Folder>.U.1.1.0.0.zip" holding the sample game 1.1.0.0, each as
#     "<Folder>.exe" at the top level with its executable mode set;
#   - but StarfallDrift is published as a publisher ships a game ("quorvel-service publish"):
#     1.0.0.0 and then 1.1.0.0, each the sample game and a 2 MiB pack "data/Starfall.pak",
#     with 4 KiB of the pack changed between them, so that the service also keeps the
#     manifests and a small patch from 1.0.0.0 to 1.1.0.0; its install archive stays 1.0.0.0.
# Announced versions: most games 1.0.0.0 (Play after install), StarfallDrift 1.1.0.0 (Update
# after install), PocketPlanets NoVer (always Play, started without credentials).
# Usage: make-demo-content.sh DATA_DIR BIN_DIR LAUNCHER_VERSION [DATABASE]
# A second call with the same script, service and sample games only sets the launcher version:
# DATA_DIR/demo-content.stamp records what the content was made from. With a DATABASE
# (postgresql://..., e.g. a deployment's) the accounts and settings go there, and the content
# is made each time; the data folder and the database are the caller's, made already (init
# would close a folder that nginx serves to its owner alone).
set -euo pipefail

if [ $# -lt 3 ] || [ $# -gt 4 ]; then
  echo "usage: $0 DATA_DIR BIN_DIR LAUNCHER_VERSION [DATABASE]" >&2
  exit 2
fi
data=$(realpath -m "$1") bin=$(realpath -m "$2") launcher_version=$3 database=${4:-}
service="$bin/quorvel-service"
# quorvel-service COMMAND on the data folder (and the database).
service_command() {
  local command=$1
  shift
  "$service" "$command" "$data" "$@" ${database:+--database "$database"}
}
for program in "$service" "$bin/quorvel-sample-game" "$bin/quorvel-sample-game-next"; do
  [ -x "$program" ] || { echo "make-demo-content: $program is missing; build it first." >&2; exit 1; }
done
command -v zip >/dev/null || { echo "make-demo-content: the zip tool is missing." >&2; exit 1; }

installed_version=1.0.0.0
update_version=1.1.0.0

# What the content is made from: this script and the programs, by size, inode and time of
# change (a rebuilt program is a new file). Reading the programs whole would cost more than
# remaking the archives.
stamp="$data/demo-content.stamp"
fingerprint=$( { stat -c '%n %s %i %.9Y' "$service" "$bin/quorvel-sample-game" "$bin/quorvel-sample-game-next"
                 cat "${BASH_SOURCE[0]}"; } | sha256sum | cut -d' ' -f1)
if [ -z "$database" ] && [ -f "$stamp" ] && [ "$(cat "$stamp")" = "$fingerprint" ]; then
  service_command set-launcher-version "$launcher_version" >/dev/null
  echo "make-demo-content: $data is up to date; demo accounts and passwords are in $data/demo-accounts.txt"
  exit 0
fi
rm -f "$stamp"

[ -n "$database" ] || service_command init >/dev/null
service_command set-launcher-version "$launcher_version" >/dev/null
service_command set ads 3 >/dev/null
service_command set news 5 >/dev/null

accounts_file="$data/demo-accounts.txt"
( umask 077; touch "$accounts_file" )
for name in alice bob carol; do
  if ! service_command show | grep -q "^account $name "; then
    password=$(openssl rand -base64 12)
    printf '%s\n' "$password" | service_command add-user "$name@example.com" "$name" >/dev/null
    printf '%s@example.com %s\n' "$name" "$password" >> "$accounts_file"
  fi
done

for n in 1 2 3; do
  cat > "$data/ads/ad$n.html" <<HTML
<!DOCTYPE html>
<html lang="en"><head><meta charset="utf-8"><title>Quorvel advertisement $n</title>
<style>body{margin:0;font-family:sans-serif;color:#fff;background:hsl($((n * 110)),45%,30%);
display:flex;align-items:center;justify-content:center;height:100vh;text-align:center}</style></head>
<body><div><h1>Quorvel Games</h1><p>Demo advertisement $n of 3</p></div></body></html>
HTML
done

stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

# publish_demo_versions FOLDER: two published versions of one game and the patch between them.
publish_demo_versions() {
  local folder=$1 old=$stage/$installed_version new=$stage/$update_version
  rm -rf "$data/builds/$folder" "$data/download/$folder".*
  mkdir -p "$old/data" "$new/data"
  install -m 755 "$bin/quorvel-sample-game" "$old/$folder.exe"
  install -m 755 "$bin/quorvel-sample-game-next" "$new/$folder.exe"
  # The same pseudo-random pack on every run, and 4 KiB of it rewritten in the next version.
  head -c $((2 << 20)) /dev/zero | openssl enc -aes-128-ctr -nosalt -K 51756f7276656c44656d6f5061636b31 \
    -iv 00000000000000000000000000000000 > "$old/data/Starfall.pak"
  cp "$old/data/Starfall.pak" "$new/data/Starfall.pak"
  head -c 4096 /dev/zero | tr '\0' 'N' | dd of="$new/data/Starfall.pak" bs=4096 seek=300 conv=notrunc status=none
  service_command publish "$folder" "$old" "$installed_version" >/dev/null
  cp "$data/download/$folder.zip" "$stage/$folder.first.zip"
  service_command publish "$folder" "$new" "$update_version" >/dev/null
  # A publisher's install archive is of the newest version; the demo keeps the first one's, so
  # that an install of the game is followed by its update.
  mv -f "$stage/$folder.first.zip" "$data/download/$folder.zip"
}
# The catalog's folder names, in catalog order, as the service knows them.
folders=$(service_command show | sed -n 's/^game \([^:]*\):.*/\1/p')
for folder in $folders; do
  if [ "$folder" = StarfallDrift ]; then
    publish_demo_versions "$folder"
    continue
  fi
  for kind in install update; do
    rm -rf "$stage/$kind" && mkdir -p "$stage/$kind"
    if [ $kind = install ]; then
      program="$bin/quorvel-sample-game" archive="$folder.zip"
    else
      program="$bin/quorvel-sample-game-next" archive="$folder.U.$update_version.zip"
    fi
    install -m 755 "$program" "$stage/$kind/$folder.exe"
    (cd "$stage/$kind" && zip -q -X "$stage/$archive" "$folder.exe")
    mv -f "$stage/$archive" "$data/download/$archive"
  done
  case $folder in
    PocketPlanets) version=NoVer ;;
    *) version=$installed_version ;;
  esac
  service_command set-game-version "$folder" "$version" >/dev/null
done

[ -n "$database" ] || { printf '%s\n' "$fingerprint" > "$stamp.new" && mv -f "$stamp.new" "$stamp"; }
echo "make-demo-content: $data is ready; demo accounts and passwords are in $accounts_file"
