#!/bin/sh
# Installs the built tree into a temporary prefix and checks what lands where, then runs the launcher
# with a stand-in for the program to see that it prepares ~/Palabrix and starts there.
# Usage: test_install.sh CMAKE BUILD_DIR
set -eu
cmake=$1
build=$2
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$tmp/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" || { cat "$tmp/install.log"; fail "install failed"; }

for f in bin/palabrix bin/palabrix-start bin/vdbtool; do
  [ -x "$prefix/$f" ] || fail "$f is not an installed executable"
done
for cue in VBBeeps.wav VBboops.wav tada.wav boop7.wav; do
  cmp -s "$prefix/bin/$cue" "$build/src/$cue" || fail "cue $cue is not beside the program"
done
cmp -s "$prefix/share/palabrix/Starter.vdb" "$build/data/Starter.vdb" || fail "share/palabrix/Starter.vdb"
desktop="$prefix/share/applications/palabrix.desktop"
[ -f "$desktop" ] || fail "no desktop file"
grep -qx 'Exec=palabrix-start' "$desktop" || fail "the desktop file does not run palabrix-start"
grep -qx 'Icon=palabrix' "$desktop" || fail "the desktop file names no icon"
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$desktop" || fail "the desktop file is not valid"
fi
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/palabrix.svg" || fail "no SVG icon"

# The launcher, with the program replaced by a script that says where it was started.
cat >"$prefix/bin/palabrix" <<'STUB'
#!/bin/sh
pwd -P >"$HOME/started-in"
STUB
chmod +x "$prefix/bin/palabrix"
chmod a-w "$prefix/share/palabrix/Starter.vdb"
home="$tmp/home"
mkdir -p "$home"
# Started through a link elsewhere, as a menu or a PATH entry may do.
mkdir -p "$tmp/links"
ln -s "$prefix/bin/palabrix-start" "$tmp/links/palabrix-start"
HOME="$home" "$tmp/links/palabrix-start" || fail "palabrix-start failed"
[ "$(cat "$home/started-in")" = "$(cd "$home/Palabrix" && pwd -P)" ] || fail "the program did not start in ~/Palabrix"
cmp -s "$home/Palabrix/Starter.vdb" "$prefix/share/palabrix/Starter.vdb" || fail "the starter file was not copied"
case $(stat -c %A "$home/Palabrix/Starter.vdb") in -rw*) ;; *) fail "the copied starter file is not writable" ;; esac
[ -z "$(ls -A "$home/Palabrix" | grep -v '^Starter.vdb$')" ] || fail "stray files in ~/Palabrix"

# A second start leaves the user's own copy alone, edits included.
printf 'edited' >>"$home/Palabrix/Starter.vdb"
HOME="$home" "$prefix/bin/palabrix-start" || fail "second start failed"
tail -c 6 "$home/Palabrix/Starter.vdb" | grep -qx 'edited' || fail "the user's Starter.vdb was replaced"

# A user who deleted the starter file gets it back; other files there stay.
rm "$home/Palabrix/Starter.vdb"
echo keep >"$home/Palabrix/Mine.vdb"
HOME="$home" "$prefix/bin/palabrix-start" || fail "third start failed"
cmp -s "$home/Palabrix/Starter.vdb" "$prefix/share/palabrix/Starter.vdb" || fail "the starter file did not come back"
grep -qx keep "$home/Palabrix/Mine.vdb" || fail "another file was touched"
echo "install test passed"
