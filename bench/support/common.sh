# Shared by the bench run.sh scripts: folders, the build, time and rate helpers.
# Expects: BENCH_TARGETS (programs to build); reads $1 as the build folder.
source_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
build=$(cd "${1:-$source_dir/build}" && pwd)
cmake --build "$build" --target $BENCH_TARGETS >/dev/null

now() { date +%s.%N; }
# larger A B
larger() { awk -v a="$1" -v b="$2" 'BEGIN { print (a > b ? a : b) }'; }
# divide A B
divide() { awk -v a="$1" -v b="$2" 'BEGIN { print a / b }'; }
# median VALUES...
median() { printf '%s\n' "$@" | sort -g | awk '{ v[NR] = $1 } END { print (NR % 2 ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2) }'; }
