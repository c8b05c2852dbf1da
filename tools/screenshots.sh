#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Pictures of the real window under Xvfb, at 96 DPI and at one and a half and twice that scale: the main window after
# start-up, the file chooser, the browser on an entry, adding and editing, the combine window, a
# practice question and its verdict, Hangman before and during a game, the print options panel, and the first
# page of the starter file's listing, saved as the PDF file the program offers when it finds no printer.
# Usage: tools/screenshots.sh [BUILD_DIR] [OUT_DIR]   (default build, BUILD_DIR/screenshots)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
out=${2:-$build/screenshots}
program=$build/src/palabrix
starter=$build/vocab/Starter.vdb
# ImageMagick takes and trims the pictures; nothing else needs it, so it is installed here only.
"$root/tools/deps.sh"
if ! command -v import >/dev/null; then
  sudo=""
  [ "$(id -u)" -ne 0 ] && sudo="sudo"
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends imagemagick
fi
for tool in Xvfb dbus-run-session xdotool import convert pdftoppm; do
  command -v "$tool" >/dev/null || { echo "screenshots: $tool is not installed"; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' || { echo "screenshots: python3-pyatspi is not installed"; exit 1; }
[ -x "$program" ] || { echo "screenshots: no program at $program (build first)"; exit 1; }
[ -f "$starter" ] || { echo "screenshots: no starter vocabulary at $starter"; exit 1; }
mkdir -p "$out"
out=$(cd "$out" && pwd)

. "$root/tests/e2e/xvfb.sh"
work=$(mktemp -d)
cleanup() {
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT

shoot() {  # SCALE SUFFIX
  # A folder of its own for the program, as the chooser shows it; the runtime folder beside it.
  rm -rf "$work/Palabrix" "$work/runtime" && mkdir -p "$work/Palabrix" "$work/runtime" && chmod 700 "$work/runtime"
  cp "$starter" "$work/Palabrix/"
  start_xvfb "$work" -screen 0 1920x1600x24 -dpi 96
  # CUPS_SERVER at a socket that does not exist hides this machine's printers from the program, so
  # Print File offers the PDF file whose first page is the listing's picture (and prints nothing).
  DISPLAY="$xvfb_display" XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb \
    CUPS_SERVER="$work/no-printers.sock" \
    QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 QT_SCALE_FACTOR="$1" QT_LOGGING_RULES="qt.multimedia*=false" \
    E2E_PROGRAM="$program" E2E_WORKDIR="$work/Palabrix" SHOT_DIR="$out" SHOT_SUFFIX="$2" \
    dbus-run-session -- /usr/bin/python3 "$root/tools/screenshots.py"
  stop_xvfb
}

shoot 1 ""
shoot 1.5 "@1.5x"
shoot 2 "@2x"
# Small files for the README: an 8-bit palette is plenty for these flat pictures.
for f in "$out"/*.png; do
  convert "$f" -strip -colors 256 PNG8:"$f"
done
ls -l "$out"
