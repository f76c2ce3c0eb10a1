#!/usr/bin/env bash
# Times `qfm fmt` against `LC_ALL=C sort -s` (a plain stable line sort: the floor for any
# tool that reads, orders and writes the lines) on generated Quillform files of 1,000,000
# definitions in each shape of bench/GeneratedDefinitions.h, each from a fixed seed:
#   mixed  sources of 1-4 bytes, every type, some forms, contexts and descriptions
#   full   a description and four forms on every line, a context every 5th-10th line
#   long   sources of 5-8 bytes, many sharing their first bytes
#   few    a few dozen distinct sources, so equal keys are common and stability matters
# For each: the file's size, the median over PAIRS paired runs (fmt, then sort, on the
# same file) of the time ratio fmt / sort, and the ratio of their peak resident sets.
# Usage: bench/fmt_bench.sh [DEFINITIONS [PAIRS]]   (default 1000000, 5)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$root/build/native
qfm=$build/cli/qfm
generate=$build/bench/generate_definitions
count=${1:-1000000}
pairs=${2:-5}
shapes=(mixed full long few)
for tool in "$qfm" "$generate"; do
  [ -x "$tool" ] || { echo "fmt_bench: $tool not built; run 'make native'" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "fmt_bench: /usr/bin/time missing; run 'make setup'" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
file=$work/definitions.qfm

source "$root/bench/timing.sh"

run_fmt() { "$qfm" fmt "$file" > "$work/fmt.out"; }
run_sort() { LC_ALL=C sort -s "$file" > "$work/sort.out"; }

# Where a ratio stands against its targets: at most aim, at most must, or above.
verdict() {
  if [ "$(calc "($1 <= $3)")" = 1 ]; then echo "aim met"
  elif [ "$(calc "($1 <= $2)")" = 1 ]; then echo "must met"
  else echo "ABOVE MUST"; fi
}

echo "qfm fmt / LC_ALL=C sort -s, $count definitions a shape, median of $pairs paired runs"
echo "targets: time <= 0.8x must, <= 0.5x aim; memory <= 1.5x must, <= 1.0x aim"
printf '%-6s %8s  %-18s %-18s %s\n' shape MB time memory 'fmt / sort'
for shape in "${shapes[@]}"; do
  "$generate" --shape "$shape" "$count" 1 > "$file"
  # A generated file is a valid one: qfm check reports nothing.
  if ! "$qfm" check "$file" > "$work/check.out"; then
    echo "fmt_bench: the $shape file is not valid:" >&2
    head -n 5 "$work/check.out" >&2
    exit 1
  fi
  mb=$(calc "$(stat -c %s "$file") / 1048576")
  read -r time_ratio fmt_s sort_s < <(median_pair_ratio "$pairs" run_fmt run_sort)
  fmt_kib=$(peak_kib "$work/fmt.out" "$qfm" fmt "$file")
  sort_kib=$(peak_kib "$work/sort.out" env LC_ALL=C sort -s "$file")
  memory_ratio=$(calc "$fmt_kib / $sort_kib")
  printf '%-6s %8.1f  %5.2fx %-11s %5.2fx %-11s %.2f s / %.2f s, %.0f MB / %.0f MB\n' \
    "$shape" "$mb" "$time_ratio" "$(verdict "$time_ratio" 0.8 0.5)" \
    "$memory_ratio" "$(verdict "$memory_ratio" 1.5 1.0)" \
    "$fmt_s" "$sort_s" "$(calc "$fmt_kib / 1024")" "$(calc "$sort_kib / 1024")"
done
