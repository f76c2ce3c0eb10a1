#!/usr/bin/env bash
# Times the editor under Wine on a generated file of 200,000 definitions: opening it, then
# Duplicate, Remove, Re-sort now and a Find that only the last record answers, each as the
# user triggers it (editor_bench.exe, built in build/win32). Opening is shown beside the
# native `qfm check` of the same file (best of three), which reads it as the editor does.
# Usage: bench/editor_bench.sh [DEFINITIONS [RUNS]]   (default 200000, 5 runs per command)
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
qfm=$root/build/native/cli/qfm
generate=$root/build/native/bench/generate_definitions
bench=$root/build/win32/bench/editor/editor_bench.exe
count=${1:-200000}
runs=${2:-5}
# Only the record that sorts last carries this description; no generated one contains it.
find_text="the very last record"
for tool in "$qfm" "$generate"; do
  [ -x "$tool" ] || { echo "editor_bench: $tool not built; run 'make native'" >&2; exit 2; }
done
[ -f "$bench" ] || { echo "editor_bench: $bench not built; run 'make win32'" >&2; exit 2; }

work=$(mktemp -d)
source "$root/tools/virtual-display.sh"
trap 'stop_virtual_display; rm -rf "$work"' EXIT
"$generate" "$count" 1 "$find_text" > "$work/definitions.qfm"

source "$root/bench/timing.sh"
t_check=$(best_time sh -c '"$1" check "$2" > /dev/null' sh "$qfm" "$work/definitions.qfm")

# A prefix of its own that survives between runs (its first start boots Wine, ~15 s), and
# a private display, so the benchmark's windows never take a real display's focus.
export VORLIX_WINEPREFIX=$root/build/win32/wineprefix/bench
unset VORLIX_OWN_DISPLAY
start_virtual_display
wine_run=$root/cmake/wine-run.sh
# Unmanaged windows: with no window manager, Wine would wait on every new window.
"$wine_run" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f > /dev/null
# Wine's drive Z: is the root of the Linux file system.
file="Z:${work//\//\\}\\definitions.qfm"
figures=$("$wine_run" "$bench" "$file" "$find_text" "$runs" | tr -d '\r')

printf 'file: %d definitions, %.1f MB\n' "$count" \
  "$(calc "$(stat -c %s "$work/definitions.qfm") / 1048576")"
check_ms=$(calc "int($t_check * 1000 + 0.5)")
awk -v check="$check_ms" '/^editor open / { $0 = $0 " (qfm check: " check " ms)" } { print }' \
  <<< "$figures"
