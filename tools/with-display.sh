#!/usr/bin/env bash
# Runs a command with a virtual X display when none is set, and ends the display after.
set -u
if [ -n "${DISPLAY:-}" ]; then exec "$@"; fi
. "$(dirname "${BASH_SOURCE[0]}")/virtual-display.sh"
start_virtual_display
"$@"
rc=$?
stop_virtual_display
exit $rc
