#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs the Debian packages the build, the tests and the program need, where they are missing, and
# those given as arguments. Waits for another apt or dpkg run to end rather than failing.
set -euo pipefail
packages=(cmake g++ make qt6-base-dev qt6-multimedia-dev libfontconfig-dev fonts-liberation2 libgl-dev poppler-utils
          at-spi2-core python3-pyatspi xvfb xauth dbus xdotool python3-xlib openbox x11-utils
          librsvg2-bin appstream desktop-file-utils libxml2-utils shared-mime-info groff-base
          libkeduvocdocument-dev)  # the last for vdbtool's judge (tests/vdbtool/judge), on Qt 5
# Speech: Qt TextToSpeech to build the speech module (its CMake package needs qt6-declarative-dev); the
# speech service with espeak-ng's voices, and a sound server with its tools, for the check that listens.
packages+=(qt6-speech-dev qt6-declarative-dev
           qt6-speech-speechd-plugin speech-dispatcher speech-dispatcher-espeak-ng espeak-ng pulseaudio pulseaudio-utils)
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
