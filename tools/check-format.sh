#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Fails when a tracked C or C++ source differs from what .clang-format makes of it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh clang-format
git ls-files -z '*.cpp' '*.h' '*.c' | xargs -0 clang-format --dry-run -Werror
