#!/usr/bin/env bash
# Sets everything up, builds the tests with AddressSanitizer and UndefinedBehaviorSanitizer
# and the benchmarks (compiled only), and runs every test under the offscreen platform. Fails on
# any test failure or sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=Debug -DTALLIBO_SANITIZE=ON -DTALLIBO_TESTS=ON >/dev/null
cmake --build build/test -j"$(nproc)"
# The benchmarks are compiled, not run, so that they keep up with the code they time.
cmake -S . -B build/bench -DCMAKE_BUILD_TYPE=Release -DTALLIBO_BENCH=ON -DTALLIBO_TESTS=OFF >/dev/null
cmake --build build/bench -j"$(nproc)" --target tallibo_bench tallibo_print_bench tallibo_window_bench
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR="$(mktemp -d)"
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1:halt_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
cd build/test
# Once under a German system locale, then under C: the results must not differ.
LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 ctest --output-on-failure -j"$(nproc)" --timeout 300 >/dev/null ||
  { echo "Tests failed under LANG=de_DE.UTF-8:"; LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 ctest --rerun-failed --output-on-failure; exit 1; }
LANG=C LC_ALL=C ctest --output-on-failure -j"$(nproc)" --timeout 300
