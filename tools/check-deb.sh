#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the built packages as a user would, checks them in use, then purges them and whatever their
# install pulled in, leaving the machine's packages as they were:
#   apt-get install ./palabrix_*.deb ./vdbtool_*.deb pulls every dependency;
#   palabrix starts from the menu entry's Exec line on a private Xvfb and shows its window (timed from
#   the start of apt-get install), makes ~/Palabrix with the starter file, and quits through Exit (timed
#   from the last Yes to the end of the process);
#   vdbtool --version runs, and vdbtool loads no window library;
#   xdg-mime takes a .vdb file for application/x-palabrix-vocabulary, opened by our menu entry;
#   the icon theme's cache and the desktop database know the icon and the entry;
#   man palabrix, man palabrix-start and man vdbtool render without warnings;
#   apt-get purge leaves nothing of ours in /usr, and the caches forget us.
# What the checks themselves use (Xvfb, xdotool, xdg-utils, man-db, the caches' tools) is installed
# first and stays. Runs as root, or through sudo.
# Usage: tools/check-deb.sh [DEB_DIR]        (default build-deb, as tools/build-deb.sh leaves it)
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
debs=$(realpath "${1:-build-deb}")
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
apt() { DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 "$@"; }
fail() { echo "check-deb: FAIL: $*" >&2; exit 1; }

version=$(sed -n "1s/^[^(]*(\([^)]*\)).*/\1/p" debian/changelog)
arch=$(dpkg --print-architecture)
palabrix_deb="$debs/palabrix_${version}_$arch.deb"
vdbtool_deb="$debs/vdbtool_${version}_$arch.deb"
[ -f "$palabrix_deb" ] && [ -f "$vdbtool_deb" ] || fail "no packages of $version in $debs (tools/build-deb.sh makes them)"

tools/deps.sh --program xvfb xauth xdotool x11-utils xdg-utils libfile-mimeinfo-perl shared-mime-info \
  desktop-file-utils hicolor-icon-theme gtk-update-icon-cache man-db
# A run that failed half-way may have left them installed.
for p in palabrix vdbtool; do
  if dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "ok installed"; then apt purge -y -qq "$p"; fi
done

ours() { find /usr -xdev \( -path /usr/local -prune \) -o \( -iname '*palabrix*' -o -iname 'vdbtool*' \) -print | sort; }
packages() { dpkg-query -W -f='${Package}\n' | sort; }
work=$(mktemp -d)
. "$root/tests/e2e/xvfb.sh"
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  stop_xvfb
  rm -rf "$work"
}
trap cleanup EXIT
ours >"$work/ours-before"
packages >"$work/packages-before"
start_xvfb "$work" -screen 0 1280x1024x24

started=$(date +%s.%N)
apt install -y -qq "$palabrix_deb" "$vdbtool_deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install failed"; }
installed=$(date +%s.%N)
packages >"$work/packages-after"
pulled=$(comm -13 "$work/packages-before" "$work/packages-after" | grep -v -x -e palabrix -e vdbtool || true)

# The menu entry, as a desktop runs it: its Exec line without the %f of a file to open.
desktop=/usr/share/applications/io.github.palabrix.palabrix.desktop
[ -f "$desktop" ] || fail "no menu entry $desktop"
command=$(sed -n 's/^Exec=//p' "$desktop")
command=${command% %f}
mkdir -p "$work/home"
mkdir -m 700 "$work/runtime"
(cd / && HOME="$work/home" XDG_RUNTIME_DIR="$work/runtime" DISPLAY=$xvfb_display exec $command) >"$work/program.log" 2>&1 &
pid=$!
window=""
for _ in $(seq 600); do
  window=$(DISPLAY=$xvfb_display xdotool search --onlyvisible --name '^Palabrix QX7$' 2>/dev/null | head -n1 || true)
  [ -n "$window" ] && break
  kill -0 "$pid" 2>/dev/null || { cat "$work/program.log"; fail "palabrix ended before it showed a window"; }
  sleep 0.05
done
shown=$(date +%s.%N)
[ -n "$window" ] || { cat "$work/program.log"; fail "no window within 30 s"; }
cmp -s "$work/home/Palabrix/Starter.vdb" /usr/share/palabrix/Starter.vdb || fail "the menu entry did not start in ~/Palabrix with the starter file"

