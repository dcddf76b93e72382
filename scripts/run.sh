#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs what is missing, builds brownian and runs it. Arguments go to the program.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh run
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/brownian "$@"
