#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: check_layering.sh SRC ROOMS PALABRIX CORE_PROGRAM VDBTOOL [PROGRAM...]
# Every include of a room's files reaches only the rooms ROOMS allows it, the programs built on the
# lower layer (vdbtool and the tests of tests/core among them) load no widget library, and the program
# itself loads none of what its modules bring (sound, printing, speech) before they are used.
set -uo pipefail
src=$1
rooms=$2
status=0

declare -A allowed
while IFS=: read -r room below; do
  [[ -z "$room" || "$room" == \#* ]] && continue
  allowed[$room]="$room $below"
done <"$rooms"

for dir in "$src"/*/; do
  room=$(basename "$dir")
  if [ -z "${allowed[$room]+x}" ]; then
    echo "src/$room is no room of $rooms"
    status=1
    continue
  fi
  while IFS= read -r line; do
    file=${line%%:*}
    target=$(sed -E 's/.*#include "([^"/]+)\/.*/\1/' <<<"$line")
    if ! grep -qw -- "$target" <<<"${allowed[$room]}"; then
      echo "src/$room may not include $target/: ${line#"$src"/}"
      status=1
    fi
  done < <(grep -Hn '#include "[^"]*/' "$dir"*.h "$dir"*.cpp 2>/dev/null)
done

palabrix=$3
for program in "${@:4}"; do
  libs=$(ldd "$program")
  if ! grep -q 'libQt6Core' <<<"$libs"; then
    echo "$program: does not load Qt Core"
    status=1
  fi
  above=$(grep -E -o 'libQt6(Gui|Widgets|PrintSupport|Multimedia)[^ ]*' <<<"$libs" | sort -u | tr '\n' ' ')
  if [ -n "$above" ]; then
    echo "$program loads libraries above the core: $above"
    status=1
  fi
done
in_modules=$(ldd "$palabrix" | grep -E -o 'lib(Qt6(PrintSupport|Multimedia|TextToSpeech)|speechd|pulse|cups)[^ ]*' |
  sort -u | tr '\n' ' ')
if [ -n "$in_modules" ]; then
  echo "$palabrix loads at start what its modules are for: $in_modules"
  status=1
fi
"$4" || { echo "$4 failed"; status=1; }
exit $status