# Set-size OK, then Exit and its Yes, from the keyboard.
export DISPLAY=$xvfb_display
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key Return
sleep 0.5
xdotool key alt+x
question=""
for _ in $(seq 100); do
  question=$(xdotool search --onlyvisible --name '^PALABRIX$' 2>/dev/null | head -n1 || true)
  [ -n "$question" ] && break
  sleep 0.05
done
[ -n "$question" ] || fail "Exit asked nothing"
sleep 0.3
yes=$(date +%s.%N)
xdotool key Return
status=0
wait "$pid" || status=$?
ended=$(date +%s.%N)
pid=""
[ "$status" -eq 0 ] || { cat "$work/program.log"; fail "palabrix ended with status $status"; }
# Quiet without a sound output, and every cue file found.
! grep -q -e 'No audio device' -e 'PulseAudioService' -e '^palabrix:' "$work/program.log" ||
  { cat "$work/program.log"; fail "palabrix complained"; }
unset DISPLAY

vdbtool --version | grep -qx "vdbtool (Palabrix) $version" || fail "vdbtool --version: $(vdbtool --version 2>&1)"
! ldd /usr/bin/vdbtool | grep -q -e libQt6Gui -e libQt6Widgets || fail "vdbtool loads a window library"
palabrix --version | grep -qx "palabrix (Palabrix) $version" || fail "palabrix --version"

: >"$work/Week 1.vdb"
type=$(xdg-mime query filetype "$work/Week 1.vdb")
[ "$type" = application/x-palabrix-vocabulary ] || fail "xdg-mime takes a .vdb file for $type"
grep -q '^application/x-palabrix-vocabulary=.*io.github.palabrix.palabrix.desktop' /usr/share/applications/mimeinfo.cache ||
  fail "the desktop database does not know the entry"
grep -aq palabrix /usr/share/icons/hicolor/icon-theme.cache || fail "the icon theme's cache does not know the icon"
gtk-update-icon-cache --validate /usr/share/icons/hicolor >/dev/null || fail "the icon theme's cache is not valid"

for page in palabrix palabrix-start vdbtool; do
  MANWIDTH=80 man --warnings "$page" >"$work/man.txt" 2>"$work/man.err" || fail "man $page failed"
  [ ! -s "$work/man.err" ] || fail "man $page warned: $(cat "$work/man.err")"
  grep -q "^NAME" "$work/man.txt" || fail "man $page rendered no page"
done

files=$(dpkg -L palabrix vdbtool)
apt purge -y -qq palabrix vdbtool >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get purge failed"; }
# shellcheck disable=SC2086  # one package a word
[ -z "$pulled" ] || apt purge -y -qq $pulled >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "purging what the install pulled in failed"; }
while IFS= read -r f; do
  [ -d "$f" ] && [ ! -L "$f" ] && continue  # shared folders stay; ours are named below
  [ ! -e "$f" ] && [ ! -L "$f" ] || fail "apt-get purge left $f"
done <<<"$files"
ours >"$work/ours-after"
diff "$work/ours-before" "$work/ours-after" >"$work/left" || { cat "$work/left"; fail "apt-get purge left files of ours in /usr"; }
! grep -q palabrix /usr/share/applications/mimeinfo.cache /usr/share/mime/globs2 2>/dev/null || fail "the caches still know palabrix"
! grep -aq palabrix /usr/share/icons/hicolor/icon-theme.cache || fail "the icon theme's cache still knows the icon"
packages >"$work/packages-purged"
cmp -s "$work/packages-before" "$work/packages-purged" || fail "the packages differ from before the install"

awk -v started="$started" -v installed="$installed" -v shown="$shown" -v yes="$yes" -v ended="$ended" 'BEGIN {
  printf "check-deb: apt-get install %.1f s, to the window %.2f s from its start; quit %.3f s after the last Yes\n",
    installed - started, shown - started, ended - yes }'
printf 'check-deb: %s pulled in besides: %s\n' "$(basename "$palabrix_deb")" "${pulled:-nothing}" | tr '\n' ' '
echo
echo "check-deb: 1 passed, 0 failed"
