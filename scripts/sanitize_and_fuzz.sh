#!/usr/bin/env bash
# The sanitizer stages of the test command: every native test built with clang,
# AddressSanitizer and UndefinedBehaviorSanitizer (any finding fails), then each fuzz target
# of tests/fuzz run for LEXIWEAVE_FUZZ_SECONDS (default 15) from its seed corpus.
#
#   LEXIWEAVE_FUZZ_SECONDS=600 ./scripts/sanitize_and_fuzz.sh   # fuzz longer
set -euo pipefail
source "$(dirname "$0")/common.sh"

ensure_packages "${NATIVE_PACKAGES[@]}" "${SANITIZER_PACKAGES[@]}"
cd "$LEXIWEAVE_ROOT"

echo "== Native build with AddressSanitizer and UndefinedBehaviorSanitizer"
# jemalloc is left out of this build (cmake/Sanitizers.cmake), the benchmarks with it.
CC=clang CXX=clang++ cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLEXIWEAVE_SANITIZE=ON -DLEXIWEAVE_FUZZ=ON -DLEXIWEAVE_BENCH=OFF \
  -DLEXIWEAVE_FUZZ_SECONDS="${LEXIWEAVE_FUZZ_SECONDS:-15}" >/dev/null
ninja -C build/sanitize -j2
if ldd build/sanitize/cli/lexiweave | grep -q jemalloc; then
  echo "build/sanitize/cli/lexiweave links jemalloc, which hides its allocations from the sanitizer" >&2
  exit 1
fi
export ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build/sanitize --output-on-failure -j2 -LE fuzz

echo "== Fuzzing every target for ${LEXIWEAVE_FUZZ_SECONDS:-15} s"
ctest --test-dir build/sanitize --output-on-failure -j2 -L fuzz
