#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the Debian packages palabrix and vdbtool from the working tree (its tracked files and new ones
# not ignored) with `dpkg-buildpackage -us -uc -b`, in a copy of the tree under OUT_DIR, so the package
# is built from clean sources and nothing lands outside the work tree; then checks them with lintian,
# failing on any error or warning. The packages' build dependencies are installed where missing.
# DEB_BUILD_OPTIONS works as usual: nocheck leaves out the test suite and what only it needs.
# Usage: tools/build-deb.sh [OUT_DIR]        (default build-deb; the .deb files land in it)
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-build-deb}")

tools/deps.sh --program dpkg-dev debhelper lintian
version=$(dpkg-parsechangelog -S Version)
profiles=()
case " ${DEB_BUILD_OPTIONS:-} " in *" nocheck "*) profiles=(-Pnocheck) ;; esac
# What debian/control asks for beyond those, without versions or alternatives.
unmet=$(dpkg-checkbuilddeps "${profiles[@]}" 2>&1 | sed -n 's/.*Unmet build dependencies: //p' |
  sed -e 's/([^)]*)//g' -e 's/|[^ ]*//g' -e 's/<[^>]*>//g')
# shellcheck disable=SC2086  # one name per word
[ -z "$unmet" ] || tools/deps.sh --program $unmet
dpkg-checkbuilddeps "${profiles[@]}"

stage="$out/palabrix-$version"
rm -rf "$stage"
mkdir -p "$stage"
rm -f "$out"/palabrix_"$version"_* "$out"/palabrix-dbgsym_"$version"_* "$out"/vdbtool_"$version"_* \
  "$out"/vdbtool-dbgsym_"$version"_*
git ls-files -z --cached --others --exclude-standard | while IFS= read -r -d '' f; do
  [ -e "$f" ] && printf '%s\0' "$f"
done | tar --null -T - -cf - | tar -xf - -C "$stage"

(cd "$stage" && dpkg-buildpackage -us -uc -b -jauto "${profiles[@]}")
rm -rf "$stage"

changes="$out/palabrix_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).changes"
lintian --fail-on error,warning --display-info "$changes"
echo "lintian: no errors or warnings"
ls -l "$out"/*_"$version"_*.deb
