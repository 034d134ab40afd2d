#!/usr/bin/env bash
# Installs the service's part into a temporary prefix and checks the tree, the systemd unit
# (systemd-analyze verify, and its sandbox's exposure) and that the unit's own command lines
# make a data folder and serve HTTPS with the installed program.
# Usage: service-unit-test.sh BUILD_DIR CERT_SCRIPT
set -euo pipefail
build=$(realpath "$1") make_certs=$(realpath "$2")

work=$(mktemp -d)
server_pid=
cleanup() {
  [ -n "$server_pid" ] && kill "$server_pid" 2>/dev/null && wait "$server_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" --component service >"$work/install.log"
unit=$prefix/lib/systemd/system/quorvel-service.service
expected=$work/expected
printf '%s\n' bin/quorvel-service lib/systemd/system/quorvel-service.service \
  lib/sysusers.d/quorvel-service.conf share/doc/quorvel-service/copyright \
  share/doc/quorvel-service/changelog.gz share/doc/quorvel-service/README.service \
  share/doc/quorvel-service/examples/quorvel-service.default share/man/man8/quorvel-service.8.gz | sort >"$expected"
(cd "$prefix" && find . -type f -o -type l | sed 's|^\./||' | sort) >"$work/installed"
diff -u "$expected" "$work/installed" || fail "the installed files differ from the service's"
if readelf -d "$prefix/bin/quorvel-service" | grep -Eq 'RPATH|RUNPATH'; then
  fail "the service carries a library search path"
fi

# systemd checks the unit with the program where this prefix has it; any complaint fails.
sed "s|/usr/bin/quorvel-service|$prefix/bin/quorvel-service|g" "$unit" >"$work/quorvel-service.service"
# Its Documentation= pages must open: the manual page from this prefix.
if ! MANPATH="$prefix/share/man:" systemd-analyze verify "$work/quorvel-service.service" >"$work/verify.log" 2>&1 || [ -s "$work/verify.log" ]; then
  fail "systemd-analyze verify: $(cat "$work/verify.log")"
fi
# The sandbox: systemd rates a unit's exposure from 0 (locked down) to 10; below 2 is "OK".
exposure=$(systemd-analyze security --offline=true "$work/quorvel-service.service" 2>/dev/null |
  sed -n 's/^→ Overall exposure level for quorvel-service.service: \([0-9.]*\) .*/\1/p')
awk -v e="${exposure:-10}" 'BEGIN { exit !(e < 2.0) }' || fail "the unit's exposure is ${exposure:-unknown}"
for setting in User=quorvel-service StateDirectory=quorvel-service NoNewPrivileges=yes ProtectSystem=strict; do
  grep -qx "$setting" "$unit" || fail "the unit lacks $setting"
done
grep -q '^u quorvel-service ' "$prefix/lib/sysusers.d/quorvel-service.conf" || fail "no system user"

# The unit's command lines, as systemd would run them: %S is /var/lib, the QUORVEL_* settings
# come from its Environment= lines unless /etc/default/quorvel-service sets them (here: the
# test's certificate and a free port).
"$make_certs" "$work/certs" >/dev/null
declare -A setting
while IFS='=' read -r name value; do setting[$name]=$value; done < <(sed -n 's/^Environment=\(QUORVEL_[A-Z]*=.*\)$/\1/p' "$unit")
for name in QUORVEL_ADDRESS QUORVEL_PORT QUORVEL_CERT QUORVEL_KEY QUORVEL_OPTIONS; do
  [ -v "setting[$name]" ] || fail "the unit has no default for $name"
done
setting[QUORVEL_ADDRESS]=127.0.0.1 setting[QUORVEL_PORT]=0
setting[QUORVEL_CERT]=$work/certs/server.pem setting[QUORVEL_KEY]=$work/certs/server.key
command_line() {
  local line
  line=$(sed -n "s/^$1=//p" "$unit")
  line=${line//\/usr\/bin\/quorvel-service/$prefix/bin/quorvel-service}
  line=${line//%S/$work/state}
  for name in "${!setting[@]}"; do
    line=${line//\$\{$name\}/${setting[$name]}}
    line=${line//\$$name/${setting[$name]}}
  done
  echo "$line"
}
mkdir -p "$work/state"
# shellcheck disable=SC2046 # the unit's words, split as systemd splits them
(umask 022; $(command_line ExecStartPre)) >"$work/init.out" || fail "ExecStartPre failed: $(cat "$work/init.out")"
$(command_line ExecStartPre) >/dev/null || fail "ExecStartPre fails on a folder it made before"
[ "$(stat -c %a "$work/state/quorvel-service/quorvel.db")" = 600 ] || fail "the database is not private"
: >"$work/serve.out"
$(command_line ExecStart) >"$work/serve.out" 2>&1 &
server_pid=$!
for _ in $(seq 1 300); do
  grep -q "^listening on" "$work/serve.out" && break
  sleep 0.1
done
port=$(sed -n 's/^listening on https:\/\/127\.0\.0\.1:\([0-9]*\)$/\1/p' "$work/serve.out")
if [ -z "$port" ]; then
  fail "ExecStart did not serve: $(cat "$work/serve.out")"
else
  code=$(curl -sS -o /dev/null -w '%{http_code}' --cacert "$work/certs/ca.pem" --max-time 30 \
    "https://127.0.0.1:$port/") || fail "no HTTPS reply from the unit's service"
  [ "$code" = 200 ] || fail "the home page answered $code"
fi

if [ "$failures" -ne 0 ]; then
  echo "service-unit-test: $failures failures" >&2
  exit 1
fi
echo "service-unit-test: the installed service, its unit (exposure $exposure) and its command lines are right"
