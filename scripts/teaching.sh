#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The figures of docs/teaching.md: builds the program and its counting tool (Release), measures
# them again (scripts/teaching.py) and prints them, each line as the page has it; the lines the
# page does not hold are named at the end (status 1). Usage: teaching.sh [JOBS]
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh test
cmake -S . -B build/teaching -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build/teaching -j4 --target brownian teaching
python3 scripts/teaching.py build/teaching/brownian build/teaching/tests/teaching \
  --check docs/teaching.md --jobs "${1:-2}"
