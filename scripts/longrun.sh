#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The long runs at full length: a million frames at 100 molecules in every box and depth factor
# (tests/longrun.cpp), the program's rules checked at every frame, each run's frames a second
# printed. The test command runs them shortened. Usage: longrun.sh [FRAMES]
set -euo pipefail
cd "$(dirname "$0")/.."
frames=${1:-1000000}
bash scripts/deps.sh test
cmake --preset bench >/dev/null
cmake --build --preset bench --target longrun
build/bench/tests/longrun list | xargs -P "$(nproc)" -I{} build/bench/tests/longrun {} "$frames"
