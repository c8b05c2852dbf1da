#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Runs the real program under Xvfb with the accessibility bus and drives it through AT-SPI.
# Usage: run_e2e.sh PALABRIX STARTER_VDB [SCRIPT] [openbox]
# SCRIPT is one of the drivers beside this file (default e2e_atspi.py); "openbox" runs it under that
# window manager, as on a desktop, rather than on a bare display.
# Exits 77 (skipped) where Xvfb, dbus-run-session, pyatspi or openbox are missing, except in CI.
set -euo pipefail
program=$1
starter=$2
script=${3:-e2e_atspi.py}
wm=${4:-}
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
[ -f "$here/$script" ] || { echo "no driver $here/$script"; exit 2; }
if [ -n "$wm" ]; then
  [ "$wm" = openbox ] || { echo "unknown window manager $wm"; exit 2; }
  command -v openbox >/dev/null || skip "openbox is not installed"
  command -v xprop >/dev/null || skip "xprop (x11-utils) is not installed"
fi

# Under the sanitizers: speech-dispatcher's client library, which browse mode loads, keeps a few strings
# for good (speechd.supp).
if [ -n "${ASAN_OPTIONS:-}" ]; then
  export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$here/speechd.supp"
fi

. "$here/xvfb.sh"
work=$(mktemp -d)
wm_pid=""
cleanup() {
  if [ -n "$wm_pid" ]; then
    kill "$wm_pid" 2>/dev/null || true
    wait "$wm_pid" 2>/dev/null || true
  fi
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
cp "$starter" "$work/"
mkdir -m 700 "$work/runtime"

start_xvfb "$work" -screen 0 1280x1024x24
if [ -n "$wm" ]; then
  # Openbox runs its start-up command once it manages the screen.
  mkdir -p "$work/home"
  HOME="$work/home" DISPLAY=$xvfb_display openbox --sm-disable --startup "touch $work/wm-ready" \
    >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  for _ in $(seq 100); do
    [ -f "$work/wm-ready" ] && break
    sleep 0.1
  done
  [ -f "$work/wm-ready" ] || { cat "$work/openbox.log"; echo "openbox did not start"; exit 1; }
fi

# Files the program erases go to a Trash of the run's own.
export DISPLAY=$xvfb_display XDG_RUNTIME_DIR="$work/runtime" XDG_DATA_HOME="$work/data" QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
  QT_QPA_PLATFORM=xcb
# These drivers do not listen: the speech service, which browse mode gets ready, is pointed at a socket
# nobody serves, so none is started for them (e2e_speech.py runs one of its own).
export SPEECHD_ADDRESS="unix_socket:$work/no-speech.sock"
export E2E_PROGRAM=$program E2E_WORKDIR=$work E2E_WM=$wm
status=0
dbus-run-session -- /usr/bin/python3 "$here/$script" || status=$?
exit "$status"
