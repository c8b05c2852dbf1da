#!/bin/sh
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the built tree into a temporary prefix and checks what lands where and that the desktop files
# are valid, runs the launcher with a stand-in for the program to see where it starts it, and uninstalls.
# Usage: test_install.sh CMAKE BUILD_DIR SOURCE_DIR [MODULE_PROBE]
set -eu
cmake=$1
build=$2
source=$3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$tmp/prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; fail "install failed"; }
! grep -q 'CMake Warning' "$tmp/install.log" || { cat "$tmp/install.log"; fail "the install warned"; }

for f in bin/palabrix bin/palabrix-start bin/vdbtool; do
  [ -x "$prefix/$f" ] || fail "$f is not an installed executable"
done
for cue in VBBeeps.wav VBboops.wav tada.wav boop7.wav; do
  cmp -s "$prefix/share/palabrix/$cue" "$build/src/$cue" || fail "cue $cue is not in share/palabrix"
  [ ! -e "$prefix/bin/$cue" ] || fail "cue $cue is in bin/"
done
[ -z "$(ls "$prefix/bin" | grep -v -x -e palabrix -e palabrix-start -e vdbtool)" ] || fail "bin/ holds more than the programs"
cmp -s "$prefix/share/palabrix/Starter.vdb" "$build/data/Starter.vdb" || fail "share/palabrix/Starter.vdb"

# The menu entry: the launcher by its absolute path, since ~/.local/bin need not be on PATH.
desktop="$prefix/share/applications/io.github.palabrix.palabrix.desktop"
[ -f "$desktop" ] || fail "no desktop file"
grep -qx "Exec=$prefix/bin/palabrix-start %f" "$desktop" || fail "the desktop file does not run the installed palabrix-start"
grep -qx "TryExec=$prefix/bin/palabrix-start" "$desktop" || fail "the desktop file's TryExec"
grep -qx 'Icon=palabrix' "$desktop" || fail "the desktop file names no icon"
grep -qx 'MimeType=application/x-palabrix-vocabulary;' "$desktop" || fail "the desktop file opens no .vdb files"
if command -v desktop-file-validate >/dev/null 2>&1; then
  desktop-file-validate "$desktop" || fail "the desktop file is not valid"
fi

# AppStream data, valid without looking anything up on the network, pedantic hints included; the
# program's component launches the menu entry named after it.
for id in io.github.palabrix.palabrix io.github.palabrix.vdbtool; do
  metainfo="$prefix/share/metainfo/$id.metainfo.xml"
  [ -f "$metainfo" ] || fail "no AppStream metainfo file for $id"
  appstreamcli validate --pedantic --no-net "$metainfo" >"$tmp/appstream.log" 2>&1 || { cat "$tmp/appstream.log"; fail "the metainfo file of $id is not valid"; }
  ! grep -q '^ *[EWIP]:' "$tmp/appstream.log" || { cat "$tmp/appstream.log"; fail "the metainfo file of $id has hints"; }
done
grep -q "<launchable type=\"desktop-id\">$(basename "$desktop")</launchable>" \
  "$prefix/share/metainfo/io.github.palabrix.palabrix.metainfo.xml" || fail "the metainfo does not launch $(basename "$desktop")"

# The .vdb file type: well-formed, and taken into the prefix's MIME database by the install.
mime="$prefix/share/mime/packages/palabrix.xml"
[ -f "$mime" ] || fail "no MIME type file"
if command -v xmllint >/dev/null 2>&1; then
  xmllint --noout "$mime" || fail "the MIME type file is not well-formed XML"
fi
if command -v update-mime-database >/dev/null 2>&1; then
  [ -f "$prefix/share/mime/application/x-palabrix-vocabulary.xml" ] || fail "the MIME database does not know .vdb files"
  grep -q '^50:application/x-palabrix-vocabulary:\*\.vdb$' "$prefix/share/mime/globs2" || fail "no *.vdb glob in the MIME database"
fi

