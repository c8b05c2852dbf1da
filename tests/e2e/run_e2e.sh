#!/usr/bin/env bash
# Runs the real program under Xvfb with the accessibility bus and drives it through AT-SPI.
# Usage: run_e2e.sh PALABRIX STARTER_VDB
# Exits 77 (skipped) where Xvfb, dbus-run-session or pyatspi are missing, except in CI.
set -euo pipefail
program=$1
starter=$2
here=$(cd "$(dirname "$0")" && pwd)

skip() {
  echo "SKIP: $*"
  if [ "${CI:-}" = "true" ]; then exit 1; fi
  exit 77
}
command -v Xvfb >/dev/null || skip "Xvfb is not installed"
command -v dbus-run-session >/dev/null || skip "dbus-run-session is not installed"
[ -x /usr/libexec/at-spi-bus-launcher ] || skip "at-spi2-core is not installed"
/usr/bin/python3 -c 'import pyatspi' 2>/dev/null || skip "python3-pyatspi is not installed"
command -v xdotool >/dev/null || skip "xdotool is not installed"
[ -f "$starter" ] || skip "no starter vocabulary at $starter"

work=$(mktemp -d)
xvfb_pid=""
cleanup() {
  [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null && wait "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cp "$starter" "$work/"
mkdir -m 700 "$work/runtime"

# Xvfb picks a free display itself and writes its number once it accepts connections.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 100); do
  [ -s "$work/display" ] && break
  kill -0 "$xvfb_pid" 2>/dev/null || { cat "$work/xvfb.log"; echo "Xvfb did not start"; exit 1; }
  sleep 0.1
done
[ -s "$work/display" ] || { echo "Xvfb gave no display"; exit 1; }
display=":$(head -n1 "$work/display")"

export DISPLAY=$display XDG_RUNTIME_DIR="$work/runtime" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
export E2E_PROGRAM=$program E2E_WORKDIR=$work
status=0
dbus-run-session -- /usr/bin/python3 "$here/e2e_atspi.py" || status=$?
exit "$status"
