#!/usr/bin/env bash
# The program's folders and what each includes of the others (a subsystem's ui/ folder counts
# as a folder of its own; tests, benches, fuzz targets and tools are left out). Prints one line
# per folder and exits 1 when two folders include each other, directly or round a circle, or
# when a file outside app/ includes the main window's header.
# Usage: scripts/folder-dependencies.sh [SOURCE_DIR]
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

folder_of() { awk -F/ '{ if (NF > 2 && $2 == "ui") print $1 "/ui"; else print $1 }'; }

edges=$(
  git ls-files '*.cpp' '*.h' | grep -Ev '^(tests|bench|fuzz|tools)/' | while read -r file; do
    from=$(folder_of <<<"$file")
    sed -n 's/^#include "\([^"]*\)".*/\1/p' "$file" | while read -r included; do
      [ -f "$included" ] || continue
      to=$(folder_of <<<"$included")
      [ "$from" = "$to" ] || echo "$from $to"
    done
  done | sort -u
)

status=0
awk '{ deps[$1] = deps[$1] " " $2 } END { for (f in deps) print f " ->" deps[f] }' <<<"$edges" | sort

# A circle: a folder that reaches itself through the edges (transitive closure, a few dozen folders).
circles=$(awk '
  { edge[$1, $2] = 1; node[$1] = 1; node[$2] = 1 }
  END {
    for (k in node) for (i in node) if ((i, k) in edge) for (j in node) if ((k, j) in edge) edge[i, j] = 1
    for (i in node) for (j in node) if (i < j && (i, j) in edge && (j, i) in edge) print i " <-> " j
  }' <<<"$edges" | sort)
if [ -n "$circles" ]; then
  echo "folders that include each other:"
  echo "$circles"
  status=1
fi

outside=$(git grep -l '#include "app/MainFrm.h"' -- '*.cpp' '*.h' | grep -Ev '^(app|tests|bench)/' || true)
if [ -n "$outside" ]; then
  echo "files outside app/ that include the main window's header:"
  echo "$outside"
  status=1
fi
exit "$status"
