#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Usage: check_rooms.sh SRC ROOMS INCLUDES_DIR CXX
# The build itself holds the layering: with the include folders CMake gives a room's target
# (INCLUDES_DIR/ROOM.txt, one a line), a header of every room ROOMS allows it is found, and a header of
# every other room is not.
set -uo pipefail
src=$1
rooms=$2
includes=$3
cxx=$4
status=0

declare -A allowed
while IFS=: read -r room below; do
  [[ -z "$room" || "$room" == \#* ]] && continue
  allowed[$room]="$room $below"
done <"$rooms"

checked=0
for list in "$includes"/*.txt; do
  room=$(basename "$list" .txt)
  flags=()
  while IFS= read -r dir; do
    [ -n "$dir" ] && flags+=("-I$dir")
  done <"$list"
  for other in "${!allowed[@]}"; do
    header=$(cd "$src/$other" 2>/dev/null && ls -- *.h 2>/dev/null | head -n1)
    [ -n "$header" ] || continue
    if printf '#include "%s/%s"\n' "$other" "$header" |
      "$cxx" -std=c++20 -fPIC -E -x c++ "${flags[@]}" - >/dev/null 2>&1; then
      found=yes
    else
      found=no
    fi
    if grep -qw -- "$other" <<<"${allowed[$room]}"; then
      want=yes
    else
      want=no
    fi
    if [ "$found" != "$want" ]; then
      if [ "$want" = yes ]; then
        echo "$room: the build does not give it $other/$header, which it may use"
      else
        echo "$room: the build lets it include $other/$header, which lies above or beside it"
      fi
      status=1
    fi
    checked=$((checked + 1))
  done
done
[ "$checked" -gt 0 ] || { echo "no room was checked"; status=1; }
echo "$checked includes checked"
exit $status
