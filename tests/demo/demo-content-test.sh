#!/usr/bin/env bash
# Runs scripts/make-demo-content.sh again and again on one data folder: the archives stay
# while the script and the programs are unchanged (only the launcher version is set), and
# are made anew when a program is rebuilt or the script changes.
# Usage: demo-content-test.sh SOURCE_DIR BIN_DIR
set -euo pipefail
source_dir=$1 bin_dir=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

# The script and the programs are copied, so the test may change them.
mkdir -p "$work/bin" "$work/scripts"
cp "$bin_dir/quorvel-service" "$bin_dir/quorvel-sample-game" "$bin_dir/quorvel-sample-game-next" "$work/bin/"
cp "$source_dir/scripts/make-demo-content.sh" "$work/scripts/"
data=$work/data

# Identity of every archive: inode and time of change (each run writes them as new files).
archives() { stat -c '%n %i %.9Z' "$data"/download/*.zip; }
launcher_version() { "$work/bin/quorvel-service" show "$data" | sed -n 's/^launcher version: //p'; }
make_content() { bash "$work/scripts/make-demo-content.sh" "$data" "$work/bin" "$1"; }

# step NAME VERSION CHANGE EXPECTED: runs the script with launcher VERSION after CHANGE
# (a command, or "true") and expects the archives "kept" or "remade".
step() {
  local name=$1 version=$2 change=$3 expected=$4 before after
  before=$(archives)
  eval "$change"
  make_content "$version" >"$work/out" || { fail "$name: the script failed: $(cat "$work/out")"; return; }
  after=$(archives)
  case $expected in
    kept) [ "$before" = "$after" ] || fail "$name: the archives were made again" ;;
    remade) [ "$before" != "$after" ] || fail "$name: the archives were kept" ;;
  esac
  [ "$(launcher_version)" = "$version" ] || fail "$name: launcher version $(launcher_version), not $version"
}

make_content 1.0.0.1 >/dev/null
# Two archives per game, and the update archive of the first published version of the game
# that is published with a patch.
[ "$(ls "$data"/download/*.zip | wc -l)" -eq 27 ] || fail "the first run made $(ls "$data"/download/*.zip | wc -l) archives"
patch_file=$data/download/StarfallDrift.P.1.0.0.0-1.1.0.0.patch
update_archive=$data/download/StarfallDrift.U.1.1.0.0.zip
[ -f "$patch_file" ] && [ -f "$data/download/StarfallDrift.M.1.1.0.0.manifest" ] || fail "no patch or manifest published"
[ -f "$patch_file" ] && [ "$(stat -c %s "$patch_file")" -lt $(( $(stat -c %s "$update_archive") / 10 )) ] ||
  fail "the patch is not small beside the update archive"
"$work/bin/quorvel-service" show "$data" | grep -qx "game StarfallDrift: 1.1.0.0" || fail "StarfallDrift 1.1.0.0 not announced"
accounts=$(cat "$data/demo-accounts.txt")

step "same inputs" 1.0.0.1 true kept
step "same inputs, another launcher version" 1.0.0.7 true kept
step "sample game rebuilt" 1.0.0.7 'cp "$work/bin/quorvel-sample-game" "$work/x" && mv "$work/x" "$work/bin/quorvel-sample-game"' remade
step "then unchanged again" 1.0.0.7 true kept
step "script changed" 1.0.0.8 'echo "# changed" >>"$work/scripts/make-demo-content.sh"' remade
step "service rebuilt" 1.0.0.8 'cp "$work/bin/quorvel-service" "$work/x" && mv "$work/x" "$work/bin/quorvel-service"' remade
step "stamp removed" 1.0.0.8 'rm "$data/demo-content.stamp"' remade
[ "$(cat "$data/demo-accounts.txt")" = "$accounts" ] || fail "the demo accounts changed"

if [ "$failures" -ne 0 ]; then
  echo "demo-content-test: $failures failures" >&2
  exit 1
fi
echo "demo-content-test: the demo content is made again exactly when its inputs change"
