#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# clang-tidy over every C++ source of ours that a build compiles (its compile_commands.json),
# with the checks of the repository's .clang-tidy, each finding an error: names each finding
# with the lines around it.
#
#   tidy.sh SOURCE_DIR BUILD_DIR [JOBS]
set -uo pipefail
source=$1 build=$2 jobs=${3:-4}
for tool in clang-tidy run-clang-tidy; do
  command -v "$tool" >/dev/null || { echo "no $tool: install clang-tidy (scripts/deps.sh test)"; exit 1; }
done
[ -f "$build/compile_commands.json" ] || { echo "no $build/compile_commands.json"; exit 1; }
log=$build/tidy.log
# What the build compiles, but for a target built only to be refused (tests/CMakeLists.txt: a
# display without an open, which must not compile).
mkdir -p "$build/tidy"
python3 - "$build/compile_commands.json" "$build/tidy/compile_commands.json" <<'PY' || exit 1
import json, sys
entries = json.load(open(sys.argv[1]))
kept = [e for e in entries if "/display_without_open.dir/" not in e.get("command", "") + e.get("output", "")]
json.dump(kept, open(sys.argv[2], "w"), indent=0)
PY
# Our sources only: not the files the build generates (the font tables).
run-clang-tidy -p "$build/tidy" -j "$jobs" -quiet "^$source/(src|tests|bench|tools|packaging)/" \
  >"$log" 2>&1
status=$?
sed -i 's/\x1b\[[0-9;]*m//g' "$log"
files=$(grep -c '^clang-tidy-14 \|^clang-tidy ' "$log")
findings=$(grep -E '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' "$log" | sort -u)
if [ "$status" -ne 0 ] || [ -n "$findings" ]; then
  echo "clang-tidy (status $status) found:"
  grep -E -A3 '^[^ ]+:[0-9]+:[0-9]+: (warning|error): ' "$log" | head -n 200
  exit 1
fi
echo "tidy: $files files, no finding ($(clang-tidy --version | grep -o 'version [0-9.]*'))"
