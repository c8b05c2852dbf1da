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

. "$here/xvfb.sh"
work=$(mktemp -d)
cleanup() {
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
cp "$starter" "$work/"
mkdir -m 700 "$work/runtime"

start_xvfb "$work" -screen 0 1280x1024x24

export DISPLAY=$xvfb_display XDG_RUNTIME_DIR="$work/runtime" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_QPA_PLATFORM=xcb
export E2E_PROGRAM=$program E2E_WORKDIR=$work
status=0
dbus-run-session -- /usr/bin/python3 "$here/e2e_atspi.py" || status=$?
exit "$status"