# The icon: the SVG, and a PNG of each size of exactly that size; the small ones are their own drawings.
grep -q '<svg' "$prefix/share/icons/hicolor/scalable/apps/palabrix.svg" || fail "no SVG icon"
for size in 16 22 24 32 48 64 128 256; do
  png="$prefix/share/icons/hicolor/${size}x${size}/apps/palabrix.png"
  [ -f "$png" ] || fail "no ${size} px icon"
  [ "$(od -An -c -j1 -N3 "$png" | tr -d ' ')" = PNG ] || fail "the ${size} px icon is not a PNG"
  # Width and height, big-endian, at bytes 16 and 20 of the IHDR chunk.
  [ "$(od -An -tu4 --endian=big -j16 -N8 "$png" | tr -s ' ' | sed 's/^ //;s/ $//')" = "$size $size" ] ||
    fail "the ${size} px icon is not ${size}x${size}"
  drawn="$source/packaging/icons/palabrix-$size.svg"
  case $size in
    16 | 22 | 24 | 32)
      [ -f "$drawn" ] || fail "no drawing of the ${size} px icon"
      if command -v rsvg-convert >/dev/null 2>&1; then
        rsvg-convert --width="$size" --height="$size" --format=png --output="$tmp/drawn.png" "$drawn"
        cmp -s "$tmp/drawn.png" "$png" || fail "the ${size} px icon is not its own drawing"
      fi
      ;;
  esac
done

# Manual pages, free of formatting warnings; the launcher's is a link to the program's.
[ "$(readlink "$prefix/share/man/man1/palabrix-start.1")" = palabrix.1 ] || fail "palabrix-start.1 is not a link to palabrix.1"
for page in palabrix palabrix-start vdbtool; do
  man="$prefix/share/man/man1/$page.1"
  [ -f "$man" ] || fail "no manual page $page.1"
  if command -v groff >/dev/null 2>&1; then
    warnings=$(groff -t -man -ww -z -Tutf8 "$man" 2>&1)
    [ -z "$warnings" ] || fail "$page.1: $warnings"
  fi
done

