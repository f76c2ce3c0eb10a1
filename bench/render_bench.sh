#!/usr/bin/env bash
# Renders 24 MB of generated Arabic running text in code page 1256 (bench/
# GenerateArabicText.cpp: varied words, punctuation, numbers, lines of a realistic
# spread) with `qfm render` and the Arabic sample description, turns the result back with
# `qfm unrender` (checking that the text comes back), and times two reference
# tools on the same text: iconv (a plain table mapping, cp1256 to UTF-8) and fribidi
# (reordering and Arabic shaping, on the text converted to UTF-8 first). Throughputs are in MB of source text (cp1256 bytes, one per
# character) per second, so the three figures compare the same amount of text.
# Usage: bench/render_bench.sh [QFM]   (default build/native/cli/qfm)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
qfm=${1:-$root/build/native/cli/qfm}
generate=$root/build/native/bench/generate_arabic_text
description=$root/samples/arabic.qfm
for program in "$qfm" "$generate"; do
  [ -x "$program" ] || { echo "render_bench: $program not built; run 'make native'" >&2; exit 2; }
done
for tool in iconv fribidi; do
  command -v "$tool" >/dev/null || { echo "render_bench: $tool not found; run 'make setup'" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$generate" 24 > "$work/text.txt"
bytes=$(stat -c %s "$work/text.txt")
iconv -f CP1256 -t UTF-8 "$work/text.txt" > "$work/text.utf8"

source "$root/bench/timing.sh"

t_qfm=$(best_time "$qfm" render "$description" "$work/text.txt" "$work/qfm.out")
# unrender takes the rendering back to the text; the same MB of source text count.
t_unrender=$(best_time "$qfm" unrender "$description" "$work/qfm.out" "$work/unrendered.txt")
cmp -s "$work/unrendered.txt" "$work/text.txt" || { echo "render_bench: unrender did not give the text back" >&2; exit 1; }
t_iconv=$(best_time sh -c 'iconv -f CP1256 -t UTF-8 "$1" > "$2"' sh "$work/text.txt" "$work/iconv.out")
t_fribidi=$(best_time sh -c 'fribidi --nopad --nobreak "$1" > "$2"' sh "$work/text.utf8" "$work/fribidi.out")

mb=$(calc "$bytes / 1048576")
rate() { calc "$mb / $1"; }
r_qfm=$(rate "$t_qfm"); r_iconv=$(rate "$t_iconv"); r_fribidi=$(rate "$t_fribidi")
r_unrender=$(rate "$t_unrender")
printf 'text: %.1f MB in cp1256 (%.1f MB as UTF-8), %d lines\n' "$mb" \
  "$(calc "$(stat -c %s "$work/text.utf8") / 1048576")" "$(wc -l < "$work/text.txt")"
printf '%-14s %8.3f s %9.1f MB/s\n' "qfm render" "$t_qfm" "$r_qfm" \
  "qfm unrender" "$t_unrender" "$r_unrender" \
  iconv "$t_iconv" "$r_iconv" fribidi "$t_fribidi" "$r_fribidi"
printf 'qfm render / iconv: %.2f   qfm render / fribidi: %.2f   qfm unrender / iconv: %.2f\n' \
  "$(calc "$r_qfm / $r_iconv")" "$(calc "$r_qfm / $r_fribidi")" "$(calc "$r_unrender / $r_iconv")"
