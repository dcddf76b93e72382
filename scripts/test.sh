#!/usr/bin/env bash
# Installs what is missing, builds brownian with warnings as errors and runs every test: the unit
# suites and end-to-end scripts (plain and under AddressSanitizer + UndefinedBehaviorSanitizer)
# and the real window under Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
jobs="$(nproc)"

echo "== build and test (RelWithDebInfo, -Werror; the benchmarks are built too)"
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBROWNIAN_WERROR=ON -DBROWNIAN_BENCH=ON \
  >/dev/null
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs"

echo "== build and test under AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DBROWNIAN_WERROR=ON -DBROWNIAN_SANITIZE=ON >/dev/null
cmake --build build/asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j"$jobs" -LE window

echo "== all tests passed"
