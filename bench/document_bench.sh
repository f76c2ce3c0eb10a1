#!/usr/bin/env bash
# qfm unrender on a generated Word document against qfm unrender on the same text as a
# plain file. The document (bench/make-bench-document.py) holds the glyph codes of 20 MB
# of generated Arabic running text (bench/GenerateArabicText.cpp, rendered with the
# sample description) as paragraphs of runs in the glyph font, every third one with a
# bold word; its main part is about 90 MB of XML. Its conversion inflates, parses,
# converts and deflates that part. The figure is the median of paired runs' ratios.
# Usage: bench/document_bench.sh [QFM [ROUNDS]]   (default build/native/cli/qfm, 5 rounds)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
source "$root/bench/timing.sh"
arabic_bench_setup document_bench "$@"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$generate" 20 > "$work/text.txt"
"$qfm" render "$description" "$work/text.txt" "$work/glyphs.txt"
/usr/bin/python3 "$root/bench/make-bench-document.py" "$root/tests/documents/arabic.docx" "$work/glyphs.txt" \
  "$work/document.docx"

document() { "$qfm" unrender "$description" "$work/document.docx" "$work/out.docx"; }
plain() { "$qfm" unrender "$description" "$work/glyphs.txt" "$work/back.txt"; }
read -r ratio t_document t_plain < <(median_pair_ratio "$rounds" document plain)
cmp -s "$work/back.txt" "$work/text.txt" || { echo "document_bench: unrender did not give the text back" >&2; exit 1; }

xml=$(unzip -l "$work/document.docx" word/document.xml | awk 'NR == 4 { print $1 }')
printf 'glyph text: %.1f MB in %d lines; document: %.1f MB, its main part %.1f MB of XML; %d rounds, medians\n' \
  "$(calc "$(stat -c %s "$work/glyphs.txt") / 1048576")" "$(wc -l < "$work/glyphs.txt")" \
  "$(calc "$(stat -c %s "$work/document.docx") / 1048576")" "$(calc "$xml / 1048576")" "$rounds"
printf '%-26s %8.3f s\n' "qfm unrender document" "$t_document" "qfm unrender text" "$t_plain"
printf '%-26s %6.2f   (must <= 4, aim <= 2)\n' "document / text" "$ratio"
