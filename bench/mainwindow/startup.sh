#!/usr/bin/env bash
# Start-up of the launcher side by side with its floor, a bare Qt 6 window of the same size
# with a 15 ms timer (quorvel_bench_floor_window), in one run under Xvfb at 1920x1080. Each
# program is timed from outside by quorvel_bench_window_watch: from just before it is started
# to its window's map and to the window's first content on the screen, then its resident
# memory (VmRSS) once the window has idled for 2 s (the launcher: its login screen, with the
# reference service on loopback answering). Rounds alternate the order of the programs; the
# medians of RUNS rounds (5 unless told) are printed with each launcher's ratio to the floor,
# and what the launcher's resident memory is made of in the last round.
# Several build folders compare their launchers in the same run (before and after a change);
# the floor, the watcher and the service come from the first.
# Usage: bench/mainwindow/startup.sh [BUILD_DIR] [OTHER_BUILD_DIR...]
set -euo pipefail
HERE=$(cd "$(dirname "$0")" && pwd)
BUILDS=("${@:-build}")
RUNS=${RUNS:-5}
BIN=$(cd "${BUILDS[0]}/bin" && pwd)
WATCH=$BIN/quorvel_bench_window_watch
FLOOR=$BIN/quorvel_bench_floor_window
for program in "$WATCH" "$FLOOR" "$BIN/quorvel-service"; do
  [ -x "$program" ] || { echo "build $(basename "$program") in ${BUILDS[0]} first" >&2; exit 1; }
done

. "$HERE/../../scripts/lib/xvfb.sh"
. "$HERE/bench-service.sh"
start_xvfb 1920x1080
WORK=$(mktemp -d)
mkdir -p "$WORK/runtime" && chmod 700 "$WORK/runtime"
trap '[ -n "${SERVICE_PID:-}" ] && kill $SERVICE_PID 2>/dev/null; kill $XVFB_PID 2>/dev/null; rm -rf "$WORK"' EXIT
start_bench_service "$BIN" "$WORK"
export QT_QPA_PLATFORM=xcb XDG_RUNTIME_DIR=$WORK/runtime QUORVEL_SERVICE_ORIGIN=$ORIGIN
# The launcher trusts the service's own authority as a player's launcher trusts the system's:
# through the TLS library's default store, not the extra file (which costs a read of every
# system authority).
export SSL_CERT_FILE=$CA_FILE

# The programs: the floor, then each build's launcher (in a data folder of its own).
names=(floor)
commands=("$FLOOR")
for build in "${BUILDS[@]}"; do
  program=$(cd "$build/bin" && pwd)/Quorvel
  [ -x "$program" ] || { echo "no launcher in $build" >&2; exit 1; }
  names+=("launcher $build")
  commands+=("$program")
done
count=${#commands[@]}

# measure INDEX ROUND: one start of program INDEX; appends its three figures.
declare -A mapped content resident
measure() {
  local dir=$WORK/program-$1 out
  mkdir -p "$dir"
  out=$(cd "$dir" && "$WATCH" --smaps "$dir/smaps" -- "${commands[$1]}" 2>"$dir/stderr") ||
    { echo "${names[$1]}, round $2: $(tail -n 3 "$dir/stderr")" >&2; exit 1; }
  read -r m c r < <(echo "$out" | sed -n 's/^mapped \([0-9.]*\) ms, content \([0-9.]*\) ms, resident \([0-9]*\) KiB$/\1 \2 \3/p')
  [ -n "${r:-}" ] || { echo "${names[$1]}, round $2: no figure in '$out'" >&2; exit 1; }
  mapped[$1]+="$m "
  content[$1]+="$c "
  resident[$1]+="$r "
  printf '  %-40s mapped %6.1f ms, content %6.1f ms, resident %6.1f MiB\n' "${names[$1]}" "$m" "$c" \
    "$(awk -v k="$r" 'BEGIN { print k / 1024 }')"
}

for i in $(seq 0 $((count - 1))); do measure "$i" warm-up >/dev/null; done # file cache, settings files
mapped=() content=() resident=()
for round in $(seq "$RUNS"); do
  echo "round $round"
  if [ $((round % 2)) -eq 1 ]; then order=$(seq 0 $((count - 1))); else order=$(seq $((count - 1)) -1 0); fi
  for i in $order; do measure "$i" "$round"; done
done

median() { printf '%s\n' $1 | sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
echo "medians of $RUNS rounds (ratio to the floor); load average $(cut -d' ' -f1-3 /proc/loadavg)"
floor_m=$(median "${mapped[0]}") floor_c=$(median "${content[0]}") floor_r=$(median "${resident[0]}")
for i in $(seq 0 $((count - 1))); do
  m=$(median "${mapped[$i]}") c=$(median "${content[$i]}") r=$(median "${resident[$i]}")
  awk -v n="${names[$i]}" -v m="$m" -v c="$c" -v r="$r" -v fm="$floor_m" -v fc="$floor_c" -v fr="$floor_r" 'BEGIN {
    printf "  %-40s mapped %6.1f ms (%.2f x), content %6.1f ms (%.2f x), resident %5.1f MiB (%.2f x)\n",
      n, m, m / fm, c, c / fc, r / 1024, r / fr }'
done
for i in $(seq 0 $((count - 1))); do
  echo "resident memory of ${names[$i]}, last round, by mapping:"
  bash "$HERE/smaps-summary.sh" "$WORK/program-$i/smaps" 12
done
