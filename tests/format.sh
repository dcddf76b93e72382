#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every C++ source file of ours as clang-format writes it with the repository's .clang-format:
# names each file that is not, with the first lines clang-format would change.
#
#   format.sh SOURCE_DIR
#
# Files are those git tracks (outside a checkout, every file but build folders and node_modules).
set -uo pipefail
source=$1
cd "$source" || exit 2
command -v clang-format >/dev/null || { echo "no clang-format: install it (scripts/deps.sh test)"; exit 1; }
if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
  files=$(git ls-files '*.cpp' '*.h')
else
  files=$(find . -type f \( -name '*.cpp' -o -name '*.h' \) -not -path './build*' \
    -not -path '*/node_modules/*' -not -path './.git/*' | sed 's|^\./||')
fi
[ -n "$files" ] || { echo "no C++ source files in $source"; exit 1; }
# One run over them all; it names each file it would change.
mapfile -t all <<<"$files"
off=$(clang-format --dry-run -Werror "${all[@]}" 2>&1 | sed -n 's/^\([^:]*\):[0-9]*:[0-9]*: error: code should be clang-formatted.*/\1/p' | sort -u)
for file in $off; do
  echo "$file is not as clang-format writes it (clang-format -i $file):"
  clang-format "$file" | diff -u "$file" - | sed -n '3,12p'
done
echo "format: ${#all[@]} files, $(echo "$off" | grep -c .) off, $(clang-format --version | head -n1)"
[ -z "$off" ]
