#!/usr/bin/env bash
# Times `qfm fmt` on a generated Quillform file of 1,000,000 definitions against
# `LC_ALL=C sort -s` on the same file (a plain stable line sort: the floor for any tool
# that reads, orders and writes the lines), best of three runs each, and the peak memory
# (resident set) of one more `qfm fmt` run.
# Usage: bench/fmt_bench.sh [DEFINITIONS]   (default 1000000)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build/native
qfm=$build/cli/qfm
generate=$build/bench/generate_definitions
count=${1:-1000000}
for tool in "$qfm" "$generate"; do
  [ -x "$tool" ] || { echo "fmt_bench: $tool not built; run 'make native'" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$generate" "$count" > "$work/definitions.qfm"

source "$root/bench/timing.sh"

t_fmt=$(best_time sh -c '"$1" fmt "$2" > "$3"' sh "$qfm" "$work/definitions.qfm" "$work/fmt.out")
t_sort=$(best_time sh -c 'LC_ALL=C sort -s "$1" > "$2"' sh "$work/definitions.qfm" "$work/sort.out")

printf 'file: %d definitions, %.1f MB\n' "$count" \
  "$(calc "$(stat -c %s "$work/definitions.qfm") / 1048576")"
printf '%-16s %8.3f s\n' "qfm fmt" "$t_fmt" "LC_ALL=C sort -s" "$t_sort"
printf 'qfm fmt / sort: %.2f\n' "$(calc "$t_fmt / $t_sort")"
# GNU time (package "time", see tools/setup.sh) reports the peak resident set in KiB.
if [ -x /usr/bin/time ]; then
  peak_kib=$(/usr/bin/time -f %M "$qfm" fmt "$work/definitions.qfm" 2>&1 > "$work/fmt.out" | tail -n 1)
  printf 'qfm fmt peak memory: %.1f MB\n' "$(calc "$peak_kib / 1024")"
else
  echo "qfm fmt peak memory: unknown (/usr/bin/time missing; run 'make setup')"
fi
