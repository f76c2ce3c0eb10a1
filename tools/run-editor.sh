#!/usr/bin/env bash
# Starts the editor under Wine, as `make run [FILE=...]` does. With a display it runs there
# until the user closes it. Without one it starts a virtual display, seeds the settings so
# that no first-run message hides the window, waits for the editor to come up, saves a
# screenshot to build/screenshot.png and ends the editor. VORLIX_SHOT_KEYS, xdotool
# commands run before the screenshot, show more than the grid; docs/screenshot-test.png is
#   VORLIX_SHOT_KEYS='key ctrl+t sleep 2 key --delay 200 shift+Ccedilla aacute uacute
#     ssharp odiaeresis shift+Ecircumflex oacute shift+Ccedilla shift+Egrave otilde Return' \
#   make run FILE=samples/arabic.qfm
# (al-kitabu, each vowel mark typed after its letter: Arabic letters and marks in code
# page 1256 are typed as the Latin-1 letters of the same bytes; X turns a lone keysym to
# lower case unless shift is held.)
set -u
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
exe=$root/build/win32/app/Vorlix.exe
run=$root/cmake/wine-run.sh
shot=$root/build/screenshot.png

[ -x "$exe" ] || { echo "run-editor: $exe is missing; build with 'make win32'" >&2; exit 1; }

args=()
if [ $# -gt 0 ] && [ -n "$1" ]; then
  [ -e "$1" ] || { echo "run-editor: $1: no such file" >&2; exit 1; }
  # Wine's drive Z: is the Unix root; a Windows path gives the title the file's own name.
  args=("Z:$(realpath "$1" | tr / '\\')")
fi

if [ -n "${DISPLAY:-}" ]; then
  exec "$run" "$exe" "${args[@]}"
fi

. "$root/tools/virtual-display.sh"
start_virtual_display

seed() { "$run" reg add "$1" /v "$2" /d "$3" /f >/dev/null 2>&1; }
seed 'HKCU\Software\Tarnwell\Vorlix' Version '1.1b Field Test'
seed 'HKCU\Software\Tarnwell\Vorlix' Language English
# No window manager here: let Wine draw the title bars itself.
seed 'HKCU\Software\Wine\X11 Driver' Managed N

setsid "$run" "$exe" "${args[@]}" &
editor=$!
sleep "${VORLIX_SHOT_DELAY:-8}"
if [ -n "${VORLIX_SHOT_KEYS:-}" ]; then
  # shellcheck disable=SC2086  # the commands are words for xdotool
  xdotool $VORLIX_SHOT_KEYS
  sleep 3
fi
mkdir -p "$(dirname "$shot")"
import -window root "$shot"
kill -- -"$editor" 2>/dev/null
wait "$editor" 2>/dev/null
stop_virtual_display
echo "run-editor: no display; screenshot saved to $shot"
