#!/usr/bin/env bash
# Installs the launcher into a temporary prefix and checks the tree, the desktop entry and the
# AppStream metadata (with their validators) and what the installed quorvel command does.
# Usage: install-layout-test.sh BUILD_DIR VERSION
set -euo pipefail
build=$(realpath "$1") version=$2
app_id=io.quorvel.Launcher
icon_sizes="16 22 24 32 48 64 128 256 512"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" --component launcher >"$work/install.log"

# The tree holds the launcher and nothing else (no service, sample game or signing tool).
expected=$work/expected
{
  printf '%s\n' bin/quorvel lib/quorvel/Quorvel lib/quorvel/Quorvel01.rcc lib/quorvel/Quorvel02.rcc \
    lib/quorvel/Quorvel01_de.rcc lib/quorvel/Quorvel01_fr.rcc \
    lib/quorvel/quorvel_adsview.so lib/quorvel/quorvel_soundout.so share/applications/$app_id.desktop \
    share/metainfo/$app_id.metainfo.xml share/doc/quorvel/copyright share/doc/quorvel/changelog.gz share/man/man6/quorvel.6.gz
  for size in $icon_sizes; do echo "share/icons/hicolor/${size}x$size/apps/$app_id.png"; done
} | sort >"$expected"
(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/installed"
diff -u "$expected" "$work/installed" || fail "the installed files differ from the launcher's"

for program in bin/quorvel lib/quorvel/Quorvel; do
  [ -x "$prefix/$program" ] || fail "$program is not executable"
done
for size in $icon_sizes; do
  icon=$prefix/share/icons/hicolor/${size}x$size/apps/$app_id.png
  file -b "$icon" | grep -q "^PNG image data, $size x $size, 8-bit/color RGBA" ||
    fail "icon ${size}x$size: $(file -b "$icon")"
done

# The installed program runs from any prefix: no search path into the build, every library found.
if readelf -d "$prefix/lib/quorvel/Quorvel" | grep -Eq 'RPATH|RUNPATH'; then
  fail "the program carries a library search path: $(readelf -d "$prefix/lib/quorvel/Quorvel" | grep -E 'RPATH|RUNPATH')"
fi
for binary in lib/quorvel/Quorvel lib/quorvel/quorvel_adsview.so lib/quorvel/quorvel_soundout.so; do
  if ldd "$prefix/$binary" | grep -E "not found|$build"; then fail "$binary links outside the system"; fi
done

desktop=$prefix/share/applications/$app_id.desktop
metainfo=$prefix/share/metainfo/$app_id.metainfo.xml
desktop-file-validate "$desktop" || fail "desktop-file-validate"
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli validate"
grep -qx "Exec=quorvel" "$desktop" || fail "the desktop entry does not start the quorvel command"
grep -qx "Icon=$app_id" "$desktop" || fail "the desktop entry names another icon"
grep -q "<launchable type=\"desktop-id\">$app_id.desktop</launchable>" "$metainfo" ||
  fail "the metadata does not name the desktop entry"
grep -q "<release version=\"$version\" date=\"[0-9-]*\"/>" "$metainfo" ||
  fail "the metadata has no release $version"
[ "$(grep -c '<caption>' "$metainfo")" -eq "$(grep -c '<screenshot[ >]' "$metainfo")" ] ||
  fail "a screenshot without a caption"

# The quorvel command, with the installed script in a copy of the tree whose program is a
# stand-in that records its process id, folder and arguments.
copy=$work/copy
mkdir -p "$copy/bin" "$copy/lib/quorvel" "$work/links" "$work/start"
cp "$prefix/bin/quorvel" "$copy/bin/quorvel"
cat >"$copy/lib/quorvel/Quorvel" <<'PROGRAM'
#!/bin/sh
{ echo "pid $$"; echo "cwd $(pwd)"; for arg in "$@"; do echo "arg [$arg]"; done; } >"$QUORVEL_TEST_RECORD"
PROGRAM
chmod 755 "$copy/lib/quorvel/Quorvel"
ln -s "$copy/bin/quorvel" "$work/links/quorvel"
args=("" "two words" "*" "--option=a b")

# run_command NAME COMMAND DATA_FOLDER_OR_NONE START_FOLDER ENV... [-- ARGS...]: the program
# must replace the command (same process), run in DATA_FOLDER (or START_FOLDER when NONE),
# get ARGS unchanged, and NONE means no data folder was made.
run_command() {
  local name=$1 command=$2 data=$3 start=$4
  shift 4
  local env=() call_args=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do env+=("$1"); shift; done
  [ $# -gt 0 ] && shift && call_args=("$@")
  local record=$work/record
  rm -f "$record"
  (cd "$start" && exec env -i PATH="$copy/bin:/usr/bin:/bin" QUORVEL_TEST_RECORD="$record" \
    "${env[@]}" "$command" "${call_args[@]}") &
  local pid=$!
  wait "$pid" || { fail "$name: the command failed"; return; }
  [ -f "$record" ] || { fail "$name: the program did not run"; return; }
  grep -qx "pid $pid" "$record" || fail "$name: the program was not started with exec"
  local folder=$data
  [ "$data" = NONE ] && folder=$start
  grep -qx "cwd $folder" "$record" || fail "$name: the program ran in $(sed -n 's/^cwd //p' "$record"), not $folder"
  local expected_args=""
  for arg in "${call_args[@]}"; do expected_args+="arg [$arg]"$'\n'; done
  [ "$(grep '^arg ' "$record" || true)" = "${expected_args%$'\n'}" ] || fail "$name: arguments changed: $(grep '^arg ' "$record")"
  if [ "$data" != NONE ]; then
    [ "$(stat -c %a "$data")" = 700 ] || fail "$name: $data has mode $(stat -c %a "$data")"
  fi
}

home=$work/home
run_command "default folder" "$copy/bin/quorvel" "$home/a/.local/share/quorvel" "$work/start" \
  HOME="$home/a" -- "${args[@]}"
[ "$(stat -c %a "$home/a/.local/share")" = 700 ] || fail "a missing parent is not made owner-only"
run_command "XDG_DATA_HOME" "$copy/bin/quorvel" "$work/xdg/quorvel" "$work/start" \
  HOME="$home/b" XDG_DATA_HOME="$work/xdg" -- "${args[@]}"
[ ! -e "$home/b" ] || fail "XDG_DATA_HOME set: the home folder was touched"
run_command "relative XDG_DATA_HOME is ignored" "$copy/bin/quorvel" "$home/c/.local/share/quorvel" \
  "$work/start" HOME="$home/c" XDG_DATA_HOME="relative/data"
[ ! -e "$work/start/relative" ] || fail "a relative XDG_DATA_HOME was used"
run_command "empty XDG_DATA_HOME" "$copy/bin/quorvel" "$home/d/.local/share/quorvel" "$work/start" \
  HOME="$home/d" XDG_DATA_HOME=
run_command "found through PATH" quorvel "$home/e/.local/share/quorvel" "$work/start" HOME="$home/e"
run_command "through a link" "$work/links/quorvel" "$home/f/.local/share/quorvel" "$work/start" \
  HOME="$home/f" -- "${args[@]}"
for option in --version --help; do
  run_command "$option" "$copy/bin/quorvel" NONE "$work/start" HOME="$home/g" -- "$option" "${args[@]}"
  [ ! -e "$home/g" ] || fail "$option made the data folder"
done

# An existing folder keeps its owner's modes and its files.
mkdir -p "$home/h/.local/share/quorvel"
chmod 750 "$home/h/.local/share/quorvel"
echo kept >"$home/h/.local/share/quorvel/config.dat"
(cd "$work/start" && env -i HOME="$home/h" QUORVEL_TEST_RECORD="$work/record" "$copy/bin/quorvel") ||
  fail "existing folder: the command failed"
[ "$(stat -c %a "$home/h/.local/share/quorvel")" = 750 ] || fail "the modes of an existing folder changed"
grep -qx kept "$home/h/.local/share/quorvel/config.dat" || fail "a file of an existing folder changed"

# Without a home folder there is no data folder: a message and no program.
rm -f "$work/record"
if (cd "$work/start" && env -i QUORVEL_TEST_RECORD="$work/record" "$copy/bin/quorvel" 2>"$work/stderr"); then
  fail "without HOME the command succeeded"
fi
grep -q "HOME" "$work/stderr" || fail "without HOME: no message"
[ ! -e "$work/record" ] || fail "without HOME the program ran"

# The real installed program answers --version without a window and without a data folder.
output=$(cd "$work/start" && env -i PATH=/usr/bin:/bin HOME="$home/i" XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-}" \
  QT_QPA_PLATFORM=offscreen \
  timeout 30 "$prefix/bin/quorvel" --version) || fail "quorvel --version failed"
grep -q "$version" <<<"$output" || fail "quorvel --version printed: $output"
[ ! -e "$home/i" ] || fail "quorvel --version made the data folder"

if [ "$failures" -ne 0 ]; then
  echo "install-layout-test: $failures failures" >&2
  exit 1
fi
echo "install-layout-test: the installed tree, its validators and the quorvel command are right"
