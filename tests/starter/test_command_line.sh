#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# palabrix --help and --version answer on standard output and end, without a display: with the X
# platform forced and no display to reach, a program that went on to open its window would fail.
# Usage: test_command_line.sh PALABRIX VERSION
set -eu
program=$1
version=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

run() {
  env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb "$program" "$@" >"$tmp/out" 2>"$tmp/err"
}

run --version || fail "--version exited with $?"
[ "$(cat "$tmp/out")" = "palabrix (Palabrix) $version" ] || fail "--version printed: $(cat "$tmp/out")"
[ ! -s "$tmp/err" ] || fail "--version wrote to standard error: $(cat "$tmp/err")"

for help in --help -h; do
  run "$help" || fail "$help exited with $?"
  head -n1 "$tmp/out" | grep -qx 'Usage: palabrix' || fail "$help: no usage line first"
  grep -q -- '--version' "$tmp/out" || fail "$help does not name --version"
  [ ! -s "$tmp/err" ] || fail "$help wrote to standard error: $(cat "$tmp/err")"
done
# After Qt's own options too, and the first of the two wins.
run -platform offscreen --version --help || fail "--version after a Qt option exited with $?"
[ "$(cat "$tmp/out")" = "palabrix (Palabrix) $version" ] || fail "--version --help printed: $(cat "$tmp/out")"

# Standard output that cannot be written is an error, named on standard error.
if [ -w /dev/full ]; then
  if env -u DISPLAY "$program" --version >/dev/full 2>"$tmp/err"; then fail "--version into a full device succeeded"; fi
  grep -q '^palabrix: cannot write to standard output: ' "$tmp/err" || fail "no reason for the failed write: $(cat "$tmp/err")"
fi
echo "command line test passed"
