#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: check_layering.sh SRC CORE_PROGRAM VDBTOOL PALABRIX
# The lower layer includes nothing above it, and the programs built on it load no widget library. The
# program itself loads none of what its modules bring (sound, printing, speech) before they are used.
set -uo pipefail
src=$1
status=0

upward=$(grep -n '#include "' "$src"/core/*.h "$src"/core/*.cpp | grep -v '#include "core/')
if [ -n "$upward" ]; then
  echo "core/ includes headers above it:"
  echo "$upward"
  status=1
fi

for program in "$2" "$3"; do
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
in_modules=$(ldd "$4" | grep -E -o 'lib(Qt6(PrintSupport|Multimedia|TextToSpeech)|speechd|pulse|cups)[^ ]*' |
  sort -u | tr '\n' ' ')
if [ -n "$in_modules" ]; then
  echo "$4 loads at start what its modules are for: $in_modules"
  status=1
fi
"$2" || { echo "$2 failed"; status=1; }
exit $status
