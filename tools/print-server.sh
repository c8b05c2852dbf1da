#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Sets up a print server with a PDF printer as the default printer (cups and cups-pdf), for the test
# that prints through the system's default printer. Safe to run again: it only does what is missing.
set -euo pipefail
sudo=""
[ "$(id -u)" -ne 0 ] && sudo="sudo"

# poppler-utils holds pdftocairo, the renderer the queue is set to use.
packages=(cups printer-driver-cups-pdf poppler-utils)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -ne 0 ]; then
  $sudo apt-get -o DPkg::Lock::Timeout=600 update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get -o DPkg::Lock::Timeout=600 install -y -qq --no-install-recommends "${missing[@]}"
fi

# lpstat -r exits 0 either way; its text says whether the scheduler runs.
running() { lpstat -r 2>/dev/null | grep -q "is running"; }

# No init system in a container: start the daemon ourselves when it is not up.
if ! running; then
  $sudo /usr/sbin/cupsd
fi
for _ in $(seq 1 100); do
  running && break
  sleep 0.1
done
if ! running; then
  echo "print-server.sh: cupsd did not start" >&2
  exit 1
fi

if ! lpstat -v PDF >/dev/null 2>&1; then
  $sudo lpadmin -p PDF -E -v cups-pdf:/ -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd
fi
# pdftocairo keeps the text of the page readable in the PDF that lands in ~/PDF.
$sudo lpadmin -p PDF -o pdftops-renderer-default=pdftocairo
$sudo cupsenable PDF
$sudo cupsaccept PDF
$sudo lpadmin -d PDF
lpstat -d
