#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds brownian and runs it. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh run
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DBROWNIAN_TESTS=OFF >/dev/null
cmake --build build/release -j"$(nproc)" --target brownian
exec build/release/brownian "$@"
