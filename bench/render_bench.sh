#!/usr/bin/env bash
# Renders 24 MB of generated Arabic running text in code page 1256 (bench/
# GenerateArabicText.cpp: varied words, punctuation, numbers, lines of a realistic
# spread) with `qfm render` and the Arabic sample description, turns the result back with
# `qfm unrender` (checking that the text comes back), and times two reference tools on
# the same text: iconv (a plain table mapping, cp1256 to UTF-8) and fribidi (reordering
# and Arabic shaping, on the text converted to UTF-8 first). The machines are noisy, so
# each round runs all four one after the other and the ratios are the medians over the
# rounds of each round's own ratio. Throughputs are in MB of source text (cp1256 bytes,
# one per character) per second, so the figures compare the same amount of text. The
# same runs again on a second text with kashidas and vowel marks at the rate of real
# words (--kashida): there unrender must read each glyph after a kashida as the letter
# it joins, and every line must still come back.
# Usage: bench/render_bench.sh [QFM [ROUNDS]]   (default build/native/cli/qfm, 5 rounds)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/bench/timing.sh"
arabic_bench_setup render_bench "$@"
for tool in iconv fribidi; do
  command -v "$tool" >/dev/null || { echo "render_bench: $tool not found; run 'make setup'" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One text: its figures and the ratios against their targets (unrender's as given).
bench_text() {
  local label=$1 unrender_must=$2 unrender_aim=$3
  shift 3
  "$generate" 24 "$@" > "$work/text.txt"
  local bytes
  bytes=$(stat -c %s "$work/text.txt")
  iconv -f CP1256 -t UTF-8 "$work/text.txt" > "$work/text.utf8"

  local render_times=() unrender_times=() iconv_times=() fribidi_times=()
  local render_ratios=() unrender_ratios=() fribidi_ratios=()
  local t_render t_unrender t_iconv t_fribidi
  for _ in $(seq "$rounds"); do
    t_render=$(run_time "$qfm" render "$description" "$work/text.txt" "$work/qfm.out")
    # unrender takes the rendering back to the text; the same MB of source text count.
    t_unrender=$(run_time "$qfm" unrender "$description" "$work/qfm.out" "$work/unrendered.txt")
    cmp -s "$work/unrendered.txt" "$work/text.txt" || { echo "render_bench: unrender did not give the $label back" >&2; exit 1; }
    t_iconv=$(run_time sh -c 'iconv -f CP1256 -t UTF-8 "$1" > "$2"' sh "$work/text.txt" "$work/iconv.out")
    t_fribidi=$(run_time sh -c 'fribidi --nopad --nobreak "$1" > "$2"' sh "$work/text.utf8" "$work/fribidi.out")
    render_times+=("$t_render") unrender_times+=("$t_unrender") iconv_times+=("$t_iconv") fribidi_times+=("$t_fribidi")
    # A throughput ratio is the inverse ratio of the times.
    render_ratios+=("$(calc "$t_iconv / $t_render")")
    unrender_ratios+=("$(calc "$t_iconv / $t_unrender")")
    fribidi_ratios+=("$(calc "$t_fribidi / $t_render")")
  done

  local mb
  mb=$(calc "$bytes / 1048576")
  printf '%s: %.1f MB in cp1256 (%.1f MB as UTF-8), %d lines; %d rounds, medians\n' "$label" "$mb" \
    "$(calc "$(stat -c %s "$work/text.utf8") / 1048576")" "$(wc -l < "$work/text.txt")" "$rounds"
  local tool times t name
  for tool in render unrender iconv fribidi; do
    times="${tool}_times[@]"
    t=$(median "${!times}")
    name=$tool
    case $tool in render | unrender) name="qfm $tool" ;; esac
    printf '%-14s %8.3f s %9.1f MB/s\n' "$name" "$t" "$(calc "$mb / $t")"
  done
  printf '%-22s %6.2f   (must >= 1.0, aim >= 1.5)\n' "qfm render / iconv" "$(median "${render_ratios[@]}")"
  printf '%-22s %6.2f   (must >= %s, aim >= %s)\n' "qfm unrender / iconv" "$(median "${unrender_ratios[@]}")" \
    "$unrender_must" "$unrender_aim"
  printf '%-22s %6.2f\n' "qfm render / fribidi" "$(median "${fribidi_ratios[@]}")"
}

bench_text "text" 0.5 1.0
bench_text "text with kashidas and marks" 0.8 1.5 --kashida
