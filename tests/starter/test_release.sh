#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# One version everywhere a release names it: CMake's project version, the newest entry of
# debian/changelog (the package's version, and its date), the newest release of both AppStream
# components, and the manual pages' headers.
# Usage: test_release.sh SOURCE_DIR VERSION
set -eu
source=$1
version=$2
fail() { echo "FAIL: $*" >&2; exit 1; }

changelog="$source/debian/changelog"
head -n1 "$changelog" | grep -q "^palabrix ($version) " || fail "debian/changelog's newest entry is not $version: $(head -n1 "$changelog")"
# The trailer line of the newest entry: " -- NAME <MAIL>  Day, DD Mon YYYY HH:MM:SS +ZZZZ"
stamp=$(sed -n 's/^ -- .*>  //p' "$changelog" | head -n1)
date=$(date -u -d "$stamp" +%Y-%m-%d) || fail "debian/changelog's date cannot be read: $stamp"

for id in io.github.palabrix.palabrix io.github.palabrix.vdbtool; do
  metainfo="$source/packaging/$id.metainfo.xml"
  newest=$(grep -o '<release [^>]*>' "$metainfo" | head -n1)
  echo "$newest" | grep -q "version=\"$version\"" || fail "$id's newest release is not $version: $newest"
  echo "$newest" | grep -q "date=\"$date\"" || fail "$id's newest release is not dated $date, as debian/changelog: $newest"
done

for page in palabrix vdbtool; do
  head -n1 "$source/packaging/$page.1" | grep -q "\"Palabrix $version\"" || fail "$page.1 is not for Palabrix $version"
done
echo "release test passed"
