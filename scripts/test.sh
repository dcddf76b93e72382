#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds brownian with warnings as errors and runs every test: the unit
# suites, end-to-end scripts and shortened long runs (plain and under AddressSanitizer +
# UndefinedBehaviorSanitizer), the real window under Xvfb, the web page in headless Chromium, the
# video films in Chromium's and Firefox's players, the install into a DESTDIR and the Debian
# package, and the key-stream fuzzer for a minute.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
jobs="$(nproc)"

echo "== build and test (RelWithDebInfo, -Werror; the benchmarks are built too)"
cmake -S . -B build/test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBROWNIAN_WERROR=ON -DBROWNIAN_BENCH=ON \
  >/dev/null
cmake --build build/test -j"$jobs"
ctest --test-dir build/test --output-on-failure -j"$jobs"

echo "== the web page: built with Emscripten, then driven in Chromium against the native program"
bash scripts/web.sh
npm ci --prefix tests/web --ignore-scripts --no-audit --no-fund >/dev/null
node tests/web/page_test.js build/web/brownian.html build/test/brownian build/web-test
echo "== the video films in Chromium's and Firefox's <video>"
node tests/web/video_test.js build/test/brownian build/video-test

echo "== the Debian package: built, its fields, files and dependencies, lintian"
bash scripts/package.sh
bash tests/install/package.sh build/package build/package/check

echo "== build and test under AddressSanitizer + UndefinedBehaviorSanitizer"
cmake -S . -B build/asan -DCMAKE_BUILD_TYPE=Debug -DBROWNIAN_WERROR=ON -DBROWNIAN_SANITIZE=ON >/dev/null
cmake --build build/asan -j"$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan --output-on-failure -j"$jobs" -LE window

echo "== one result in every build type: the Debug build above against a Release build"
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBROWNIAN_TESTS=OFF >/dev/null
cmake --build build/release -j"$jobs" --target brownian
bash tests/e2e/buildtypes.sh "$PWD/build/asan/brownian" "$PWD/build/release/brownian" build/buildtypes

echo "== key-stream fuzzer (clang: libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer), 60 s"
CC=clang CXX=clang++ cmake -S . -B build/fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBROWNIAN_WERROR=ON \
  -DBROWNIAN_FUZZ=ON -DBROWNIAN_TESTS=OFF >/dev/null
cmake --build build/fuzz -j"$jobs" --target fuzz_keys
bash tests/fuzz/run.sh build/fuzz/tests/fuzz/fuzz_keys build/fuzz/run 60 "$((jobs < 4 ? jobs : 4))"

echo "== measurements: long runs (frames a second) and CPU use in the window"
grep -h -E "^(longrun [a-z]+-poz|cpu: )" build/test/Testing/Temporary/LastTest.log || true

echo "== all tests passed"
