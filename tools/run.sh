#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Installs what the program needs where it is missing, builds the program alone (Release: no tests, no
# tools of theirs) and starts Palabrix in the folder of the starter vocabulary.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh --program
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release
cmake --build build -j"$(nproc)" --target palabrix palabrix_starter
mkdir -p build/vocab
cd build/vocab
exec ../src/palabrix
