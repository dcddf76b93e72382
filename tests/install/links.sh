#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The installed documentation's links: every relative link of every Markdown file in DOC_DIR
# (the README, the teachers' page) names a file installed there, and the README is the sources'
# README with only its links changed, each link to a file the install leaves out now an address
# (or, where the build names no homepage, its text alone).
#
#   links.sh DOC_DIR SOURCE_README
set -uo pipefail
doc=$1 source_readme=$2
fail=0
say() { echo "$*"; fail=1; }

[ -f "$doc/README.md" ] || { echo "no README.md in $doc"; exit 1; }
checked=0
while IFS= read -r page; do
  dir=$(dirname "$page")
  while IFS= read -r target; do
    target=${target%%#*}
    case $target in "" | *:* | /*) continue ;; esac
    checked=$((checked + 1))
    [ -f "$dir/$target" ] || say "${page#"$doc"/}: its link $target names no installed file"
  done < <(grep -o '\]([^)]*)' "$page" | sed 's/^](//; s/)$//')
done < <(find "$doc" -name '*.md')
# The README's pictures and its links to the teachers' page and the licences, at the least.
[ "$checked" -ge 7 ] || say "only $checked relative links found in $doc"

# Nothing but the links changed: each read as its text alone.
strip() { sed 's/\[\([^]]*\)\]([^)]*)/\1/g' "$1"; }
changed=$(diff -u <(strip "$source_readme") <(strip "$doc/README.md")) ||
  say "the installed README differs from the sources' beyond its links:" "$changed"
exit "$fail"
