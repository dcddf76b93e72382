#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The licence line at the top of every source file of ours: `SPDX-License-Identifier: MIT` in
# the comment of the file's kind, as its first line, or its second after a first line that must
# stay first (#!, <?xml, <!doctype).
#
#   spdx.sh check [SOURCE_DIR]   names every file of the folders below that lacks the line, and
#                                every file of these kinds in a folder the table does not name
#   spdx.sh add [SOURCE_DIR]     puts the line into every file of the table that lacks it
#
# Files are those git tracks (outside a checkout, every file but build folders and node_modules).
set -uo pipefail
mode=${1:-} source=${2:-$(cd "$(dirname "$0")/.." && pwd)}
case $mode in check | add) ;; *) echo "usage: $0 check|add [SOURCE_DIR]" >&2; exit 2 ;; esac
cd "$source" || exit 2
line='SPDX-License-Identifier: MIT'

# The folders whose files are ours: "." alone is the top folder without its subfolders, any
# other takes its subfolders too.
folders=(. .ci bench packaging po scripts src tests tools web)

# The kinds of source file, by name, and the comment each one's line is written in.
comment_of() {
  case $1 in
    *.cpp | *.h | *.js) echo "// $line" ;;
    *.sh | *.py | */CMakeLists.txt | CMakeLists.txt | *.cmake | *.cmake.in | *.bash-completion | \
      *.bash-completion.in | *.po | *.pot | .clang-format | .clang-tidy | .ci/run) echo "# $line" ;;
    *.1.in) echo ".\\\" $line" ;;
    *.html | *.xml.in) echo "<!-- $line -->" ;;
    *) return 1 ;;
  esac
}

in_table() {
  local folder
  for folder in "${folders[@]}"; do
    if [ "$folder" = . ]; then
      [[ $1 != */* ]] && return 0
    elif [[ $1 == "$folder"/* ]]; then
      return 0
    fi
  done
  return 1
}

if [ "$(git rev-parse --show-toplevel 2>/dev/null)" = "$(pwd -P)" ]; then
  files=$(git ls-files)
else
  files=$(find . -type f -not -path './build*' -not -path '*/node_modules/*' -not -path './.git/*' |
    sed 's|^\./||')
fi

fail=0 added=0
while IFS= read -r file; do
  [ -f "$file" ] || continue
  wanted=$(comment_of "$file") || continue
  if ! in_table "$file"; then
    echo "$file: a source file in a folder spdx.sh does not name"
    fail=1
    continue
  fi
  first=$(head -n 1 "$file")
  case $first in
    '#!'* | '<?xml'* | '<!doctype'* | '<!DOCTYPE'*) at=2 ;;
    *) at=1 ;;
  esac
  [ "$(sed -n "${at}p" "$file")" = "$wanted" ] && continue
  if [ "$mode" = check ]; then
    echo "$file: line $at is not '$wanted'"
    fail=1
  else
    if [ "$at" = 1 ]; then
      { printf '%s\n' "$wanted"; cat "$file"; } >"$file.spdx"
    else
      { printf '%s\n%s\n' "$first" "$wanted"; tail -n +2 "$file"; } >"$file.spdx"
    fi
    chmod --reference="$file" "$file.spdx" && mv "$file.spdx" "$file" && added=$((added + 1))
  fi
done <<<"$files"
[ "$mode" = add ] && echo "spdx.sh: the line added to $added files"
exit "$fail"
