#!/usr/bin/env bash
# What a process's resident memory is made of, from a copy of /proc/PID/smaps: resident KiB
# per mapped file (all its mappings together), the heap, the thread stacks and the other
# anonymous memory, largest first, with the total.
# Usage: bench/mainwindow/smaps-summary.sh SMAPS_FILE [LINES=15]
set -euo pipefail
awk -v lines="${2:-15}" '
  /^[0-9a-f]+-[0-9a-f]+ / {
    name = $6
    for (i = 7; i <= NF; ++i) name = name " " $i
    if (name == "") name = "[anonymous]"
    sub(/.*\//, "", name)
    next
  }
  /^Rss:/ { rss[name] += $2; total += $2 }
  END {
    # sed, not head: it reads to the end, so sort never writes into a closed pipe.
    for (n in rss) if (rss[n] > 0) printf "%8d KiB  %s\n", rss[n], n | "sort -rn | sed -n 1," lines "p"
    close("sort -rn | sed -n 1," lines "p")
    printf "%8d KiB  total\n", total
  }' "$1"
