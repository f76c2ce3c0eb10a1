#!/usr/bin/env bash
# Runs a command with a virtual X display when none is set, and ends the display after.
set -u
if [ -n "${DISPLAY:-}" ]; then exec "$@"; fi
n=$(for n in $(seq 90 140); do [ -e /tmp/.X$n-lock ] || { echo $n; break; }; done)
Xvfb :$n -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 50); do [ -e /tmp/.X11-unix/X$n ] && break; sleep 0.1; done
export DISPLAY=:$n
"$@"
rc=$?
kill $xvfb 2>/dev/null
exit $rc
