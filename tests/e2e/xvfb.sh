# SPDX-License-Identifier: GPL-3.0-or-later
# A private Xvfb for the scripts that run the real program on a display of their own. Sourced.
# start_xvfb FOLDER ARGS...  starts Xvfb with ARGS on a free display and sets xvfb_pid and xvfb_display
#                            (":N"); FOLDER takes its display file and its log.
# stop_xvfb                  ends it; does nothing when none is running.
xvfb_pid=""
xvfb_display=""

start_xvfb() {
  local folder=$1
  shift
  : >"$folder/display"
  # Xvfb picks a free display itself and writes its number once it accepts connections.
  Xvfb -displayfd 3 "$@" -nolisten tcp 3>"$folder/display" >"$folder/xvfb.log" 2>&1 &
  xvfb_pid=$!
  for _ in $(seq 100); do
    [ -s "$folder/display" ] && break
    kill -0 "$xvfb_pid" 2>/dev/null || break
    sleep 0.1
  done
  if [ ! -s "$folder/display" ]; then
    cat "$folder/xvfb.log"
    echo "Xvfb did not start"
    stop_xvfb
    return 1
  fi
  xvfb_display=":$(head -n1 "$folder/display")"
}

stop_xvfb() {
  if [ -n "$xvfb_pid" ]; then
    kill "$xvfb_pid" 2>/dev/null || true
    wait "$xvfb_pid" 2>/dev/null || true
  fi
  xvfb_pid=""
}
