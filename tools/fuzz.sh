#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the fuzz targets with clang (libFuzzer, ASan, UBSan) and runs them for a bounded time in all:
# the file layer (fuzz_load), Load File through the main window (fuzz_load_window) and vdbtool's
# readers of other programs' files (fuzz_import), each for a third.
# Usage: tools/fuzz.sh [SECONDS]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
tools/deps.sh clang libclang-rt-dev
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALABRIX_FUZZ=ON -DBUILD_TESTING=OFF
cmake --build build-fuzz -j"$(nproc)" --target fuzz_load fuzz_load_window fuzz_import make_fuzz_corpus make_import_corpus
rm -rf build-fuzz/seeds build-fuzz/seeds-import && mkdir -p build-fuzz/seeds build-fuzz/seeds-import
build-fuzz/fuzz/make_fuzz_corpus build-fuzz/seeds
build-fuzz/fuzz/make_import_corpus tests/vdbtool/data build-fuzz/seeds-import
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=suppressions=$PWD/fuzz/lsan.supp
targets=(fuzz_load fuzz_load_window fuzz_import)
left=$seconds
for i in "${!targets[@]}"; do
  target=${targets[$i]}
  # The seconds shared out, the first targets taking what does not divide evenly.
  time=$(((left + ${#targets[@]} - i - 1) / (${#targets[@]} - i)))
  left=$((left - time))
  [ "$time" -gt 0 ] || continue
  seeds=build-fuzz/seeds
  [ "$target" = fuzz_import ] && seeds=build-fuzz/seeds-import
  corpus=build-fuzz/corpus-$target
  rm -rf "$corpus" && mkdir -p "$corpus"
  echo "== $target for $time s"
  build-fuzz/fuzz/$target -max_total_time="$time" -max_len=8192 -timeout=10 -print_final_stats=1 \
    "$corpus" "$seeds"
done
