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

echo "== build and test (the dev preset: RelWithDebInfo, -Werror; the benchmarks are built too)"
cmake --preset dev >/dev/null
cmake --build --preset dev -j"$jobs"
# Every test carries the label of its loop, so that -L and -LE choose every test there is.
unlabelled=$(ctest --preset dev -N -LE '^(unit|e2e|window|web|install|longrun|tidy)$' |
  sed -n 's/^ *Test *#[0-9]*: //p')
[ -z "$unlabelled" ] || { echo "tests without a label of the loops: $unlabelled"; exit 1; }
ctest --preset dev -j"$jobs"

echo "== the web page: its scripts linted (ESLint) and unit-tested (node --test), the page built"
echo "   with Emscripten, then driven in Chromium and Firefox ESR against the native program"
npm ci --prefix tests/web --ignore-scripts --no-audit --no-fund >/dev/null
node --test tests/web/unit/*.test.js
bash scripts/web.sh
node tests/web/page_test.js build/web/brownian.html build/dev/brownian build/web-test
echo "== the video films in Chromium's and Firefox's <video>"
node tests/web/video_test.js build/dev/brownian build/video-test

echo "== the Debian package: built, its fields, files and dependencies, lintian"
bash scripts/package.sh
bash tests/install/package.sh build/package build/package/check

echo "== build and test under AddressSanitizer + UndefinedBehaviorSanitizer"
cmake --preset asan >/dev/null
cmake --build --preset asan -j"$jobs"
ctest --preset asan -j"$jobs"

echo "== one result in every build type: the Debug build above against a Release build"
# The bench preset: Release with link-time optimisation, every suite linked with warnings as
# errors (the compiler warns again as it links).
cmake --preset bench >/dev/null
cmake --build --preset bench -j"$jobs" --target all
bash tests/e2e/buildtypes.sh "$PWD/build/asan/brownian" "$PWD/build/bench/brownian" build/buildtypes

echo "== key-stream fuzzer (clang: libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer), 60 s"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j"$jobs"
ctest --preset fuzz

echo "== measurements: long runs (frames a second) and CPU use in the window"
grep -h -E "^(longrun [a-z]+-poz|cpu: )" build/dev/Testing/Temporary/LastTest.log || true

echo "== all tests passed"
