#!/usr/bin/env bash
# make soak: the real editor under Wine, driven with seeded random input by tests/soak's
# soak.exe, on a display and in a fresh Wine prefix of its own; then qfm check on the file
# the run saved at its end.
#   tools/soak.sh [--seconds N] [--seed S] [--out DIR] [--editor EXE] [--driver EXE] [--qfm QFM]
# Fails on a crash, a hang (the frame silent for 30 s), no saved file or a saved file that
# qfm check reports on. Keeps DIR/last.png (the last screenshot), DIR/journal.txt (every
# action) and DIR/scratch (the only folder the run writes to). A QFM ending in .exe runs
# under Wine.
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
seconds=600 seed=1 out=$root/build/soak
editor=$root/build/win32/app/Vorlix.exe
driver=$root/build/win32/tests/soak/soak.exe
qfm=$root/build/native/cli/qfm
while [ $# -gt 1 ]; do
  case $1 in
    --seconds) seconds=$2 ;;
    --seed) seed=$2 ;;
    --out) out=$2 ;;
    --editor) editor=$2 ;;
    --driver) driver=$2 ;;
    --qfm) qfm=$2 ;;
    *) echo "soak: unknown option $1" >&2; exit 2 ;;
  esac
  shift 2
done
out=$(realpath -m "$out")  # Wine takes only an absolute prefix
for file in "$editor" "$driver" "$qfm"; do
  [ -f "$file" ] || { echo "soak: $file is missing; build with 'make native win32'" >&2; exit 2; }
done

# Wine's drive Z: is the Unix root.
windows() { echo "Z:$(realpath -m "$1" | tr / '\\')"; }

scratch=$out/scratch
saved=$scratch/final.qfm
rm -rf "$scratch" "$out/last.png" "$out/.shot-request" "$out/.shot-done"
mkdir -p "$scratch"
cp "$root/samples/arabic-sample.txt" "$scratch/sample.txt"

if [ -z "${VORLIX_WINEPREFIX:-}" ]; then
  export VORLIX_WINEPREFIX=$out/wineprefix
  rm -rf "$VORLIX_WINEPREFIX" "$VORLIX_WINEPREFIX.lock"
fi

. "$root/tools/virtual-display.sh"
start_virtual_display
unset VORLIX_OWN_DISPLAY  # the editor and the driver share this display
end_wine() { WINEPREFIX=$VORLIX_WINEPREFIX wineserver -k >/dev/null 2>&1; }
trap 'end_wine; stop_virtual_display' EXIT

shoot() { import -window root "$out/.shot.png" 2>/dev/null && mv "$out/.shot.png" "$out/last.png"; }

echo "soak: seed $seed, $seconds s, prefix $VORLIX_WINEPREFIX, display $DISPLAY"
"$root/cmake/wine-run.sh" "$driver" --editor "$(windows "$editor")" \
  --sample "$(windows "$root/samples/arabic.qfm")" --scratch "$(windows "$scratch")" \
  --save "$(windows "$saved")" --seconds "$seconds" --seed "$seed" \
  --journal "$(windows "$out/journal.txt")" \
  --shot-request "$(windows "$out/.shot-request")" --shot-done "$(windows "$out/.shot-done")" \
  >"$out/driver.log" 2>&1 &
run=$!

# A screenshot every 5 s while the editor is driven, so that a crash leaves its last
# moments; the driver asks for the final one before it closes the editor. Prefix creation
# and start-up come on top of the driven time, the end's dialogs and save after it.
limit=$(($(date +%s) + seconds + 600))
tick=0
while kill -0 $run 2>/dev/null; do
  if [ -f "$out/.shot-request" ]; then
    [ -f "$out/.shot-done" ] || { shoot; touch "$out/.shot-done"; }
  elif [ $((tick % 50)) -eq 0 ]; then
    shoot
  fi
  if [ "$(date +%s)" -gt "$limit" ]; then
    echo "soak: the driver did not finish; ending it" >&2
    kill $run 2>/dev/null
  fi
  sleep 0.1
  tick=$((tick + 1))
done
wait $run
rc=$?
# Wine says this of drive Z: each time a file dialog lists the drives; it tells nothing.
grep -v 'FS volume label and serial are not available' "$out/driver.log"
# After a hang the editor is still there to see; after a crash the last shot stays.
if [ $rc -ne 0 ] && ! grep -q "FAILED: crash" "$out/driver.log"; then shoot; fi
end_wine

verdict=""
if [ $rc -ne 0 ]; then
  verdict="the driver failed (exit $rc): $(grep -m1 'FAILED' "$out/driver.log" || echo 'see above')"
elif [ ! -s "$saved" ]; then
  verdict="no saved file $saved"
else
  case $qfm in
    *.exe) report=$("$root/cmake/wine-run.sh" "$qfm" check "$(windows "$saved")" 2>&1) ;;
    *) report=$("$qfm" check "$saved" 2>&1) ;;
  esac
  checked=$?
  [ -n "$report" ] && echo "$report"
  [ $checked -eq 0 ] || verdict="qfm check reports on the saved file $saved (exit $checked)"
fi

echo "soak: screenshot $out/last.png, journal $out/journal.txt"
if [ -n "$verdict" ]; then
  echo "soak: FAILED (seed $seed): $verdict"
  exit 1
fi
echo "soak: passed (seed $seed, $seconds s); qfm check finds nothing in $saved"
