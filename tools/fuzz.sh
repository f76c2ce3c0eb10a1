#!/usr/bin/env bash
# Runs every fuzzer of the native tree for SECONDS seconds in all (default 60), one after
# the other, each from its kept corpus. New crashing inputs land in build/native/fuzz/ and
# belong in tests/fuzz/corpus/NAME/ once fixed.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
build=build/native/tests/fuzz
work=build/native/fuzz

fuzzers=()
for corpus in tests/fuzz/corpus/*/; do
  name=$(basename "$corpus")
  [ -x "$build/$name" ] && fuzzers+=("$name")
done
[ ${#fuzzers[@]} -gt 0 ] || { echo "fuzz: no fuzzer built; run 'make native' first" >&2; exit 1; }

each=$(( seconds / ${#fuzzers[@]} ))
[ "$each" -ge 1 ] || each=1
status=0
for name in "${fuzzers[@]}"; do
  mkdir -p "$work/$name/corpus" "$work/$name/artifacts"
  # Packages need room: the document fuzzer's corpus holds whole small documents.
  max_len=4096
  [ "$name" = document_fuzzer ] && max_len=65536
  echo "fuzz: $name for ${each}s"
  # The working corpus grows in the build tree; the kept corpus is only read.
  "$build/$name" "$work/$name/corpus" "tests/fuzz/corpus/$name" \
      -max_total_time="$each" -max_len="$max_len" -timeout=10 -print_final_stats=1 \
      -artifact_prefix="$work/$name/artifacts/" >"$work/$name/log" 2>&1 || status=$?
  grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb|Done)' "$work/$name/log" || true
  if [ "$status" -ne 0 ]; then
    echo "fuzz: $name failed; see $work/$name/log and $work/$name/artifacts/" >&2
    break
  fi
done
exit "$status"