# Sound, printing and (where the build has it) speech are modules the program loads from its prefix:
# found from bin/ there, they play, print and load.
if [ $# -ge 4 ]; then
  modules="palabrix_sound palabrix_print"
  speech=""
  if [ -f "$build/src/palabrix_speech.so" ]; then
    modules="$modules palabrix_speech"
    speech=speech
  fi
  for module in $modules; do
    find "$prefix" -path "*/lib*/palabrix/$module.so" | grep -q . || fail "$module.so is not installed"
  done
  # Quiet, with a sound output or without one.
  mkdir -m 700 "$tmp/runtime"
  XDG_RUNTIME_DIR="$tmp/runtime" QT_QPA_PLATFORM=offscreen \
    "$4" "$prefix/bin" "$prefix/share/palabrix" "$tmp/probe.pdf" $speech 2>"$tmp/probe.err" || { cat "$tmp/probe.err"; fail "the installed modules do not load"; }
  [ "$(head -c 5 "$tmp/probe.pdf")" = "%PDF-" ] || fail "the installed print module wrote no PDF"
  # (Qt itself may still say something of its own, such as how long a font lookup took under load.)
  ! grep -q -e 'No audio device' -e 'PulseAudioService' -e '^palabrix:' "$tmp/probe.err" ||
    fail "the sound module was not quiet: $(cat "$tmp/probe.err")"
  # A cue file missing is one line naming it.
  mkdir "$tmp/cues"
  cp "$prefix/share/palabrix/"*.wav "$tmp/cues/"
  rm "$tmp/cues/tada.wav"
  XDG_RUNTIME_DIR="$tmp/runtime" QT_QPA_PLATFORM=offscreen \
    "$4" "$prefix/bin" "$tmp/cues" "$tmp/probe.pdf" 2>"$tmp/probe.err" || { cat "$tmp/probe.err"; fail "the modules do not load without a cue"; }
  [ "$(grep -c -e '^palabrix:' -e 'No audio device' -e 'PulseAudioService' "$tmp/probe.err")" -eq 1 ] &&
    grep -q "^palabrix: sound cue tada.wav is missing (looked in $tmp/cues); " "$tmp/probe.err" ||
    fail "a missing cue file was not one line naming it: $(cat "$tmp/probe.err")"
fi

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

# A vocabulary file opened from a file manager: the menu entry's command, with %f the file, starts the
# program in that file's folder (where the chooser opens) and leaves ~/Palabrix alone.
home2="$tmp/home2"
mkdir -p "$home2" "$tmp/my words/lessons"
: >"$tmp/my words/lessons/Week 1.vdb"
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
# No quoting is needed for the installed path here; the file stands in for %f as one argument.
launcher=${exec_line% %f}
(cd "$tmp" && HOME="$home2" "$launcher" "$tmp/my words/lessons/Week 1.vdb") || fail "opening a .vdb file failed"
[ "$(cat "$home2/started-in")" = "$(cd "$tmp/my words/lessons" && pwd -P)" ] || fail "not started in the opened file's folder"
[ ! -e "$home2/Palabrix" ] || fail "opening a file made ~/Palabrix"
[ "$(ls -A "$tmp/my words/lessons")" = "Week 1.vdb" ] || fail "opening a file added files beside it"
# A relative name, and a folder.
(cd "$tmp/my words" && HOME="$home2" "$launcher" "lessons/Week 1.vdb") || fail "a relative file name failed"
[ "$(cat "$home2/started-in")" = "$(cd "$tmp/my words/lessons" && pwd -P)" ] || fail "a relative file name: wrong folder"
(cd / && HOME="$home2" "$launcher" "$tmp/my words") || fail "opening a folder failed"
[ "$(cat "$home2/started-in")" = "$(cd "$tmp/my words" && pwd -P)" ] || fail "opening a folder: wrong folder"
# A file whose folder is gone starts nothing.
rm "$home2/started-in"
! HOME="$home2" "$launcher" "$tmp/gone/Old.vdb" 2>/dev/null || fail "a file in a missing folder was accepted"
! HOME="$home2" "$launcher" a b 2>/dev/null || fail "two arguments were accepted"
[ ! -e "$home2/started-in" ] || fail "the program was started for a missing folder"

# The uninstall target's command, as the build runs it.
uninstall() {
  "$cmake" -DMANIFEST="$build/install_manifest.txt" -DFOLDERS="$build/install_folders.txt" \
    -DREFRESH="$source/cmake/RefreshDesktop.cmake" -P "$source/cmake/Uninstall.cmake" >"$tmp/uninstall.log" 2>&1 ||
    { cat "$tmp/uninstall.log"; fail "uninstall failed"; }
  while IFS= read -r f; do
    [ ! -e "$f" ] && [ ! -L "$f" ] || fail "uninstall left $f"
  done <"$build/install_manifest.txt"
}
install_into() {
  "$cmake" --install "$build" --prefix "$1" >"$tmp/install.log" 2>&1 || { cat "$tmp/install.log"; fail "install into $1 failed"; }
}

# Installed a second time over the first, then uninstalled: the prefix was made by the install, and so
# was every folder and cache in it, which all go.
install_into "$prefix"
uninstall
[ ! -e "$prefix" ] || fail "uninstall left $(cd "$prefix" && find . | sort | tr '\n' ' ')"

# A prefix that others use too: their files and folders stay as they were, and the desktop's caches
# know their entry and file type, and ours no more.
shared="$tmp/shared"
mkdir -p "$shared/bin" "$shared/share/applications" "$shared/share/mime/packages" \
  "$shared/share/icons/hicolor/16x16/apps" "$shared/share/man/man1" "$shared/share/metainfo"
printf '#!/bin/sh\n' >"$shared/bin/other"
printf '[Desktop Entry]\nType=Application\nName=Other\nExec=other %%f\nMimeType=application/x-other;\n' \
  >"$shared/share/applications/other.desktop"
printf '%s\n' '<?xml version="1.0" encoding="UTF-8"?>' \
  '<mime-info xmlns="http://www.freedesktop.org/standards/shared-mime-info">' \
  '  <mime-type type="application/x-other"><comment>Other</comment><glob pattern="*.oth"/></mime-type>' \
  '</mime-info>' >"$shared/share/mime/packages/other.xml"
: >"$shared/share/icons/hicolor/16x16/apps/other.png"
: >"$shared/share/man/man1/other.1"
if command -v update-mime-database >/dev/null 2>&1; then update-mime-database "$shared/share/mime"; fi
if command -v update-desktop-database >/dev/null 2>&1; then update-desktop-database "$shared/share/applications"; fi
(cd "$shared" && find . | sort) >"$tmp/before"
install_into "$shared"
uninstall
(cd "$shared" && find . | sort) >"$tmp/after"
diff "$tmp/before" "$tmp/after" >"$tmp/left" || { cat "$tmp/left"; fail "uninstall from a shared prefix changed its folders"; }
if command -v update-mime-database >/dev/null 2>&1; then
  grep -q '^50:application/x-other:\*\.oth$' "$shared/share/mime/globs2" || fail "the MIME database forgot the other type"
  ! grep -q palabrix "$shared/share/mime/globs2" || fail "the MIME database still knows .vdb files"
fi
if command -v update-desktop-database >/dev/null 2>&1; then
  grep -q '^application/x-other=other.desktop;$' "$shared/share/applications/mimeinfo.cache" || fail "the desktop database forgot the other entry"
  ! grep -q palabrix "$shared/share/applications/mimeinfo.cache" || fail "the desktop database still knows our entry"
fi
echo "install test passed"
