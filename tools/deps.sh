#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages that are missing, and those given as arguments. Waits for another apt or
# dpkg run to end rather than failing.
#   tools/deps.sh [PACKAGE...]             what the build, the program and every test need
#   tools/deps.sh --program [PACKAGE...]   what the program needs to build and run, no more
set -euo pipefail
# Building and running the program: the compiler and CMake, Qt's Widgets and Multimedia, fontconfig,
# the icon renderer, the fonts the controls name.
program=(cmake g++ make qt6-base-dev qt6-multimedia-dev libfontconfig-dev libgl-dev librsvg2-bin fonts-liberation2)
# Speech: Qt TextToSpeech to build the speech module (its CMake package needs qt6-declarative-dev), and
# the speech service with espeak-ng's voices to hear it.
program+=(qt6-speech-dev qt6-declarative-dev qt6-speech-speechd-plugin speech-dispatcher speech-dispatcher-espeak-ng
          espeak-ng)
# The tests on top: the print test's PDF reader, the end-to-end tests' display, accessibility bus, window
# manager and keyboard, and the install test's validators of the desktop files and manual pages.
# vdbtool's judge (tests/vdbtool/judge) reads its files with the KDE vocabulary library, on Qt 5. The
# speech checks listen on a sound server of their own (pulseaudio, and parec from pulseaudio-utils).
tests=(poppler-utils at-spi2-core python3-pyatspi xvfb xauth dbus xdotool python3-xlib openbox x11-utils
       appstream desktop-file-utils libxml2-utils shared-mime-info groff-base libkeduvocdocument-dev
       pulseaudio pulseaudio-utils)
packages=("${program[@]}")
if [ "${1:-}" = --program ]; then
  shift
else
  packages+=("${tests[@]}")
fi
packages+=("$@")  # what one script needs beyond these, e.g. the fuzz build's clang
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"
$sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
