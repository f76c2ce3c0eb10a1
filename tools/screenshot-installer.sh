#!/usr/bin/env bash
# Screenshots of what a Windows user meets: the installer's last page, and the installed
# editor that its "Run Vorlix" box starts with the sample. Runs the setup from make dist
# in a fresh Wine prefix of its own on a virtual display, pressing Enter through its pages.
# Usage: tools/screenshot-installer.sh [OUT_DIR]   (default docs/)
set -euo pipefail
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
out=${1:-$root/docs}
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$root/build/native/CMakeCache.txt")
setup=$root/build/dist/Vorlix-$version-setup.exe
[ -f "$setup" ] || { echo "screenshot-installer: $setup is missing; run 'make dist'" >&2; exit 1; }

work=$root/build/shots
rm -rf "$work" && mkdir -p "$work"
export VORLIX_WINEPREFIX=$work/prefix VORLIX_FONTS=$work/no-fonts
run=$root/cmake/wine-run.sh
. "$root/tools/virtual-display.sh"
start_virtual_display
trap stop_virtual_display EXIT

"$run" reg add 'HKCU\Software\Wine\X11 Driver' /v Managed /d N /f >/dev/null 2>&1
"$run" reg add 'HKCU\Software\Tarnwell\Vorlix' /v Version /d '1.1b Field Test' /f >/dev/null 2>&1
"$run" reg add 'HKCU\Software\Tarnwell\Vorlix' /v Language /d English /f >/dev/null 2>&1

setsid "$run" "$setup" &
installer=$!
sleep 6
for page in welcome licence folder; do  # Next, I Agree, Install
  xdotool key Return
  sleep 4
done
sleep 6
import -window root "$out/screenshot-setup.png"
xdotool key Return  # Finish, with "Run Vorlix" ticked
sleep 10
import -window root "$out/screenshot-installed.png"
kill -- -"$installer" 2>/dev/null || true
WINEPREFIX=$work/prefix wineserver -k 2>/dev/null || true
echo "screenshot-installer: wrote $out/screenshot-setup.png and $out/screenshot-installed.png"
