#!/usr/bin/env bash
# Builds the fuzz target with clang (libFuzzer, ASan, UBSan) and runs it for a bounded time.
# Usage: tools/fuzz.sh [SECONDS]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPALABRIX_FUZZ=ON -DBUILD_TESTING=OFF
cmake --build build-fuzz -j"$(nproc)" --target fuzz_load make_fuzz_corpus
rm -rf build-fuzz/corpus && mkdir -p build-fuzz/corpus build-fuzz/seeds
build-fuzz/fuzz/make_fuzz_corpus build-fuzz/seeds
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
build-fuzz/fuzz/fuzz_load -max_total_time="$seconds" -max_len=8192 -timeout=10 -print_final_stats=1 \
  build-fuzz/corpus build-fuzz/seeds
