# Sourced by the scripts that need an X display. start_virtual_display starts Xvfb on a
# display number it picks itself (no race between parallel callers), exports DISPLAY and
# sets virtual_display_pid; stop_virtual_display ends it.
virtual_display_pid=""

start_virtual_display() {
  local fifo
  fifo=$(mktemp -u)
  mkfifo "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fifo" >/dev/null 2>&1 &
  virtual_display_pid=$!
  local n
  read -r -t 20 n <"$fifo"
  rm -f "$fifo"
  export DISPLAY=":$n"
}

stop_virtual_display() {
  [ -n "$virtual_display_pid" ] && kill "$virtual_display_pid" 2>/dev/null
  virtual_display_pid=""
}
