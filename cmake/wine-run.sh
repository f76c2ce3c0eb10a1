#!/usr/bin/env bash
# Runs a Windows program under Wine with a private prefix inside the build tree
# (VORLIX_WINEPREFIX overrides it), the Arabic sample's fonts installed there, and a
# virtual display when none is set.
set -u
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
export WINEPREFIX=${VORLIX_WINEPREFIX:-$(cd "$here/.." && pwd)/build/win32/wineprefix}
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export WINEARCH=win32

# A private display when none is set, or when the caller asks for one (GUI suites running
# side by side must not take each other's focus).
. "$here/../tools/virtual-display.sh"
if [ -z "${DISPLAY:-}" ] || [ -n "${VORLIX_OWN_DISPLAY:-}" ]; then
  start_virtual_display
fi
trap stop_virtual_display EXIT

# The Arabic sample's fonts (VORLIX_FONTS, by default the win32 tree's) go in as a user
# installs a font: copied into the prefix's Fonts folder. A rebuilt font replaces the old.
install_fonts() {
  local ttf dest
  for ttf in "${VORLIX_FONTS:-$here/../build/win32/samples/fonts}"/*.ttf; do
    [ -f "$ttf" ] || continue
    dest=$WINEPREFIX/drive_c/windows/Fonts/$(basename "$ttf")
    cmp -s "$ttf" "$dest" || cp "$ttf" "$dest"
  done
}

# One wineboot per prefix; a lock keeps parallel tests from racing to create it.
mkdir -p "$(dirname "$WINEPREFIX")"
(
  flock 9
  if [ ! -f "$WINEPREFIX/.vorlix-ready" ]; then
    wineboot -i >/dev/null 2>&1
    # A program that crashes ends with its backtrace on standard error; the crash dialog
    # would wait for a click that never comes and hold the test run until it times out.
    wine reg add 'HKCU\Software\Wine\WineDbg' /v ShowCrashDialog /t REG_DWORD /d 0 /f >/dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.vorlix-ready"
  fi
  install_fonts
) 9>"$WINEPREFIX.lock"

# Wine's helper processes (wineserver, services, the desktop) outlive the program and
# inherit its standard streams; ctest would wait for them to close. Going through files
# lets the run end when the program ends.
out=$(mktemp) err=$(mktemp)
wine "$@" >"$out" 2>"$err" </dev/null
rc=$?
cat "$out"; cat "$err" >&2
rm -f "$out" "$err"
exit $rc
